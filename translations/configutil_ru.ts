<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>AcceptanceSheet</name>
    <message>
        <source>по открытой двери</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>всегда</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Акт приёмки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>датчиков пассажиропотока транспортного средства</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Бортовой номер</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дата и время (UTC)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дата и время (местное)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Техник</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Номер записи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройства</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дверь / место</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Описание</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Скорость,%1бит/с</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дребезг,%1мс*4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Режим счёта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чувстви-%1тельность</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профиль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройства не записаны.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверка счёта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверки счёта не записаны.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дверь</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вошли: датчик / вручную</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вышли: датчик / вручную</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Точность</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Длитель-%1ность</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Точность по транспортному средству (все двери, оба направления): %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет данных</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подписи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Представитель перевозчика</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дата</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не удаётся записать %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 не записан: не найден ни один шрифт</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AnswerCheck</name>
    <message>
        <source>a %1 answer where a %2 answer was expected</source>
        <translation>ответ вида «%1», а ожидался ответ вида «%2»</translation>
    </message>
    <message>
        <source>an answer from address %1 where %2 was asked</source>
        <translation>ответ с адреса %1, а запрошен был %2</translation>
    </message>
    <message>
        <source>an answer with a wrong CRC</source>
        <translation>ответ с неверной CRC</translation>
    </message>
    <message>
        <source>an answer with an unknown command code</source>
        <translation>ответ с неизвестным кодом команды</translation>
    </message>
    <message>
        <source>more than 250 bytes without a valid answer</source>
        <translation>больше 250 байт без верного ответа</translation>
    </message>
    <message>
        <source>counters</source>
        <translation>счётчики</translation>
    </message>
    <message>
        <source>address</source>
        <translation>адрес</translation>
    </message>
    <message>
        <source>debounce</source>
        <translation>дребезг</translation>
    </message>
    <message>
        <source>sensitivity</source>
        <translation>чувствительность</translation>
    </message>
    <message>
        <source>description</source>
        <translation>описание</translation>
    </message>
    <message>
        <source>; passed over a late %1 answer</source>
        <translation>; пропущен запоздалый ответ вида «%1»</translation>
    </message>
    <message>
        <source> and </source>
        <translation> и </translation>
    </message>
    <message>
        <source>; passed over late %1 answers</source>
        <translation>; пропущены запоздалые ответы видов: %1</translation>
    </message>
</context>
<context>
    <name>CheckInput</name>
    <message>
        <source>&apos;%1&apos; is not &apos;&lt;door&gt; in&apos;, &apos;&lt;door&gt; out&apos; or &apos;undo&apos; (doors %2)</source>
        <translation>«%1» — не «&lt;дверь&gt; in», «&lt;дверь&gt; out» и не «undo» (двери %2)</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: there is no door %2 (doors %3)</source>
        <translation>«%1»: двери %2 нет (двери %3)</translation>
    </message>
</context>
<context>
    <name>CliOptions</name>
    <message>
        <source>%1 &apos;%2&apos; is not a whole number (%3)</source>
        <translation>%1 «%2» не целое число (%3)</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is out of range %3</source>
        <translation>%1 «%2» вне диапазона %3</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is not one or two hexadecimal digits (00..FF)</source>
        <translation>%1 «%2» не одна и не две шестнадцатеричные цифры (00..FF)</translation>
    </message>
    <message>
        <source>counting mode &apos;%1&apos; is not &apos;door&apos; or &apos;always&apos;</source>
        <translation>режим счёта «%1» не door и не always</translation>
    </message>
    <message>
        <source>baud rate &apos;%1&apos; is not one of %2</source>
        <translation>скорость «%1» не из списка %2</translation>
    </message>
    <message>
        <source>data bits</source>
        <translation>биты данных</translation>
    </message>
    <message>
        <source>parity &apos;%1&apos; is not one of none, odd, even, mark, space</source>
        <translation>чётность «%1» не из списка none, odd, even, mark, space</translation>
    </message>
    <message>
        <source>stop bits &apos;%1&apos; is not one of 1, 1.5, 2</source>
        <translation>стоповые биты «%1» не из списка 1, 1.5, 2</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>лишний аргумент «%1»</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>неизвестная команда «%1»</translation>
    </message>
    <message>
        <source>set-address needs the new address (NEW: 00..FF)</source>
        <translation>set-address нужен новый адрес (NEW: 00..FF)</translation>
    </message>
    <message>
        <source>new address</source>
        <translation>новый адрес</translation>
    </message>
    <message>
        <source>set-debounce needs the delay (DELAY: 0..255)</source>
        <translation>set-debounce нужна задержка (DELAY: 0..255)</translation>
    </message>
    <message>
        <source>debounce delay</source>
        <translation>задержка на дребезг</translation>
    </message>
    <message>
        <source>set-sensitivity needs the value (VALUE: 0..255)</source>
        <translation>set-sensitivity нужно значение (VALUE: 0..255)</translation>
    </message>
    <message>
        <source>sensitivity</source>
        <translation>чувствительность</translation>
    </message>
    <message>
        <source>FF is the broadcast address: a device given it answers only broadcasts; add --broadcast to write it anyway</source>
        <translation>FF — широковещательный адрес: устройство с ним отвечает только на широковещательные запросы; чтобы всё же записать его, добавьте --broadcast</translation>
    </message>
    <message>
        <source>the new address would go to the broadcast address FF, which every device on the line takes; give the device&apos;s --address, or --broadcast when it is alone on the line</source>
        <translation>новый адрес ушёл бы на широковещательный адрес FF, и его приняло бы каждое устройство на линии; укажите --address устройства или --broadcast, если оно на линии одно</translation>
    </message>
    <message>
        <source>the port is empty (give a device path or COM1..COM8)</source>
        <translation>порт не указан (укажите путь к устройству или COM1..COM8)</translation>
    </message>
    <message>
        <source>address</source>
        <translation>адрес</translation>
    </message>
    <message>
        <source>time-out (ms)</source>
        <translation>время ожидания (мс)</translation>
    </message>
    <message>
        <source>retries</source>
        <translation>повторы</translation>
    </message>
    <message>
        <source>the settings file name is empty</source>
        <translation>имя файла настроек пустое</translation>
    </message>
    <message>
        <source>interval (ms)</source>
        <translation>интервал (мс)</translation>
    </message>
    <message>
        <source>count</source>
        <translation>число опросов</translation>
    </message>
    <message>
        <source>language &apos;%1&apos; is not ru or en</source>
        <translation>язык «%1» не ru и не en</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>команда не указана</translation>
    </message>
    <message>
        <source>option %1 does not belong to the command &apos;%2&apos;</source>
        <translation>параметр %1 не относится к команде «%2»</translation>
    </message>
    <message>
        <source>--csv and --json exclude each other</source>
        <translation>--csv и --json исключают друг друга</translation>
    </message>
    <message>
        <source>the scan range is empty: --from is above --to</source>
        <translation>диапазон поиска пуст: --from больше --to</translation>
    </message>
    <message>
        <source>the serial device: a path such as /dev/ttyUSB0, or COM1..COM8
mapped through the &quot;PORT NAMES&quot; section of config.ini exactly
as configutil maps it (default /dev/ttyS0..7); default: the
port of config.ini</source>
        <translation>последовательное устройство: путь вроде /dev/ttyUSB0 или
COM1..COM8 через раздел &quot;PORT NAMES&quot; файла config.ini точно
так же, как в configutil (по умолчанию /dev/ttyS0..7);
по умолчанию порт из config.ini</translation>
    </message>
    <message>
        <source>5..8; default: config.ini, else 8</source>
        <translation>5..8; по умолчанию из config.ini, иначе 8</translation>
    </message>
    <message>
        <source>none, odd, even, mark or space; default: config.ini, else none</source>
        <translation>none, odd, even, mark или space; по умолчанию из config.ini,
иначе none</translation>
    </message>
    <message>
        <source>1, 1.5 or 2; default: config.ini, else 2</source>
        <translation>1, 1.5 или 2; по умолчанию из config.ini, иначе 2</translation>
    </message>
    <message>
        <source>the device asked, 00..FF; default FF (the broadcast address,
as the window&apos;s address field), which only a single device
on the line may be asked</source>
        <translation>опрашиваемое устройство, 00..FF; по умолчанию FF
(широковещательный адрес, как в поле адреса окна), по нему
можно опрашивать только единственное устройство на линии</translation>
    </message>
    <message>
        <source>how long to wait for each answer, 1..60000; default 300 (the
window&apos;s answer time-out), for scan see below</source>
        <translation>сколько ждать каждого ответа, 1..60000; по умолчанию 300
(время ожидания ответа в окне), для scan см. ниже</translation>
    </message>
    <message>
        <source>send a request again up to N times (0..10) when no matching
answer came; default 0</source>
        <translation>повторить запрос до N раз (0..10), если подходящий ответ не
пришёл; по умолчанию 0</translation>
    </message>
    <message>
        <source>one JSON object per result on standard output</source>
        <translation>по объекту JSON на результат в стандартный вывод</translation>
    </message>
    <message>
        <source>the settings file; default config.ini beside the program when
that folder is writable and not an installation (a portable
copy), else ~/.config/configutil/config.ini, as configutil</source>
        <translation>файл настроек; по умолчанию config.ini рядом с программой,
если эта папка доступна для записи и не является установкой
(переносная копия), иначе ~/.config/configutil/config.ini,
как у configutil</translation>
    </message>
    <message>
        <source>the language of messages and help: Russian or English;
default: the Language key of the COUNTERCTL section of
config.ini, else the locale (Russian for a Russian one,
English otherwise); JSON output never changes</source>
        <translation>язык сообщений и справки: русский или английский;
по умолчанию ключ Language раздела COUNTERCTL файла
config.ini, иначе локаль (русский для русской локали,
английский для остальных); вывод JSON не меняется</translation>
    </message>
    <message>
        <source>this help; with a command, the command&apos;s help</source>
        <translation>эта справка; с командой — справка команды</translation>
    </message>
    <message>
        <source>the version</source>
        <translation>версия</translation>
    </message>
    <message>
        <source>--profile excludes --set-address, --debounce, --mode and --sensitivity</source>
        <translation>--profile исключает --set-address, --debounce, --mode и --sensitivity</translation>
    </message>
    <message>
        <source>apply needs --profile FILE, or at least one of --set-address, --debounce, --mode, --sensitivity</source>
        <translation>apply нужен --profile FILE или хотя бы один из параметров --set-address, --debounce, --mode, --sensitivity</translation>
    </message>
    <message>
        <source>--all needs --profile FILE</source>
        <translation>--all нужен --profile FILE</translation>
    </message>
    <message>
        <source>--all applies to every device the scan finds: --address does not go with it</source>
        <translation>--all применяется ко всем устройствам, найденным поиском: --address с ним не сочетается</translation>
    </message>
    <message>
        <source>--from and --to go with --all</source>
        <translation>--from и --to указываются вместе с --all</translation>
    </message>
    <message>
        <source>%1 needs the profile file (FILE)</source>
        <translation>%1 нужен файл профиля (FILE)</translation>
    </message>
    <message>
        <source>the profile file name is empty</source>
        <translation>имя файла профиля пустое</translation>
    </message>
    <message>
        <source>110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400,
56000, 57600 or 115200; default: config.ini, else 19200;
scan also takes all (the bus at every speed)</source>
        <translation>110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400,
