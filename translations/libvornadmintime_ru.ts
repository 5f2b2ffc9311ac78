<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>BlankWidget</name>
    <message>
        <source>NTP servers and pools</source>
        <translation>Серверы и пулы NTP</translation>
    </message>
    <message>
        <source>There were no running services of constant time synchronization found.
Use the &quot;Time synchronization&quot; utility to configure, then restart this app.</source>
        <translation>Не найдено ни одной запущенной службы постоянной синхронизации времени.
Настройте её в программе «Синхронизация времени», затем перезапустите это приложение.</translation>
    </message>
    <message>
        <source>Start utility</source>
        <translation>Запустить программу</translation>
    </message>
</context>
<context>
    <name>CustomListWidget</name>
    <message>
        <source>Edit this record</source>
        <translation>Изменить эту запись</translation>
    </message>
    <message>
        <source>Add record</source>
        <translation>Добавить запись</translation>
    </message>
    <message>
        <source>Delete this record</source>
        <translation>Удалить эту запись</translation>
    </message>
</context>
<context>
    <name>NotImplWidget</name>
    <message>
        <source>At the moment, the configuration of this service can be done manually
in the file </source>
        <translation>Пока что эту службу можно настроить только вручную
в файле </translation>
    </message>
</context>
<context>
    <name>NtpMainSettDialog</name>
    <message>
        <source>NTP service settings</source>
        <translation>Настройки службы NTP</translation>
    </message>
    <message>
        <source>Drift settings</source>
        <translation>Настройки дрейфа</translation>
    </message>
    <message>
        <source>Drift file path</source>
        <translation>Путь к файлу дрейфа</translation>
    </message>
    <message>
        <source>This  command specifies the name of the file use 
to record the frequency offset of the local clock oscillator. 
If the file does not exist, it may take some hours 
for the residual timing errors to subside.</source>
        <translation>Эта команда задаёт имя файла, в который записывается 
смещение частоты генератора локальных часов. 
Если файла нет, остаточные ошибки хода часов 
могут сохраняться несколько часов.</translation>
    </message>
    <message>
        <source>Choose file</source>
        <translation>Выбрать файл</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Ntp drift file (*.drift)</source>
        <translation>Файл дрейфа NTP (*.drift)</translation>
    </message>
</context>
<context>
    <name>NtpServSettDialog</name>
    <message>
        <source>Settings of server</source>
        <translation>Настройки сервера</translation>
    </message>
    <message>
        <source>Settings of server </source>
        <translation>Настройки сервера </translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>Show advanced settings</source>
        <translation>Показать дополнительные настройки</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Тип:</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Сервер</translation>
    </message>
    <message>
        <source>Pool</source>
        <translation>Пул</translation>
    </message>
    <message>
        <source>Specify  the  minimum and maximum poll intervals for NTP messages, in seconds as a power of two</source>
        <translation>Минимальный и максимальный интервалы опроса для сообщений NTP, в секундах как степень двойки</translation>
    </message>
    <message>
        <source>Poll intervals</source>
        <translation>Интервалы опроса</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Минимум</translation>
    </message>
    <message>
        <source>Second as power of two</source>
        <translation>Секунды как степень двойки</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Не задано</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Максимум</translation>
    </message>
    <message>
        <source>Burst modes</source>
        <translation>Пакетные режимы</translation>
    </message>
    <message>
        <source>Send a burst of eight packets instead of the usual one to the reachable server</source>
        <translation>Отправлять доступному серверу серию из восьми пакетов вместо одного</translation>
    </message>
    <message>
        <source>burst</source>
        <translation>burst</translation>
    </message>
    <message>
        <source>Send a burst of eight packets instead of the usual one to the unreachable server</source>
        <translation>Отправлять недоступному серверу серию из восьми пакетов вместо одного</translation>
    </message>
    <message>
        <source>iburst</source>
        <translation>iburst</translation>
    </message>
    <message>
        <source>Key settings</source>
        <translation>Настройки ключа</translation>
    </message>
    <message>
        <source>Using autokey scheme</source>
        <translation>Использовать схему autokey</translation>
    </message>
    <message>
        <source>Autokey</source>
        <translation>Autokey</translation>
    </message>
    <message>
        <source>Use specified key identifier to all packets</source>
        <translation>Использовать указанный идентификатор ключа для всех пакетов</translation>
    </message>
    <message>
        <source>Key with ID</source>
        <translation>Ключ с ID</translation>
    </message>
    <message>
        <source>Key identifier</source>
        <translation>Идентификатор ключа</translation>
    </message>
    <message>
        <source>Marks</source>
        <translation>Отметки</translation>
    </message>
    <message>
        <source>Marks the server as unused, except for display purposes.  The server is discarded by the selection algorithm</source>
        <translation>Помечает сервер как неиспользуемый, кроме отображения. Алгоритм выбора отбрасывает этот сервер</translation>
    </message>
    <message>
        <source>noselect</source>
        <translation>noselect</translation>
    </message>
    <message>
        <source>Marks the server as preferred. All other things being equal, this host will be chosen for synchronization among a set of correctly operating hosts</source>
        <translation>Помечает сервер как предпочтительный. При прочих равных для синхронизации будет выбран этот узел из числа исправно работающих</translation>
    </message>
    <message>
        <source>prefer</source>
        <translation>prefer</translation>
    </message>
    <message>
        <source>Specifies the association as preemptable rather than the default persistent</source>
        <translation>Делает связь вытесняемой, а не постоянной, как по умолчанию</translation>
    </message>
    <message>
        <source>preempt</source>
        <translation>preempt</translation>
    </message>
</context>
<context>
    <name>NtpWidget</name>
    <message>
        <source>NTP servers and pools</source>
        <translation>Серверы и пулы NTP</translation>
    </message>
    <message>
        <source>Servers and pools</source>
        <translation>Серверы и пулы</translation>
    </message>
    <message>
        <source>Add new record</source>
        <translation>Добавить новую запись</translation>
    </message>
    <message>
        <source>Delete current record</source>
        <translation>Удалить текущую запись</translation>
    </message>
    <message>
        <source>Open server settings</source>
        <translation>Открыть настройки сервера</translation>
    </message>
</context>
<context>
    <name>VornAdmin::DbusService</name>
    <message>
        <source>No time server was given.</source>
        <translation>Сервер времени не указан.</translation>
    </message>
    <message>
        <source>The administration helper did not answer.</source>
        <translation>Служба администрирования не ответила.</translation>
    </message>
    <message>
        <source>The administration helper cannot be reached.</source>
        <translation>Служба администрирования недоступна.</translation>
    </message>
</context>
</TS>
