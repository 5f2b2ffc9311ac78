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
    <name>ChronyMainSettDialog</name>
    <message>
        <source>Chrony service settings</source>
        <translation>Настройки службы chrony</translation>
    </message>
    <message>
        <source>Path settings</source>
        <translation>Пути</translation>
    </message>
    <message>
        <source>Drift file path</source>
        <translation>Путь к файлу дрейфа</translation>
    </message>
    <message>
        <source>The driftfile directive allows a file to be specified into which chronyd can store the information about rate at which the system clock gains or loses time relative to real time.</source>
        <translation>Директива driftfile задаёт файл, в котором chronyd хранит сведения о том, насколько быстро системные часы уходят вперёд или отстают от реального времени.</translation>
    </message>
    <message>
        <source>Choose file</source>
        <translation>Выбрать файл</translation>
    </message>
    <message>
        <source>Keys file path</source>
        <translation>Путь к файлу ключей</translation>
    </message>
    <message>
        <source>This directive is used to specify the location of the file containing ID-key pairs for authentication of NTP packets.</source>
        <translation>Эта директива задаёт расположение файла с парами «идентификатор — ключ» для проверки подлинности пакетов NTP.</translation>
    </message>
    <message>
        <source>Logging settings</source>
        <translation>Настройки журналов</translation>
    </message>
    <message>
        <source>Log dir path</source>
        <translation>Каталог журналов</translation>
    </message>
    <message>
        <source>This directive allows the directory where log files are written to be specified.</source>
        <translation>Эта директива задаёт каталог, в который записываются журналы.</translation>
    </message>
    <message>
        <source>Choose directory</source>
        <translation>Выбрать каталог</translation>
    </message>
    <message>
        <source>This option logs the raw NTP measurements and 
related information to a file called measurements.log. 
An entry is made for each packet received from the source. 
This can be useful when debugging a problem.</source>
        <translation>Этот параметр записывает необработанные измерения NTP 
и связанные сведения в файл measurements.log. 
Запись делается для каждого пакета, полученного от источника. 
Это может пригодиться при поиске неполадок.</translation>
    </message>
    <message>
        <source>This option logs changes to the estimate 
of the system’s gain or loss rate, and any 
slews made, to a file called tracking.log.</source>
        <translation>Этот параметр записывает изменения оценки 
скорости ухода системных часов, а также 
все плавные подстройки в файл tracking.log.</translation>
    </message>
    <message>
        <source>This option logs information about the regression 
processing to a file called statistics.log</source>
        <translation>Этот параметр записывает сведения о регрессионной 
обработке в файл statistics.log</translation>
    </message>
    <message>
        <source>This option is identical to the rawmeasurements 
option, except it logs only valid measurements 
from synchronised sources, i.e. measurements 
which passed the RFC 5905 tests 1 through 7. 
This can be useful for producing graphs 
of the source’s performance.</source>
        <translation>Этот параметр подобен параметру rawmeasurements, 
но записывает только достоверные измерения 
от синхронизированных источников, то есть 
прошедшие проверки 1–7 из RFC 5905. 
Это может пригодиться для построения графиков 
работы источника.</translation>
    </message>
    <message>
        <source>This option logs information about the system’s real-time clock.</source>
        <translation>Этот параметр записывает сведения об аппаратных часах реального времени (RTC).</translation>
    </message>
    <message>
        <source>This option logs the raw and filtered reference 
clock measurements to a file called refclocks.log.</source>
        <translation>Этот параметр записывает необработанные и отфильтрованные 
измерения эталонных часов в файл refclocks.log.</translation>
    </message>
    <message>
        <source>This option logs the temperature measurements 
and system rate compensations to a file called tempcomp.log.</source>
        <translation>Этот параметр записывает измерения температуры 