56000, 57600 или 115200; по умолчанию из config.ini, иначе 19200;
scan принимает и all (шина на каждой скорости)</translation>
    </message>
    <message>
        <source>--baud all belongs to the command &apos;scan&apos; only</source>
        <translation>--baud all относится только к команде «scan»</translation>
    </message>
    <message>
        <source>--factory FF: the broadcast address is no factory address</source>
        <translation>--factory FF: широковещательный адрес не может быть заводским</translation>
    </message>
    <message>
        <source>assign-addresses: --from must be 00..FE</source>
        <translation>assign-addresses: --from должен быть 00..FE</translation>
    </message>
    <message>
        <source>--from and --to go with watch --all</source>
        <translation>--from и --to указываются вместе с watch --all</translation>
    </message>
    <message>
        <source>watch --all polls every device the scan finds: --address does not go with it</source>
        <translation>watch --all опрашивает все устройства, найденные поиском: --address с ним не сочетается</translation>
    </message>
    <message>
        <source>check needs the doors&apos; addresses: --address 06,07,08 (one door: --address 06)</source>
        <translation>check нужны адреса дверей: --address 06,07,08 (одна дверь: --address 06)</translation>
    </message>
    <message>
        <source>the address list &apos;%1&apos; has an empty item</source>
        <translation>в списке адресов «%1» пустой элемент</translation>
    </message>
    <message>
        <source>address &apos;%1&apos; of the list &apos;%2&apos; is not one or two hexadecimal digits (00..FE)</source>
        <translation>адрес «%1» в списке «%2» не одна и не две шестнадцатеричные цифры (00..FE)</translation>
    </message>
    <message>
        <source>FF is the broadcast address, which every device answers: give each door&apos;s own address (00..FE)</source>
        <translation>FF — широковещательный адрес, на него отвечает каждое устройство: укажите собственный адрес каждой двери (00..FE)</translation>
    </message>
    <message>
        <source>address %1 is given twice: each door has its own address</source>
        <translation>адрес %1 указан дважды: у каждой двери свой адрес</translation>
    </message>
    <message>
        <source>--door &apos;%1&apos; is not ADDR=POSITION (05=front)</source>
        <translation>--door «%1» не в виде АДРЕС=МЕСТО (05=front)</translation>
    </message>
    <message>
        <source>--door FF: the broadcast address is no device&apos;s address</source>
        <translation>--door FF: широковещательный адрес не бывает адресом устройства</translation>
    </message>
    <message>
        <source>--door %1 is given twice</source>
        <translation>--door %1 указан дважды</translation>
    </message>
    <message>
        <source>--since &apos;%1&apos; is no UTC date (2026-12-01) or date and time (2026-12-01T08:00:00Z)</source>
        <translation>--since «%1» — не дата UTC (2026-12-01) и не дата со временем (2026-12-01T08:00:00Z)</translation>
    </message>
    <message>
        <source>record needs --vehicle N (the vehicle&apos;s fleet number)</source>
        <translation>record требует --vehicle N (бортовой номер машины)</translation>
    </message>
    <message>
        <source>records push needs --to URL (the records server)</source>
        <translation>records push требует --to URL (сервер актов)</translation>
    </message>
    <message>
        <source>records push copies every vehicle: --vehicle, --since, --technician and --csv do not go with it</source>
        <translation>records push копирует все машины: --vehicle, --since, --technician и --csv к нему не относятся</translation>
    </message>
    <message>
        <source>--to goes with records push</source>
        <translation>--to относится к records push</translation>
    </message>
    <message>
        <source>the records database is empty (give a postgresql:// URL or an SQLite file)</source>
        <translation>база актов не указана (укажите URL postgresql:// или файл SQLite)</translation>
    </message>
    <message>
        <source>the vehicle&apos;s fleet number is empty</source>
        <translation>бортовой номер машины пуст</translation>
    </message>
    <message>
        <source>the technician&apos;s name is empty</source>
        <translation>имя наладчика пусто</translation>
    </message>
    <message>
        <source>--pdf and --id go with records sheet</source>
        <translation>--pdf и --id относятся к records sheet</translation>
    </message>
    <message>
        <source>records sheet needs --pdf FILE (the sheet&apos;s file)</source>
        <translation>records sheet требует --pdf FILE (файл акта)</translation>
    </message>
    <message>
        <source>records sheet needs either --vehicle N (its newest record) or --id UUID</source>
        <translation>records sheet требует либо --vehicle N (последняя запись машины), либо --id UUID</translation>
    </message>
    <message>
        <source>records sheet writes one vehicle: --since, --technician, --csv, --json and --to do not go with it</source>
        <translation>records sheet записывает одну машину: --since, --technician, --csv, --json и --to к нему не относятся</translation>
    </message>
    <message>
        <source>the sheet&apos;s file name is empty</source>
        <translation>имя файла акта пустое</translation>
    </message>
    <message>
        <source>the record&apos;s id is empty</source>
        <translation>id записи пустой</translation>
    </message>
</context>
<context>
    <name>CliText</name>
    <message>
        <source>read the device description</source>
        <translation>прочитать описание устройства</translation>
    </message>
    <message>
        <source>Reads the device description (35 characters, code page 1251, shown as UTF-8 without
the trailing blanks) and the address of the device that answered.
</source>
        <translation>Читает описание устройства (35 символов в кодировке 1251, выводится в UTF-8 без
конечных пробелов) и адрес ответившего устройства.
</translation>
    </message>
    <message>
        <source>read the device address</source>
        <translation>прочитать адрес устройства</translation>
    </message>
    <message>
        <source>Reads the device address. As in the window the request goes to the broadcast address
FF unless --address is given, so only one device may be on the line.
</source>
        <translation>Читает адрес устройства. Как и в окне, запрос идёт на широковещательный адрес FF,
если не указан --address, поэтому на линии должно быть одно устройство.
</translation>
    </message>
    <message>
        <source>give the device a new address</source>
        <translation>дать устройству новый адрес</translation>
    </message>
    <message>
        <source>read the two counters and the door status</source>
        <translation>прочитать оба счётчика и состояние двери</translation>
    </message>
    <message>
        <source>Reads the two passenger counters (in, out, 0..65535) and the door status.
  --reset                the device sets both counters to 0 after answering
</source>
        <translation>Читает оба счётчика пассажиров (вход, выход, 0..65535) и состояние двери.
  --reset                после ответа устройство обнуляет оба счётчика
</translation>
    </message>
    <message>
        <source>read the debounce delay and the counting mode</source>
        <translation>прочитать задержку на дребезг и режим счёта</translation>
    </message>
    <message>
        <source>Reads the debounce delay (0..255) and the counting mode (door: count while the door is
open; always: count always).
</source>
        <translation>Читает задержку на дребезг (0..255) и режим счёта (door: считать по открытой двери;
always: считать всегда).
</translation>
    </message>
    <message>
        <source>write the debounce delay and the counting mode</source>
        <translation>записать задержку на дребезг и режим счёта</translation>
    </message>
    <message>
        <source>Writes the debounce delay DELAY (0..255) and the counting mode. Without --mode the
device&apos;s current mode is read first and kept.
  --mode door|always     count while the door is open, or always
  --verify               read the values back afterwards
</source>
        <translation>Записывает задержку на дребезг DELAY (0..255) и режим счёта. Без --mode сначала
читается текущий режим устройства, и он сохраняется.
  --mode door|always     считать по открытой двери или всегда
  --verify               затем прочитать значения для проверки
</translation>
    </message>
    <message>
        <source>read the sensor sensitivity</source>
        <translation>прочитать чувствительность датчика</translation>
    </message>
    <message>
        <source>Reads the sensor sensitivity (0..255).
</source>
        <translation>Читает чувствительность датчика (0..255).
</translation>
    </message>
    <message>
        <source>write the sensor sensitivity</source>
        <translation>записать чувствительность датчика</translation>
    </message>
    <message>
        <source>Writes the sensor sensitivity VALUE (0..255).
  --verify               read the value back afterwards
</source>
        <translation>Записывает чувствительность датчика VALUE (0..255).
  --verify               затем прочитать значение для проверки
</translation>
    </message>
    <message>
        <source>list the serial devices present and their COM slots</source>
        <translation>список последовательных устройств и их COM-портов</translation>
    </message>
    <message>
        <source>Lists the serial devices present: path, /dev/serial/by-id name, description,
manufacturer, serial number, and which COMn slot of config.ini opens it. Opens no port.
</source>
        <translation>Перечисляет имеющиеся последовательные устройства: путь, имя в /dev/serial/by-id,
описание, производитель, серийный номер и какой COMn из config.ini его открывает.
Порт не открывает.
</translation>
    </message>
    <message>
        <source>poll the counters, one line per poll, until Ctrl+C</source>
        <translation>опрашивать счётчики, строка на опрос, до Ctrl+C</translation>
    </message>
    <message>
        <source>list the devices that answer on the bus</source>
        <translation>найти устройства, отвечающие на шине</translation>
    </message>
    <message>
        <source>Usage: counterctl [OPTION]... COMMAND [ARGUMENT]...
Reads and configures a passenger-counting sensor on a serial line (RS-232/RS-485)
from the shell: one command per action, for scripts, provisioning and bus scans. It
sends the same request frames as the configutil window and uses the same config.ini,
so without options it talks to the device the window talks to.

Commands:
</source>
        <translation>Использование: counterctl [ПАРАМЕТР]... КОМАНДА [АРГУМЕНТ]...
Читает и настраивает датчик пассажиропотока на последовательной линии (RS-232/RS-485)
из командной строки: одна команда на действие, для сценариев, настройки партий
датчиков и поиска на шине. Посылает те же кадры запросов, что и окно configutil, и
читает тот же config.ini, поэтому без параметров обращается к тому же устройству.

Команды:
</translation>
    </message>
    <message>
        <source>Usage: counterctl [OPTION]... %1
</source>
        <translation>Использование: counterctl [ПАРАМЕТР]... %1
</translation>
    </message>
    <message>
        <source>
The options of `counterctl --help` (--port, --address, --timeout, --json, ...)
apply as well.
</source>
        <translation>
Параметры из `counterctl --help` (--port, --address, --timeout, --json, ...)
действуют и здесь.
</translation>
    </message>
    <message>
        <source>The command-line companion of the configutil configuration utility.
</source>
        <translation>Программа командной строки для конфигурационной утилиты configutil.
</translation>
    </message>
    <message>
        <source>Try &apos;counterctl --help&apos;.</source>
        <translation>Подробнее: &apos;counterctl --help&apos;.</translation>
    </message>
    <message>
        <source>Try &apos;counterctl %1 --help&apos;.</source>
        <translation>Подробнее: &apos;counterctl %1 --help&apos;.</translation>
    </message>
    <message>
        <source>  help [COMMAND]         this text, or the help of one command (also COMMAND --help)

Options:
</source>
        <translation>  help [COMMAND]         эта справка или справка одной команды (также COMMAND --help)

Параметры:
</translation>
    </message>
    <message>
        <source>several writes in one call, or a profile to one device or the whole bus</source>
        <translation>несколько записей за один вызов или профиль на одно устройство или на всю шину</translation>
    </message>
    <message>
        <source>Several writes in one call, in this order: debounce and mode, sensitivity, address
(last, so the others still reach the old address). With --verify each is read back
before the next. Stops at the first failure and names the step that failed.

With --profile the values come from a device profile (see save-profile): the device&apos;s
settings are read first and only those that differ from the profile are written, in the
order above. A file that is no valid profile ends the command before the port is opened
(exit status 8), so nothing is sent. The output names what was written (&quot;nothing&quot;
when the device already matched).

With --all the bus is scanned first (as scan, from --from to --to) and the profile is
applied to every device found, one after another, one result line (or JSON object) per
device: applied, equal, not-taken, no-answer, mismatch, or collision for an address that
more than one device answers (skipped: give each its own address first). The exit status
is the worst of the devices&apos; (the highest), 3 when no device answered. A profile that
sets an address is not applied to several devices.
  --profile FILE         the values of a device profile
  --all                  every device the scan finds (with --profile)
  --from HEX, --to HEX   with --all: the addresses to scan, 00..FE
  --set-address NEW      as set-address
  --debounce DELAY       as set-debounce (0..255); --mode alone keeps the delay
  --mode door|always     the counting mode
  --sensitivity VALUE    as set-sensitivity (0..255)
  --verify               read every written value back
  --broadcast            as set-address
</source>
        <translation>Несколько записей за один вызов в таком порядке: дребезг и режим, чувствительность,
адрес (последним, чтобы остальные ещё дошли по старому адресу). С --verify каждая
запись проверяется чтением перед следующей. Останавливается на первой ошибке и
называет шаг, на котором она случилась.

С --profile значения берутся из профиля устройства (см. save-profile): сначала
читаются настройки устройства, и записываются только отличающиеся от профиля, в том же
порядке. Файл, который не является профилем, завершает команду до открытия порта
(код завершения 8), так что ничего не отправляется. Вывод называет записанное
(&quot;nothing&quot;, если устройство уже совпадало).

С --all сначала выполняется поиск на шине (как scan, от --from до --to), и профиль
применяется к каждому найденному устройству по очереди, по строке результата (или
объекту JSON) на устройство: applied, equal, not-taken, no-answer, mismatch или
collision для адреса, на котором отвечает больше одного устройства (пропускается:
сначала дайте каждому свой адрес). Код завершения — худший из кодов устройств
(наибольший), 3, если не ответило ни одно устройство. Профиль, задающий адрес, не
применяется к нескольким устройствам.
  --profile FILE         значения из профиля устройства
  --all                  каждое устройство, найденное поиском (с --profile)
  --from HEX, --to HEX   с --all: адреса поиска, 00..FE
  --set-address NEW      как set-address
  --debounce DELAY       как set-debounce (0..255); один --mode сохраняет задержку
  --mode door|always     режим счёта
  --sensitivity VALUE    как set-sensitivity (0..255)
  --verify               проверить чтением каждое записанное значение
  --broadcast            как set-address
</translation>
    </message>
    <message>
        <source>save the device&apos;s settings as a profile</source>
        <translation>сохранить настройки устройства как профиль</translation>
    </message>
    <message>
        <source>Reads the device&apos;s description, debounce delay, counting mode and sensitivity and writes
them to FILE as a device profile: a small JSON document (format
&quot;configutil-device-profile&quot;, version 1) that apply --profile and diff-profile read, and
the window&apos;s &quot;Применить профиль…&quot; too. The profile records where it came from (the
description, the address that answered, the date in UTC). The file is replaced only once
the device has answered everything (exit status 8 when it cannot be written).
  --with-address         keep the device&apos;s address in the profile too (apply then gives
                         it to the one device it is applied to)
  --name TEXT            a name for the profile
  --note TEXT            a note kept with it
</source>
        <translation>Читает описание устройства, задержку на дребезг, режим счёта и чувствительность и
записывает их в FILE как профиль устройства: небольшой документ JSON (формат
&quot;configutil-device-profile&quot;, версия 1), который читают apply --profile и diff-profile,
а также &quot;Применить профиль…&quot; в окне. Профиль хранит, откуда он взят (описание,
ответивший адрес, дату в UTC). Файл заменяется, только когда устройство ответило на всё
(код завершения 8, если файл не удаётся записать).
  --with-address         сохранить в профиле и адрес устройства (apply тогда даёт его
                         единственному устройству, к которому применяется профиль)
  --name TEXT            название профиля
  --note TEXT            примечание к профилю
</translation>
    </message>
    <message>
        <source>compare the device with a profile</source>
        <translation>сравнить устройство с профилем</translation>
    </message>
    <message>
        <source>Reads the device&apos;s settings and compares them with the profile in FILE; prints each
setting of the device, followed by the profile&apos;s value (profile_...) where the two
differ, and &quot;equal&quot;. Exit status 0 when the device matches the profile, 7 when it
differs, 8 when FILE is no valid profile (nothing is sent then).
</source>
        <translation>Читает настройки устройства и сравнивает их с профилем в FILE; выводит каждую
настройку устройства, за ней значение профиля (profile_...), где они различаются, и
&quot;equal&quot;. Код завершения 0, если устройство совпадает с профилем, 7, если отличается,
8, если FILE не является профилем (тогда ничего не отправляется).
</translation>
    </message>
    <message>
        <source>Gives the device the new address NEW (00..FF). The request goes to --address; sent to
the broadcast address FF, as the window sends it, every device on an RS-485 bus would
take the new address, so that needs --broadcast, as does NEW = FF. The old address is
asked for its description first (at FF for its address too): a garbled answer there
means several devices, which would all move, so nothing is written (exit status 9).
Then NEW is asked, waiting at least 1000 ms so that a slow device is heard too: when
any device answers there, nothing is written (exit status 6).
  --verify               read the address back from NEW afterwards; only one clean
                         answer there is a success (garbled: exit status 9)
  --broadcast            allow the broadcast address as target or as NEW
</source>
        <translation>Даёт устройству новый адрес NEW (00..FF). Запрос идёт на --address; отправленный на
широковещательный адрес FF, как его отправляет окно, он сменил бы адрес у каждого
устройства на шине RS-485, поэтому для этого нужен --broadcast, как и для NEW = FF.
Сначала у старого адреса запрашивается описание (у FF ещё и адрес): искажённый ответ
означает несколько устройств, и новый адрес получили бы все, поэтому ничего не
записывается (код завершения 9). Затем запрашивается NEW с ожиданием не меньше 1000 мс,
чтобы услышать и медленное устройство: если там отвечает какое-либо устройство, ничего
не записывается (код завершения 6).
  --verify               затем прочитать адрес с NEW для проверки; успех — только один
                         чистый ответ оттуда (искажённый: код завершения 9)
  --broadcast            разрешить широковещательный адрес как получателя или как NEW
</translation>
    </message>
    <message>
        <source>write error: %1</source>
        <translation>ошибка записи: %1</translation>
    </message>
    <message>
        <source>Asks every address from --from to --to (default 00..FE) for its description and lists
the devices that answered. Each silent address costs one time-out, so the default
time-out follows the line speed: the wire time of the 4-byte request and the 40-byte
answer plus 20 ms for the device to turn round (46 ms at 19200 bit/s 8N2: a full scan
takes about 12 s; 71 ms at 9600 bit/s). Raise --timeout for a slow device. An address
where two or more devices answer at once (a garbled answer) is listed as such; with
--json each address is one object, {&quot;address&quot;:&quot;11&quot;,&quot;collision&quot;:true} for those.
A device that answers after the time-out is still listed (its answer comes while the
next address is asked). Exit status 3 when no device answered, 9 when several devices
answer at one address.
  --from HEX, --to HEX   the addresses to ask, 00..FE
  --baud all             the bus at every line speed, fastest first: one broadcast
                         description request per speed, and the addresses asked
                         only at the speeds where something answered; each device
                         is listed with the speed it answered at
</source>
        <translation>Запрашивает описание у каждого адреса от --from до --to (по умолчанию 00..FE) и
перечисляет ответившие устройства. Каждый молчащий адрес стоит одного времени
ожидания, поэтому по умолчанию оно зависит от скорости линии: время передачи
4-байтового запроса и 40-байтового ответа плюс 20 мс на разворот устройства (46 мс
при 19200 бит/с 8N2: полный поиск около 12 с; 71 мс при 9600 бит/с). Для медленного
устройства увеличьте --timeout. Адрес, на котором одновременно отвечают два устройства
или больше (искажённый ответ), выводится как таковой; с --json каждый адрес — один
объект, для таких {&quot;address&quot;:&quot;11&quot;,&quot;collision&quot;:true}.
Устройство, ответившее позже времени ожидания, всё равно выводится (его ответ приходит,
пока опрашивается следующий адрес). Код завершения 3, если не ответило ни одно
устройство, 9, если на одном адресе отвечают несколько устройств.
  --from HEX, --to HEX   опрашиваемые адреса, 00..FE
  --baud all             шина на каждой скорости линии, от самой быстрой: один
                         широковещательный запрос описания на скорость, а адреса
                         опрашиваются только на скоростях, где кто-то ответил;
                         каждое устройство выводится со скоростью, на которой ответило
</translation>
    </message>
    <message>
        <source>find the line speed of a device whose speed is not known</source>
        <translation>найти скорость линии устройства, скорость которого неизвестна</translation>
    </message>
    <message>
        <source>Tries every line speed (the one of config.ini or --baud first, then the others
fastest first) with one description request each, to --address (default FF: the one
device on the line), and stops at the first clean answer: prints the speed, the
device&apos;s address and its description. Each speed costs at most its time-out (the
wire time of the request and the answer plus 20 ms; --timeout for all). A speed where
bytes come but no valid answer is named on standard error (another speed read as
garbage, or several devices answering the broadcast address at once: give --address).
Exit status 3 when no speed brought an answer.
  --save                 keep the speed found in config.ini (ComBaudRate), the speed
                         configutil and counterctl open the port with
</source>
        <translation>Пробует каждую скорость линии (сначала из config.ini или --baud, затем остальные
от самой быстрой) одним запросом описания к --address (по умолчанию FF: единственное
устройство на линии) и останавливается на первом чистом ответе: выводит скорость,
адрес устройства и его описание. Каждая скорость стоит не больше своего времени
ожидания (время передачи запроса и ответа плюс 20 мс; --timeout для всех). Скорость,
на которой приходят байты, но не верный ответ, называется в стандартном потоке ошибок
(другая скорость читается мусором или на широковещательный адрес ответили сразу
несколько устройств: укажите --address). Код завершения 3, если ни одна скорость не
принесла ответа.
  --save                 сохранить найденную скорость в config.ini (ComBaudRate),
                         со скоростью из которого порт открывают configutil и counterctl
</translation>
    </message>
    <message>
        <source>reset the counters of every device on the bus</source>
        <translation>обнулить счётчики всех устройств на шине</translation>
    </message>
    <message>
        <source>Scans the bus (as scan, from --from to --to) and reads the counters of each device
found with reset, one request to each device&apos;s own address: prints each device&apos;s
counters and door as they were before the reset. An address where several devices
answer at once is skipped and named (their answers collide; nothing is sent there).
Exit status 3 when no device was found or one did not answer its reset, 9 when an
address was skipped.
  --from HEX, --to HEX   the addresses to scan, 00..FE
</source>
        <translation>Ищет устройства на шине (как scan, от --from до --to) и читает счётчики каждого
найденного устройства с обнулением, по запросу на собственный адрес устройства: выводит
счётчики и дверь каждого устройства, какими они были до обнуления. Адрес, где отвечают
сразу несколько устройств, пропускается и называется (их ответы сталкиваются; туда
ничего не отправляется). Код завершения 3, если не найдено ни одного устройства или
одно не ответило на обнуление, 9, если адрес пропущен.
  --from HEX, --to HEX   адреса поиска, 00..FE
</translation>
    </message>
    <message>
        <source>give new sensors their addresses, one sensor at a time</source>
        <translation>дать новым датчикам адреса, по одному датчику</translation>
    </message>
    <message>
        <source>New sensors all come with one factory address. Connect them to the line one at a
time: each device that answers at the factory address alone is moved to the next free
address from --from on (the new address must stay silent for the free-address wait;
one found taken is passed over) and read back there; then the next sensor is waited
for. One line per device on standard output; what to do next on standard error. When
several devices answer at the factory address at once, none is moved until only one
is left. Nothing is ever written to FF. Ends after N devices, or at Ctrl+C (exit 0
without --count).
  --factory HEX          the address new sensors come with, 00..FE; default 05
  --from HEX             the first address to hand out; default the factory address
                         plus one
  --count N              stop after N devices
</source>
        <translation>Все новые датчики приходят с одним заводским адресом. Подключайте их к линии по одному:
каждое устройство, которое одно отвечает на заводском адресе, переносится на следующий
свободный адрес начиная с --from (новый адрес должен молчать всё время проверки
свободного адреса; занятый пропускается) и читается там обратно; затем ожидается
следующий датчик. По строке на устройство в стандартный вывод; что делать дальше — в
стандартный поток ошибок. Если на заводском адресе отвечают сразу несколько устройств,
ни одно не переносится, пока не останется одно. На FF ничего не записывается.
Завершается после N устройств или по Ctrl+C (код 0 без --count).
  --factory HEX          адрес, с которым приходят новые датчики, 00..FE; по умолчанию 05
  --from HEX             первый выдаваемый адрес; по умолчанию заводской адрес плюс один
  --count N              остановиться после N устройств
</translation>
    </message>
    <message>
        <source>Polls the counters as the window&apos;s polling mode does, one line per poll with a UTC
timestamp, until Ctrl+C or SIGTERM (a clean stop, exit 0) or N polls. A poll without an
answer prints its reason on standard error and polling goes on; after N polls the exit
status is that of the last failed poll. When the device goes away (unplugged), watch says
so once on standard error and as one record with the state &quot;device gone&quot; instead of the
counters, waits for the same path or by-id link to name a device again, as the window
does, and goes on polling it.
  --interval MS          time between polls, 10..3600000; default 300
  --count N              stop after N polls
  --csv                  comma-separated values, the window&apos;s counting check layout:
                         time,in,out,door,manual_in,manual_out,events (the manual
                         columns empty; a missed poll is a row with no_answer, a loss
                         one with port_lost)
  --all                  every device a scan from --from to --to (default 00..FE)
                         finds, polled in turn: one record per device per round
                         (CSV: time,address,in,out,door,events); --interval is the
                         time between rounds, and a round that takes longer on the
                         line is said once and the rounds follow without a pause; an
                         address where several devices answer is not polled
</source>
        <translation>Опрашивает счётчики, как режим поллинга окна, по строке на опрос с отметкой времени
UTC, до Ctrl+C или SIGTERM (чистая остановка, код 0) или N опросов. Опрос без ответа
выводит причину в стандартный поток ошибок, и опрос продолжается; после N опросов код
завершения — код последнего неудачного опроса. Когда устройство пропадает (отключено),
watch сообщает об этом один раз в стандартный поток ошибок и одной записью с состоянием
&quot;device gone&quot; вместо счётчиков, ждёт, пока тот же путь или ссылка by-id снова укажет на
устройство, как и окно, и продолжает его опрашивать.
  --interval MS          время между опросами, 10..3600000; по умолчанию 300
  --count N              остановиться после N опросов
  --csv                  значения через запятую в формате проверки счёта окна:
                         time,in,out,door,manual_in,manual_out,events (ручные
                         столбцы пустые; пропущенный опрос — строка с no_answer,
                         потеря — с port_lost)
  --all                  все устройства, найденные поиском от --from до --to (по
                         умолчанию 00..FE), опрашиваются по очереди: по записи на
                         устройство за круг (CSV: time,address,in,out,door,events);
                         --interval — время между кругами; круг, который на линии
                         длится дольше, называется один раз, и круги идут без паузы;
                         адрес, где отвечают несколько устройств, не опрашивается
</translation>
    </message>
    <message>
        <source>the counting check of a vehicle&apos;s doors against a hand tally</source>
        <translation>проверка счёта дверей транспортного средства по ручному подсчёту</translation>
    </message>
    <message>
        <source>The counting check of the window (&quot;Проверка счёта&quot;) for the doors of a vehicle at
once: the counters of each door (--address: one device per door, door 1 first; one
address checks one door; FF is refused) are read in turn every round, and the people
counted by hand are typed on standard input, one line each:
  2 in, 07 out           a person in or out at door 2, or at the door of address 07
                         (a two-digit word that is one of the addresses names that
                         door, any other number is the door&apos;s number)
  undo                   takes back the last count standing, of whichever door
A line that makes no sense is named on standard error and ignored; the end of the
input does not end the check. The counters are followed across a wrap past 65535, a
reset by the device and polls without an answer (named as such; they do not end the
check); when the device is gone the check waits for it, as watch does. The check ends
after N rounds or at Ctrl+C or SIGTERM, then prints its report: for each door the
counts of the sensor and by hand, the error and accuracy in, out and both together
(error = |sensor - hand| / hand; both: the errors of the two directions over both hand
counts; accuracy = 100 % - error, not below 0 %), and the vehicle&apos;s figures (the
errors of every door summed over all hand counts); n/a where there is no figure (no
answer yet, or nothing counted by hand while the sensor counted). Exit status 0 when
every door answered at least once, else 3 with the silent doors named.
  --interval MS          time between rounds, 10..3600000; default 300
  --count N              stop after N rounds
  --json                 the rounds&apos; records and the report as JSON objects
  --csv                  standard output is the check&apos;s CSV, the window&apos;s file of
                         several devices: time,address,in,out,door,manual_in,
                         manual_out,events (start and stop rows without an address,
                         a row per answer, a row per count by hand or undo, each with
                         its door&apos;s hand counts); the report goes to standard error
</source>
        <translation>Проверка счёта, как в окне «Проверка счёта», сразу для всех дверей транспорта:
счётчики каждой двери (--address: по устройству на дверь, первой — дверь 1; один
адрес — проверка одной двери; FF не принимается) читаются по очереди в каждом круге,
а люди, посчитанные вручную, вводятся в стандартный ввод, по строке на каждого:
  2 in, 07 out           человек вошёл или вышел в дверь 2 или в дверь с адресом 07
                         (слово из двух знаков, совпадающее с одним из адресов,
                         называет эту дверь, любое другое число — номер двери)
  undo                   отменяет последнюю оставшуюся ручную отметку, какой бы двери
Строка без смысла называется в стандартном потоке ошибок и пропускается; конец ввода
проверку не завершает. Счётчики прослеживаются через перенос за 65535, сброс
устройством и опросы без ответа (они отмечаются и проверку не прерывают); когда
устройство пропадает, проверка ждёт его, как watch. Проверка заканчивается после N
кругов или по Ctrl+C или SIGTERM и печатает отчёт: для каждой двери счёт датчика и
ручной, ошибку и точность на вход, на выход и всего (ошибка = |датчик - вручную| /
вручную; всего: ошибки обоих направлений к сумме ручных счётов; точность = 100 % -
ошибка, не ниже 0 %), и итоги транспортного средства (ошибки всех дверей, сложенные,
к сумме всех ручных счётов); н/д там, где числа нет (ответа ещё не было, или вручную
не посчитано никого, а датчик уже насчитал). Код завершения 0, когда каждая дверь
ответила хотя бы раз, иначе 3 с названием молчавших дверей.
  --interval MS          время между кругами, 10..3600000; по умолчанию 300
  --count N              остановиться после N кругов
  --json                 записи кругов и отчёт объектами JSON
  --csv                  стандартный вывод — CSV проверки, файл окна для нескольких
                         устройств: time,address,in,out,door,manual_in,
                         manual_out,events (строки start и stop без адреса, строка
                         на каждый ответ, на каждую ручную отметку и её отмену, каждая
                         с ручным счётом своей двери); отчёт идёт в стандартный поток
                         ошибок
</translation>
    </message>
    <message>
        <source>keep the vehicle&apos;s sensors in the commissioning records</source>
        <translation>записать датчики машины в акты приёмки</translation>
    </message>
    <message>
        <source>Scans the bus (as scan, from --from to --to), reads each device&apos;s description,
debounce delay, counting mode and sensitivity, and stores them as one record of the
vehicle N in the commissioning records database, in one transaction; prints what it
stored. A record is one visit: recording the same vehicle again adds a record. Nothing
is stored when no device answered (exit status 3), when a device named by --door did
not answer (3), or when several devices answer at one address (9).
  --vehicle N            the vehicle&apos;s fleet number
  --door ADDR=POS        the door or place of the device at ADDR (05=front); again
                         for each device
  --note TEXT            a note kept with the record
  --technician NAME      who made it; default: Technician in the RECORDS section of
                         config.ini, else the login name
  --profile FILE         the device profile applied: its name and the SHA-256 of the
                         file are kept with each device whose settings match it
  --db URL|FILE          the records database (see records); when a server cannot be
                         reached the record is kept in the local file, to be sent
                         later with records push
</source>
        <translation>Опрашивает шину (как scan, от --from до --to), читает у каждого устройства описание,
задержку на дребезг, режим счёта и чувствительность и сохраняет их одной записью машины N
в базе актов приёмки, одной транзакцией; выводит сохранённое. Запись — одно посещение:
повторная запись той же машины добавляет новую запись. Ничего не сохраняется, если не
ответило ни одно устройство (код 3), если не ответило устройство, названное в --door (3),
или если на одном адресе отвечают несколько устройств (9).
  --vehicle N            бортовой номер машины
  --door ADDR=POS        дверь или место устройства с адресом ADDR (05=front); по одному
                         на каждое устройство
  --note TEXT            примечание к записи
  --technician NAME      кто записал; по умолчанию: Technician в разделе RECORDS файла
                         config.ini, иначе имя пользователя
  --profile FILE         применённый профиль устройства: его название и SHA-256 файла
                         сохраняются у каждого устройства с настройками профиля
  --db URL|FILE          база актов (см. records); если сервер недоступен, запись
                         сохраняется в локальный файл, чтобы отправить её позже
                         командой records push
</translation>
    </message>
    <message>
        <source>list the commissioning records, or push them to a server</source>
        <translation>показать акты приёмки или отправить их на сервер</translation>
    </message>
    <message>
        <source>
Each command has its own help: counterctl COMMAND --help.

Output is one fact per line, aligned, on standard output; errors go to standard error
with the device path and the operating system&apos;s reason. Values on the command line
are checked against their range and never clamped.

Time-outs: every wait is bounded by --timeout (per attempt); a write to the port by
1000 ms plus 100 ms per byte. The scan&apos;s default time-out follows the line speed: the
wire time of a description request and its answer plus 20 ms (46 ms at 19200 bit/s).

Exit status:
  0      success
  1      usage error (unknown command or option, a value out of range)
  2      the port cannot be opened, or is lost
  3      no answer within the time-out (late answers to earlier requests are passed
         over)
  4      an answer that does not match (wrong CRC, wrong address)
  5      a written value did not read back (--verify, or the device&apos;s echo)
  6      the new address is taken: a device answers there; nothing was written
  7      diff-profile: the device differs from the profile
  8      the profile file cannot be read or written, or is no valid profile
  9      several devices answer at one address (garbled answers): scan found them,
         apply --all skipped them, an address change or a broadcast write was refused
         (nothing was written), or --verify heard them at the new address
  10     the results could not be written to standard output (a full disk, a closed
         pipe); watch stops at the first row that cannot be written
  11     the records database cannot be opened or written (a newer schema, a server
         that cannot be reached, a URL with a password)
  130    interrupted by Ctrl+C (watch and check stop cleanly with 0)
</source>
        <translation>
У каждой команды своя справка: counterctl COMMAND --help.

Вывод — один факт в строке, с выравниванием, в стандартный вывод; ошибки идут в
стандартный поток ошибок с путём устройства и причиной от операционной системы.
Значения в командной строке проверяются по диапазону и никогда не обрезаются.

Время ожидания: каждое ожидание ограничено --timeout (на попытку); запись в порт —
1000 мс плюс 100 мс на байт. Для scan время ожидания по умолчанию зависит от скорости
линии: время передачи запроса описания и ответа на него плюс 20 мс (46 мс при
19200 бит/с).

Код завершения:
  0      успех
  1      ошибка вызова (неизвестная команда или параметр, значение вне диапазона)
  2      порт не открывается или потерян
  3      нет ответа за время ожидания (поздние ответы на прежние запросы
         пропускаются)
  4      ответ не подходит (неверная CRC, не тот адрес)
  5      записанное значение не прочиталось обратно (--verify или эхо устройства)
  6      новый адрес занят: там отвечает устройство; ничего не записано
  7      diff-profile: устройство отличается от профиля
  8      файл профиля не читается или не пишется, или это не профиль
  9      на одном адресе отвечают несколько устройств (искажённые ответы): их нашёл
         scan, их пропустил apply --all, смена адреса либо широковещательная запись
         отклонена (ничего не записано), или --verify услышал их на новом адресе
  10     результаты не записываются в стандартный вывод (диск полон, канал
         закрыт); watch останавливается на первой строке, которую не записать
  11     база актов приёмки не открывается или не изменяется (схема новее,
         сервер недоступен, URL с паролем)
  130    прервано по Ctrl+C (watch и check останавливаются чисто с кодом 0)
</translation>
    </message>
    <message>
        <source>Lists the vehicles in the commissioning records database, newest first, each with its
devices and counting checks. Opens no port.
The database: --db, else the DB key of the RECORDS section of config.ini, else the
local file records.sqlite in the per-user data folder (~/.local/share/configutil/).
A URL postgresql://user@host[:port]/database (postgresql:///database?host=/socket/dir
for a Unix socket) names a PostgreSQL server; its password is never given here: the
PostgreSQL client library reads it from ~/.pgpass. A database written by a newer
version of the program is read but never changed.
  --vehicle N            the vehicles whose fleet number contains N (any letter case)
  --since DATE           recorded on or after DATE (UTC: 2026-12-01, or
                         2026-12-01T08:00:00Z)
  --technician NAME      recorded by NAME
  --json                 one JSON object per vehicle, its devices and checks inside
  --csv                  one row per device, the vehicle&apos;s columns first

records push --to URL copies every vehicle the server does not have yet (by its id)
from the database of --db (default: the local file), one transaction per vehicle: safe
to run again after a failure, nothing is doubled. Prints how many were pushed, were
there already, or failed. Exit status 11 when the server cannot be reached or a
vehicle failed (the local records are never changed).

records sheet writes the acceptance sheet of one vehicle as a PDF file (A4): the
newest record of the fleet number --vehicle N (exactly that number), or the record
--id UUID; its devices, counting checks and the lines to sign. The file is written
whole or not at all (exit status 10 when it cannot be written). Needs no display.
  --pdf FILE             the sheet&apos;s file
</source>
        <translation>Показывает машины из базы актов приёмки, новые первыми, каждую с её устройствами и
проверками счёта. Порт не открывает.
База: --db, иначе ключ DB раздела RECORDS файла config.ini, иначе локальный файл
records.sqlite в папке данных пользователя (~/.local/share/configutil/).
URL postgresql://user@host[:port]/database (postgresql:///database?host=/socket/dir для
сокета Unix) указывает сервер PostgreSQL; пароль здесь не указывается никогда: клиентская
библиотека PostgreSQL читает его из ~/.pgpass. База, записанная более новой версией
программы, читается, но не изменяется.
  --vehicle N            машины, в бортовом номере которых есть N (регистр не важен)
  --since DATE           записанные не раньше DATE (UTC: 2026-12-01 или
                         2026-12-01T08:00:00Z)
  --technician NAME      записанные наладчиком NAME
  --json                 один объект JSON на машину, с устройствами и проверками внутри
  --csv                  одна строка на устройство, сначала столбцы машины

