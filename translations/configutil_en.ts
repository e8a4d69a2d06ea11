<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AcceptanceSheet</name>
    <message>
        <source>по открытой двери</source>
        <translation>while the door is open</translation>
    </message>
    <message>
        <source>всегда</source>
        <translation>always</translation>
    </message>
    <message>
        <source>Акт приёмки</source>
        <translation>Acceptance sheet</translation>
    </message>
    <message>
        <source>датчиков пассажиропотока транспортного средства</source>
        <translation>of the vehicle&apos;s passenger counting sensors</translation>
    </message>
    <message>
        <source>Бортовой номер</source>
        <translation>Fleet number</translation>
    </message>
    <message>
        <source>Дата и время (UTC)</source>
        <translation>Date and time (UTC)</translation>
    </message>
    <message>
        <source>Дата и время (местное)</source>
        <translation>Date and time (local)</translation>
    </message>
    <message>
        <source>Техник</source>
        <translation>Technician</translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Номер записи</source>
        <translation>Record id</translation>
    </message>
    <message>
        <source>Устройства</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>Дверь / место</source>
        <translation>Door / place</translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Описание</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Скорость,%1бит/с</source>
        <translation>Speed,%1bit/s</translation>
    </message>
    <message>
        <source>Дребезг,%1мс*4</source>
        <translation>Debounce,%1ms*4</translation>
    </message>
    <message>
        <source>Режим счёта</source>
        <translation>Counting mode</translation>
    </message>
    <message>
        <source>Чувстви-%1тельность</source>
        <translation>Sensi-%1tivity</translation>
    </message>
    <message>
        <source>Профиль</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Устройства не записаны.</source>
        <translation>No devices recorded.</translation>
    </message>
    <message>
        <source>Проверка счёта</source>
        <translation>Counting check</translation>
    </message>
    <message>
        <source>Проверки счёта не записаны.</source>
        <translation>No counting checks recorded.</translation>
    </message>
    <message>
        <source>Дверь</source>
        <translation>Door</translation>
    </message>
    <message>
        <source>Вошли: датчик / вручную</source>
        <translation>In: sensor / by hand</translation>
    </message>
    <message>
        <source>Вышли: датчик / вручную</source>
        <translation>Out: sensor / by hand</translation>
    </message>
    <message>
        <source>Точность</source>
        <translation>Accuracy</translation>
    </message>
    <message>
        <source>Длитель-%1ность</source>
        <translation>Dura-%1tion</translation>
    </message>
    <message>
        <source>Файл CSV</source>
        <translation>CSV file</translation>
    </message>
    <message>
        <source>Точность по транспортному средству (все двери, оба направления): %1</source>
        <translation>Accuracy of the vehicle (every door, both directions): %1</translation>
    </message>
    <message>
        <source>нет данных</source>
        <translation>no data</translation>
    </message>
    <message>
        <source>Подписи</source>
        <translation>Signatures</translation>
    </message>
    <message>
        <source>Представитель перевозчика</source>
        <translation>Fleet operator&apos;s representative</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>не удаётся записать %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>%1 не записан: не найден ни один шрифт</source>
        <translation>%1 not written: no font was found</translation>
    </message>
