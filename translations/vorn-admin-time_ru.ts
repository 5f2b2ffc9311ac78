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
        <source>Keep the file&apos;s layout when saving</source>
        <translation>Сохранять оформление файла при записи</translation>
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
    <name>ClockCollector</name>
    <message>
        <source>timedatectl did not say whether the clock is synchronised</source>
        <translation>timedatectl не сообщила, синхронизированы ли часы</translation>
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
    <message>
        <source>Time sources…</source>
        <translation>Источники времени…</translation>
    </message>
    <message>
        <source>Config save failed</source>
        <translation>Не удалось сохранить настройки</translation>
    </message>
    <message>
        <source>The configuration file was changed elsewhere since it was read, so nothing was saved:
%1

Reload the configuration now? Unsaved edits will be lost.</source>
        <translation>Файл настроек был изменён извне после того, как его прочитали, поэтому ничего не сохранено:
%1

Перечитать настройки сейчас? Несохранённые правки будут потеряны.</translation>
    </message>
    <message>
        <source>The user&apos;s guide is not installed.</source>
        <translation>Руководство пользователя не установлено.</translation>
    </message>
    <message>
        <source>No program to open the user&apos;s guide was found.
The guide is the file:
%1</source>
        <translation>Не найдена программа, чтобы открыть руководство пользователя.
Руководство находится в файле:
%1</translation>
    </message>
    <message>
        <source>The command for service %1 failed:
%2</source>
        <translation>Команда для службы %1 не выполнена:
%2</translation>
    </message>
    <message>
        <source>Reading the state of the services...</source>
        <translation>Чтение состояния служб...</translation>
    </message>
    <message>
        <source>Waiting for the service command to finish...</source>
        <translation>Ожидание завершения команды службы...</translation>
    </message>
    <message>
        <source>Saving the configuration...</source>
        <translation>Сохранение настроек...</translation>
    </message>
    <message>
        <source>Configuration saved, service left stopped.</source>
        <translation>Настройки сохранены, служба оставлена остановленной.</translation>
    </message>
    <message>
        <source>Configuration saved, service restarted.</source>
        <translation>Настройки сохранены, служба перезапущена.</translation>
    </message>
</context>
<context>
    <name>NtpServerTest</name>
    <message>
        <source>Cannot resolve %1.</source>
        <translation>Не удалось разрешить имя %1.</translation>
    </message>
    <message>
        <source>No answer from %1 within %2 s.</source>
        <translation>Нет ответа от %1 в течение %2 с.</translation>
    </message>
    <message>
        <source>Cannot open a socket: %1</source>
        <translation>Не удалось открыть сокет: %1</translation>
    </message>
    <message>
        <source>Cannot send to %1: %2</source>
        <translation>Не удалось отправить запрос на %1: %2</translation>
    </message>
    <message>
        <source>%1 sent a malformed answer.</source>
        <translation>%1 прислал некорректный ответ.</translation>
    </message>
    <message>
        <source>%1 did not answer as a time server.</source>
        <translation>%1 ответил не как сервер времени.</translation>
    </message>
    <message>
        <source>%1 refused to serve the time (kiss-o&apos;-death code %2).</source>
        <translation>%1 отказался сообщить время (код kiss-o&apos;-death %2).</translation>
    </message>
    <message>
        <source>%1 is not synchronised (leap status %2, stratum %3).</source>
        <translation>%1 не синхронизирован (статус високосной секунды %2, стратум %3).</translation>
    </message>
    <message>
        <source>%1 sent inconsistent timestamps.</source>
        <translation>%1 прислал несогласованные отметки времени.</translation>
    </message>
    <message>
        <source>Stratum %1, reference %2
Offset %3 (the server&apos;s clock minus ours)
Round-trip delay %4
Leap status: %5</source>
        <translation>Стратум %1, источник %2
Смещение %3 (часы сервера минус наши)
Задержка туда и обратно %4
Статус високосной секунды: %5</translation>
    </message>
</context>
<context>
    <name>OffsetPlot</name>
    <message>
        <source>Seconds since the window opened</source>
        <translation>Секунды с открытия окна</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>мс</translation>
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
    <name>SourceReportParser</name>
    <message>
        <source>chrony follows %1 at stratum %2; leap status %3; the system clock is %4 µs from it.</source>
        <translation>chrony следует за %1 (стратум %2); статус високосной секунды: %3; системные часы отличаются от него на %4 мкс.</translation>
    </message>
    <message>
        <source>systemd-timesyncd is not using any server at the moment.</source>
        <translation>systemd-timesyncd сейчас не использует ни одного сервера.</translation>
    </message>
    <message>
        <source>No answer from %1 yet.</source>
        <translation>От %1 пока нет ответа.</translation>
    </message>
    <message>
        <source>Last answer: stratum %1, reference %2, leap status %3.</source>
        <translation>Последний ответ: стратум %1, источник %2, статус високосной секунды: %3.</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>норма</translation>
    </message>
    <message>
        <source>second to be inserted</source>
        <translation>будет добавлена секунда</translation>
    </message>
    <message>
        <source>second to be deleted</source>
        <translation>будет удалена секунда</translation>
    </message>
    <message>
        <source>not synchronised</source>
        <translation>не синхронизировано</translation>
    </message>
    <message>
        <source>%1 printed a line that is not understood: &quot;%2&quot;</source>
        <translation>%1 вывела непонятную строку: «%2»</translation>
    </message>