records push --to URL копирует на сервер все машины, которых там ещё нет (по их id), из
базы --db (по умолчанию локальный файл), одна транзакция на машину: можно запускать
снова после сбоя, ничего не удваивается. Выводит, сколько отправлено, сколько уже было
и сколько не удалось. Код 11, если сервер недоступен или машину отправить не удалось
(локальные акты не изменяются никогда).

records sheet записывает акт приёмки одной машины в файл PDF (A4): последнюю запись
машины с бортовым номером --vehicle N (ровно этим номером) или запись --id UUID; её
устройства, проверки счёта и строки для подписей. Файл записывается целиком или не
записывается вовсе (код 10, если его не удаётся записать). Дисплей не нужен.
  --pdf FILE             файл акта
</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>option &apos;--config&apos; needs a file name</source>
        <translation>параметру &apos;--config&apos; нужно имя файла</translation>
    </message>
    <message>
        <source>option &apos;--config&apos; given twice</source>
        <translation>параметр &apos;--config&apos; указан дважды</translation>
    </message>
    <message>
        <source>option &apos;--lang&apos; takes ru or en</source>
        <translation>параметр &apos;--lang&apos; принимает ru или en</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>неизвестный параметр «%1»</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>лишний аргумент «%1»</translation>
    </message>
    <message>
        <source>use FILE as the settings file instead of config.ini in its usual