и поправки скорости хода часов в файл tempcomp.log.</translation>
    </message>
    <message>
        <source>Skew settings</source>
        <translation>Настройки погрешности частоты</translation>
    </message>
    <message>
        <source>Max update skew</source>
        <translation>Макс. погрешность при обновлении</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Не задано</translation>
    </message>
    <message>
        <source> ppm</source>
        <translation> ppm</translation>
    </message>
    <message>
        <source>Step making settings</source>
        <translation>Настройки скачкообразной коррекции</translation>
    </message>
    <message>
        <source>Include</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>Treshold</source>
        <translation>Порог</translation>
    </message>
    <message>
        <source> s</source>
        <translation> с</translation>
    </message>
    <message>
        <source>limit</source>
        <translation>предел</translation>
    </message>
    <message>
        <source>The rtcsync directive enables a mode where the system 
time is periodically copied to the RTC and chronyd 
does not try to track its drift. 
This directive cannot be used with the rtcfile directive.</source>
        <translation>Директива rtcsync включает режим, в котором системное 
время периодически копируется в часы RTC, а chronyd 
не пытается отслеживать их дрейф. 
Эту директиву нельзя использовать вместе с rtcfile.</translation>
    </message>
    <message>
        <source>Chrony drift file (*.drift)</source>
        <translation>Файл дрейфа chrony (*.drift)</translation>
    </message>
    <message>
        <source>Chrony key file (*.keys)</source>
        <translation>Файл ключей chrony (*.keys)</translation>
    </message>
    <message>
        <source>Choose directory for chrony log</source>
        <translation>Выберите каталог для журналов chrony</translation>
    </message>
</context>
<context>
    <name>ChronyServSettDialog</name>
    <message>
        <source>Settings of server</source>
        <translation>Настройки сервера</translation>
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
        <source>Poll intervals</source>
        <translation>Интервалы опроса</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Минимум</translation>
    </message>
    <message>
        <source>This option specifies the minimum interval between 
requests sent to the server as a power of 2 in seconds</source>
        <translation>Этот параметр задаёт минимальный интервал между 
запросами к серверу в секундах как степень двойки</translation>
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
        <source>This option specifies the maximum interval between 
requests sent to the server as a power of 2 in seconds</source>
        <translation>Этот параметр задаёт максимальный интервал между 
запросами к серверу в секундах как степень двойки</translation>
    </message>
    <message>
        <source>Target number</source>
        <translation>Целевое число</translation>
    </message>
    <message>
        <source>Target number of measurements to use for 
the regression algorithm which chronyd will 
try to maintain by adjusting the polling 
interval between minpoll and maxpoll.</source>
        <translation>Целевое число измерений для алгоритма 
регрессии, которое chronyd старается 
поддерживать, меняя интервал опроса 
в пределах от minpoll до maxpoll.</translation>
    </message>
    <message>
        <source>Marks</source>
        <translation>Отметки</translation>
    </message>
    <message>
        <source>Never select this source. This is particularly useful for monitoring.</source>
        <translation>Никогда не выбирать этот источник. Особенно полезно для наблюдения.</translation>
    </message>
    <message>
        <source>noselect</source>
        <translation>noselect</translation>
    </message>
    <message>
        <source>Prefer this source over sources without the prefer option.</source>
        <translation>Предпочитать этот источник источникам без параметра prefer.</translation>
    </message>
    <message>
        <source>prefer</source>
        <translation>prefer</translation>
    </message>
    <message>
        <source>Assume time from this source is always true. 
It can be rejected as a falseticker in the 
source selection only if another source 
with this option does not agree with it.</source>
        <translation>Считать время этого источника всегда верным. 
При выборе источников его можно отвергнуть 
как ложный, только если с ним не согласен 
другой источник с этим же параметром.</translation>
    </message>
    <message>
        <source>trust</source>
        <translation>trust</translation>
    </message>
    <message>
        <source>Require that at least one of the sources specified 
with this option is selectable (i.e. recently reachable 
and not a falseticker) before updating the clock.</source>
        <translation>Требовать, чтобы перед подстройкой часов хотя бы один 
