<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AppSkeleton</name>
    <message>
        <source>Time synchronization</source>
        <translation>Синхронизация времени</translation>
    </message>
    <message>
        <source>Services</source>
        <translation>Службы</translation>
    </message>
    <message>
        <source>Add new service</source>
        <translation>Добавить новую службу</translation>
    </message>
    <message>
        <source>Delete current service</source>
        <translation>Удалить текущую службу</translation>
    </message>
    <message>
        <source>Open service settings</source>
        <translation>Открыть настройки службы</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Служба</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>Панель инструментов</translation>
    </message>
    <message>
        <source>&amp;Save changes</source>
        <translation>&amp;Сохранить изменения</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Сохранить изменения</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>Show &amp;help</source>
        <translation>Показать &amp;справку</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>&amp;Reload configuration</source>
        <translation>&amp;Перечитать настройки</translation>
    </message>
    <message>
        <source>Reload configuration from system</source>
        <translation>Перечитать настройки из системы</translation>
    </message>
    <message>
        <source>Sync &amp;time now</source>
        <translation>Синхронизировать &amp;время сейчас</translation>
    </message>
    <message>
        <source>Ser&amp;vice settings</source>
        <translation>&amp;Настройки службы</translation>
    </message>
    <message>
        <source>St&amp;op service</source>
        <translation>&amp;Остановить службу</translation>
    </message>
    <message>
        <source>Rest&amp;art service</source>
        <translation>Пере&amp;запустить службу</translation>
    </message>
    <message>
        <source>Restart service</source>
        <translation>Перезапустить службу</translation>
    </message>
    <message>
        <source>D&amp;isable service</source>
        <translation>О&amp;тключить службу</translation>
    </message>
    <message>
        <source>The service starts 
at system startup. 
Press if you want to change this. </source>
        <translation>Служба запускается 
при старте системы. 
Нажмите, чтобы изменить это. </translation>
    </message>
    <message>
        <source>&amp;Add service</source>
        <translation>&amp;Добавить службу</translation>
    </message>
    <message>
        <source>Install new service package</source>
        <translation>Установить пакет новой службы</translation>
    </message>
    <message>
        <source>&amp;Delete service</source>
        <translation>&amp;Удалить службу</translation>
    </message>
    <message>
        <source>Uninstall service package</source>
        <translation>Удалить пакет службы</translation>
    </message>
</context>
<context>
    <name>ChoosePackDialog</name>
    <message>
        <source>Choose a service</source>
        <translation>Выбор службы</translation>
    </message>
    <message>
        <source>Choose a service to install</source>
        <translation>Выберите службу для установки</translation>
    </message>
    <message>
        <source>Conflict</source>
        <translation>Конфликт</translation>
    </message>
    <message>
        <source>The following services will be removed:</source>
        <translation>Будут удалены следующие службы:</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>I agree</source>
        <translation>Я согласен</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>S&amp;tart service</source>
        <translation>&amp;Запустить службу</translation>
    </message>
    <message>
        <source>St&amp;op service</source>
        <translation>&amp;Остановить службу</translation>
    </message>
    <message>
        <source>Start service</source>
        <translation>Запустить службу</translation>
    </message>
    <message>
        <source>Stop service</source>
        <translation>Остановить службу</translation>
    </message>
    <message>
        <source>E&amp;nable service</source>
        <translation>&amp;Включить службу</translation>
    </message>
    <message>
        <source>D&amp;isable service</source>
        <translation>О&amp;тключить службу</translation>
    </message>
    <message>
        <source>The service does not start 
at system startup. 
Press if you want to change this.</source>
        <translation>Служба не запускается 
при старте системы. 
Нажмите, чтобы изменить это.</translation>
    </message>
    <message>
        <source>The service starts 
at system startup. 
Press if you want to change this.</source>
        <translation>Служба запускается 
при старте системы. 
Нажмите, чтобы изменить это.</translation>
    </message>
    <message>
        <source>Config save failed due to unexpected errors.</source>
        <translation>Не удалось сохранить настройки из-за непредвиденной ошибки.</translation>
    </message>
    <message>
        <source>Time synced successfully</source>
        <translation>Время успешно синхронизировано</translation>
    </message>
    <message>
        <source>The correct statuses of services are not available 
due to the impossibility of starting systemctl.</source>
        <translation>Точные состояния служб недоступны, 
так как не удалось запустить systemctl.</translation>
    </message>
    <message>
        <source>Delete current service</source>
        <translation>Удалить текущую службу</translation>
    </message>
    <message>
        <source>Sorry, this service cannot be deleted</source>
        <translation>Эту службу, к сожалению, удалить нельзя</translation>
    </message>
    <message>
        <source>Unsaved changes</source>
        <translation>Несохранённые изменения</translation>
    </message>
    <message>
        <source>Configuration was changed but not saved. 
Do you want to save changes?</source>
        <translation>Настройки изменены, но не сохранены. 
Сохранить изменения?</translation>
    </message>
    <message>
        <source>Service %1 can&apos;t start.
Additional information below:
%2</source>
        <translation>Служба %1 не может запуститься.
Подробности:
%2</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>Synchronization service is not active.</source>
        <translation>Служба синхронизации не активна.</translation>
    </message>
    <message>
        <source>Service is out of sync. Perhaps it will sync a little later.</source>
        <translation>Служба не синхронизирована. Возможно, синхронизация произойдёт чуть позже.</translation>
    </message>
    <message>
        <source>Service is synchronized.</source>
        <translation>Служба синхронизирована.</translation>
    </message>
    <message>
        <source>Waiting for time sync</source>
        <translation>Ожидание синхронизации времени</translation>
    </message>
    <message>
        <source>Time sync error</source>
        <translation>Ошибка синхронизации времени</translation>
    </message>
    <message>
        <source>Every supported time synchronization service is already installed.</source>
        <translation>Все поддерживаемые службы синхронизации времени уже установлены.</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>Synaptic failed to start. Try to install %1 package manually.</source>
        <translation>Не удалось запустить Synaptic. Попробуйте установить пакет %1 вручную.</translation>
    </message>
    <message>
        <source>Do you really want to uninstall %1 service?</source>
        <translation>Вы действительно хотите удалить службу %1?</translation>
    </message>
    <message>
        <source>Synaptic failed to start. Try to uninstall %1 package manually.</source>
        <translation>Не удалось запустить Synaptic. Попробуйте удалить пакет %1 вручную.</translation>
    </message>
    <message>
        <source>Don&apos;t forget to reload the configuration after changing the list of services.</source>
        <translation>Не забудьте перечитать настройки после изменения списка служб.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Warning!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>The operating system is running in the mode 
of mandatory access control,
so network functions are not available.</source>
        <translation>Операционная система работает в режиме 
мандатного управления доступом,
поэтому сетевые функции недоступны.</translation>
    </message>
</context>
<context>
    <name>SyncNowDialog</name>
    <message>
        <source>Server selection</source>
        <translation>Выбор сервера</translation>
    </message>
    <message>
        <source>Synchronizing the system time
 will NOT affect
 the status of the time sync service.</source>
        <translation>Синхронизация системного времени
 НЕ изменит
 состояние службы синхронизации времени.</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Сервер</translation>
    </message>
    <message>
        <source>Choose or enter address</source>
        <translation>Выберите или введите адрес</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>Синхронизировать</translation>
    </message>
</context>
</TS>