place; it is read and written by the same rules</source>
        <translation>использовать FILE как файл настроек вместо config.ini на его
обычном месте; он читается и пишется по тем же правилам</translation>
    </message>
    <message>
        <source>the language of the windows: Russian or English; by default
the Language key of the settings file, else the locale
(Russian for a Russian locale or none, English for others)</source>
        <translation>язык окон: русский или английский; по умолчанию ключ Language
файла настроек, иначе локаль (русский для русской локали или
без локали, английский для остальных)</translation>
    </message>
    <message>
        <source>print this help and exit</source>
        <translation>вывести эту справку и выйти</translation>
    </message>
    <message>
        <source>print the version and exit</source>
        <translation>вывести версию и выйти</translation>
    </message>
    <message>
        <source>Usage: configutil [--config FILE] [--lang ru|en] [Qt options]

Configuration utility for a passenger-counting sensor on a serial line (RS-232 or
RS-485, usually through a USB adapter). Opens the main window, which reads the device
description, reads and sets the bus address, reads the counters and the door status,
reads and writes the debounce delay, the counting mode and the sensitivity, and shows
the counters live in a polling window.

Options:
</source>
        <translation>Использование: configutil [--config FILE] [--lang ru|en] [параметры Qt]

Конфигурационная утилита для датчика пассажиропотока на последовательной линии
(RS-232 или RS-485, обычно через USB-адаптер). Открывает главное окно, которое читает
описание устройства, читает и задаёт адрес на шине, читает счётчики и состояние двери,
читает и записывает задержку на дребезг, режим счёта и чувствительность и показывает
счётчики в окне поллинга.

Параметры:
</translation>
    </message>
    <message>
        <source>Qt&apos;s own options (-platform NAME, -style NAME, -display DISPLAY, ...) are passed on
to Qt.

The settings are kept in config.ini beside the program (a portable copy) or in
~/.config/configutil/, and saved when the program ends: by its menu, its close box,
or SIGTERM, SIGINT or SIGHUP.
</source>
        <translation>Собственные параметры Qt (-platform NAME, -style NAME, -display DISPLAY, ...)
передаются Qt.

Настройки хранятся в config.ini рядом с программой (переносная копия) или в
~/.config/configutil/ и сохраняются при завершении программы: через её меню, кнопку
закрытия окна или по SIGTERM, SIGINT или SIGHUP.
</translation>
    </message>