из источников с этим параметром был пригоден к выбору 
(то есть недавно доступен и не ложный).</translation>
    </message>
    <message>
        <source>require</source>
        <translation>require</translation>
    </message>
    <message>
        <source>Stratum and key settings</source>
        <translation>Настройки стратума и ключа</translation>
    </message>
    <message>
        <source>Min stratum</source>
        <translation>Мин. стратум</translation>
    </message>
    <message>
        <source>Increasing the stratum of an acceptable source to the specified minimum</source>
        <translation>Повышать стратум подходящего источника до указанного минимума</translation>
    </message>
    <message>
        <source>Use key with specified ID</source>
        <translation>Использовать ключ с указанным ID</translation>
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
        <source>Burst modes</source>
        <translation>Пакетные режимы</translation>
    </message>
    <message>
        <source>With this option, chronyd will shorten the interval 
between up to four requests to 2 seconds or less 
when it cannot get a good measurement from the server.</source>
        <translation>С этим параметром chronyd сокращает интервал 
между запросами (до четырёх) до 2 секунд или меньше, 
если не удаётся получить от сервера хорошее измерение.</translation>
    </message>
    <message>
        <source>With this option, the interval between 
the first four requests sent to the server 
will be 2 seconds or less</source>
        <translation>С этим параметром интервал между 
первыми четырьмя запросами к серверу 
составит 2 секунды или меньше</translation>
    </message>
</context>
<context>
    <name>ChronyWidget</name>
    <message>
        <source>Chrony servers and pools</source>
        <translation>Серверы и пулы chrony</translation>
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
    <name>ConfFileRead</name>
    <message>
        <source>It contains a NUL character.</source>
        <translation>Файл содержит символ NUL.</translation>
    </message>
    <message>
        <source>It is not valid UTF-8 text.</source>
        <translation>Файл не является корректным текстом в UTF-8.</translation>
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
    <name>LinuxptpMainSettDialog</name>
    <message>
        <source>LinuxPTP service settings</source>
        <translation>Настройки службы LinuxPTP</translation>
    </message>
    <message>
        <source>NTP server settings</source>
        <translation>Настройки сервера NTP</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Poll min</source>
        <translation>Мин. интервал опроса</translation>
    </message>
    <message>
        <source> sec</source>
        <translation> с</translation>
    </message>
    <message>
        <source>Set to default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Poll max</source>
        <translation>Макс. интервал опроса</translation>
    </message>
    <message>
        <source>Base service settings</source>
        <translation>Настройки базовой службы</translation>
    </message>
    <message>
        <source>Current base service</source>
        <translation>Текущая базовая служба</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Путь</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
</context>
<context>
    <name>LinuxptpServSettDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Settings of server</source>
        <translation>Настройки сервера</translation>
    </message>
    <message>
        <source>NTP server settings</source>
        <translation>Настройки сервера NTP</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Poll min</source>
        <translation>Мин. интервал опроса</translation>
    </message>
    <message>
        <source> sec</source>
        <translation> с</translation>
    </message>
    <message>
        <source>Set to default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Poll max</source>
        <translation>Макс. интервал опроса</translation>
    </message>
    <message>
        <source>Base service settings</source>
        <translation>Настройки базовой службы</translation>
    </message>
    <message>
        <source>Current base service</source>
        <translation>Текущая базовая служба</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Путь</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
</context>
<context>
    <name>LinuxptpWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Timemaster service parameters</source>
        <translation>Параметры службы timemaster</translation>
    </message>
    <message>
        <source>Main servers and pools</source>
        <translation>Основные серверы и пулы</translation>
    </message>
    <message>
        <source>Fallback servers and pools</source>
        <translation>Резервные серверы и пулы</translation>
    </message>
</context>
<context>
    <name>LogicController</name>
    <message>
        <source>The service has no editor.</source>
        <translation>Для этой службы нет редактора.</translation>
    </message>
    <message>
        <source>%1 could not be read, so it is not written: %2</source>
        <translation>Не удалось прочитать %1, поэтому файл не записывается: %2</translation>
    </message>
    <message>
        <source>The new text of %1 could not be written to a temporary file.</source>
        <translation>Не удалось записать новый текст %1 во временный файл.</translation>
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
    <name>OpenntpdMainSettDialog</name>
    <message>
        <source>OpenNTPD service settings</source>
        <translation>Настройки службы OpenNTPD</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Вес</translation>
    </message>