</context>
<context>
    <name>AnswerCheck</name>
    <message>
        <source>a %1 answer where a %2 answer was expected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an answer from address %1 where %2 was asked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an answer with a wrong CRC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an answer with an unknown command code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>more than 250 bytes without a valid answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>counters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>debounce</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sensitivity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; passed over a late %1 answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; passed over late %1 answers</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CheckInput</name>
    <message>
        <source>&apos;%1&apos; is not &apos;&lt;door&gt; in&apos;, &apos;&lt;door&gt; out&apos; or &apos;undo&apos; (doors %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos;: there is no door %2 (doors %3)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CliOptions</name>
    <message>
        <source>%1 &apos;%2&apos; is not a whole number (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is out of range %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is not one or two hexadecimal digits (00..FF)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>counting mode &apos;%1&apos; is not &apos;door&apos; or &apos;always&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>baud rate &apos;%1&apos; is not one of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>data bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>parity &apos;%1&apos; is not one of none, odd, even, mark, space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stop bits &apos;%1&apos; is not one of 1, 1.5, 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>set-address needs the new address (NEW: 00..FF)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>new address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>set-debounce needs the delay (DELAY: 0..255)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>debounce delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>set-sensitivity needs the value (VALUE: 0..255)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sensitivity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FF is the broadcast address: a device given it answers only broadcasts; add --broadcast to write it anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the new address would go to the broadcast address FF, which every device on the line takes; give the device&apos;s --address, or --broadcast when it is alone on the line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the port is empty (give a device path or COM1..COM8)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time-out (ms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>retries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the settings file name is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>interval (ms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>language &apos;%1&apos; is not ru or en</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no command given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>option %1 does not belong to the command &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--csv and --json exclude each other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the scan range is empty: --from is above --to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the serial device: a path such as /dev/ttyUSB0, or COM1..COM8
mapped through the &quot;PORT NAMES&quot; section of config.ini exactly
as configutil maps it (default /dev/ttyS0..7); default: the
port of config.ini</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5..8; default: config.ini, else 8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none, odd, even, mark or space; default: config.ini, else none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1, 1.5 or 2; default: config.ini, else 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the device asked, 00..FF; default FF (the broadcast address,
as the window&apos;s address field), which only a single device
on the line may be asked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>how long to wait for each answer, 1..60000; default 300 (the
window&apos;s answer time-out), for scan see below</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>send a request again up to N times (0..10) when no matching
answer came; default 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one JSON object per result on standard output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the settings file; default config.ini beside the program when
that folder is writable and not an installation (a portable
copy), else ~/.config/configutil/config.ini, as configutil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the language of messages and help: Russian or English;
default: the Language key of the COUNTERCTL section of
config.ini, else the locale (Russian for a Russian one,
English otherwise); JSON output never changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this help; with a command, the command&apos;s help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--profile excludes --set-address, --debounce, --mode and --sensitivity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>apply needs --profile FILE, or at least one of --set-address, --debounce, --mode, --sensitivity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--all needs --profile FILE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--all applies to every device the scan finds: --address does not go with it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--from and --to go with --all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 needs the profile file (FILE)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the profile file name is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400,
56000, 57600 or 115200; default: config.ini, else 19200;
scan also takes all (the bus at every speed)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--baud all belongs to the command &apos;scan&apos; only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--factory FF: the broadcast address is no factory address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>assign-addresses: --from must be 00..FE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--from and --to go with watch --all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>watch --all polls every device the scan finds: --address does not go with it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>check needs the doors&apos; addresses: --address 06,07,08 (one door: --address 06)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the address list &apos;%1&apos; has an empty item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address &apos;%1&apos; of the list &apos;%2&apos; is not one or two hexadecimal digits (00..FE)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FF is the broadcast address, which every device answers: give each door&apos;s own address (00..FE)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address %1 is given twice: each door has its own address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--door &apos;%1&apos; is not ADDR=POSITION (05=front)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--door FF: the broadcast address is no device&apos;s address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--door %1 is given twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--since &apos;%1&apos; is no UTC date (2026-12-01) or date and time (2026-12-01T08:00:00Z)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>record needs --vehicle N (the vehicle&apos;s fleet number)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records push needs --to URL (the records server)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records push copies every vehicle: --vehicle, --since, --technician and --csv do not go with it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--to goes with records push</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the records database is empty (give a postgresql:// URL or an SQLite file)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the vehicle&apos;s fleet number is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the technician&apos;s name is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--pdf and --id go with records sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records sheet needs --pdf FILE (the sheet&apos;s file)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records sheet needs either --vehicle N (its newest record) or --id UUID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records sheet writes one vehicle: --since, --technician, --csv, --json and --to do not go with it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the sheet&apos;s file name is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the record&apos;s id is empty</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CliText</name>
    <message>
        <source>read the device description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads the device description (35 characters, code page 1251, shown as UTF-8 without
the trailing blanks) and the address of the device that answered.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read the device address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads the device address. As in the window the request goes to the broadcast address
FF unless --address is given, so only one device may be on the line.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>give the device a new address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read the two counters and the door status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads the two passenger counters (in, out, 0..65535) and the door status.
  --reset                the device sets both counters to 0 after answering
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read the debounce delay and the counting mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads the debounce delay (0..255) and the counting mode (door: count while the door is
open; always: count always).
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write the debounce delay and the counting mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writes the debounce delay DELAY (0..255) and the counting mode. Without --mode the
device&apos;s current mode is read first and kept.
  --mode door|always     count while the door is open, or always
  --verify               read the values back afterwards
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read the sensor sensitivity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads the sensor sensitivity (0..255).
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write the sensor sensitivity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writes the sensor sensitivity VALUE (0..255).
  --verify               read the value back afterwards
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>list the serial devices present and their COM slots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lists the serial devices present: path, /dev/serial/by-id name, description,
manufacturer, serial number, and which COMn slot of config.ini opens it. Opens no port.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>poll the counters, one line per poll, until Ctrl+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>list the devices that answer on the bus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: counterctl [OPTION]... COMMAND [ARGUMENT]...
Reads and configures a passenger-counting sensor on a serial line (RS-232/RS-485)
from the shell: one command per action, for scripts, provisioning and bus scans. It
sends the same request frames as the configutil window and uses the same config.ini,
so without options it talks to the device the window talks to.

Commands:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: counterctl [OPTION]... %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
The options of `counterctl --help` (--port, --address, --timeout, --json, ...)
apply as well.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The command-line companion of the configutil configuration utility.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &apos;counterctl --help&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &apos;counterctl %1 --help&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  help [COMMAND]         this text, or the help of one command (also COMMAND --help)

Options:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>several writes in one call, or a profile to one device or the whole bus</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>save the device&apos;s settings as a profile</source>
        <translation type="unfinished"></translation>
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
        <translation>Reads the device&apos;s description, debounce delay, counting mode and sensitivity and writes
them to FILE as a device profile: a small JSON document (format
&quot;configutil-device-profile&quot;, version 1) that apply --profile and diff-profile read, and
the window&apos;s &quot;Apply Profile…&quot; too. The profile records where it came from (the
description, the address that answered, the date in UTC). The file is replaced only once
the device has answered everything (exit status 8 when it cannot be written).
  --with-address         keep the device&apos;s address in the profile too (apply then gives
                         it to the one device it is applied to)
  --name TEXT            a name for the profile
  --note TEXT            a note kept with it
</translation>
    </message>
    <message>
        <source>compare the device with a profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads the device&apos;s settings and compares them with the profile in FILE; prints each
setting of the device, followed by the profile&apos;s value (profile_...) where the two
differ, and &quot;equal&quot;. Exit status 0 when the device matches the profile, 7 when it
differs, 8 when FILE is no valid profile (nothing is sent then).
</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write error: %1</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>find the line speed of a device whose speed is not known</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reset the counters of every device on the bus</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>give new sensors their addresses, one sensor at a time</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the counting check of a vehicle&apos;s doors against a hand tally</source>
        <translation type="unfinished"></translation>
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
        <translation>The counting check of the window (&quot;Counting Check&quot;) for the doors of a vehicle at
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
</translation>
    </message>
    <message>
        <source>keep the vehicle&apos;s sensors in the commissioning records</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>list the commissioning records, or push them to a server</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>option &apos;--config&apos; needs a file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>option &apos;--config&apos; given twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>option &apos;--lang&apos; takes ru or en</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>use FILE as the settings file instead of config.ini in its usual
place; it is read and written by the same rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the language of the windows: Russian or English; by default
the Language key of the settings file, else the locale
(Russian for a Russian locale or none, English for others)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>print this help and exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>print the version and exit</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qt&apos;s own options (-platform NAME, -style NAME, -display DISPLAY, ...) are passed on
to Qt.

The settings are kept in config.ini beside the program (a portable copy) or in
~/.config/configutil/, and saved when the program ends: by its menu, its close box,
or SIGTERM, SIGINT or SIGHUP.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandRunner</name>
    <message>
        <source>cannot read the settings file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no port %1 (COM1..COM8 name devices)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scan interrupted at address %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the device is gone (unplugged, or the line hung up)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 names no device (only COM1..COM8 are mapped to devices; settings file %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: cannot write to the port (the device may be gone): %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the device answered the new address %1 with %2: it was not taken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>verification failed: the address reads back as %1, %2 was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the device answered the write with: delay %1 mode %2, but delay %3 mode %4 was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>verification failed: the device reads back: delay %1 mode %2, but delay %3 mode %4 was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the device answered the write with sensitivity %1, but %2 was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>verification failed: the sensitivity reads back as %1, %2 was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address %1 is taken: a device answers there (&quot;%2&quot;); nothing was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address %1 is taken: two or more devices answer there at once; nothing was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>apply: step %1 of %2 (%3) failed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; waiting for it to come back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no answer from %1 within %2 ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>two or more devices answer at this address (garbled answers)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scan: %1 of %2 addresses answered (%3..%4, time-out %5 ms, %6 s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scan: %1 of %2 addresses answered, %7 of them by several devices at once (%3..%4, time-out %5 ms, %6 s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 did not take the profile: %2 %3 after writing %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 answered another request than the one asked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 keeps the counting mode %2, which a profile cannot hold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write the profile %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the profile sets the address %1, which would go to the broadcast address FF, which every device on the line takes; give the device&apos;s --address, or --broadcast when it is alone on the line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the profile sets the address %1: it cannot be given to several devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address %1: more than one device answers (their answers collide); skipped, give each its own address first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>apply: the profile is on %1 of %2 devices found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no device answered between %1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(%1 attempts)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no answer from %1 on %2 within %3 ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; if several devices share the line, give --address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 (asked %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the broadcast address FF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>interrupted; the device in hand was finished first: written: %1; not written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>several devices answer at the broadcast address FF: the write would give all of them the address %1; nothing was written (give --address)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>several devices answer at %1: the change would move all of them; nothing was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; nothing was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address %1 is taken: a device answers there (a late %2 answer from address %3); nothing was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>verification failed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>interrupted: the profile is on %1 of %2 devices found; not begun: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the answer came garbled: several devices on %1, or a noisy line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bit/s: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scan interrupted at %1 bit/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scan: devices answered at %1 of %2 line speeds (%3 s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>find-baud interrupted at %1 bit/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>find-baud: at %1 bit/s bytes came but no valid answer (another speed read as garbage, or several devices at once)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>find-baud: no answer from %1 at any of the %2 line speeds (%3 s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>find-baud: %1 bit/s, after %2 of %3 speeds (%4 s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>find-baud: %1 bit/s kept in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reset-all interrupted; the devices after it keep their counters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reset-all: the counters of %1 of %2 devices found were reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>waiting for a device at %1: connect the next sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>several devices answer at %1 at once: none is moved; leave one new sensor on the line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address %1 is taken: passed over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the move to %1 failed; %1 is not handed out again, the device is asked for at %2 again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no free address is left up to FE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 devices addressed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address %1: more than one device answers (their answers collide); not polled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>watch --all: no device found to poll</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>watch --all: a round of %1 devices takes %2 ms on this line, more than the interval of %3 ms: the rounds follow one another without a pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>check: line ignored: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>check: undo ignored: no count by hand is standing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>check: a round of %1 doors takes %2 ms on this line, more than the interval of %3 ms: the rounds follow one another without a pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>check: door %1 (address %2) never answered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read the profile %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address %1: more than one device answers (their answers collide); nothing stored, give each its own address first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no device answered between %1 and %2; nothing stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--door %1: no device answered at %1; nothing stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address %1 does not have the settings of the profile %2: recorded without it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>interrupted; nothing stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>record: stored in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; the record is kept in the local file %2: send it later with counterctl records push --to %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceLink</name>
    <message>
        <source>an incomplete or garbled answer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceProfile</name>
    <message>
        <source>number %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file ends in the middle of a value (cut off?)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a malformed number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a control character or a bad escape in a text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bytes that are not UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a field named twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>values nested too deep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>more text after the document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a device profile: %1 bytes, a profile has at most %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a JSON document: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a JSON document: %1 at line %2, column %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a device profile: no &quot;format&quot;: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a device profile: &quot;format&quot; is %1, not &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 is expected, found %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 is outside %3..%4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 is not one of %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: unknown setting, did you mean %2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: unknown field, did you mean %2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: unknown setting (known: %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: unknown field (known: %2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FrameMeaning</name>
    <message>
        <source>байт: %1</source>
        <translation>bytes: %1</translation>
    </message>
    <message>
        <source>дверь закрыта</source>
        <translation>door closed</translation>
    </message>
    <message>
        <source>дверь открыта</source>
        <translation>door open</translation>
    </message>
    <message>
        <source>дверь %1</source>
        <translation>door %1</translation>
    </message>
    <message>
        <source>считать по открытой двери</source>
        <translation>count while the door is open</translation>
    </message>
    <message>
        <source>считать всегда</source>
        <translation>count always</translation>
    </message>
    <message>
        <source>режим %1</source>
        <translation>mode %1</translation>
    </message>
    <message>
        <source>описание устройства</source>
        <translation>device description</translation>
    </message>
    <message>
        <source>прочитать адрес</source>
        <translation>read address</translation>
    </message>
    <message>
        <source>записать адрес %1</source>
        <translation>write address %1</translation>
    </message>
    <message>
        <source>прочитать счётчики</source>
        <translation>read counters</translation>
    </message>
    <message>
        <source>прочитать счётчики с обнулением</source>
        <translation>read counters with reset</translation>
    </message>
    <message>
        <source>прочитать дребезг</source>
        <translation>read debounce</translation>
    </message>
    <message>
        <source>записать дребезг %1, %2</source>
        <translation>write debounce %1, %2</translation>
    </message>
    <message>
        <source>прочитать чувствительность</source>
        <translation>read sensitivity</translation>
    </message>
    <message>
        <source>записать чувствительность %1</source>
        <translation>write sensitivity %1</translation>
    </message>
    <message>
        <source>счётчики вход %1, выход %2, код %3, %4</source>
        <translation>counters in %1, out %2, code %3, %4</translation>
    </message>
    <message>
        <source>записан адрес %1</source>
        <translation>address written %1</translation>
    </message>
    <message>
        <source>адрес %1</source>
        <translation>address %1</translation>
    </message>
    <message>
        <source>записан дребезг %1, %2</source>
        <translation>debounce written %1, %2</translation>
    </message>
    <message>
        <source>дребезг %1, %2</source>
        <translation>debounce %1, %2</translation>
    </message>
    <message>
        <source>записана чувствительность %1</source>
        <translation>sensitivity written %1</translation>
    </message>
    <message>
        <source>чувствительность %1</source>
        <translation>sensitivity %1</translation>
    </message>
    <message>
        <source>описание «%1»</source>
        <translation>description “%1”</translation>
    </message>
    <message>
        <source>не кадр: первый байт %1</source>
        <translation>not a frame: first byte %1</translation>
    </message>
    <message>
        <source>запрос: </source>
        <translation>request: </translation>
    </message>
    <message>
        <source>ответ: </source>
        <translation>answer: </translation>
    </message>
    <message>
        <source>неполный кадр, %1</source>
        <translation>incomplete frame, %1</translation>
    </message>
    <message>
        <source>неизвестный код %1</source>
        <translation>unknown code %1</translation>
    </message>
    <message>
        <source>неполный кадр, %1 из %2</source>
        <translation>incomplete frame, %1 of %2</translation>
    </message>
    <message>
        <source>, неверная CRC</source>
        <translation>, wrong CRC</translation>
    </message>
    <message>
        <source>; после кадра ещё %1</source>
        <translation>; trailing %1</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>OptionParser</name>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>option %1 needs a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>option %1 takes no value</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortProblem</name>
    <message>
        <source>закрыт</source>
        <translation>closed</translation>
    </message>
    <message>
        <source>открыт</source>
        <translation>open</translation>
    </message>
    <message>
        <source>нет устройства</source>
        <translation>no device</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>no access</translation>
    </message>
    <message>
        <source>занято</source>
        <translation>busy</translation>
    </message>
    <message>
        <source>не порт</source>
        <translation>not a port</translation>
    </message>
    <message>
        <source>неверное имя</source>
        <translation>bad name</translation>
    </message>
    <message>
        <source>параметры не приняты</source>
        <translation>settings refused</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <source>имя устройства пустое</source>
        <translation>the device name is empty</translation>
    </message>
    <message>
        <source>имя устройства содержит управляющие символы</source>
        <translation>the device name contains control characters</translation>
    </message>
    <message>
        <source>имя устройства начинается или кончается пробелом</source>
        <translation>the device name begins or ends with a blank</translation>
    </message>
    <message>
        <source>этот порт не связан с устройством: выберите COM 1 … COM 8 в «Параметры связи»</source>
        <translation>this port is not linked to a device: choose COM 1 … COM 8 in “Communication Settings”</translation>
    </message>
    <message>
        <source>устройство не принимает эти параметры линии: выберите другие скорость, биты или управление потоком</source>
        <translation>the device does not accept these line settings: choose another speed, other bits or flow control</translation>
    </message>
    <message>
        <source>устройство не найдено: ссылка %1 никуда не указывает (адаптер не подключён?)</source>
        <translation>device not found: the link %1 points nowhere (adapter not plugged in?)</translation>
    </message>
    <message>
        <source>устройство не найдено</source>
        <translation>device not found</translation>
    </message>
    <message>
        <source>это не последовательный порт: %1 не символьное устройство терминала</source>
        <translation>not a serial port: %1 is not a terminal character device</translation>
    </message>
    <message>
        <source>нет доступа: добавьте пользователя в группу %1 (sudo usermod -aG %1 $USER) и войдите снова</source>
        <translation>no access: add the user to the group %1 (sudo usermod -aG %1 $USER) and log in again</translation>
    </message>
    <message>
        <source>устаревший файл блокировки %1 от завершённого процесса: удалите его</source>
        <translation>stale lock file %1 of a process that has ended: delete it</translation>
    </message>
    <message>
        <source>занято процессом %1</source>
        <translation>held by process %1</translation>
    </message>
    <message>
        <source>занято другой программой</source>
        <translation>held by another program</translation>
    </message>
    <message>
        <source>ошибка открытия (код %1)</source>
        <translation>open error (code %1)</translation>
    </message>
    <message>
        <source>устройство не найдено: порта %1 нет (адаптер не подключён? номер порта — в диспетчере устройств, «Порты (COM и LPT)»)</source>
        <translation>device not found: there is no port %1 (adapter not plugged in? The port number is in Device Manager, “Ports (COM &amp; LPT)”)</translation>
    </message>
    <message>
        <source>занято другой программой: закройте программу, которая держит порт, и откройте его снова</source>
        <translation>held by another program: close the program that holds the port and open it again</translation>
    </message>
    <message>
        <source>это не последовательный порт: %1 не принимает параметры линии</source>
        <translation>this is not a serial port: %1 does not take line settings</translation>
    </message>
</context>
<context>
    <name>PortStatus</name>
    <message>
        <source> (отключено)</source>
        <translation> (unplugged)</translation>
    </message>
    <message>
        <source> · запрос не отправлен</source>
        <translation> · request not sent</translation>
    </message>
    <message>
        <source>устройство снова подключено, порт открыт: %1</source>
        <translation>device plugged in again, port open: %1</translation>
    </message>
    <message>
        <source>порт открыт: %1</source>
        <translation>port open: %1</translation>
    </message>
    <message>
        <source>порт закрыт: %1</source>
        <translation>port closed: %1</translation>
    </message>
    <message>
        <source>устройство отключено: порт откроется сам, когда %1 появится снова</source>
        <translation>device unplugged: the port reopens by itself when %1 is back</translation>
    </message>
    <message>
        <source>%1 %2: устройство отключено</source>
        <translation>%1 %2: device unplugged</translation>
    </message>
    <message>
        <source>запрос не отправлен: порт %1 (%2)</source>
        <translation>request not sent: port %1 (%2)</translation>
    </message>
    <message>
        <source> · освобождён</source>
        <translation> · released</translation>
    </message>
</context>
<context>
    <name>PortsCommand</name>
    <message>
        <source>no serial devices found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileFile</name>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a link of another user in a folder of a third, not followed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileRunner</name>
    <message>
        <source>профиль</source>
        <translation>profile</translation>
    </message>
    <message>
        <source>задержка дребезга</source>
        <translation>debounce delay</translation>
    </message>
    <message>
        <source>режим счёта</source>
        <translation>counting mode</translation>
    </message>
    <message>
        <source>чувствительность</source>
        <translation>sensitivity</translation>
    </message>
    <message>
        <source>адрес</source>
        <translation>address</translation>
    </message>
    <message>
        <source>запись профиля прервана сигналом: устройство, с которым шёл обмен, дописано, следующие не начаты.</source>
        <translation>the profile write was ended by a signal: the device in hand was finished, the ones after it were not begun.</translation>
    </message>
    <message>
        <source>устройство %1: не начато, ничего не записано.</source>
        <translation>device %1: not begun, nothing written.</translation>
    </message>
    <message>
        <source>ничего</source>
        <translation>nothing</translation>
    </message>
    <message>
        <source>устройство %1: записано: %2; не записано: %3.</source>
        <translation>device %1: written: %2; not written: %3.</translation>
    </message>
</context>
<context>
    <name>RecordStore</name>
    <message>
        <source>records database %1: cannot make the folder %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records database %1: Qt&apos;s SQLite driver is not installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records database %1: cannot open it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records database URL %1 is no postgresql://user@host[:port]/database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the records database URL carries a password; the program never keeps one: leave it out of the URL and put it into ~/.pgpass, where the PostgreSQL client library reads it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records database URL %1: unknown parameter %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records database %1: Qt&apos;s PostgreSQL driver is not installed (Debian: libqt6sql6-psql)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records server %1 cannot be reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records database %1: cannot read its schema version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records database %1: cannot use it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records database %1: cannot bring its schema up to date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the records database is not open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records database schema %1 is newer than this program&apos;s %2; not changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no reason given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records database %1: cannot begin a transaction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records database %1: the transaction was not committed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records database %1: the vehicle was not stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records database %1: cannot read it</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordsCommand</name>
    <message>
        <source>vehicle %1  %2  %3  %4 devices, %5 checks  id %6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>note: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>debounce %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mode %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sensitivity %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bit/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>profile %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  check %1: in %2 of %3, out %4 of %5, accuracy %6, %7 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing pushed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 vehicles not pushed: %2; run records push again later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>records: %1 vehicles in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no record %1 in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no record of vehicle %1 in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sheet of vehicle %1 (record %2) written to %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultRecord</name>
    <message>
        <source>address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>door</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sensitivity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>debounce</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>verified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>by-id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>manufacturer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>serial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>slot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>equal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>device_address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>profile_delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>profile_mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>profile_sensitivity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>profile_device_address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>manual_in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>manual_out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>error_in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>error_out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>error_both</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>accuracy_in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>accuracy_out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>accuracy_both</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>answers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>doors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pushed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>already_there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultValue</name>
    <message>
        <source>true</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>false</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>door</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>always</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>device gone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sensitivity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>device_address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>equal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>applied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>collision</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>differs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not-taken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no-answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mismatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>port-lost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>garbled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>n/a</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>manual_in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>manual_out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>undo_in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>undo_out</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SimOptions</name>
    <message>
        <source>unknown option %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bad value for %1: &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--late names address %1, where no device is</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--baud names address %1, where no device is</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAssignFrm</name>
    <message>
        <source>Адресация новых датчиков</source>
        <translation>Addressing new sensors</translation>
    </message>
    <message>
        <source>Начать</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Новый адрес</source>
        <translation>New address</translation>
    </message>
    <message>
        <source>Описание</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Заводской адрес новых датчиков</source>
        <translation>Factory address of new sensors</translation>
    </message>
    <message>
        <source>Первый выдаваемый адрес</source>
        <translation>First address handed out</translation>
    </message>
    <message>
        <source>Заводской адрес</source>
        <translation>Factory address</translation>
    </message>
    <message>
        <source>Выдавать адреса с</source>
        <translation>Hand out addresses from</translation>
    </message>
    <message>
        <source>Адресация прервана: устройство отключено от компьютера.</source>
        <translation>Addressing interrupted: the device was unplugged from the computer.</translation>
    </message>
    <message>
        <source>Подключите к линии один новый датчик и нажмите «Начать». Каждый следующий датчик подключайте, когда программа попросит.</source>
        <translation>Connect one new sensor to the line and press “Start”. Connect each next sensor when the program asks for it.</translation>
    </message>
    <message>
        <source>Адреса: от 00 до FE, шестнадцатеричные числа.</source>
        <translation>Addresses: 00 to FE, hexadecimal numbers.</translation>
    </message>
    <message>
        <source>Порт не открыт: %1</source>
        <translation>Port not open: %1</translation>
    </message>
    <message>
        <source>Остановка: перенос устройства заканчивается…</source>
        <translation>Stopping: the device’s move is finishing…</translation>
    </message>
    <message>
        <source>адресация новых датчиков</source>
        <translation>addressing new sensors</translation>
    </message>
    <message>
        <source>Адресация прервана: порт закрыт.</source>
        <translation>Addressing interrupted: the port is closed.</translation>
    </message>
    <message>
        <source>Ожидается устройство на адресе %1.</source>
        <translation>Waiting for a device at address %1.</translation>
    </message>
    <message>
        <source>Подключите следующий датчик (ожидается на адресе %1).</source>
        <translation>Connect the next sensor (expected at address %1).</translation>
    </message>
    <message>
        <source>На адресе %1 отвечают сразу несколько устройств: ни одно не переносится. Оставьте на линии один новый датчик.</source>
        <translation>Several devices answer at address %1 at once: none is moved. Leave one new sensor on the line.</translation>
    </message>
    <message>
        <source>Адрес %1 занят: берётся следующий.</source>
        <translation>Address %1 is taken: the next one is used.</translation>
    </message>
    <message>
        <source>Перенос на адрес %1 не удался; этот адрес больше не выдаётся, устройство ищется на адресе %2 снова.</source>
        <translation>The move to address %1 failed; that address is not handed out again, the device is looked for at address %2 again.</translation>
    </message>
    <message>
        <source>Свободных адресов до FE не осталось.</source>
        <translation>No free address is left up to FE.</translation>
    </message>
    <message>
        <source>Адресовано устройств: %1.</source>
        <translation>Devices addressed: %1.</translation>
    </message>
    <message>
        <source>Адресация остановлена.</source>
        <translation>Addressing stopped.</translation>
    </message>
</context>
<context>
    <name>TBusFrm</name>
    <message>
        <source>Устройства на линии</source>
        <translation>Devices on the Line</translation>
    </message>
    <message>
        <source>Найти устройства</source>
        <translation>Find devices</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>%v из %m адресов</source>
        <translation>%v of %m addresses</translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Описание</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Вход</source>
        <translation>In</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Out</translation>
    </message>
    <message>
        <source>Дверь</source>
        <translation>Door</translation>
    </message>
    <message>
        <source>Выбрать</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Дать новый адрес</source>
        <translation>Set new address</translation>
    </message>
    <message>
        <source>Адреса с</source>
        <translation>Addresses from</translation>
    </message>
    <message>
        <source>по</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Новый адрес выбранному устройству:</source>
        <translation>New address for the selected device:</translation>
    </message>
    <message>
        <source>Поиск прерван: устройство отключено от компьютера.</source>
        <translation>Search interrupted: the device was disconnected from the computer.</translation>
    </message>
    <message>
        <source>Запись адреса прервана: устройство отключено от компьютера.</source>
        <translation>Address writing interrupted: the device was disconnected from the computer.</translation>
    </message>
    <message>
        <source>Поиск спрашивает каждый адрес диапазона; время ожидания ответа — %1 мс.</source>
        <translation>The search asks every address of the range; answer time-out %1 ms.</translation>
    </message>
    <message>
        <source>Порт не открыт: %1</source>
        <translation>Port not open: %1</translation>
    </message>
    <message>
        <source>Диапазон адресов: от 00 до FE, шестнадцатеричные числа.</source>
        <translation>Address range: 00 to FE, hexadecimal numbers.</translation>
    </message>
    <message>
        <source>Поиск: спрашивается адрес %1.</source>
        <translation>Search: asking address %1.</translation>
    </message>
    <message>
        <source>поиск устройств</source>
        <translation>device search</translation>
    </message>
    <message>
        <source>Поиск прерван: порт закрыт.</source>
        <translation>Search interrupted: the port is closed.</translation>
    </message>
    <message>
        <source>Поиск прерван: ошибка записи в порт.</source>
        <translation>Search interrupted: error writing to the port.</translation>
    </message>
    <message>
        <source>Поиск остановлен на адресе %1.</source>
        <translation>Search stopped at address %1.</translation>
    </message>
    <message>
        <source>Найдено устройств: %1; адресов, где отвечают несколько: %2.</source>
        <translation>Devices found: %1; addresses where several answer: %2.</translation>
    </message>
    <message>
        <source>Порт сменился: найдите устройства снова.</source>
        <translation>The port changed: find the devices again.</translation>
    </message>
    <message>
        <source>несколько устройств отвечают на этот адрес</source>
        <translation>several devices answer on this address</translation>
    </message>
    <message>
        <source>открыта</source>
        <translation>open</translation>
    </message>
    <message>
        <source>закрыта</source>
        <translation>closed</translation>
    </message>
    <message>
        <source>Новый адрес: от 00 до FE, шестнадцатеричное число.</source>
        <translation>New address: 00 to FE, a hexadecimal number.</translation>
    </message>
    <message>
        <source>У устройства уже адрес %1.</source>
        <translation>The device already has address %1.</translation>
    </message>
    <message>
        <source>Проверка: свободен ли адрес %1…</source>
        <translation>Checking whether address %1 is free…</translation>
    </message>
    <message>
        <source>проверка адреса %1</source>
        <translation>checking address %1</translation>
    </message>
    <message>
        <source>Адрес не записан: порт закрыт.</source>
        <translation>Address not written: the port is closed.</translation>
    </message>
    <message>
        <source>Адрес %1 занят: на нём отвечают несколько устройств. Устройству %2 адрес не записан.</source>
        <translation>Address %1 is taken: several devices answer on it. The address was not written to device %2.</translation>
    </message>
    <message>
        <source>Адрес %1 занят: на нём отвечает устройство. Устройству %2 адрес не записан.</source>
        <translation>Address %1 is taken: a device answers on it. The address was not written to device %2.</translation>
    </message>
    <message>
        <source>новый адрес устройству %1</source>
        <translation>new address for device %1</translation>
    </message>
    <message>
        <source>Устройство %1 получило адрес %2.</source>
        <translation>Device %1 now has address %2.</translation>
    </message>
    <message>
        <source>Устройство %1 не подтвердило новый адрес %2: найдите устройства снова.</source>
        <translation>Device %1 did not confirm the new address %2: find the devices again.</translation>
    </message>
    <message>
        <source>Первый адрес поиска</source>
        <translation>First address to search</translation>
    </message>
    <message>
        <source>Последний адрес поиска</source>
        <translation>Last address to search</translation>
    </message>
    <message>
        <source>Новый адрес выбранному устройству</source>
        <translation>New address for the selected device</translation>
    </message>
    <message>
        <source>Шестнадцатеричный адрес, от 00 до FE</source>
        <translation>Hexadecimal address, 00 to FE</translation>
    </message>
    <message>
        <source>Применить профиль к выбранным…</source>
        <translation>Apply profile to selected…</translation>
    </message>
    <message>
        <source>Применить профиль ко всем…</source>
        <translation>Apply profile to all…</translation>
    </message>
    <message>
        <source>Проверка: одно ли устройство отвечает на адресе %1…</source>
        <translation>Checking: does one device alone answer at address %1…</translation>
    </message>
    <message>
        <source>На адресе %1 отвечают несколько устройств: новый адрес получили бы все они. Адрес не записан.</source>
        <translation>Several devices answer at address %1: all of them would take the new address. The address was not written.</translation>
    </message>
    <message>
        <source>Устройство %1 не отвечает. Адрес не записан.</source>
        <translation>Device %1 does not answer. The address was not written.</translation>
    </message>
    <message>
        <source>Найти скорость</source>
        <translation>Find speed</translation>
    </message>
    <message>
        <source>Поиск скорости прерван: устройство отключено от компьютера.</source>
        <translation>Speed search interrupted: the device was unplugged from the computer.</translation>
    </message>
    <message>
        <source>Поиск скорости остановлен.</source>
        <translation>Speed search stopped.</translation>
    </message>
    <message>
        <source>Оставить %1 бит/с</source>
        <translation>Keep %1 bit/s</translation>
    </message>
    <message>
        <source>%v из %m скоростей</source>
        <translation>%v of %m speeds</translation>
    </message>
    <message>
        <source>Поиск скорости: %1 бит/с.</source>
        <translation>Speed search: %1 bit/s.</translation>
    </message>
    <message>
        <source>поиск скорости</source>
        <translation>speed search</translation>
    </message>
    <message>
        <source>Поиск скорости прерван: порт закрыт.</source>
        <translation>Speed search interrupted: the port is closed.</translation>
    </message>
    <message>
        <source>Поиск скорости прерван: ошибка порта.</source>
        <translation>Speed search interrupted: port error.</translation>
    </message>
    <message>
        <source>Устройство %1 «%2» отвечает на скорости порта, %3 бит/с.</source>
        <translation>Device %1 “%2” answers at the port’s speed, %3 bit/s.</translation>
    </message>
    <message>
        <source>Устройство %1 «%2» отвечает на скорости %3 бит/с; порт остался на %4 бит/с.</source>
        <translation>Device %1 “%2” answers at %3 bit/s; the port stayed at %4 bit/s.</translation>
    </message>
    <message>
        <source>Ни на одной из %1 скоростей устройство не ответило.</source>
        <translation>No device answered at any of the %1 speeds.</translation>
    </message>
    <message>
        <source>Ни на одной из %1 скоростей не пришло верного ответа; на %2 бит/с пришли байты без ответа (несколько устройств сразу?).</source>
        <translation>No valid answer at any of the %1 speeds; at %2 bit/s bytes came without an answer (several devices at once?).</translation>
    </message>
    <message>
        <source>Порт работает на %1 бит/с; скорость сохранится в настройках.</source>
        <translation>The port works at %1 bit/s; the speed will be kept in the settings.</translation>
    </message>
    <message>
        <source>Сбросить счётчики всех</source>
        <translation>Reset the counters of all</translation>
    </message>
    <message>
        <source>Сброс счётчиков прерван: устройство отключено от компьютера.</source>
        <translation>Counter reset interrupted: the device was unplugged from the computer.</translation>
    </message>
    <message>
        <source>Счётчики устройств %1 будут прочитаны и обнулены; прежние значения останутся только в этом списке.</source>
        <translation>The counters of devices %1 will be read and set to zero; the old values stay only in this list.</translation>
    </message>
    <message>
        <source>Адреса, где отвечают несколько устройств (%1), пропускаются.</source>
        <translation>Addresses where several devices answer (%1) are skipped.</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Сброс счётчиков: устройство %1.</source>
        <translation>Counter reset: device %1.</translation>
    </message>
    <message>
        <source>сброс счётчиков устройства %1</source>
        <translation>counter reset of device %1</translation>
    </message>
    <message>
        <source>Сброс счётчиков прерван: порт закрыт.</source>
        <translation>Counter reset interrupted: the port is closed.</translation>
    </message>
    <message>
        <source>Сброс счётчиков прерван: ошибка записи в порт.</source>
        <translation>Counter reset interrupted: writing to the port failed.</translation>
    </message>
    <message>
        <source>Счётчики сброшены: %1 из %2 устройств; в списке — значения до сброса.</source>
        <translation>Counters reset: %1 of %2 devices; the list shows the values before the reset.</translation>
    </message>
    <message>
        <source>Не ответили: %1.</source>
        <translation>No answer: %1.</translation>
    </message>
    <message>
        <source>Адресация новых датчиков…</source>
        <translation>Addressing new sensors…</translation>
    </message>
    <message>
        <source>Последний поиск: %1, %2 бит/с; найдено устройств: %3 — это данные с прошлого раза, найдите устройства снова.</source>
        <translation>Last search: %1, %2 bit/s; devices found: %3 — this is from last time, find the devices again.</translation>
    </message>
    <message>
        <source>Выбранное устройство: %1.</source>
        <translation>Device chosen: %1.</translation>
    </message>
    <message>
        <source>Новым датчикам даны адреса: %1. Найдите устройства снова, чтобы увидеть их в списке.</source>
        <translation>New sensors given addresses: %1. Find the devices again to see them in the list.</translation>
    </message>
    <message>
        <source>Опрашивать все</source>
        <translation>Poll all</translation>
    </message>
    <message>
        <source>Опрос прерван: устройство отключено от компьютера.</source>
        <translation>Polling interrupted: the device was unplugged from the computer.</translation>
    </message>
    <message>
        <source>Опрос всех устройств: %1, круг каждые %2 мс.</source>
        <translation>Polling every device: %1, a round every %2 ms.</translation>
    </message>
    <message>
        <source>Круг опроса %1 устройств занимает на этой линии %2 мс, дольше %3 мс: устройства опрашиваются реже.</source>
        <translation>A round of %1 devices takes %2 ms on this line, longer than %3 ms: the devices are polled less often.</translation>
    </message>
    <message>
        <source>опрос устройства %1</source>
        <translation>polling device %1</translation>
    </message>
    <message>
        <source>Опрос прерван: порт закрыт.</source>
        <translation>Polling interrupted: the port is closed.</translation>
    </message>
    <message>
        <source>нет ответа</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>Опрос всех устройств остановлен.</source>
        <translation>Polling of every device stopped.</translation>
    </message>
    <message>
        <source>Проверка счёта выбранных…</source>
        <translation>Counting Check of the Selected…</translation>
    </message>
    <message>
        <source>Проверка счёта всех выбранных устройств сразу: по графику и ручному счёту на каждую дверь и точность автомобиля</source>
        <translation>A counting check of every selected device at once: a chart and a hand tally for each door, and the vehicle&apos;s accuracy</translation>
    </message>
    <message>
        <source>Записать в журнал</source>
        <translation>Add to the journal</translation>
    </message>
    <message>
        <source>Запись в журнал: настройки устройства %1.</source>
        <translation>Adding to the journal: the settings of device %1.</translation>
    </message>
    <message>
        <source>запись в журнал: устройство %1</source>
        <translation>adding to the journal: device %1</translation>
    </message>
    <message>
        <source>Не записано в журнал: устройство отключено от компьютера.</source>
        <translation>Not added to the journal: the device was disconnected from the computer.</translation>
    </message>
    <message>
        <source>Не записано в журнал: порт закрыт.</source>
        <translation>Not added to the journal: the port is closed.</translation>
    </message>
    <message>
        <source>Не записано в журнал: устройство %1 не ответило.</source>
        <translation>Not added to the journal: device %1 did not answer.</translation>
    </message>
    <message>
        <source>Не записано в журнал: ошибка записи в порт.</source>
        <translation>Not added to the journal: writing to the port failed.</translation>
    </message>
</context>
<context>
    <name>TCheckDeviceDlg</name>
    <message>
        <source>Проверка счёта: какое устройство?</source>
        <translation>Counting Check: Which Device?</translation>
    </message>
    <message>
        <source>На запрос к общему адресу FF ответили сразу несколько устройств.</source>
        <translation>Several devices answered a request to the broadcast address FF at once.</translation>
    </message>
    <message>
        <source>При поиске на линии найдено устройств: %1.</source>
        <translation>Devices found on the line by the scan: %1.</translation>
    </message>
    <message>
        <source>На адрес FF ответят все они, и их счётчики смешаются. Выберите одно устройство для проверки:</source>
        <translation>All of them answer at FF and their counters would mix. Choose one device to check:</translation>
    </message>
    <message>
        <source>адрес</source>
        <translation>address</translation>
    </message>
    <message>
        <source>Найденных по отдельности устройств нет: введите адрес (00..FE) или найдите устройства в окне «Устройства на линии» (Ctrl+B).</source>
        <translation>No device was found alone: type an address (00..FE) or find the devices in the window “Devices on the Line” (Ctrl+B).</translation>
    </message>
    <message>
        <source>Найдены: %1. Можно ввести и другой адрес (00..FE).</source>
        <translation>Found: %1. Another address (00..FE) may be typed too.</translation>
    </message>
    <message>
        <source>Начать проверку</source>
        <translation>Start Check</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Адрес устройства:</source>
        <translation>Device address:</translation>
    </message>
</context>
<context>
    <name>TConfigUtilFrm</name>
    <message>
        <source>Configuration Utility</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>программа завершена, порт закрыт</source>
        <translation>program ended, port closed</translation>
    </message>
    <message>
        <source>программа завершена</source>
        <translation>program ended</translation>
    </message>
    <message>
        <source>Конфигурационная утилита</source>
        <translation>Configuration Utility</translation>
    </message>
    <message>
        <source>Описание устройства:</source>
        <translation>Device description:</translation>
    </message>
    <message>
        <source>Опросить устройство</source>
        <translation>Query device</translation>
    </message>
    <message>
        <source>Версия: 1.2</source>
        <translation>Version: 1.2</translation>
    </message>
    <message>
        <source>Квирела</source>
        <translation>Kvirela</translation>
    </message>
    <message>
        <source>Пассажиропоток</source>
        <translation>Passenger flow</translation>
    </message>
    <message>
        <source>Вертон</source>
        <translation>Verton</translation>
    </message>
    <message>
        <source>Адрес устройства (шестнадцатеричный параметр hex)</source>
        <translation>Device address (hexadecimal value, hex)</translation>
    </message>
    <message>
        <source>Прочитать адрес</source>
        <translation>Read address</translation>
    </message>
    <message>
        <source>Записать адрес</source>
        <translation>Write address</translation>
    </message>
    <message>
        <source>Текущие значения счетчиков</source>
        <translation>Current counter values</translation>
    </message>
    <message>
        <source>Количество входящих</source>
        <translation>Passengers in</translation>
    </message>
    <message>
        <source>Количество выходящих</source>
        <translation>Passengers out</translation>
    </message>
    <message>
        <source>Считать состояние счетчиков без обнуления</source>
        <translation>Read counters without reset</translation>
    </message>
    <message>
        <source>Считать состояние счетчиков с обнулением</source>
        <translation>Read counters with reset</translation>
    </message>
    <message>
        <source>Поллинг</source>
        <translation>Polling</translation>
    </message>
    <message>
        <source>Прочитать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Статус:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Параметры дребезга в мс*10</source>
        <translation>Debounce settings in ms*10</translation>
    </message>
    <message>
        <source>Задержка на дребезг (мс*4)</source>
        <translation>Debounce delay (ms*4)</translation>
    </message>
    <message>
        <source>Считать по открытой двери</source>
        <translation>Count while door is open</translation>
    </message>
    <message>
        <source>Считать всегда</source>
        <translation>Count always</translation>
    </message>
    <message>
        <source>Прочитать текущие</source>
        <translation>Read current</translation>
    </message>
    <message>
        <source>Записать новые</source>
        <translation>Write new</translation>
    </message>
    <message>
        <source>Параметры чувствительности</source>
        <translation>Sensitivity settings</translation>
    </message>
    <message>
        <source>Порог срабатывания датчика (max 0..255 min)</source>
        <translation>Sensor sensitivity threshold (max 0..255 min)</translation>
    </message>
    <message>
        <source>Параметры связи</source>
        <translation>Communication Settings</translation>
    </message>
    <message>
        <source>Журнал обмена</source>
        <translation>Traffic Log</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>параметры линии: %1</source>
        <translation>line settings: %1</translation>
    </message>
    <message>
        <source>Статус: Дверь закрыта, запрещено измененин счетчика</source>
        <translation>Status: Door closed, counting not allowed</translation>
    </message>
    <message>
        <source>Статус: Дверь открыта, разрешено изменение счетчика</source>
        <translation>Status: Door open, counting allowed</translation>
    </message>
    <message>
        <source>Ошибка связи</source>
        <translation>Communication Error</translation>
    </message>
    <message>
        <source>Устройство не отвечает на запрос.</source>
        <translation>The device does not answer the request.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Вырезать</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Выделить все</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>%1 — нет ответа %2 с</source>
        <translation>%1 — no answer for %2 s</translation>
    </message>
    <message>
        <source>кнопка «%1»</source>
        <translation>button “%1”</translation>
    </message>
    <message>
        <source>опрос</source>
        <translation>polling</translation>
    </message>
    <message>
        <source>Порт I/O недоступен.<byte value="xd"/>
Проверьте установленные параметры соединения.</source>
        <translation>I/O port not available.<byte value="xd"/>
Check the connection settings.</translation>
    </message>
    <message>
        <source>порт не открыт: %1</source>
        <translation>port not open: %1</translation>
    </message>
    <message>
        <source>Поле ввода</source>
        <translation>Input field</translation>
    </message>
    <message>
        <source>Поле вывода</source>
        <translation>Output field</translation>
    </message>
    <message>
        <source>Адрес устройства</source>
        <translation>Device address</translation>
    </message>
    <message>
        <source>Адрес устройства на шине, две шестнадцатеричные цифры 00..FF; FF — широковещательный адрес</source>
        <translation>The device&apos;s address on the bus, two hexadecimal digits 00..FF; FF is the broadcast address</translation>
    </message>
    <message>
        <source>Задержка на дребезг</source>
        <translation>Debounce delay</translation>
    </message>
    <message>
        <source>Задержка на дребезг, 0..255 (мс*4)</source>
        <translation>Debounce delay, 0..255 (ms*4)</translation>
    </message>
    <message>
        <source>Порог срабатывания датчика</source>
        <translation>Sensor sensitivity threshold</translation>
    </message>
    <message>
        <source>Порог срабатывания датчика, 0..255: 0 — наибольшая чувствительность, 255 — наименьшая</source>
        <translation>Sensor sensitivity threshold, 0..255: 0 is the highest sensitivity, 255 the lowest</translation>
    </message>
    <message>
        <source>Прочитать описание устройства</source>
        <translation>Read the device description</translation>
    </message>
    <message>
        <source>Прочитать счётчики и состояние двери</source>
        <translation>Read the counters and the door status</translation>
    </message>
    <message>
        <source>Опрашивать счётчики каждые 300 мс в окне поллинга</source>
        <translation>Poll the counters every 300 ms in the polling window</translation>
    </message>
    <message>
        <source>Прочитать из устройства задержку на дребезг и режим счёта</source>
        <translation>Read the debounce delay and the counting mode from the device</translation>
    </message>
    <message>
        <source>Записать в устройство задержку на дребезг и режим счёта</source>
        <translation>Write the debounce delay and the counting mode to the device</translation>
    </message>
    <message>
        <source>Прочитать из устройства порог срабатывания датчика</source>
        <translation>Read the sensor sensitivity threshold from the device</translation>
    </message>
    <message>
        <source>Записать в устройство порог срабатывания датчика</source>
        <translation>Write the sensor sensitivity threshold to the device</translation>
    </message>
    <message>
        <source>Очистить поле вывода</source>
        <translation>Clear the output field</translation>
    </message>
    <message>
        <source>Устройства на линии</source>
        <translation>Devices on the Line</translation>
    </message>
    <message>
        <source>Отключиться от порта</source>
        <translation>Disconnect from Port</translation>
    </message>
    <message>
        <source>ответили несколько устройств — выберите адрес</source>
        <translation>several devices answered — choose an address</translation>
    </message>
    <message>
        <source>При поиске на линии найдено устройств: %1.</source>
        <translation>Devices found on the line by the search: %1.</translation>
    </message>
    <message>
        <source>На запрос к общему адресу FF ответили сразу несколько устройств (не меньше двух).</source>
        <translation>Several devices (at least two) answered the request to the common address FF at once.</translation>
    </message>
    <message>
        <source>«Записать адрес» отправляется на общий адрес FF: все устройства на линии получат адрес %1, и различить их будет нельзя. Одно устройство выбирается в окне «Устройства на линии» (Ctrl+B).</source>
        <translation>“Write address” goes to the common address FF: every device on the line will get address %1, and they can no longer be told apart. Choose one device in the “Devices on the Line” window (Ctrl+B).</translation>
    </message>
    <message>
        <source>Записать адрес %1 всем устройствам?</source>
        <translation>Write address %1 to every device?</translation>
    </message>
    <message>
        <source>Несколько устройств на линии</source>
        <translation>Several Devices on the Line</translation>
    </message>
    <message>
        <source>Записать всем</source>
        <translation>Write to All</translation>
    </message>
    <message>
        <source>Подключиться к порту</source>
        <translation>Connect to Port</translation>
    </message>
    <message>
        <source>порт освобождён по команде пользователя</source>
        <translation>port released at the user&apos;s command</translation>
    </message>
    <message>
        <source>Проверка счёта</source>
        <translation>Counting Check</translation>
    </message>
    <message>
        <source>проверка счёта</source>
        <translation>counting check</translation>
    </message>
    <message>
        <source>Сохранить профиль…</source>
        <translation>Save Profile…</translation>
    </message>
    <message>
        <source>Применить профиль…</source>
        <translation>Apply Profile…</translation>
    </message>
    <message>
        <source>Сохранить профиль</source>
        <translation>Save Profile</translation>
    </message>
    <message>
        <source>Профили устройств (*.json)</source>
        <translation>Device profiles (*.json)</translation>
    </message>
    <message>
        <source>Сохранение профиля</source>
        <translation>Save Profile</translation>
    </message>
    <message>
        <source>Профиль не сохранён: режим счёта устройства %1 не известен программе.</source>
        <translation>Profile not saved: the counting mode of device %1 is unknown to the program.</translation>
    </message>
    <message>
        <source>Профиль не сохранён: устройство %1 не ответило.</source>
        <translation>Profile not saved: device %1 did not answer.</translation>
    </message>
    <message>
        <source>Профиль устройства %1 сохранён в файл %2.</source>
        <translation>The profile of device %1 was saved to the file %2.</translation>
    </message>
    <message>
        <source>Применить профиль</source>
        <translation>Apply Profile</translation>
    </message>
    <message>
        <source>Профили устройств (*.json);;Все файлы (*)</source>
        <translation>Device profiles (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>Применение профиля</source>
        <translation>Apply Profile</translation>
    </message>
    <message>
        <source>Профиль не применён: файл %1 не прочитан.
%2</source>
        <translation>Profile not applied: the file %1 was not read.
%2</translation>
    </message>
    <message>
        <source>Профиль задаёт адрес устройства (%1) и применяется только к одному устройству.</source>
        <translation>The profile sets the device address (%1) and applies to one device only.</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2.</source>
        <translation>Could not write the file %1: %2.</translation>
    </message>
    <message>
        <source>проверка перед записью адреса</source>
        <translation>check before writing the address</translation>
    </message>
    <message>
        <source>Ответ пришёл искажённым: на адресе %1 несколько устройств или помехи на линии.</source>
        <translation>The answer came garbled: several devices at address %1, or interference on the line.</translation>
    </message>
    <message>
        <source>Журнал объектов</source>
        <translation>Vehicle journal</translation>
    </message>
</context>
<context>
    <name>TCountChart</name>
    <message>
        <source>перенос</source>
        <translation>wrap</translation>
    </message>
    <message>
        <source>сброс</source>
        <translation>reset</translation>
    </message>
    <message>
        <source>вх.</source>
        <translation>in</translation>
    </message>
    <message>
        <source>вых.</source>
        <translation>out</translation>
    </message>
    <message>
        <source>вошли (датчик)</source>
        <translation>in (sensor)</translation>
    </message>
    <message>
        <source>вышли (датчик)</source>
        <translation>out (sensor)</translation>
    </message>
    <message>
        <source>вошли (вручную)</source>
        <translation>in (manual)</translation>
    </message>
    <message>
        <source>вышли (вручную)</source>
        <translation>out (manual)</translation>
    </message>
    <message>
        <source>дверь открыта</source>
        <translation>door open</translation>
    </message>
</context>
<context>
    <name>TCountCheckFrm</name>
    <message>
        <source>Проверка счёта</source>
        <translation>Counting Check</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Новая проверка</source>
        <translation>New Check</translation>
    </message>
    <message>
        <source>Сохранить отчёт…</source>
        <translation>Save Report…</translation>
    </message>
    <message>
        <source>+1 вошёл</source>
        <translation>+1 in</translation>
    </message>
    <message>
        <source>+1 вышел</source>
        <translation>+1 out</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Датчик</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Вручную</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Точность</source>
        <translation>Accuracy</translation>
    </message>
    <message>
        <source>Вошли</source>
        <translation>In</translation>
    </message>
    <message>
        <source>Вышли</source>
        <translation>Out</translation>
    </message>
    <message>
        <source>Всего</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Проверка не идёт.</source>
        <translation>No check running.</translation>
    </message>
    <message>
        <source>идёт проверка</source>
        <translation>check running</translation>
    </message>
    <message>
        <source>проверка остановлена</source>
        <translation>check stopped</translation>
    </message>
    <message>
        <source> · порт отдан другим программам, опрос приостановлен</source>
        <translation> · port handed to other programs, polling paused</translation>
    </message>
    <message>
        <source> · нет ответа %1 с</source>
        <translation> · no answer for %1 s</translation>
    </message>
    <message>
        <source>Файл: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Файл не записывается: %1</source>
        <translation>The file cannot be written: %1</translation>
    </message>
    <message>
        <source>Устройство: %1, адрес %2</source>
        <translation>Device: %1, address %2</translation>
    </message>
    <message>
        <source>(описание не прочитано)</source>
        <translation>(description not read)</translation>
    </message>
    <message>
        <source>задержка на дребезг %1 (мс*4), %2</source>
        <translation>debounce delay %1 (ms*4), %2</translation>
    </message>
    <message>
        <source>считать по открытой двери</source>
        <translation>count while the door is open</translation>
    </message>
    <message>
        <source>считать всегда</source>
        <translation>count always</translation>
    </message>
    <message>
        <source>режим 0x%1</source>
        <translation>mode 0x%1</translation>
    </message>
    <message>
        <source>задержка на дребезг не прочитана</source>
        <translation>debounce delay not read</translation>
    </message>
    <message>
        <source>порог срабатывания %1</source>
        <translation>sensitivity threshold %1</translation>
    </message>
    <message>
        <source>порог срабатывания не прочитан</source>
        <translation>sensitivity threshold not read</translation>
    </message>
    <message>
        <source>Настройки в начале: %1</source>
        <translation>Settings at the start: %1</translation>
    </message>
    <message>
        <source>Начало: %1, длительность %2</source>
        <translation>Start: %1, duration %2</translation>
    </message>
    <message>
        <source>Ответов: %1; перерывов без ответа: %2 (всего %3 с)</source>
        <translation>Answers: %1; gaps without an answer: %2 (%3 s in all)</translation>
    </message>
    <message>
        <source>Переносов счётчика: %1; сбросов устройством: %2</source>
        <translation>Counter wraps: %1; resets by the device: %2</translation>
    </message>
    <message>
        <source>%1: датчик %2, вручную %3, ошибка %4, точность %5</source>
        <translation>%1: sensor %2, manual %3, error %4, accuracy %5</translation>
    </message>
    <message>
        <source>Запись проверки: %1</source>
        <translation>Check record: %1</translation>
    </message>
    <message>
        <source>%1: картинка не записана</source>
        <translation>%1: picture not written</translation>
    </message>
    <message>
        <source>Сохранить отчёт</source>
        <translation>Save Report</translation>
    </message>
    <message>
        <source>Отчёт (*.txt)</source>
        <translation>Report (*.txt)</translation>
    </message>
    <message>
        <source>%1 (местное время %2 %3)</source>
        <translation>%1 (local time %2 %3)</translation>
    </message>
    <message>
        <source>Клавиши: ↑ или + — вошёл, ↓ или − — вышел, Backspace или Ctrl+Z — отменить последнее нажатие.</source>
        <translation>Keys: ↑ or + — in, ↓ or − — out, Backspace or Ctrl+Z — take back the last press.</translation>
    </message>
    <message>
        <source>Ошибка = |датчик − вручную| / вручную; в строке «Всего» — (|вошли − вручную| + |вышли − вручную|) / (вручную вошли + вручную вышли), так что недосчёт в одну сторону не гасит пересчёт в другую; точность = 100 % − ошибка, не ниже 0 %. «—»: нет данных (устройство ещё не ответило, или ручного счёта нет, а датчик уже насчитал); когда оба 0, точность 100 %.</source>
        <translation>Error = |sensor − by hand| / by hand; in the row “Total” (|in − by hand| + |out − by hand|) / (in by hand + out by hand), so a direction counted short cannot hide one counted over; accuracy = 100 % − error, not below 0 %. “—”: no data (the device has not answered yet, or it counted with no hand count); when both are 0, the accuracy is 100 %.</translation>
    </message>
    <message>
        <source> · на адрес FF отвечают несколько устройств: начните новую проверку с одним из них</source>
        <translation> · several devices answer at FF: start a new check with one of them</translation>
    </message>
    <message>
        <source>Устройство не ответило ни разу: точность не определена.</source>
        <translation>The device never answered: no accuracy figure.</translation>
    </message>
    <message>
        <source>Отчёт не записан: %1: %2</source>
        <translation>Report not saved: %1: %2</translation>
    </message>
    <message>
        <source>Ручной счёт двери:</source>
        <translation>Hand tally of door:</translation>
    </message>
    <message>
        <source>Дверь</source>
        <translation>Door</translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Датчик вошли</source>
        <translation>Sensor in</translation>
    </message>
    <message>
        <source>Вручную вошли</source>
        <translation>By hand in</translation>
    </message>
    <message>
        <source>Датчик вышли</source>
        <translation>Sensor out</translation>
    </message>
    <message>
        <source>Вручную вышли</source>
        <translation>By hand out</translation>
    </message>
    <message>
        <source>При проверке нескольких дверей цифры 1…9 выбирают дверь ручного счёта.</source>
        <translation>With several doors, the digits 1…9 pick the door the hand tally counts for.</translation>
    </message>
    <message>
        <source>Автомобиль</source>
        <translation>Vehicle</translation>
    </message>
    <message>
        <source>Дверь %1 · адрес %2</source>
        <translation>Door %1 · address %2</translation>
    </message>
    <message>
        <source>Устройства %1</source>
        <translation>Devices %1</translation>
    </message>
    <message>
        <source>Устройство %1</source>
        <translation>Device %1</translation>
    </message>
    <message>
        <source> · %1 · %2 · ответов: %3</source>
        <translation> · %1 · %2 · answers: %3</translation>
    </message>
    <message>
        <source> · нет ответа от %1 (%2 с)</source>
        <translation> · no answer from %1 (%2 s)</translation>
    </message>
    <message>
        <source>Проверка счёта автомобиля, дверей: %1</source>
        <translation>Counting check of a vehicle, doors: %1</translation>
    </message>
    <message>
        <source>Дверь %1</source>
        <translation>Door %1</translation>
    </message>
    <message>
        <source>Автомобиль (все двери вместе):</source>
        <translation>Vehicle (all doors together):</translation>
    </message>
    <message>
        <source>Не все устройства ответили: точность автомобиля не определена.</source>
        <translation>Not every device answered: the vehicle&apos;s accuracy is not defined.</translation>
    </message>
    <message>
        <source>Точность автомобиля: ошибки всех дверей складываются и делятся на весь ручной счёт, так что пересчёт одной двери не гасит недосчёт другой.</source>
        <translation>The vehicle&apos;s accuracy: the errors of every door add up and are divided by the whole hand count, so one door counting over does not cancel another counting short.</translation>
    </message>
    <message>
        <source>Записать в журнал</source>
        <translation>Add to the journal</translation>
    </message>
</context>
<context>
    <name>TCounterFrm</name>
    <message>
        <source>Режим поллинга</source>
        <translation>Polling Mode</translation>
    </message>
    <message>
        <source>Количество входящих</source>
        <translation>Passengers in</translation>
    </message>
    <message>
        <source>Количество выходящих</source>
        <translation>Passengers out</translation>
    </message>
</context>
<context>
    <name>TProfileFrm</name>
    <message>
        <source>Применение профиля</source>
        <translation>Apply Profile</translation>
    </message>
    <message>
        <source>Профиль: %1</source>
        <translation>Profile: %1</translation>
    </message>
    <message>
        <source>Файл: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Примечание: %1</source>
        <translation>Note: %1</translation>
    </message>
    <message>
        <source>Снят с устройства «%1» (адрес %2), %3</source>
        <translation>Taken from device “%1” (address %2), %3</translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Было</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>Станет</source>
        <translation>After</translation>
    </message>
    <message>
        <source>Итог</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>файл обрывается посреди значения (обрезан?)</source>
        <translation>the file ends in the middle of a value (cut short?)</translation>
    </message>
    <message>
        <source>неожиданный символ</source>
        <translation>unexpected character</translation>
    </message>
    <message>
        <source>неверно записано число</source>
        <translation>badly written number</translation>
    </message>
    <message>
        <source>управляющий символ или неверная escape-последовательность в тексте</source>
        <translation>control character or bad escape sequence in a text</translation>
    </message>
    <message>
        <source>байты не в кодировке UTF-8</source>
        <translation>bytes not in UTF-8</translation>
    </message>
    <message>
        <source>поле названо дважды</source>
        <translation>field named twice</translation>
    </message>
    <message>
        <source>слишком глубокая вложенность</source>
        <translation>nested too deep</translation>
    </message>
    <message>
        <source>после документа есть ещё текст</source>
        <translation>more text after the document</translation>
    </message>
    <message>
        <source>объект</source>
        <translation>object</translation>
    </message>
    <message>
        <source>целое число</source>
        <translation>whole number</translation>
    </message>
    <message>
        <source>текст</source>
        <translation>text</translation>
    </message>
    <message>
        <source>Файл не найден.</source>
        <translation>File not found.</translation>
    </message>
    <message>
        <source>Файл не читается (%1).</source>
        <translation>The file cannot be read (%1).</translation>
    </message>
    <message>
        <source>Это не профиль: %1 байт, а профиль не длиннее %2.</source>
        <translation>Not a profile: %1 bytes, and a profile is at most %2.</translation>
    </message>
    <message>
        <source>Это не документ JSON: %1</source>
        <translation>Not a JSON document: %1</translation>
    </message>
    <message>
        <source>, строка %1, столбец %2</source>
        <translation>, line %1, column %2</translation>
    </message>
    <message>
        <source>Это не профиль устройства: нет поля &quot;format&quot;: &quot;%1&quot;.</source>
        <translation>Not a device profile: no field &quot;format&quot;: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Это не профиль устройства: поле &quot;format&quot; равно «%1».</source>
        <translation>Not a device profile: the field &quot;format&quot; is “%1”.</translation>
    </message>
    <message>
        <source>Поле %1: отсутствует.</source>
        <translation>Field %1: missing.</translation>
    </message>
    <message>
        <source>Поле %1: ожидается %2, а найдено: %3.</source>
        <translation>Field %1: %2 expected, found: %3.</translation>
    </message>
    <message>
        <source>Поле %1: значение %2 вне пределов %3..%4.</source>
        <translation>Field %1: value %2 outside %3..%4.</translation>
    </message>
    <message>
        <source>Поле %1: значение «%2» не из допустимых: %3.</source>
        <translation>Field %1: value “%2” is not one of: %3.</translation>
    </message>
    <message>
        <source>Чтение настроек устройств…</source>
        <translation>Reading the devices&apos; settings…</translation>
    </message>
    <message>
        <source>Запись…</source>
        <translation>Writing…</translation>
    </message>
    <message>
        <source>Не удалось: устройств %1.</source>
        <translation>Failed: %1 devices.</translation>
    </message>
    <message>
        <source>Будет записано параметров: %1 (устройств: %2). Нажмите «Записать».</source>
        <translation>Settings to write: %1 (devices: %2). Press “Write”.</translation>
    </message>
    <message>
        <source>Устройства уже совпадают с профилем, записывать нечего.</source>
        <translation>The devices already match the profile; nothing to write.</translation>
    </message>
    <message>
        <source>Готово: профиль применён на устройствах: %1 из %2.</source>
        <translation>Done: profile applied to %1 of %2 devices.</translation>
    </message>
    <message>
        <source>считать по открытой двери</source>
        <translation>count while the door is open</translation>
    </message>
    <message>
        <source>считать всегда</source>
        <translation>count always</translation>
    </message>
    <message>
        <source>неизвестный (%1)</source>
        <translation>unknown (%1)</translation>
    </message>
    <message>
        <source>нет ответа</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>ответ не на этот запрос</source>
        <translation>an answer to another request</translation>
    </message>
    <message>
        <source>не принято</source>
        <translation>not accepted</translation>
    </message>
    <message>
        <source>порт потерян</source>
        <translation>port lost</translation>
    </message>
    <message>
        <source>прервано</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>не прочитано: %1</source>
        <translation>not read: %1</translation>
    </message>
    <message>
        <source>совпадает с профилем</source>
        <translation>matches the profile</translation>
    </message>
    <message>
        <source>будет записано</source>
        <translation>will be written</translation>
    </message>
    <message>
        <source>записано, прочитано: %1</source>
        <translation>written, read back: %1</translation>
    </message>
    <message>
        <source>не принято: устройство ответило %1</source>
        <translation>not accepted: the device answered %1</translation>
    </message>
    <message>
        <source>не записано: %1</source>
        <translation>not written: %1</translation>
    </message>
    <message>
        <source>Задержка дребезга</source>
        <translation>Debounce delay</translation>
    </message>
    <message>
        <source>Режим счёта</source>
        <translation>Counting mode</translation>
    </message>
    <message>
        <source>Чувствительность</source>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>все параметры</source>
        <translation>all settings</translation>
    </message>
    <message>
        <source>Пропущены адреса, где отвечают несколько устройств: %1.</source>
        <translation>Skipped addresses where several devices answer: %1.</translation>
    </message>
    <message>
        <source>пропущено: отвечают несколько устройств</source>
        <translation>skipped: several devices answer</translation>
    </message>
    <message>
        <source>Поле %1: такого поля нет в профиле этой версии (известные: %2).</source>
        <translation>Field %1: no such field in a profile of this version (known: %2).</translation>
    </message>
    <message>
        <source>Поле %1: такого поля нет в профиле этой версии; может быть, %2?</source>
        <translation>Field %1: no such field in a profile of this version; did you mean %2?</translation>
    </message>
</context>
<context>
    <name>TProfileInfoDlg</name>
    <message>
        <source>Сохранение профиля</source>
        <translation>Save Profile</translation>
    </message>
    <message>
        <source>Файл: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>например, Депо 3, двери с доводчиками</source>
        <translation>e.g. Depot 3, doors with slow closers</translation>
    </message>
    <message>
        <source>для чего эти настройки, кем и когда подобраны</source>
        <translation>what these settings are for, who chose them and when</translation>
    </message>
    <message>
        <source>Название:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Примечание:</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TRecordDlg</name>
    <message>
        <source>Записать в журнал</source>
        <translation>Add to the journal</translation>
    </message>
    <message>
        <source>Бортовой номер:</source>
        <translation>Fleet number:</translation>
    </message>
    <message>
        <source>Дверь %1</source>
        <translation>Door %1</translation>
    </message>
    <message>
        <source>Устройство %1:</source>
        <translation>Device %1:</translation>
    </message>
    <message>
        <source>Техник:</source>
        <translation>Technician:</translation>
    </message>
    <message>
        <source>Примечание:</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Не записано в журнал: %1</source>
        <translation>Not added to the journal: %1</translation>
    </message>
    <message>
        <source>Записано в журнал: бортовой номер %1, устройств %2 (%3).</source>
        <translation>Added to the journal: fleet number %1, %2 devices (%3).</translation>
    </message>
    <message>
        <source>Сервер журнала недоступен (%1): запись сохранена в локальном файле, отправьте её позже: counterctl records push --to %2</source>
        <translation>The journal server cannot be reached (%1): the record is kept in the local file; send it later: counterctl records push --to %2</translation>
    </message>
</context>
<context>
    <name>TRecordsFrm</name>
    <message>
        <source>Журнал объектов</source>
        <translation>Vehicle journal</translation>
    </message>
    <message>
        <source>Акт приёмки</source>
        <translation>Acceptance sheet</translation>
    </message>
    <message>
        <source>Документы PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>часть номера</source>
        <translation>part of the number</translation>
    </message>
    <message>
        <source>Не раньше</source>
        <translation>Not before</translation>
    </message>
    <message>
        <source>имя целиком</source>
        <translation>the whole name</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Бортовой номер:</source>
        <translation>Fleet number:</translation>
    </message>
    <message>
        <source>Техник:</source>
        <translation>Technician:</translation>
    </message>
    <message>
        <source>Бортовой номер</source>
        <translation>Fleet number</translation>
    </message>
    <message>
        <source>Записано</source>
        <translation>Recorded</translation>
    </message>
    <message>
        <source>Техник</source>
        <translation>Technician</translation>
    </message>
    <message>
        <source>Устройства</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>Проверки</source>
        <translation>Checks</translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Объекты</source>
        <translation>Vehicles</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Журнал не открыт: %1</source>
        <translation>The journal is not open: %1</translation>
    </message>
    <message>
        <source>Журнал не прочитан: %1</source>
        <translation>The journal could not be read: %1</translation>
    </message>
    <message>
        <source>Объектов: %1. Журнал: %2</source>
        <translation>Vehicles: %1. Journal: %2</translation>
    </message>
    <message>
        <source>Журнал записан более новой версией программы (схема %1): только чтение.</source>
        <translation>The journal was written by a newer version of the program (schema %1): read only.</translation>
    </message>
    <message>
        <source>UTC: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>дребезг %1 (мс*4)</source>
        <translation>debounce %1 (ms*4)</translation>
    </message>
    <message>
        <source>считать по открытой двери</source>
        <translation>count while the door is open</translation>
    </message>
    <message>
        <source>считать всегда</source>
        <translation>count always</translation>
    </message>
    <message>
        <source>чувствительность %1</source>
        <translation>sensitivity %1</translation>
    </message>
    <message>
        <source>%1 бит/с</source>
        <translation>%1 bit/s</translation>
    </message>
    <message>
        <source>профиль %1 (%2)</source>
        <translation>profile %1 (%2)</translation>
    </message>
    <message>
        <source>%1, адрес %2: %3</source>
        <translation>%1, address %2: %3</translation>
    </message>
    <message>
        <source>место не указано</source>
        <translation>no place given</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Проверка счёта, %1: вошли %2 из %3, вышли %4 из %5, точность %6, %7 мин %8 с%9</source>
        <translation>Counting check, %1: in %2 of %3, out %4 of %5, accuracy %6, %7 min %8 s%9</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Акт приёмки не записан: %1</source>
        <translation>Acceptance sheet not written: %1</translation>
    </message>
    <message>
        <source>Акт приёмки записан: %1</source>
        <translation>Acceptance sheet written: %1</translation>
    </message>
    <message>
        <source>Показаны %1 новейших из %2 объектов (уточните поиск). Журнал: %3</source>
        <translation>Showing the newest %1 of %2 vehicles (narrow the search). Journal: %3</translation>
    </message>
</context>
<context>
    <name>TSerialFrm</name>
    <message>
        <source>Communication Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comm Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baud Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Even</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flow Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rts input flow control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Handshake</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dtr input flow control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware (Rts/Cts)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware (Dtr/Dsr)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Software (Xon/Xoff)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cts output flow control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dsr output flow control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Xon/Xoff output flow control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Xon/Xoff input flow control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ссылка никуда не указывает: устройство не подключено</source>
        <translation>the link points nowhere: device not plugged in</translation>
    </message>
    <message>
        <source>устройство не найдено</source>
        <translation>device not found</translation>
    </message>
    <message>
        <source>это не последовательный порт: не символьное устройство</source>
        <translation>not a serial port: not a character device</translation>
    </message>
</context>
<context>
    <name>TTrafficLogFrm</name>
    <message>
        <source>Журнал обмена</source>
        <translation>Traffic Log</translation>
    </message>
    <message>
        <source>Текст (*.txt);;CSV (*.csv)</source>
        <translation>Text (*.txt);;CSV (*.csv)</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Сохранить всё…</source>
        <translation>Save All…</translation>
    </message>
    <message>
        <source>Сохранить выделенное…</source>
        <translation>Save Selected…</translation>
    </message>
    <message>
        <source>Писать в файл…</source>
        <translation>Write to File…</translation>
    </message>
    <message>
        <source>Запросы</source>
        <translation>Requests</translation>
    </message>
    <message>
        <source>Ответы</source>
        <translation>Answers</translation>
    </message>
    <message>
        <source>Ошибки</source>
        <translation>Errors</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Искать текст</source>
        <translation>Search text</translation>
    </message>
    <message>
        <source>Показывать:</source>
        <translation>Show:</translation>
    </message>
    <message>
        <source>Записей: %1 · отброшено: %2</source>
        <translation>Entries: %1 · dropped: %2</translation>
    </message>
    <message>
        <source> · показано: %1</source>
        <translation> · shown: %1</translation>
    </message>
    <message>
        <source> · пауза, новых: %1</source>
        <translation> · paused, new: %1</translation>
    </message>
    <message>
        <source> · пишется в файл</source>
        <translation> · writing to file</translation>
    </message>
    <message>
        <source>Не удалось сохранить журнал: %1.</source>
        <translation>Could not save the log: %1.</translation>
    </message>
    <message>
        <source>Не удалось писать журнал в файл: %1.</source>
        <translation>Could not write the log to a file: %1.</translation>
    </message>
    <message>
        <source>Запись журнала в файл остановлена: %1.</source>
        <translation>Writing the log to a file stopped: %1.</translation>
    </message>
    <message>
        <source>Сохранить выделенное</source>
        <translation>Save Selected</translation>
    </message>
    <message>
        <source>Сохранить журнал</source>
        <translation>Save Log</translation>
    </message>
    <message>
        <source>Писать журнал в файл</source>
        <translation>Write Log to File</translation>
    </message>
</context>
<context>
    <name>TrafficLogFormat</name>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>+мс</source>
        <translation>+ms</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Напр.</source>
        <translation>Dir.</translation>
    </message>
    <message>
        <source>Байты</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Meaning</translation>
    </message>
    <message>
        <source>запрос</source>
        <translation>request</translation>
    </message>
    <message>
        <source>ответ</source>
        <translation>answer</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <source>порт</source>
        <translation>port</translation>
    </message>
    <message>
        <source>запрос не отправлен: порт закрыт</source>
        <translation>request not sent: port closed</translation>
    </message>
    <message>
        <source>запрос не отправлен: %1</source>
        <translation>request not sent: %1</translation>
    </message>
    <message>
        <source>ошибка записи: %1</source>
        <translation>write error: %1</translation>
    </message>
    <message>
        <source>принято байт: %1</source>
        <translation>bytes received: %1</translation>
    </message>
    <message>
        <source>; CRC верна</source>
        <translation>; CRC correct</translation>
    </message>
    <message>
        <source>шум отброшен, байт: %1</source>
        <translation>noise dropped, bytes: %1</translation>
    </message>
    <message>
        <source>неверная CRC, отброшено байт: %1</source>
        <translation>wrong CRC, bytes dropped: %1</translation>
    </message>
    <message>
        <source>неизвестный код ответа %1, отброшено байт: %2</source>
        <translation>unknown answer code %1, bytes dropped: %2</translation>
    </message>
    <message>
        <source>больше 250 байт без ответа, отброшено байт: %1</source>
        <translation>more than 250 bytes without an answer, bytes dropped: %1</translation>
    </message>
    <message>
        <source>ошибка чтения: %1</source>
        <translation>read error: %1</translation>
    </message>
    <message>
        <source>нет ответа за 300 мс</source>
        <translation>no answer within 300 ms</translation>
    </message>
</context>
<context>
    <name>counterctl</name>
    <message>
        <source>cannot open %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot set the line settings of %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use the profile %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write the sheet: its module is missing (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>countersim</name>
    <message>
        <source>cannot create a pseudo-terminal: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no slave name: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 exists and is not a symbolic link; left alone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot create the link %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
Try &apos;countersim --help&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