</context>
<context>
    <name>CommandRunner</name>
    <message>
        <source>cannot read the settings file %1: %2</source>
        <translation>не удаётся прочитать файл настроек %1: %2</translation>
    </message>
    <message>
        <source>there is no port %1 (COM1..COM8 name devices)</source>
        <translation>порта %1 нет (устройства задаются для COM1..COM8)</translation>
    </message>
    <message>
        <source>scan interrupted at address %1</source>
        <translation>поиск прерван на адресе %1</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>прервано</translation>
    </message>
    <message>
        <source>the device is gone (unplugged, or the line hung up)</source>
        <translation>устройство пропало (отключено, или линия оборвана)</translation>
    </message>
    <message>
        <source>%1 names no device (only COM1..COM8 are mapped to devices; settings file %2)</source>
        <translation>%1 не задаёт устройства (устройства задаются только для COM1..COM8; файл настроек %2)</translation>
    </message>
    <message>
        <source>%1: cannot write to the port (the device may be gone): %2</source>
        <translation>%1: не удаётся записать в порт (возможно, устройство отключено): %2</translation>
    </message>
    <message>
        <source>the device answered the new address %1 with %2: it was not taken</source>
        <translation>на новый адрес %1 устройство ответило адресом %2: адрес не принят</translation>
    </message>
    <message>
        <source>verification failed: the address reads back as %1, %2 was written</source>
        <translation>проверка не прошла: прочитан адрес %1, а записан %2</translation>
    </message>
    <message>
        <source>the device answered the write with: delay %1 mode %2, but delay %3 mode %4 was written</source>
        <translation>на запись устройство ответило задержкой %1 и режимом %2, а записаны задержка %3 и режим %4</translation>
    </message>
    <message>
        <source>verification failed: the device reads back: delay %1 mode %2, but delay %3 mode %4 was written</source>
        <translation>проверка не прошла: прочитаны задержка %1 и режим %2, а записаны задержка %3 и режим %4</translation>
    </message>
    <message>
        <source>the device answered the write with sensitivity %1, but %2 was written</source>
        <translation>на запись устройство ответило чувствительностью %1, а записано %2</translation>
    </message>
    <message>
        <source>verification failed: the sensitivity reads back as %1, %2 was written</source>
        <translation>проверка не прошла: прочитана чувствительность %1, а записано %2</translation>
    </message>
    <message>
        <source>address %1 is taken: a device answers there (&quot;%2&quot;); nothing was written</source>
        <translation>адрес %1 занят: по нему отвечает устройство («%2»); ничего не записано</translation>
    </message>
    <message>
        <source>address %1 is taken: two or more devices answer there at once; nothing was written</source>
        <translation>адрес %1 занят: по нему отвечают сразу несколько устройств; ничего не записано</translation>
    </message>
    <message>
        <source>apply: step %1 of %2 (%3) failed: </source>
        <translation>apply: шаг %1 из %2 (%3) не выполнен: </translation>
    </message>
    <message>
        <source>%1; waiting for it to come back</source>
        <translation>%1; ожидание его возвращения</translation>
    </message>
    <message>
        <source>no answer from %1 within %2 ms</source>
        <translation>%1 не ответил за %2 мс</translation>
    </message>
    <message>
        <source>two or more devices answer at this address (garbled answers)</source>
        <translation>по этому адресу отвечают несколько устройств (искажённые ответы)</translation>
    </message>
    <message>
        <source>scan: %1 of %2 addresses answered (%3..%4, time-out %5 ms, %6 s)</source>
        <translation>scan: ответили %1 из %2 адресов (%3..%4, время ожидания %5 мс, %6 с)</translation>
    </message>
    <message>
        <source>scan: %1 of %2 addresses answered, %7 of them by several devices at once (%3..%4, time-out %5 ms, %6 s)</source>
        <translation>scan: ответили %1 из %2 адресов, из них %7 — несколько устройств сразу (%3..%4, время ожидания %5 мс, %6 с)</translation>
    </message>
    <message>
        <source>%1 did not take the profile: %2 %3 after writing %4</source>
        <translation>%1 не принял профиль: %2 %3 после записи %4</translation>
    </message>
    <message>
        <source>%1 answered another request than the one asked</source>
        <translation>%1 ответил не на тот запрос, что был отправлен</translation>
    </message>
    <message>
        <source>%1 keeps the counting mode %2, which a profile cannot hold</source>
        <translation>%1: режим счёта %2, который профиль не может хранить</translation>
    </message>
    <message>
        <source>cannot write the profile %1: %2</source>
        <translation>не удаётся записать профиль %1: %2</translation>
    </message>
    <message>
        <source>the profile sets the address %1, which would go to the broadcast address FF, which every device on the line takes; give the device&apos;s --address, or --broadcast when it is alone on the line</source>
        <translation>профиль задаёт адрес %1, и он ушёл бы на широковещательный адрес FF, который принимает каждое устройство на линии; укажите --address устройства или --broadcast, если оно на линии одно</translation>
    </message>
    <message>
        <source>the profile sets the address %1: it cannot be given to several devices</source>
        <translation>профиль задаёт адрес %1: его нельзя дать нескольким устройствам</translation>
    </message>
    <message>
        <source>address %1: more than one device answers (their answers collide); skipped, give each its own address first</source>
        <translation>адрес %1: отвечают несколько устройств (их ответы накладываются); пропущен, сначала дайте каждому свой адрес</translation>
    </message>
    <message>
        <source>apply: the profile is on %1 of %2 devices found</source>
        <translation>apply: профиль записан на %1 из %2 найденных устройств</translation>
    </message>
    <message>
        <source>no device answered between %1 and %2</source>
        <translation>ни одно устройство не ответило в диапазоне от %1 до %2</translation>
    </message>
    <message>
        <source>(%1 attempts)</source>
        <translation>(попыток: %1)</translation>
    </message>
    <message>
        <source>no answer from %1 on %2 within %3 ms</source>
        <translation>%1 на %2 не ответил за %3 мс</translation>
    </message>
    <message>
        <source>; if several devices share the line, give --address</source>
        <translation>; если на линии несколько устройств, укажите --address</translation>
    </message>
    <message>
        <source>%1: %2 (asked %3)</source>
        <translation>%1: %2 (запрошен %3)</translation>
    </message>
    <message>
        <source>the broadcast address FF</source>
        <translation>широковещательный адрес FF</translation>
    </message>
    <message>
        <source>address %1</source>
        <translation>адрес %1</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>ничего</translation>
    </message>
    <message>
        <source>interrupted; the device in hand was finished first: written: %1; not written: %2</source>
        <translation>прервано; сначала закончен обмен с текущим устройством: записано: %1; не записано: %2</translation>
    </message>
    <message>
        <source>several devices answer at the broadcast address FF: the write would give all of them the address %1; nothing was written (give --address)</source>
        <translation>на широковещательном адресе FF отвечают несколько устройств: запись дала бы адрес %1 им всем; ничего не записано (укажите --address)</translation>
    </message>
    <message>
        <source>several devices answer at %1: the change would move all of them; nothing was written</source>
        <translation>на адресе %1 отвечают несколько устройств: новый адрес получили бы все они; ничего не записано</translation>
    </message>
    <message>
        <source>; nothing was written</source>
        <translation>; ничего не записано</translation>
    </message>
    <message>
        <source>address %1 is taken: a device answers there (a late %2 answer from address %3); nothing was written</source>
        <translation>адрес %1 занят: по нему отвечает устройство (запоздалый ответ вида «%2» с адреса %3); ничего не записано</translation>
    </message>
    <message>
        <source>verification failed: </source>
        <translation>проверка не прошла: </translation>
    </message>
    <message>
        <source>interrupted: the profile is on %1 of %2 devices found; not begun: %3</source>
        <translation>прервано: профиль записан на %1 из %2 найденных устройств; не начаты: %3</translation>
    </message>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>the answer came garbled: several devices on %1, or a noisy line</source>
        <translation>ответ пришёл искажённым: несколько устройств (%1) или помехи на линии</translation>
    </message>
    <message>
        <source>%1 bit/s: %2</source>
        <translation>%1 бит/с: %2</translation>
    </message>
    <message>
        <source>scan interrupted at %1 bit/s</source>
        <translation>поиск прерван на скорости %1 бит/с</translation>
    </message>
    <message>
        <source>scan: devices answered at %1 of %2 line speeds (%3 s)</source>
        <translation>поиск: устройства ответили на %1 из %2 скоростей линии (%3 с)</translation>
    </message>
    <message>
        <source>find-baud interrupted at %1 bit/s</source>
        <translation>find-baud прерван на скорости %1 бит/с</translation>
    </message>
    <message>
        <source>find-baud: at %1 bit/s bytes came but no valid answer (another speed read as garbage, or several devices at once)</source>
        <translation>find-baud: на %1 бит/с пришли байты, но не верный ответ (другая скорость читается мусором или ответили сразу несколько устройств)</translation>
    </message>
    <message>
        <source>find-baud: no answer from %1 at any of the %2 line speeds (%3 s)</source>
        <translation>find-baud: %1 не ответил ни на одной из %2 скоростей линии (%3 с)</translation>
    </message>
    <message>
        <source>find-baud: %1 bit/s, after %2 of %3 speeds (%4 s)</source>
        <translation>find-baud: %1 бит/с, после %2 из %3 скоростей (%4 с)</translation>
    </message>
    <message>
        <source>find-baud: %1 bit/s kept in %2</source>
        <translation>find-baud: %1 бит/с сохранено в %2</translation>
    </message>
    <message>
        <source>reset-all interrupted; the devices after it keep their counters</source>
        <translation>reset-all прерван; у следующих устройств счётчики не тронуты</translation>
    </message>
    <message>
        <source>reset-all: the counters of %1 of %2 devices found were reset</source>
        <translation>reset-all: обнулены счётчики %1 из %2 найденных устройств</translation>
    </message>
    <message>
        <source>waiting for a device at %1: connect the next sensor</source>
        <translation>ожидается устройство на %1: подключите следующий датчик</translation>
    </message>
    <message>
        <source>several devices answer at %1 at once: none is moved; leave one new sensor on the line</source>
        <translation>на %1 отвечают сразу несколько устройств: ни одно не перемещается; оставьте на линии один новый датчик</translation>
    </message>
    <message>
        <source>address %1 is taken: passed over</source>
        <translation>адрес %1 занят: пропущен</translation>
    </message>
    <message>
        <source>the move to %1 failed; %1 is not handed out again, the device is asked for at %2 again</source>
        <translation>перенос на %1 не удался; %1 больше не выдаётся, устройство снова ищется на %2</translation>
    </message>
    <message>
        <source>no free address is left up to FE</source>
        <translation>до FE не осталось свободных адресов</translation>
    </message>
    <message>
        <source>%1 devices addressed</source>
        <translation>адресовано устройств: %1</translation>
    </message>
    <message>
        <source>address %1: more than one device answers (their answers collide); not polled</source>
        <translation>адрес %1: отвечает больше одного устройства (их ответы сталкиваются); не опрашивается</translation>
    </message>
    <message>
        <source>watch --all: no device found to poll</source>
        <translation>watch --all: не найдено ни одного устройства для опроса</translation>
    </message>
    <message>
        <source>watch --all: a round of %1 devices takes %2 ms on this line, more than the interval of %3 ms: the rounds follow one another without a pause</source>
        <translation>watch --all: круг из %1 устройств занимает на этой линии %2 мс, больше интервала %3 мс: круги идут друг за другом без паузы</translation>
    </message>
    <message>
        <source>check: line ignored: %1</source>
        <translation>check: строка пропущена: %1</translation>
    </message>
    <message>
        <source>check: undo ignored: no count by hand is standing</source>
        <translation>check: undo пропущена: ручных отметок для отмены нет</translation>
    </message>
    <message>
        <source>check: a round of %1 doors takes %2 ms on this line, more than the interval of %3 ms: the rounds follow one another without a pause</source>
        <translation>check: круг из %1 дверей занимает на этой линии %2 мс, больше интервала %3 мс: круги идут друг за другом без паузы</translation>
    </message>
    <message>
        <source>check: door %1 (address %2) never answered</source>
        <translation>check: дверь %1 (адрес %2) так и не ответила</translation>
    </message>
    <message>
        <source>cannot read the profile %1: %2</source>
        <translation>не удаётся прочитать профиль %1: %2</translation>
    </message>
    <message>
        <source>address %1: more than one device answers (their answers collide); nothing stored, give each its own address first</source>
        <translation>адрес %1: отвечает больше одного устройства (их ответы сталкиваются); ничего не сохранено, сначала дайте каждому свой адрес</translation>
    </message>
    <message>
        <source>no device answered between %1 and %2; nothing stored</source>
        <translation>ни одно устройство не ответило на адресах от %1 до %2; ничего не сохранено</translation>
    </message>
    <message>
        <source>--door %1: no device answered at %1; nothing stored</source>
        <translation>--door %1: на адресе %1 устройство не ответило; ничего не сохранено</translation>
    </message>
    <message>
        <source>address %1 does not have the settings of the profile %2: recorded without it</source>
        <translation>у адреса %1 не настройки профиля %2: записано без профиля</translation>
    </message>
    <message>
        <source>interrupted; nothing stored</source>
        <translation>прервано; ничего не сохранено</translation>
    </message>
    <message>
        <source>record: stored in %1</source>
        <translation>record: сохранено в %1</translation>
    </message>
    <message>
        <source>%1; the record is kept in the local file %2: send it later with counterctl records push --to %3</source>
        <translation>%1; запись сохранена в локальный файл %2: отправьте её позже командой counterctl records push --to %3</translation>
    </message>
</context>
<context>
    <name>DeviceLink</name>
    <message>
        <source>an incomplete or garbled answer</source>
        <translation>неполный или искажённый ответ</translation>
    </message>
</context>
<context>
    <name>DeviceProfile</name>
    <message>
        <source>number %1</source>
        <translation>число %1</translation>
    </message>
    <message>
        <source>text</source>
        <translation>текст</translation>
    </message>
    <message>
        <source>a list</source>
        <translation>список</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>объект</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>файл пуст</translation>
    </message>
    <message>
        <source>the file ends in the middle of a value (cut off?)</source>
        <translation>файл обрывается посреди значения (обрезан?)</translation>
    </message>
    <message>
        <source>unexpected character</source>
        <translation>неожиданный символ</translation>
    </message>
    <message>
        <source>a malformed number</source>
        <translation>неверно записано число</translation>
    </message>
    <message>
        <source>a control character or a bad escape in a text</source>
        <translation>управляющий символ или неверная escape-последовательность в тексте</translation>
    </message>
    <message>
        <source>bytes that are not UTF-8</source>
        <translation>байты не в кодировке UTF-8</translation>
    </message>
    <message>
        <source>a field named twice</source>
        <translation>поле названо дважды</translation>
    </message>
    <message>
        <source>values nested too deep</source>
        <translation>слишком глубокая вложенность</translation>
    </message>
    <message>
        <source>more text after the document</source>
        <translation>после документа есть ещё текст</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>целое число</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>текст</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>файл не найден</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>не читается</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>не читается: %1</translation>
    </message>
    <message>
        <source>not a device profile: %1 bytes, a profile has at most %2</source>
        <translation>это не профиль устройства: %1 байт, а профиль не длиннее %2</translation>
    </message>
    <message>
        <source>not a JSON document: %1</source>
        <translation>это не документ JSON: %1</translation>
    </message>
    <message>
        <source>not a JSON document: %1 at line %2, column %3</source>
        <translation>это не документ JSON: %1, строка %2, столбец %3</translation>
    </message>
    <message>
        <source>not a device profile: no &quot;format&quot;: &quot;%1&quot;</source>
        <translation>это не профиль устройства: нет поля &quot;format&quot;: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>not a device profile: &quot;format&quot; is %1, not &quot;%2&quot;</source>
        <translation>это не профиль устройства: поле &quot;format&quot; равно %1, а не &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1: missing</source>
        <translation>%1: отсутствует</translation>
    </message>
    <message>
        <source>%1: %2 is expected, found %3</source>
        <translation>%1: ожидается %2, а найдено: %3</translation>
    </message>
    <message>
        <source>%1: %2 is outside %3..%4</source>
        <translation>%1: значение %2 вне пределов %3..%4</translation>
    </message>
    <message>
        <source>%1: %2 is not one of %3</source>
        <translation>%1: значение %2 не из допустимых: %3</translation>
    </message>
    <message>
        <source>%1: unknown setting, did you mean %2?</source>
        <translation>%1: неизвестная настройка, может быть, %2?</translation>
    </message>
    <message>
        <source>%1: unknown field, did you mean %2?</source>
        <translation>%1: неизвестное поле, может быть, %2?</translation>
    </message>
    <message>
        <source>%1: unknown setting (known: %2)</source>
        <translation>%1: неизвестная настройка (известные: %2)</translation>
    </message>
    <message>
        <source>%1: unknown field (known: %2)</source>
        <translation>%1: неизвестное поле (известные: %2)</translation>
    </message>