</context>
<context>
    <name>OpenntpdServSettDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Settings of server</source>
        <translation>Настройки сервера</translation>
    </message>
    <message>
        <source>Server weight</source>
        <translation>Вес сервера</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Не задано</translation>
    </message>
</context>
<context>
    <name>OpenntpdWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>OpenNTPD service parameters</source>
        <translation>Параметры службы OpenNTPD</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>Серверы</translation>
    </message>
    <message>
        <source>Pools</source>
        <translation>Пулы</translation>
    </message>
</context>
<context>
    <name>OtherSources</name>
    <message>
        <source>%1 cannot be read and is skipped</source>
        <translation>%1 не удаётся прочитать, он пропущен</translation>
    </message>
    <message>
        <source>1 more source comes from %1</source>
        <translation>Ещё один источник берётся из %1</translation>
    </message>
    <message>
        <source>%1 more sources come from %2</source>
        <translation>Из %2 берутся ещё источники: %1</translation>
    </message>
    <message>
        <source>%1 provides %2, used before these</source>
        <translation>%1 предоставляет %2; они используются раньше этих</translation>
    </message>
    <message>
        <source>Servers in %1 replace this list</source>
        <translation>Серверы из %1 заменяют этот список</translation>
    </message>
    <message>
        <source>Fallback servers in %1 replace those of this list</source>
        <translation>Резервные серверы из %1 заменяют резервные серверы этого списка</translation>
    </message>
</context>
<context>
    <name>ServerListEditor</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 %2 (%3)</source>
        <translation>%1 %2 (%3)</translation>
    </message>
</context>
<context>
    <name>SystemdMainSettDialog</name>
    <message>
        <source>Systemd service settings</source>
        <translation>Настройки службы systemd</translation>
    </message>
    <message>
        <source>Maximum acceptable root distance</source>
        <translation>Максимально допустимое корневое расстояние</translation>
    </message>
    <message>
        <source>Root distance</source>
        <translation>Корневое расстояние</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Максимум</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Не задано</translation>
    </message>
    <message>
        <source> sec</source>
        <translation> с</translation>
    </message>
    <message>
        <source>Set to default value</source>
        <translation>Вернуть значение по умолчанию</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Minimum and maximum poll interval for NTP messages.</source>
        <translation>Минимальный и максимальный интервалы опроса для сообщений NTP.</translation>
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
        <source>Minimum poll interval for NTP messages.</source>
        <translation>Минимальный интервал опроса для сообщений NTP.</translation>
    </message>
    <message>
        <source>Maximum poll interval for NTP messages.</source>
        <translation>Максимальный интервал опроса для сообщений NTP.</translation>
    </message>
</context>
<context>
    <name>SystemdServSettDialog</name>
    <message>
        <source>Settings of server</source>
        <translation>Настройки сервера</translation>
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
        <source>Main</source>
        <translation>Основной</translation>
    </message>
    <message>
        <source>Fallback</source>
        <translation>Резервный</translation>
    </message>
</context>
<context>
    <name>SystemdWidget</name>
    <message>
        <source>Systemd servers and pools</source>
        <translation>Серверы и пулы systemd</translation>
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
    <name>UnreadableConfWidget</name>
    <message>
        <source>The configuration file %1 could not be read:
%2

It is not changed here. Correct it by hand, then reload the configuration.</source>
        <translation>Не удалось прочитать файл настроек %1:
%2

Здесь он не изменяется. Исправьте его вручную, затем перечитайте настройки.</translation>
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
    <message>
        <source>The new configuration cannot be read back from %1: %2</source>
        <translation>Не удалось прочитать новые настройки обратно из %1: %2</translation>
    </message>
    <message>
        <source>The new configuration is larger than 1 MiB.</source>
        <translation>Новые настройки больше 1 МиБ.</translation>
    </message>
    <message>
        <source>The new configuration contains a NUL character.</source>
        <translation>Новые настройки содержат символ NUL.</translation>
    </message>
    <message>
        <source>The new configuration is not valid UTF-8 text.</source>
        <translation>Новые настройки не являются корректным текстом в UTF-8.</translation>
    </message>
</context>
</TS>