</context>
<context>
    <name>SourcesCollector</name>
    <message>
        <source>No time service is selected.</source>
        <translation>Служба времени не выбрана.</translation>
    </message>
    <message>
        <source>As reported by ntpd, which timemaster runs.</source>
        <translation>По данным ntpd, запущенной timemaster.</translation>
    </message>
    <message>
        <source>As reported by chronyd, which timemaster runs.</source>
        <translation>По данным chronyd, запущенной timemaster.</translation>
    </message>
    <message>
        <source>Neither daemon that timemaster runs answered (%1; %2): the system clock above is all there is to show.</source>
        <translation>Ни одна из служб, запускаемых timemaster, не ответила (%1; %2): показать можно только системные часы выше.</translation>
    </message>
    <message>
        <source>systemd-timesyncd did not answer on D-Bus: %1</source>
        <translation>systemd-timesyncd не ответила по D-Bus: %1</translation>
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
<context>
    <name>TimeSourcesModel</name>
    <message>
        <source>selected</source>
        <translation>выбран</translation>
    </message>
    <message>
        <source>candidate</source>
        <translation>кандидат</translation>
    </message>
    <message>
        <source>outlier</source>
        <translation>выброс</translation>
    </message>
    <message>
        <source>falseticker</source>
        <translation>ложный</translation>
    </message>
    <message>
        <source>unreachable</source>
        <translation>недоступен</translation>
    </message>
    <message>
        <source>not usable</source>
        <translation>непригоден</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>неизвестно</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 с</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 мс</translation>
    </message>
    <message>
        <source>%1 µs</source>
        <translation>%1 мкс</translation>
    </message>
    <message>
        <source>%1 (reference clock)</source>
        <translation>%1 (эталонные часы)</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Stratum</source>
        <translation>Стратум</translation>
    </message>
    <message>
        <source>Poll</source>
        <translation>Опрос</translation>
    </message>
    <message>
        <source>Reach</source>
        <translation>Доступность</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Смещение</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Задержка</translation>
    </message>
    <message>
        <source>Jitter</source>
        <translation>Джиттер</translation>
    </message>
</context>
<context>
    <name>TimeSourcesWindow</name>
    <message>
        <source>Time sources</source>
        <translation>Источники времени</translation>
    </message>
    <message>
        <source>System clock</source>
        <translation>Системные часы</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>Источники</translation>
    </message>
    <message>
        <source>&amp;Copy as text</source>
        <translation>&amp;Копировать как текст</translation>
    </message>
    <message>
        <source>Offset since this window opened</source>
        <translation>Смещение с момента открытия окна</translation>
    </message>
    <message>
        <source>Test a server</source>
        <translation>Проверить сервер</translation>
    </message>
    <message>
        <source>Host name or address, optionally with :port</source>
        <translation>Имя узла или адрес, можно с :порт</translation>
    </message>
    <message>
        <source>&amp;Test</source>
        <translation>&amp;Проверить</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Sources of %1</source>
        <translation>Источники %1</translation>
    </message>
    <message>
        <source>%1 reports no sources.</source>
        <translation>%1 не сообщает ни об одном источнике.</translation>
    </message>
    <message>
        <source>The system clock is synchronised.</source>
        <translation>Системные часы синхронизированы.</translation>
    </message>
    <message>
        <source>The system clock is not synchronised.</source>
        <translation>Системные часы не синхронизированы.</translation>
    </message>
    <message>
        <source>Whether the system clock is synchronised is not known: %1</source>
        <translation>Неизвестно, синхронизированы ли системные часы: %1</translation>
    </message>
    <message>
        <source>%1 steers the clock, running since %2.</source>
        <translation>Часами управляет %1, работает с %2.</translation>
    </message>
    <message>
        <source>%1 steers the clock.</source>
        <translation>Часами управляет %1.</translation>
    </message>
    <message>
        <source>No time service runs: nothing steers the clock.</source>
        <translation>Ни одна служба времени не запущена: часами никто не управляет.</translation>
    </message>
    <message>
        <source>Which time services run is not known: %1</source>
        <translation>Неизвестно, какие службы времени запущены: %1</translation>
    </message>
    <message>
        <source>Warning: more than one time service runs (%1). They fight over the clock; stop all but one.</source>
        <translation>Внимание: запущено несколько служб времени (%1). Они борются за часы; остановите все, кроме одной.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a host name or address.</source>
        <translation>«%1» — не имя узла и не адрес.</translation>
    </message>
    <message>
        <source>Asking %1…</source>
        <translation>Запрос к %1…</translation>
    </message>
</context>
<context>
    <name>ToolCall</name>
    <message>
        <source>%1 did not answer within %2 s</source>
        <translation>%1 не ответила за %2 с</translation>
    </message>
    <message>
        <source>%1 printed more than expected</source>
        <translation>%1 вывела больше, чем ожидалось</translation>
    </message>
    <message>
        <source>%1 could not be started (is it installed?)</source>
        <translation>Не удалось запустить %1 (установлена ли программа?)</translation>
    </message>
    <message>
        <source>%1 crashed</source>
        <translation>%1 завершилась аварийно</translation>
    </message>
    <message>
        <source>%1 failed with exit status %2</source>
        <translation>%1 завершилась с кодом %2</translation>
    </message>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 завершилась с ошибкой: %2</translation>
    </message>
</context>
</TS>