</context>
<context>
    <name>FrameMeaning</name>
    <message>
        <source>байт: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>дверь закрыта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>дверь открыта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>дверь %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>считать по открытой двери</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>считать всегда</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>режим %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>описание устройства</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>прочитать адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>записать адрес %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>прочитать счётчики</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>прочитать счётчики с обнулением</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>прочитать дребезг</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>записать дребезг %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>прочитать чувствительность</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>записать чувствительность %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>счётчики вход %1, выход %2, код %3, %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>записан адрес %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>адрес %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>записан дребезг %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>дребезг %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>записана чувствительность %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>чувствительность %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>описание «%1»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не кадр: первый байт %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>запрос: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ответ: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неполный кадр, %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неизвестный код %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неполный кадр, %1 из %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, неверная CRC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; после кадра ещё %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OptionParser</name>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>неизвестный параметр «%1»</translation>
    </message>
    <message>
        <source>option %1 needs a value</source>
        <translation>параметру %1 нужно значение</translation>
    </message>
    <message>
        <source>option %1 takes no value</source>
        <translation>параметр %1 не принимает значения</translation>
    </message>
</context>
<context>
    <name>PortProblem</name>
    <message>
        <source>закрыт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>открыт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет устройства</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>занято</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не порт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неверное имя</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>параметры не приняты</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>имя устройства пустое</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>имя устройства содержит управляющие символы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>имя устройства начинается или кончается пробелом</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>этот порт не связан с устройством: выберите COM 1 … COM 8 в «Параметры связи»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>устройство не принимает эти параметры линии: выберите другие скорость, биты или управление потоком</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>устройство не найдено: ссылка %1 никуда не указывает (адаптер не подключён?)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>устройство не найдено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>это не последовательный порт: %1 не символьное устройство терминала</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет доступа: добавьте пользователя в группу %1 (sudo usermod -aG %1 $USER) и войдите снова</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>устаревший файл блокировки %1 от завершённого процесса: удалите его</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>занято процессом %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>занято другой программой</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ошибка открытия (код %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>устройство не найдено: порта %1 нет (адаптер не подключён? номер порта — в диспетчере устройств, «Порты (COM и LPT)»)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>занято другой программой: закройте программу, которая держит порт, и откройте его снова</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>это не последовательный порт: %1 не принимает параметры линии</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortStatus</name>
    <message>
        <source> (отключено)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · запрос не отправлен</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>устройство снова подключено, порт открыт: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>порт открыт: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>порт закрыт: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>устройство отключено: порт откроется сам, когда %1 появится снова</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2: устройство отключено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>запрос не отправлен: порт %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · освобождён</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortsCommand</name>
    <message>
        <source>no serial devices found</source>
        <translation>последовательные устройства не найдены</translation>
    </message>
</context>
<context>
    <name>ProfileFile</name>
    <message>
        <source>not a regular file</source>
        <translation>не обычный файл</translation>
    </message>
    <message>
        <source>a link of another user in a folder of a third, not followed</source>
        <translation>ссылка другого пользователя в чужом каталоге, по ней не переходим</translation>
    </message>
</context>
<context>
    <name>ProfileRunner</name>
    <message>
        <source>профиль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>задержка дребезга</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>режим счёта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>чувствительность</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>запись профиля прервана сигналом: устройство, с которым шёл обмен, дописано, следующие не начаты.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>устройство %1: не начато, ничего не записано.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ничего</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>устройство %1: записано: %2; не записано: %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordStore</name>
    <message>
        <source>records database %1: cannot make the folder %2</source>
        <translation>база актов %1: не удаётся создать папку %2</translation>
    </message>
    <message>
        <source>records database %1: Qt&apos;s SQLite driver is not installed</source>
        <translation>база актов %1: драйвер SQLite для Qt не установлен</translation>
    </message>
    <message>
        <source>records database %1: cannot open it</source>
        <translation>база актов %1: не открывается</translation>
    </message>
    <message>
        <source>records database URL %1 is no postgresql://user@host[:port]/database</source>
        <translation>URL базы актов %1 — не postgresql://пользователь@сервер[:порт]/база</translation>
    </message>
    <message>
        <source>the records database URL carries a password; the program never keeps one: leave it out of the URL and put it into ~/.pgpass, where the PostgreSQL client library reads it</source>
        <translation>в URL базы актов указан пароль; программа паролей не хранит: уберите его из URL и запишите в ~/.pgpass, откуда его читает клиентская библиотека PostgreSQL</translation>
    </message>
    <message>
        <source>records database URL %1: unknown parameter %2</source>
        <translation>URL базы актов %1: неизвестный параметр %2</translation>
    </message>
    <message>
        <source>records database %1: Qt&apos;s PostgreSQL driver is not installed (Debian: libqt6sql6-psql)</source>
        <translation>база актов %1: драйвер PostgreSQL для Qt не установлен (Debian: libqt6sql6-psql)</translation>
    </message>
    <message>
        <source>records server %1 cannot be reached</source>
        <translation>сервер актов %1 недоступен</translation>
    </message>
    <message>
        <source>records database %1: cannot read its schema version</source>
        <translation>база актов %1: не читается версия схемы</translation>
    </message>
    <message>
        <source>records database %1: cannot use it</source>
        <translation>база актов %1: не удаётся с ней работать</translation>
    </message>
    <message>
        <source>records database %1: cannot bring its schema up to date</source>
        <translation>база актов %1: не удаётся обновить схему</translation>
    </message>
    <message>
        <source>the records database is not open</source>
        <translation>база актов не открыта</translation>
    </message>
    <message>
        <source>records database schema %1 is newer than this program&apos;s %2; not changed</source>
        <translation>схема базы актов %1 новее, чем у этой программы (%2); база не изменена</translation>
    </message>
    <message>
        <source>no reason given</source>
        <translation>причина не указана</translation>
    </message>
    <message>
        <source>records database %1: cannot begin a transaction</source>
        <translation>база актов %1: не удаётся начать транзакцию</translation>
    </message>
    <message>
        <source>records database %1: the transaction was not committed</source>
        <translation>база актов %1: транзакция не завершена</translation>
    </message>
    <message>
        <source>records database %1: the vehicle was not stored</source>
        <translation>база актов %1: машина не сохранена</translation>
    </message>
    <message>
        <source>records database %1: cannot read it</source>
        <translation>база актов %1: не читается</translation>
    </message>
</context>
<context>
    <name>RecordsCommand</name>
    <message>
        <source>vehicle %1  %2  %3  %4 devices, %5 checks  id %6</source>
        <translation>машина %1  %2  %3  устройств: %4, проверок: %5  id %6</translation>
    </message>
    <message>
        <source>note: %1</source>
        <translation>примечание: %1</translation>
    </message>
    <message>
        <source>debounce %1</source>
        <translation>дребезг %1</translation>
    </message>
    <message>
        <source>mode %1</source>
        <translation>режим %1</translation>
    </message>
    <message>
        <source>sensitivity %1</source>
        <translation>чувствительность %1</translation>
    </message>
    <message>
        <source>%1 bit/s</source>
        <translation>%1 бит/с</translation>
    </message>
    <message>
        <source>profile %1</source>
        <translation>профиль %1</translation>
    </message>
    <message>
        <source>  check %1: in %2 of %3, out %4 of %5, accuracy %6, %7 s</source>
        <translation>  проверка %1: вошли %2 из %3, вышли %4 из %5, точность %6, %7 с</translation>
    </message>
    <message>
        <source>nothing pushed: %1</source>
        <translation>ничего не отправлено: %1</translation>
    </message>
    <message>
        <source>%1 vehicles not pushed: %2; run records push again later</source>
        <translation>не отправлено машин: %1: %2; запустите records push позже ещё раз</translation>
    </message>
    <message>
        <source>records: %1 vehicles in %2</source>
        <translation>records: машин: %1 в %2</translation>
    </message>
    <message>
        <source>no record %1 in %2</source>
        <translation>нет записи %1 в %2</translation>
    </message>
    <message>
        <source>no record of vehicle %1 in %2</source>
        <translation>нет записи о машине %1 в %2</translation>
    </message>
    <message>
        <source>sheet of vehicle %1 (record %2) written to %3</source>
        <translation>акт машины %1 (запись %2) записан в %3</translation>
    </message>
</context>
<context>
    <name>ResultRecord</name>
    <message>
        <source>address</source>
        <translation>адрес</translation>
    </message>
    <message>
        <source>description</source>
        <translation>описание</translation>
    </message>
    <message>
        <source>in</source>
        <translation>вход</translation>
    </message>
    <message>
        <source>out</source>
        <translation>выход</translation>
    </message>
    <message>
        <source>door</source>
        <translation>дверь</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>обнуление</translation>
    </message>
    <message>
        <source>delay</source>
        <translation>задержка</translation>
    </message>
    <message>
        <source>mode</source>
        <translation>режим</translation>
    </message>
    <message>
        <source>sensitivity</source>
        <translation>чувствительность</translation>
    </message>
    <message>
        <source>debounce</source>
        <translation>дребезг</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>проверено</translation>
    </message>
    <message>
        <source>path</source>
        <translation>путь</translation>
    </message>
    <message>
        <source>by-id</source>
        <translation>by-id</translation>
    </message>
    <message>
        <source>manufacturer</source>
        <translation>производитель</translation>
    </message>
    <message>
        <source>serial</source>
        <translation>серийный номер</translation>
    </message>
    <message>
        <source>slot</source>
        <translation>порт</translation>
    </message>
    <message>
        <source>state</source>
        <translation>состояние</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>сохранено</translation>
    </message>
    <message>
        <source>written</source>
        <translation>записано</translation>
    </message>
    <message>
        <source>equal</source>
        <translation>совпадает</translation>
    </message>
    <message>
        <source>device_address</source>
        <translation>адрес устройства</translation>
    </message>
    <message>
        <source>profile_delay</source>
        <translation>задержка в профиле</translation>
    </message>
    <message>
        <source>profile_mode</source>
        <translation>режим в профиле</translation>
    </message>
    <message>
        <source>profile_sensitivity</source>
        <translation>чувствительность в профиле</translation>
    </message>
    <message>
        <source>profile_device_address</source>
        <translation>адрес в профиле</translation>
    </message>
    <message>
        <source>result</source>
        <translation>итог</translation>
    </message>
    <message>
        <source>manual_in</source>
        <translation>вход вручную</translation>
    </message>
    <message>
        <source>manual_out</source>
        <translation>выход вручную</translation>
    </message>
    <message>
        <source>error_in</source>
        <translation>ошибка вход</translation>
    </message>
    <message>
        <source>error_out</source>
        <translation>ошибка выход</translation>
    </message>
    <message>
        <source>error_both</source>
        <translation>ошибка всего</translation>
    </message>
    <message>
        <source>accuracy_in</source>
        <translation>точность вход</translation>
    </message>
    <message>
        <source>accuracy_out</source>
        <translation>точность выход</translation>
    </message>
    <message>
        <source>accuracy_both</source>
        <translation>точность всего</translation>
    </message>
    <message>
        <source>answers</source>
        <translation>ответов</translation>
    </message>
    <message>
        <source>doors</source>
        <translation>дверей</translation>
    </message>
    <message>
        <source>event</source>
        <translation>событие</translation>
    </message>
    <message>
        <source>to</source>
        <translation>куда</translation>
    </message>
    <message>
        <source>pushed</source>
        <translation>отправлено</translation>
    </message>
    <message>
        <source>already_there</source>
        <translation>уже были</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>не удалось</translation>
    </message>
</context>
<context>
    <name>ResultValue</name>
    <message>
        <source>true</source>
        <translation>да</translation>
    </message>
    <message>
        <source>false</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>open</source>
        <translation>открыта</translation>
    </message>
    <message>
        <source>closed</source>
        <translation>закрыта</translation>
    </message>
    <message>
        <source>door</source>
        <translation>по двери</translation>
    </message>
    <message>
        <source>always</source>
        <translation>всегда</translation>
    </message>
    <message>
        <source>device gone</source>
        <translation>устройство пропало</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>ничего</translation>
    </message>
    <message>
        <source>delay</source>
        <translation>задержка</translation>
    </message>
    <message>
        <source>mode</source>
        <translation>режим</translation>
    </message>
    <message>
        <source>sensitivity</source>
        <translation>чувствительность</translation>
    </message>
    <message>
        <source>device_address</source>
        <translation>адрес устройства</translation>
    </message>
    <message>
        <source>equal</source>
        <translation>совпадает</translation>
    </message>
    <message>
        <source>applied</source>
        <translation>записан</translation>
    </message>
    <message>
        <source>collision</source>
        <translation>несколько устройств</translation>
    </message>
    <message>
        <source>differs</source>
        <translation>отличается</translation>
    </message>
    <message>
        <source>not-taken</source>
        <translation>не принят</translation>
    </message>
    <message>
        <source>no-answer</source>
        <translation>нет ответа</translation>
    </message>
    <message>
        <source>mismatch</source>
        <translation>не тот ответ</translation>
    </message>
    <message>
        <source>port-lost</source>
        <translation>порт потерян</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>прервано</translation>
    </message>
    <message>
        <source>garbled</source>
        <translation>искажён</translation>
    </message>
    <message>
        <source>n/a</source>
        <translation>н/д</translation>
    </message>
    <message>
        <source>manual_in</source>
        <translation>вход вручную</translation>
    </message>
    <message>
        <source>manual_out</source>
        <translation>выход вручную</translation>
    </message>
    <message>
        <source>undo_in</source>
        <translation>отмена входа</translation>
    </message>
    <message>
        <source>undo_out</source>
        <translation>отмена выхода</translation>
    </message>
</context>
<context>
    <name>SimOptions</name>
    <message>
        <source>unknown option %1</source>
        <translation>неизвестный параметр %1</translation>
    </message>
    <message>
        <source>bad value for %1: &apos;%2&apos;</source>
        <translation>неверное значение %1: «%2»</translation>
    </message>
    <message>
        <source>--late names address %1, where no device is</source>
        <translation>--late называет адрес %1, где нет устройства</translation>
    </message>
    <message>
        <source>--baud names address %1, where no device is</source>
        <translation>--baud называет адрес %1, где нет устройства</translation>
    </message>
    <message>
        <source>Usage: countersim [options]

A simulated passenger counter on a pseudo-terminal. Prints the device path of the
pseudo-terminal on the first line of standard output, then answers requests on it
until SIGINT or SIGTERM. Programs may open and close the device any number of times.

Device:
  --address N          bus address, 0..255 (decimal or 0x..); default 5. The device
                       answers its own address and the broadcast address 255
  --counters IN,OUT    start values of the two counters, 0..65535; default 0,0
  --no-motion          nobody passes: the counters change only by a reset
  --door open|closed   keep the door open or closed
  --door OPEN,CLOSED   door cycle in ms, starting closed; default 3000,5000
  --jitter D,M         debounce delay and counting mode, 0..255; default 10,0
  --sensitivity S      sensitivity threshold 0..255 (sent as 255-S); default 100
  --seed N             seed of the passenger traffic (same seed, same traffic)
  --devices A,B,...    several devices on one line (RS-485 bus), at these hexadecimal
                       addresses (00..FE, e.g. 05,11,2A); each has its own description
                       and counters, the other device options apply to all. A
                       broadcast request answered by more than one device garbles the
                       line: the answers merge bit by bit (AND), as colliding drivers
                       do. An address given twice (05,11,11) puts two devices with
                       different descriptions on it: every answer to it collides
  --ignore-writes      settings locked: write requests are answered with the values
                       the device keeps
Line behaviour, for tests:
  --late MS            answer MS milliseconds after the request
  --late A=MS,B=MS     only the devices at these hexadecimal addresses answer late,
                       each after its own delay (e.g. 11=400: the device at 11 answers
                       400 ms late); --late MS as well sets the delay of the others
  --baud RATE          the device talks at this line speed only (110 .. 115200): a
                       request sent at another speed reaches it as garbage, and its
                       answer reads as garbage there; default: any speed
  --baud A=RATE,...    the line speed of the devices at these hexadecimal addresses
  --silent             never answer
  --bad-crc            answer with a wrong CRC byte
  --noise N            send N random bytes, never 0x1E, before each answer
  --raw-noise N        send N random bytes of any value before each answer
  --split N            send each answer in N pieces
  --gap MS             pause between the pieces of --split; default 20
  --vanish-after N     close the pseudo-terminal and end after N answers
  --max-seconds S      end after S seconds
  --connect-on-usr1    SIGUSR1 connects one more device to the line, as the first
                       one at the start (a new sensor: same address and settings;
                       its description ends in its number, 2, 3, ...)
  --disconnect-on-usr2 SIGUSR2 takes the last device of the line off it (a sensor
                       unplugged; the port stays open)

Other:
  --link PATH          create a symbolic link PATH to the device (an old link there
                       is replaced, any other file is left alone); removed at the end
  --verbose            log requests and answers on standard error
  --lang ru|en         the language of messages and help; default: the locale
                       (Russian for a Russian one, English otherwise)
  --help               this text
  --version            print the version and exit

Requests: 11 addr code [payload] crc; answers: 1E addr code payload crc (CRC-8/MAXIM).
Exit status: 0 at a normal end, 1 when the pseudo-terminal or the link cannot be made,
2 for a bad command line.
</source>
        <translation>Использование: countersim [параметры]

Имитация датчика пассажиропотока на псевдотерминале. Выводит путь псевдотерминала
первой строкой в стандартный вывод, затем отвечает на запросы на нём до SIGINT или
SIGTERM. Программы могут открывать и закрывать устройство сколько угодно раз.

Устройство:
  --address N          адрес на шине, 0..255 (десятичный или 0x..); по умолчанию 5.
                       Устройство отвечает на свой адрес и широковещательный 255
  --counters IN,OUT    начальные значения двух счётчиков, 0..65535; по умолчанию 0,0
  --no-motion          никто не проходит: счётчики меняются только обнулением
  --door open|closed   держать дверь открытой или закрытой
  --door OPEN,CLOSED   цикл двери в мс, начиная с закрытой; по умолчанию 3000,5000
  --jitter D,M         задержка на дребезг и режим счёта, 0..255; по умолчанию 10,0
  --sensitivity S      порог чувствительности 0..255 (передаётся как 255-S);
                       по умолчанию 100
  --seed N             начальное число потока пассажиров (то же число — тот же поток)
  --devices A,B,...    несколько устройств на одной линии (шина RS-485) по этим
                       шестнадцатеричным адресам (00..FE, например 05,11,2A); у каждого
                       своё описание и счётчики, остальные параметры устройства общие.
                       Широковещательный запрос, на который ответило больше одного
                       устройства, искажает линию: ответы сливаются побитно (И), как
                       у столкнувшихся передатчиков. Адрес, указанный дважды (05,11,11),
                       ставит на него два устройства с разными описаниями: каждый ответ
                       на него искажается
  --ignore-writes      настройки заблокированы: на запросы записи устройство отвечает
                       значениями, которые у него есть
Поведение линии, для тестов:
  --late MS            отвечать через MS миллисекунд после запроса
  --late A=MS,B=MS     с опозданием отвечают только устройства по этим
                       шестнадцатеричным адресам, каждое со своей задержкой (например,
                       11=400: устройство на 11 отвечает на 400 мс позже); --late MS
                       вместе с этим задаёт задержку остальных
  --baud RATE          устройство говорит только на этой скорости линии (110 .. 115200):
                       запрос на другой скорости доходит до него мусором, и его ответ
                       там читается как мусор; по умолчанию: любая скорость
  --baud A=RATE,...    скорость линии устройств по этим шестнадцатеричным адресам
  --silent             никогда не отвечать
  --bad-crc            отвечать с неверным байтом CRC
  --noise N            перед каждым ответом слать N случайных байт, никогда не 0x1E
  --raw-noise N        перед каждым ответом слать N случайных байт любых значений
  --split N            слать каждый ответ N частями
  --gap MS             пауза между частями при --split; по умолчанию 20
  --vanish-after N     закрыть псевдотерминал и завершиться после N ответов
  --max-seconds S      завершиться через S секунд
  --connect-on-usr1    SIGUSR1 подключает к линии ещё одно устройство, как первое
                       при запуске (новый датчик: тот же адрес и настройки; его
                       описание кончается его номером, 2, 3, ...)
  --disconnect-on-usr2 SIGUSR2 снимает с линии последнее устройство (датчик
                       отключён; порт остаётся открытым)

Прочее:
  --link PATH          создать символьную ссылку PATH на устройство (старая ссылка
                       заменяется, любой другой файл не трогается); удаляется в конце
  --verbose            записывать запросы и ответы в стандартный поток ошибок
  --lang ru|en         язык сообщений и справки; по умолчанию по локали
                       (русский для русской локали, английский для остальных)
  --help               эта справка
  --version            вывести версию и выйти

Запросы: 11 адрес код [данные] crc; ответы: 1E адрес код данные crc (CRC-8/MAXIM).
Код завершения: 0 при обычном завершении, 1, если не удалось создать псевдотерминал
или ссылку, 2 при неверной командной строке.
</translation>
    </message>
</context>
<context>
    <name>TAssignFrm</name>
    <message>
        <source>Адресация новых датчиков</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Начать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Новый адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Описание</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Заводской адрес новых датчиков</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Первый выдаваемый адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Заводской адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выдавать адреса с</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адресация прервана: устройство отключено от компьютера.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подключите к линии один новый датчик и нажмите «Начать». Каждый следующий датчик подключайте, когда программа попросит.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адреса: от 00 до FE, шестнадцатеричные числа.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порт не открыт: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Остановка: перенос устройства заканчивается…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>адресация новых датчиков</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адресация прервана: порт закрыт.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ожидается устройство на адресе %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подключите следующий датчик (ожидается на адресе %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>На адресе %1 отвечают сразу несколько устройств: ни одно не переносится. Оставьте на линии один новый датчик.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адрес %1 занят: берётся следующий.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Перенос на адрес %1 не удался; этот адрес больше не выдаётся, устройство ищется на адресе %2 снова.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Свободных адресов до FE не осталось.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адресовано устройств: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адресация остановлена.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TBusFrm</name>
    <message>
        <source>Устройства на линии</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найти устройства</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%v из %m адресов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Описание</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вход</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выход</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дверь</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выбрать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дать новый адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адреса с</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>по</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Новый адрес выбранному устройству:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск прерван: устройство отключено от компьютера.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запись адреса прервана: устройство отключено от компьютера.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск спрашивает каждый адрес диапазона; время ожидания ответа — %1 мс.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порт не открыт: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Диапазон адресов: от 00 до FE, шестнадцатеричные числа.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск: спрашивается адрес %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>поиск устройств</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск прерван: порт закрыт.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск прерван: ошибка записи в порт.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск остановлен на адресе %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найдено устройств: %1; адресов, где отвечают несколько: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порт сменился: найдите устройства снова.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>несколько устройств отвечают на этот адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>открыта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>закрыта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Новый адрес: от 00 до FE, шестнадцатеричное число.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>У устройства уже адрес %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверка: свободен ли адрес %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>проверка адреса %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адрес не записан: порт закрыт.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адрес %1 занят: на нём отвечают несколько устройств. Устройству %2 адрес не записан.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адрес %1 занят: на нём отвечает устройство. Устройству %2 адрес не записан.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>новый адрес устройству %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройство %1 получило адрес %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройство %1 не подтвердило новый адрес %2: найдите устройства снова.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Первый адрес поиска</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Последний адрес поиска</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Новый адрес выбранному устройству</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Шестнадцатеричный адрес, от 00 до FE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Применить профиль к выбранным…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Применить профиль ко всем…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверка: одно ли устройство отвечает на адресе %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>На адресе %1 отвечают несколько устройств: новый адрес получили бы все они. Адрес не записан.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройство %1 не отвечает. Адрес не записан.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найти скорость</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск скорости прерван: устройство отключено от компьютера.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск скорости остановлен.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Оставить %1 бит/с</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%v из %m скоростей</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск скорости: %1 бит/с.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>поиск скорости</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск скорости прерван: порт закрыт.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поиск скорости прерван: ошибка порта.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройство %1 «%2» отвечает на скорости порта, %3 бит/с.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройство %1 «%2» отвечает на скорости %3 бит/с; порт остался на %4 бит/с.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ни на одной из %1 скоростей устройство не ответило.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ни на одной из %1 скоростей не пришло верного ответа; на %2 бит/с пришли байты без ответа (несколько устройств сразу?).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порт работает на %1 бит/с; скорость сохранится в настройках.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сбросить счётчики всех</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сброс счётчиков прерван: устройство отключено от компьютера.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Счётчики устройств %1 будут прочитаны и обнулены; прежние значения останутся только в этом списке.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адреса, где отвечают несколько устройств (%1), пропускаются.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сброс счётчиков: устройство %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>сброс счётчиков устройства %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сброс счётчиков прерван: порт закрыт.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сброс счётчиков прерван: ошибка записи в порт.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Счётчики сброшены: %1 из %2 устройств; в списке — значения до сброса.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не ответили: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адресация новых датчиков…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Последний поиск: %1, %2 бит/с; найдено устройств: %3 — это данные с прошлого раза, найдите устройства снова.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выбранное устройство: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Новым датчикам даны адреса: %1. Найдите устройства снова, чтобы увидеть их в списке.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Опрашивать все</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Опрос прерван: устройство отключено от компьютера.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Опрос всех устройств: %1, круг каждые %2 мс.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Круг опроса %1 устройств занимает на этой линии %2 мс, дольше %3 мс: устройства опрашиваются реже.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>опрос устройства %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Опрос прерван: порт закрыт.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет ответа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Опрос всех устройств остановлен.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверка счёта выбранных…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверка счёта всех выбранных устройств сразу: по графику и ручному счёту на каждую дверь и точность автомобиля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записать в журнал</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запись в журнал: настройки устройства %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>запись в журнал: устройство %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не записано в журнал: устройство отключено от компьютера.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не записано в журнал: порт закрыт.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не записано в журнал: устройство %1 не ответило.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не записано в журнал: ошибка записи в порт.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCheckDeviceDlg</name>
    <message>
        <source>Проверка счёта: какое устройство?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>На запрос к общему адресу FF ответили сразу несколько устройств.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>При поиске на линии найдено устройств: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>На адрес FF ответят все они, и их счётчики смешаются. Выберите одно устройство для проверки:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найденных по отдельности устройств нет: введите адрес (00..FE) или найдите устройства в окне «Устройства на линии» (Ctrl+B).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найдены: %1. Можно ввести и другой адрес (00..FE).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Начать проверку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адрес устройства:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TConfigUtilFrm</name>
    <message>
        <source>Configuration Utility</source>
        <translation>Configuration Utility</translation>
    </message>
    <message>
        <source>программа завершена, порт закрыт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>программа завершена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Конфигурационная утилита</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Описание устройства:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Опросить устройство</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Версия: 1.2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Квирела</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Пассажиропоток</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вертон</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адрес устройства (шестнадцатеричный параметр hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прочитать адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записать адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Текущие значения счетчиков</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Количество входящих</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Количество выходящих</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Считать состояние счетчиков без обнуления</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Считать состояние счетчиков с обнулением</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поллинг</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прочитать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Статус:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Параметры дребезга в мс*10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Задержка на дребезг (мс*4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Считать по открытой двери</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Считать всегда</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прочитать текущие</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записать новые</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Параметры чувствительности</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порог срабатывания датчика (max 0..255 min)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Параметры связи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Журнал обмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выход</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>параметры линии: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Статус: Дверь закрыта, запрещено измененин счетчика</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Статус: Дверь открыта, разрешено изменение счетчика</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка связи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройство не отвечает на запрос.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вырезать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выделить все</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — нет ответа %2 с</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>кнопка «%1»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>опрос</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порт I/O недоступен.<byte value="xd"/>
Проверьте установленные параметры соединения.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>порт не открыт: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поле ввода</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поле вывода</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адрес устройства</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адрес устройства на шине, две шестнадцатеричные цифры 00..FF; FF — широковещательный адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Задержка на дребезг</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Задержка на дребезг, 0..255 (мс*4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порог срабатывания датчика</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порог срабатывания датчика, 0..255: 0 — наибольшая чувствительность, 255 — наименьшая</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прочитать описание устройства</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прочитать счётчики и состояние двери</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Опрашивать счётчики каждые 300 мс в окне поллинга</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прочитать из устройства задержку на дребезг и режим счёта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записать в устройство задержку на дребезг и режим счёта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Прочитать из устройства порог срабатывания датчика</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записать в устройство порог срабатывания датчика</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить поле вывода</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройства на линии</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отключиться от порта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ответили несколько устройств — выберите адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>При поиске на линии найдено устройств: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>На запрос к общему адресу FF ответили сразу несколько устройств (не меньше двух).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>«Записать адрес» отправляется на общий адрес FF: все устройства на линии получат адрес %1, и различить их будет нельзя. Одно устройство выбирается в окне «Устройства на линии» (Ctrl+B).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записать адрес %1 всем устройствам?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Несколько устройств на линии</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записать всем</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подключиться к порту</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>порт освобождён по команде пользователя</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверка счёта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>проверка счёта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить профиль…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Применить профиль…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить профиль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профили устройств (*.json)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранение профиля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профиль не сохранён: режим счёта устройства %1 не известен программе.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профиль не сохранён: устройство %1 не ответило.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профиль устройства %1 сохранён в файл %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Применить профиль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профили устройств (*.json);;Все файлы (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Применение профиля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профиль не применён: файл %1 не прочитан.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профиль задаёт адрес устройства (%1) и применяется только к одному устройству.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>проверка перед записью адреса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ответ пришёл искажённым: на адресе %1 несколько устройств или помехи на линии.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Журнал объектов</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCountChart</name>
    <message>
        <source>перенос</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>сброс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>вх.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>вых.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>вошли (датчик)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>вышли (датчик)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>вошли (вручную)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>вышли (вручную)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>дверь открыта</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCountCheckFrm</name>
    <message>
        <source>Проверка счёта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Новая проверка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить отчёт…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+1 вошёл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+1 вышел</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Датчик</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вручную</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Точность</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вошли</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вышли</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Всего</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверка не идёт.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>идёт проверка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>проверка остановлена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · порт отдан другим программам, опрос приостановлен</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · нет ответа %1 с</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл не записывается: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройство: %1, адрес %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(описание не прочитано)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>задержка на дребезг %1 (мс*4), %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>считать по открытой двери</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>считать всегда</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>режим 0x%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>задержка на дребезг не прочитана</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>порог срабатывания %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>порог срабатывания не прочитан</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Настройки в начале: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Начало: %1, длительность %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ответов: %1; перерывов без ответа: %2 (всего %3 с)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Переносов счётчика: %1; сбросов устройством: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: датчик %2, вручную %3, ошибка %4, точность %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запись проверки: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: картинка не записана</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить отчёт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отчёт (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (местное время %2 %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Клавиши: ↑ или + — вошёл, ↓ или − — вышел, Backspace или Ctrl+Z — отменить последнее нажатие.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка = |датчик − вручную| / вручную; в строке «Всего» — (|вошли − вручную| + |вышли − вручную|) / (вручную вошли + вручную вышли), так что недосчёт в одну сторону не гасит пересчёт в другую; точность = 100 % − ошибка, не ниже 0 %. «—»: нет данных (устройство ещё не ответило, или ручного счёта нет, а датчик уже насчитал); когда оба 0, точность 100 %.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · на адрес FF отвечают несколько устройств: начните новую проверку с одним из них</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройство не ответило ни разу: точность не определена.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отчёт не записан: %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ручной счёт двери:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дверь</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Датчик вошли</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вручную вошли</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Датчик вышли</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вручную вышли</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>При проверке нескольких дверей цифры 1…9 выбирают дверь ручного счёта.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Автомобиль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дверь %1 · адрес %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройства %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройство %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · %1 · %2 · ответов: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · нет ответа от %1 (%2 с)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверка счёта автомобиля, дверей: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дверь %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Автомобиль (все двери вместе):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не все устройства ответили: точность автомобиля не определена.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Точность автомобиля: ошибки всех дверей складываются и делятся на весь ручной счёт, так что пересчёт одной двери не гасит недосчёт другой.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записать в журнал</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCounterFrm</name>
    <message>
        <source>Режим поллинга</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Количество входящих</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Количество выходящих</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TProfileFrm</name>
    <message>
        <source>Применение профиля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профиль: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Примечание: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Снят с устройства «%1» (адрес %2), %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Было</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Станет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Итог</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>файл обрывается посреди значения (обрезан?)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неожиданный символ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неверно записано число</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>управляющий символ или неверная escape-последовательность в тексте</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>байты не в кодировке UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>поле названо дважды</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>слишком глубокая вложенность</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>после документа есть ещё текст</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>объект</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>целое число</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>текст</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл не найден.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл не читается (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Это не профиль: %1 байт, а профиль не длиннее %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Это не документ JSON: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, строка %1, столбец %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Это не профиль устройства: нет поля &quot;format&quot;: &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Это не профиль устройства: поле &quot;format&quot; равно «%1».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поле %1: отсутствует.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поле %1: ожидается %2, а найдено: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поле %1: значение %2 вне пределов %3..%4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поле %1: значение «%2» не из допустимых: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чтение настроек устройств…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запись…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось: устройств %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Будет записано параметров: %1 (устройств: %2). Нажмите «Записать».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройства уже совпадают с профилем, записывать нечего.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Готово: профиль применён на устройствах: %1 из %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>считать по открытой двери</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>считать всегда</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неизвестный (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет ответа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ответ не на этот запрос</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не принято</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>порт потерян</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>прервано</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не прочитано: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>совпадает с профилем</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>будет записано</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>записано, прочитано: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не принято: устройство ответило %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не записано: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Задержка дребезга</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Режим счёта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чувствительность</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>все параметры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Пропущены адреса, где отвечают несколько устройств: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>пропущено: отвечают несколько устройств</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поле %1: такого поля нет в профиле этой версии (известные: %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Поле %1: такого поля нет в профиле этой версии; может быть, %2?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TProfileInfoDlg</name>
    <message>
        <source>Сохранение профиля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>например, Депо 3, двери с доводчиками</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>для чего эти настройки, кем и когда подобраны</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Название:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Примечание:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TRecordDlg</name>
    <message>
        <source>Записать в журнал</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Бортовой номер:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дверь %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройство %1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Техник:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Примечание:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не записано в журнал: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записано в журнал: бортовой номер %1, устройств %2 (%3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сервер журнала недоступен (%1): запись сохранена в локальном файле, отправьте её позже: counterctl records push --to %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TRecordsFrm</name>
    <message>
        <source>Журнал объектов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Акт приёмки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Документы PDF (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>часть номера</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не раньше</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>имя целиком</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найти</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Бортовой номер:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Техник:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Бортовой номер</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записано</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Техник</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройства</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Объекты</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Журнал не открыт: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Журнал не прочитан: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Объектов: %1. Журнал: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Журнал записан более новой версией программы (схема %1): только чтение.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UTC: %1</source>
        <translation>UTC: %1</translation>
    </message>
    <message>
        <source>дребезг %1 (мс*4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>считать по открытой двери</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>считать всегда</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>чувствительность %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 бит/с</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>профиль %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, адрес %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>место не указано</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Проверка счёта, %1: вошли %2 из %3, вышли %4 из %5, точность %6, %7 мин %8 с%9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Акт приёмки не записан: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Акт приёмки записан: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Показаны %1 новейших из %2 объектов (уточните поиск). Журнал: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSerialFrm</name>
    <message>
        <source>Communication Settings</source>
        <translation>Communication Settings</translation>
    </message>
    <message>
        <source>Common Settings</source>
        <translation>Common Settings</translation>
    </message>
    <message>
        <source>Comm Port</source>
        <translation>Comm Port</translation>
    </message>
    <message>
        <source>Baud Rate</source>
        <translation>Baud Rate</translation>
    </message>
    <message>
        <source>Stop Bits</source>
        <translation>Stop Bits</translation>
    </message>
    <message>
        <source>Data Bits</source>
        <translation>Data Bits</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Flow Control</source>
        <translation>Flow Control</translation>
    </message>
    <message>
        <source>Rts input flow control</source>
        <translation>Rts input flow control</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>Handshake</source>
        <translation>Handshake</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>Toggle</translation>
    </message>
    <message>
        <source>Dtr input flow control</source>
        <translation>Dtr input flow control</translation>
    </message>
    <message>
        <source>Hardware (Rts/Cts)</source>
        <translation>Hardware (Rts/Cts)</translation>
    </message>
    <message>
        <source>Hardware (Dtr/Dsr)</source>
        <translation>Hardware (Dtr/Dsr)</translation>
    </message>
    <message>
        <source>Software (Xon/Xoff)</source>
        <translation>Software (Xon/Xoff)</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>Cts output flow control</source>
        <translation>Cts output flow control</translation>
    </message>
    <message>
        <source>Dsr output flow control</source>
        <translation>Dsr output flow control</translation>
    </message>
    <message>
        <source>Xon/Xoff output flow control</source>
        <translation>Xon/Xoff output flow control</translation>
    </message>
    <message>
        <source>Xon/Xoff input flow control</source>
        <translation>Xon/Xoff input flow control</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ссылка никуда не указывает: устройство не подключено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>устройство не найдено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>это не последовательный порт: не символьное устройство</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTrafficLogFrm</name>
    <message>
        <source>Журнал обмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Текст (*.txt);;CSV (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить всё…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить выделенное…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Писать в файл…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запросы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ответы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Искать текст</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Показывать:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записей: %1 · отброшено: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · показано: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · пауза, новых: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · пишется в файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось сохранить журнал: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось писать журнал в файл: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запись журнала в файл остановлена: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить выделенное</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить журнал</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Писать журнал в файл</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrafficLogFormat</name>
    <message>
        <source>Время</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+мс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вид</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Напр.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Байты</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Значение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>запрос</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ответ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>порт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>запрос не отправлен: порт закрыт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>запрос не отправлен: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ошибка записи: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>принято байт: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; CRC верна</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>шум отброшен, байт: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неверная CRC, отброшено байт: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неизвестный код ответа %1, отброшено байт: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>больше 250 байт без ответа, отброшено байт: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ошибка чтения: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет ответа за 300 мс</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>counterctl</name>
    <message>
        <source>cannot open %1: %2</source>
        <translation>не удаётся открыть %1: %2</translation>
    </message>
    <message>
        <source>cannot set the line settings of %1: %2</source>
        <translation>не удаётся задать параметры линии %1: %2</translation>
    </message>
    <message>
        <source>cannot use the profile %1: %2</source>
        <translation>профиль %1 не годится: %2</translation>
    </message>
    <message>
        <source>cannot write the sheet: its module is missing (%1)</source>
        <translation>не удаётся записать акт: нет его модуля (%1)</translation>
    </message>
</context>
<context>
    <name>countersim</name>
    <message>
        <source>cannot create a pseudo-terminal: %1</source>
        <translation>не удаётся создать псевдотерминал: %1</translation>
    </message>
    <message>
        <source>no slave name: %1</source>
        <translation>нет имени подчинённого устройства: %1</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>не удаётся открыть %1: %2</translation>
    </message>
    <message>
        <source>%1 exists and is not a symbolic link; left alone</source>
        <translation>%1 существует и не является символьной ссылкой; не тронут</translation>
    </message>
    <message>
        <source>cannot create the link %1: %2</source>
        <translation>не удаётся создать ссылку %1: %2</translation>
    </message>
    <message>
        <source>%1
Try &apos;countersim --help&apos;.</source>
        <translation>%1
Подробнее: &apos;countersim --help&apos;.</translation>
    </message>
</context>
</TS>
