// Qt-free.
#include "CliText.h"

#include <algorithm>
#include <cerrno>

#include "TrCore.h"

#include "ResultRecord.h"

namespace {

// Builds the texts counterctl shows: the program help, the help of one command, the version, error
// lines, usage hints and the report of failed output. The functions share one constant table with
// a row per command. ProgramHelp walks all of it for the command list, while CommandHelp looks up
// a single row through TextOf. The table holds untranslated source texts, and each function
// translates at the moment it is called. FlushOutput stands apart from the text building: it finds
// out whether written output got through and fills an OsError, which OutputErrorText turns into a
// message.
struct CommandText {
    // The key TextOf searches by. Keep it unique: with two rows for one command, ProgramHelp would
    // list both, while CommandHelp would show only the first. None and Help have no row, so both
    // fall back to the program help.
    Command command;
    // Stored without a translation mark and inserted as it is. It carries no final newline,
    // because CommandHelp adds one. A usage of several lines brings its own breaks: a second form,
    // as in records, starts with seven blanks, the width of "Usage: ", and repeats "counterctl
    // [OPTION]... " itself, since the template writes that only once.
    const char* usage;    // after "counterctl [OPTION]... "
    // Must stay a single line without a newline: ProgramHelp sets it to the right of the padded
    // name and ends the row itself. QT_TRANSLATE_NOOP only marks the literal for the translation
    // tools and yields it unchanged, so the translation happens where the row is printed.
    const char* summary;  // one line for the program's help
    // Ends with a newline, unlike usage and summary. CommandHelp follows it with a paragraph that
    // opens with a newline of its own, and the two together make the blank line between them. The
    // command's own options are written out here by hand, so a new or changed option in
    // CliOptionTable needs its lines edited here too.
    const char* text;     // what it does and its own options, indented by two blanks
};

// tr: CliText (summaries and texts; the usage lines are command syntax)
const CommandText kCommandTexts[] = {
    {Command::Info, "info", QT_TRANSLATE_NOOP("CliText", "read the device description"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "Reads the device description (35 characters, code page 1251, shown as UTF-8 without\n"
         "the trailing blanks) and the address of the device that answered.\n")},
    {Command::Address, "address", QT_TRANSLATE_NOOP("CliText", "read the device address"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "Reads the device address. As in the window the request goes to the broadcast address\n"
         "FF unless --address is given, so only one device may be on the line.\n")},
    {Command::SetAddress, "set-address NEW [--verify] [--broadcast]",
     QT_TRANSLATE_NOOP("CliText", "give the device a new address"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "Gives the device the new address NEW (00..FF). The request goes to --address; sent to\n"
         "the broadcast address FF, as the window sends it, every device on an RS-485 bus would\n"
         "take the new address, so that needs --broadcast, as does NEW = FF. The old address is\n"
         "asked for its description first (at FF for its address too): a garbled answer there\n"
         "means several devices, which would all move, so nothing is written (exit status 9).\n"
         "Then NEW is asked, waiting at least 1000 ms so that a slow device is heard too: when\n"
         "any device answers there, nothing is written (exit status 6).\n"
         "  --verify               read the address back from NEW afterwards; only one clean\n"
         "                         answer there is a success (garbled: exit status 9)\n"
         "  --broadcast            allow the broadcast address as target or as NEW\n")},
    {Command::Counters, "counters [--reset]",
     QT_TRANSLATE_NOOP("CliText", "read the two counters and the door status"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "Reads the two passenger counters (in, out, 0..65535) and the door status.\n"
         "  --reset                the device sets both counters to 0 after answering\n")},
    {Command::Debounce, "debounce",
     QT_TRANSLATE_NOOP("CliText", "read the debounce delay and the counting mode"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "Reads the debounce delay (0..255) and the counting mode (door: count while the door is\n"
         "open; always: count always).\n")},
    {Command::SetDebounce, "set-debounce DELAY [--mode door|always] [--verify]",
     QT_TRANSLATE_NOOP("CliText", "write the debounce delay and the counting mode"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "Writes the debounce delay DELAY (0..255) and the counting mode. Without --mode the\n"
         "device's current mode is read first and kept.\n"
         "  --mode door|always     count while the door is open, or always\n"
         "  --verify               read the values back afterwards\n")},
    {Command::Sensitivity, "sensitivity",
     QT_TRANSLATE_NOOP("CliText", "read the sensor sensitivity"),
     QT_TRANSLATE_NOOP("CliText", "Reads the sensor sensitivity (0..255).\n")},
    {Command::SetSensitivity, "set-sensitivity VALUE [--verify]",
     QT_TRANSLATE_NOOP("CliText", "write the sensor sensitivity"),
     QT_TRANSLATE_NOOP("CliText",
                       "Writes the sensor sensitivity VALUE (0..255).\n"
                       "  --verify               read the value back afterwards\n")},
    {Command::Ports, "ports",
     QT_TRANSLATE_NOOP("CliText", "list the serial devices present and their COM slots"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "Lists the serial devices present: path, /dev/serial/by-id name, description,\n"
         "manufacturer, serial number, and which COMn slot of config.ini opens it. Opens no "
         "port.\n")},
    {Command::Watch,
     "watch [--interval MS] [--count N] [--csv|--json] [--all [--from HEX] [--to HEX]]",
     QT_TRANSLATE_NOOP("CliText", "poll the counters, one line per poll, until Ctrl+C"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "Polls the counters as the window's polling mode does, one line per poll with a UTC\n"
         "timestamp, until Ctrl+C or SIGTERM (a clean stop, exit 0) or N polls. A poll without an\n"
         "answer prints its reason on standard error and polling goes on; after N polls the exit\n"
         "status is that of the last failed poll. When the device goes away (unplugged), watch "
         "says\n"
         "so once on standard error and as one record with the state \"device gone\" instead of "
         "the\n"
         "counters, waits for the same path or by-id link to name a device again, as the window\n"
         "does, and goes on polling it.\n"
         "  --interval MS          time between polls, 10..3600000; default 300\n"
         "  --count N              stop after N polls\n"
         "  --csv                  comma-separated values, the window's counting check layout:\n"
         "                         time,in,out,door,manual_in,manual_out,events (the manual\n"
         "                         columns empty; a missed poll is a row with no_answer, a loss\n"
         "                         one with port_lost)\n"
         "  --all                  every device a scan from --from to --to (default 00..FE)\n"
         "                         finds, polled in turn: one record per device per round\n"
         "                         (CSV: time,address,in,out,door,events); --interval is the\n"
         "                         time between rounds, and a round that takes longer on the\n"
         "                         line is said once and the rounds follow without a pause; an\n"
         "                         address where several devices answer is not polled\n")},
    {Command::Check, "check --address HEX[,HEX]... [--count N] [--interval MS] [--csv|--json]",
     QT_TRANSLATE_NOOP("CliText", "the counting check of a vehicle's doors against a hand tally"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "The counting check of the window (\"Проверка счёта\") for the doors of a vehicle at\n"
         "once: the counters of each door (--address: one device per door, door 1 first; one\n"
         "address checks one door; FF is refused) are read in turn every round, and the people\n"
         "counted by hand are typed on standard input, one line each:\n"
         "  2 in, 07 out           a person in or out at door 2, or at the door of address 07\n"
         "                         (a two-digit word that is one of the addresses names that\n"
         "                         door, any other number is the door's number)\n"
         "  undo                   takes back the last count standing, of whichever door\n"
         "A line that makes no sense is named on standard error and ignored; the end of the\n"
         "input does not end the check. The counters are followed across a wrap past 65535, a\n"
         "reset by the device and polls without an answer (named as such; they do not end the\n"
         "check); when the device is gone the check waits for it, as watch does. The check ends\n"
         "after N rounds or at Ctrl+C or SIGTERM, then prints its report: for each door the\n"
         "counts of the sensor and by hand, the error and accuracy in, out and both together\n"
         "(error = |sensor - hand| / hand; both: the errors of the two directions over both hand\n"
         "counts; accuracy = 100 % - error, not below 0 %), and the vehicle's figures (the\n"
         "errors of every door summed over all hand counts); n/a where there is no figure (no\n"
         "answer yet, or nothing counted by hand while the sensor counted). Exit status 0 when\n"
         "every door answered at least once, else 3 with the silent doors named.\n"
         "  --interval MS          time between rounds, 10..3600000; default 300\n"
         "  --count N              stop after N rounds\n"
         "  --json                 the rounds' records and the report as JSON objects\n"
         "  --csv                  standard output is the check's CSV, the window's file of\n"
         "                         several devices: time,address,in,out,door,manual_in,\n"
         "                         manual_out,events (start and stop rows without an address,\n"
         "                         a row per answer, a row per count by hand or undo, each with\n"
         "                         its door's hand counts); the report goes to standard error\n")},
    {Command::Scan, "scan [--from HEX] [--to HEX] [--timeout MS]",
     QT_TRANSLATE_NOOP("CliText", "list the devices that answer on the bus"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "Asks every address from --from to --to (default 00..FE) for its description and lists\n"
         "the devices that answered. Each silent address costs one time-out, so the default\n"
         "time-out follows the line speed: the wire time of the 4-byte request and the 40-byte\n"
         "answer plus 20 ms for the device to turn round (46 ms at 19200 bit/s 8N2: a full scan\n"
         "takes about 12 s; 71 ms at 9600 bit/s). Raise --timeout for a slow device. An address\n"
         "where two or more devices answer at once (a garbled answer) is listed as such; with\n"
         "--json each address is one object, {\"address\":\"11\",\"collision\":true} for those.\n"
         "A device that answers after the time-out is still listed (its answer comes while the\n"
         "next address is asked). Exit status 3 when no device answered, 9 when several devices\n"
         "answer at one address.\n"
         "  --from HEX, --to HEX   the addresses to ask, 00..FE\n"
         "  --baud all             the bus at every line speed, fastest first: one broadcast\n"
         "                         description request per speed, and the addresses asked\n"
         "                         only at the speeds where something answered; each device\n"
         "                         is listed with the speed it answered at\n")},
    {Command::AssignAddresses, "assign-addresses [--factory HEX] [--from HEX] [--count N]",
     QT_TRANSLATE_NOOP("CliText", "give new sensors their addresses, one sensor at a time"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "New sensors all come with one factory address. Connect them to the line one at a\n"
         "time: each device that answers at the factory address alone is moved to the next free\n"
         "address from --from on (the new address must stay silent for the free-address wait;\n"
         "one found taken is passed over) and read back there; then the next sensor is waited\n"
         "for. One line per device on standard output; what to do next on standard error. When\n"
         "several devices answer at the factory address at once, none is moved until only one\n"
         "is left. Nothing is ever written to FF. Ends after N devices, or at Ctrl+C (exit 0\n"
         "without --count).\n"
         "  --factory HEX          the address new sensors come with, 00..FE; default 05\n"
         "  --from HEX             the first address to hand out; default the factory address\n"
         "                         plus one\n"
         "  --count N              stop after N devices\n")},
    {Command::ResetAll, "reset-all [--from HEX] [--to HEX]",
     QT_TRANSLATE_NOOP("CliText", "reset the counters of every device on the bus"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "Scans the bus (as scan, from --from to --to) and reads the counters of each device\n"
         "found with reset, one request to each device's own address: prints each device's\n"
         "counters and door as they were before the reset. An address where several devices\n"
         "answer at once is skipped and named (their answers collide; nothing is sent there).\n"
         "Exit status 3 when no device was found or one did not answer its reset, 9 when an\n"
         "address was skipped.\n"
         "  --from HEX, --to HEX   the addresses to scan, 00..FE\n")},
    {Command::FindBaud, "find-baud [--address HEX] [--save]",
     QT_TRANSLATE_NOOP("CliText", "find the line speed of a device whose speed is not known"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "Tries every line speed (the one of config.ini or --baud first, then the others\n"
         "fastest first) with one description request each, to --address (default FF: the one\n"
         "device on the line), and stops at the first clean answer: prints the speed, the\n"
         "device's address and its description. Each speed costs at most its time-out (the\n"
         "wire time of the request and the answer plus 20 ms; --timeout for all). A speed where\n"
         "bytes come but no valid answer is named on standard error (another speed read as\n"
         "garbage, or several devices answering the broadcast address at once: give --address).\n"
         "Exit status 3 when no speed brought an answer.\n"
         "  --save                 keep the speed found in config.ini (ComBaudRate), the speed\n"
         "                         configutil and counterctl open the port with\n")},
    {Command::Apply,
     "apply [--set-address NEW] [--debounce DELAY] [--mode door|always]\n"
     "                   [--sensitivity VALUE] [--verify] [--broadcast]\n"
     "       counterctl [OPTION]... apply --profile FILE [--all [--from HEX] [--to HEX]] "
     "[--verify]",
     QT_TRANSLATE_NOOP("CliText",
                       "several writes in one call, or a profile to one device or the whole bus"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "Several writes in one call, in this order: debounce and mode, sensitivity, address\n"
         "(last, so the others still reach the old address). With --verify each is read back\n"
         "before the next. Stops at the first failure and names the step that failed.\n"
         "\n"
         "With --profile the values come from a device profile (see save-profile): the device's\n"
         "settings are read first and only those that differ from the profile are written, in the\n"
         "order above. A file that is no valid profile ends the command before the port is opened\n"
         "(exit status 8), so nothing is sent. The output names what was written (\"nothing\"\n"
         "when the device already matched).\n"
         "\n"
         "With --all the bus is scanned first (as scan, from --from to --to) and the profile is\n"
         "applied to every device found, one after another, one result line (or JSON object) per\n"
         "device: applied, equal, not-taken, no-answer, mismatch, or collision for an address "
         "that\n"
         "more than one device answers (skipped: give each its own address first). The exit "
         "status\n"
         "is the worst of the devices' (the highest), 3 when no device answered. A profile that\n"
         "sets an address is not applied to several devices.\n"
         "  --profile FILE         the values of a device profile\n"
         "  --all                  every device the scan finds (with --profile)\n"
         "  --from HEX, --to HEX   with --all: the addresses to scan, 00..FE\n"
         "  --set-address NEW      as set-address\n"
         "  --debounce DELAY       as set-debounce (0..255); --mode alone keeps the delay\n"
         "  --mode door|always     the counting mode\n"
         "  --sensitivity VALUE    as set-sensitivity (0..255)\n"
         "  --verify               read every written value back\n"
         "  --broadcast            as set-address\n")},
    {Command::SaveProfile, "save-profile FILE [--with-address] [--name TEXT] [--note TEXT]",
     QT_TRANSLATE_NOOP("CliText", "save the device's settings as a profile"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "Reads the device's description, debounce delay, counting mode and sensitivity and "
         "writes\n"
         "them to FILE as a device profile: a small JSON document (format\n"
         "\"configutil-device-profile\", version 1) that apply --profile and diff-profile read, "
         "and\n"
         "the window's \"Применить профиль…\" too. The profile records where it came from (the\n"
         "description, the address that answered, the date in UTC). The file is replaced only "
         "once\n"
         "the device has answered everything (exit status 8 when it cannot be written).\n"
         "  --with-address         keep the device's address in the profile too (apply then gives\n"
         "                         it to the one device it is applied to)\n"
         "  --name TEXT            a name for the profile\n"
         "  --note TEXT            a note kept with it\n")},
    {Command::DiffProfile, "diff-profile FILE",
     QT_TRANSLATE_NOOP("CliText", "compare the device with a profile"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "Reads the device's settings and compares them with the profile in FILE; prints each\n"
         "setting of the device, followed by the profile's value (profile_...) where the two\n"
         "differ, and \"equal\". Exit status 0 when the device matches the profile, 7 when it\n"
         "differs, 8 when FILE is no valid profile (nothing is sent then).\n")},
    {Command::Record,
     "record --vehicle N [--door ADDR=POS]... [--note TEXT] [--technician NAME]\n"
     "                   [--profile FILE] [--from HEX] [--to HEX] [--db URL|FILE]",
     QT_TRANSLATE_NOOP("CliText", "keep the vehicle's sensors in the commissioning records"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "Scans the bus (as scan, from --from to --to), reads each device's description,\n"
         "debounce delay, counting mode and sensitivity, and stores them as one record of the\n"
         "vehicle N in the commissioning records database, in one transaction; prints what it\n"
         "stored. A record is one visit: recording the same vehicle again adds a record. Nothing\n"
         "is stored when no device answered (exit status 3), when a device named by --door did\n"
         "not answer (3), or when several devices answer at one address (9).\n"
         "  --vehicle N            the vehicle's fleet number\n"
         "  --door ADDR=POS        the door or place of the device at ADDR (05=front); again\n"
         "                         for each device\n"
         "  --note TEXT            a note kept with the record\n"
         "  --technician NAME      who made it; default: Technician in the RECORDS section of\n"
         "                         config.ini, else the login name\n"
         "  --profile FILE         the device profile applied: its name and the SHA-256 of the\n"
         "                         file are kept with each device whose settings match it\n"
         "  --db URL|FILE          the records database (see records); when a server cannot be\n"
         "                         reached the record is kept in the local file, to be sent\n"
         "                         later with records push\n")},
    {Command::Records,
     "records [--vehicle N] [--since DATE] [--technician NAME] [--json|--csv] [--db URL|FILE]\n"
     "       counterctl [OPTION]... records push --to URL [--db URL|FILE]\n"
     "       counterctl [OPTION]... records sheet (--vehicle N|--id UUID) --pdf FILE "
     "[--db URL|FILE]",
     QT_TRANSLATE_NOOP("CliText", "list the commissioning records, or push them to a server"),
     QT_TRANSLATE_NOOP(
         "CliText",
         "Lists the vehicles in the commissioning records database, newest first, each with its\n"
         "devices and counting checks. Opens no port.\n"
         "The database: --db, else the DB key of the RECORDS section of config.ini, else the\n"
         "local file records.sqlite in the per-user data folder (~/.local/share/configutil/).\n"
         "A URL postgresql://user@host[:port]/database (postgresql:///database?host=/socket/dir\n"
         "for a Unix socket) names a PostgreSQL server; its password is never given here: the\n"
         "PostgreSQL client library reads it from ~/.pgpass. A database written by a newer\n"
         "version of the program is read but never changed.\n"
         "  --vehicle N            the vehicles whose fleet number contains N (any letter case)\n"
         "  --since DATE           recorded on or after DATE (UTC: 2026-12-01, or\n"
         "                         2026-12-01T08:00:00Z)\n"
         "  --technician NAME      recorded by NAME\n"
         "  --json                 one JSON object per vehicle, its devices and checks inside\n"
         "  --csv                  one row per device, the vehicle's columns first\n"
         "\n"
         "records push --to URL copies every vehicle the server does not have yet (by its id)\n"
         "from the database of --db (default: the local file), one transaction per vehicle: safe\n"
         "to run again after a failure, nothing is doubled. Prints how many were pushed, were\n"
         "there already, or failed. Exit status 11 when the server cannot be reached or a\n"
         "vehicle failed (the local records are never changed).\n"
         "\n"
         "records sheet writes the acceptance sheet of one vehicle as a PDF file (A4): the\n"
         "newest record of the fleet number --vehicle N (exactly that number), or the record\n"
         "--id UUID; its devices, counting checks and the lines to sign. The file is written\n"
         "whole or not at all (exit status 10 when it cannot be written). Needs no display.\n"
         "  --pdf FILE             the sheet's file\n")},
};

// Finds a command's row by linear search, which is enough for a table this small that is read only
// to print help. The pointer leads into the constant array, so it stays valid for the whole run
// and the caller must not free it. It is null for a command without a row, so check it before use.
const CommandText* TextOf(Command command) {
    // The loop variable has to be a reference. Its address is what gets returned, and with a copy
    // per step the pointer would lead to a local that is gone once the function returns.
    for (const CommandText& t : kCommandTexts) {
        if (t.command == command) {
            return &t;
        }
    }
    // Reached for None and Help, and also for a command newly added to the enum until it gets a
    // row in the table. The compiler does not report such a gap; it shows only as the program help
    // appearing in place of the command's own.
    return nullptr;
}

}  // namespace

// Joins three fixed blocks of text with two generated lists between them: the commands from
// kCommandTexts and the common options from CliOptionTable. The order of the appends is the order
// on the screen. Nothing is printed here; the caller gets the whole text, ending in a newline, and
// chooses the stream.
std::string ProgramHelp() {
    // Translated as one unit, so a translator can move words across its lines. Changing even one
    // character makes it a different source text, for which existing translations no longer match.
    // It has to end with the newline after "Commands:", since the rows below are appended directly
    // to it.
    std::string s = TrCore(
        "CliText",
        "Usage: counterctl [OPTION]... COMMAND [ARGUMENT]...\n"
        "Reads and configures a passenger-counting sensor on a serial line (RS-232/RS-485)\n"
        "from the shell: one command per action, for scripts, provisioning and bus scans. It\n"
        "sends the same request frames as the configutil window and uses the same config.ini,\n"
        "so without options it talks to the device the window talks to.\n"
        "\n"
        "Commands:\n");
    // Rows appear in table order, not in the order of the enum: check, for example, is listed
    // right after watch although its enumerator comes much later. To move a command in the help,
    // move its row.
    for (const CommandText& t : kCommandTexts) {
        // The name comes from CommandName rather than from the start of usage, so the list shows
        // the bare word without its arguments. It is a local copy because the next step pads it in
        // place.
        std::string name = CommandName(t.command);
        // Pads the name with blanks to 23 characters, or to two more than its length if that is
        // greater. "scan" (4) gets 19 blanks and "assign-addresses" (16) gets 7, so their
        // summaries line up. A name of 22 characters would grow to 24: its summary moves one
        // column to the right, but two blanks still separate them and the name is never cut. The
        // explicit size_t is needed because std::max cannot deduce one type from a size and an int
        // literal.
        name.resize(std::max<std::size_t>(name.size() + 2, 23), ' ');
        // The two leading blanks and the 23 padded characters put the summary after 25 columns.
        // The context given here must be the same "CliText" that marks the table's texts, or the
        // lookup would not find their translations.
        s += "  " + name + TrCore("CliText", t.summary) + "\n";
    }
    // The help command has no row in the table, so its line is written by hand. "  help [COMMAND]"
    // is 16 characters and 9 blanks follow, which brings the description to the same 25 columns as
    // the generated rows. Change this spacing together with the padding in the loop, in
    // translations as well.
    s += TrCore(
        "CliText",
        "  help [COMMAND]         this text, or the help of one command (also COMMAND --help)\n"
        "\n"
        "Options:\n");
    // Scope 0 selects the options that belong to every command; those of single commands are left
    // to the texts in kCommandTexts. The 25 equals the two blanks plus 23 characters of the
    // command rows above. The option texts are looked up under the context "CliOptions", not under
    // the "CliText" used elsewhere here.
    s += OptionHelp(CliOptionTable(), 25, 0, "CliOptions");
    // The figures and exit codes below are plain text, not computed, so they must be edited by
    // hand when the behaviour changes. The 46 ms can be checked: a 4-byte request and a 40-byte
    // answer are 44 bytes, each 11 bits at 8N2 (one start, eight data, two stop), so 484 bits. At
    // 19200 bit/s that takes 25.2 ms; with 20 ms added it is 45.2, rounded up to 46. Over the 255
    // addresses 00..FE this gives the roughly 12 s named in the scan text.
    s += TrCore(
        "CliText",
        "\n"
        "Each command has its own help: counterctl COMMAND --help.\n"
        "\n"
        "Output is one fact per line, aligned, on standard output; errors go to standard error\n"
        "with the device path and the operating system's reason. Values on the command line\n"
        "are checked against their range and never clamped.\n"
        "\n"
        "Time-outs: every wait is bounded by --timeout (per attempt); a write to the port by\n"
        "1000 ms plus 100 ms per byte. The scan's default time-out follows the line speed: the\n"
        "wire time of a description request and its answer plus 20 ms (46 ms at 19200 bit/s).\n"
        "\n"
        "Exit status:\n"
        "  0      success\n"
        "  1      usage error (unknown command or option, a value out of range)\n"
        "  2      the port cannot be opened, or is lost\n"
        "  3      no answer within the time-out (late answers to earlier requests are passed\n"
        "         over)\n"
        "  4      an answer that does not match (wrong CRC, wrong address)\n"
        "  5      a written value did not read back (--verify, or the device's echo)\n"
        "  6      the new address is taken: a device answers there; nothing was written\n"
        "  7      diff-profile: the device differs from the profile\n"
        "  8      the profile file cannot be read or written, or is no valid profile\n"
        "  9      several devices answer at one address (garbled answers): scan found them,\n"
        "         apply --all skipped them, an address change or a broadcast write was refused\n"
        "         (nothing was written), or --verify heard them at the new address\n"
        "  10     the results could not be written to standard output (a full disk, a closed\n"
        "         pipe); watch stops at the first row that cannot be written\n"
        "  11     the records database cannot be opened or written (a newer schema, a server\n"
        "         that cannot be reached, a URL with a password)\n"
        "  130    interrupted by Ctrl+C (watch and check stop cleanly with 0)\n");
    return s;
}

// Puts together the usage line, the command's own text and a closing pointer to the common
// options. For SetSensitivity the first line reads "Usage: counterctl [OPTION]... set-sensitivity
// VALUE [--verify]". The common options are only referred to, not listed again, so they are
// described in one place.
std::string CommandHelp(Command command) {
    // Points into the static table, so there is nothing to release. It has to be tested before the
    // members are read below, because None and Help give null.
    const CommandText* t = TextOf(command);
    // Makes a request for help without a particular command end in the general help rather than in
    // an error. A caller can therefore pass on whatever command it has, None included, without a
    // check of its own.
    if (t == nullptr) {
        return ProgramHelp();
    }
    // Only the usage template goes through TextArgs, with the untranslated usage in place of %1.
    // The command's text is appended outside that call, so a percent sign in it, such as the "100
    // %" in the text of check, is not taken for a placeholder. Keep the pieces separate when
    // changing this.
    return TextArgs(TrCore("CliText", "Usage: counterctl [OPTION]... %1\n"), {t->usage}) +
           TrCore("CliText", t->text) +
           TrCore(
               "CliText",
               "\nThe options of `counterctl --help` (--port, --address, --timeout, --json, ...)\n"
               "apply as well.\n");
}

// Returns two lines, each ended by a newline. The first is the same in every language, so a script
// can read the version from it whatever --lang says; only the description below it is translated.
// The version string comes from the caller and is inserted unchanged.
std::string VersionText(const std::string& version) {
    return "counterctl (configutil) " + version + "\n" +
           TrCore("CliText",
                  "The command-line companion of the configutil configuration utility.\n");
}

// Turns a bare message into a finished line: "no answer" becomes "counterctl: no answer" and a
// newline. The message must not bring the program name, or it would appear twice;
// ParsedCommandLine::error keeps to the same rule.
std::string MessageLine(const std::string& message) {
    // Only the message passes through PlainText. The prefix and the final newline are added around
    // its result, so the line begins and ends the same way whatever the message holds.
    return "counterctl: " + PlainText(message) + "\n";
}

// Names the help that fits a usage error: for SetAddress it gives "Try 'counterctl set-address
// --help'." The result has no newline at its end, unlike the help texts and MessageLine, so the
// caller has to end the line.
std::string UsageHint(Command command) {
    // None is what remains when no command was recognised, and CommandName gives an empty name for
    // it, which would leave a gap in the suggested command line. Help has no text of its own in
    // the table. Both are therefore sent to the general help.
    if (command == Command::None || command == Command::Help) {
        return TrCore("CliText", "Try 'counterctl --help'.");
    }
    // The command name is filled in after the sentence has been translated. It stays exactly as it
    // must be typed, and a translation can place %1 wherever its grammar needs it.
    return TextArgs(TrCore("CliText", "Try 'counterctl %1 --help'."), {CommandName(command)});
}

// Pushes the stream's buffered output to the system and reports whether everything written so far
// was accepted. The standard library buffers output, so a full disk may not show at the printing
// call but only here; call this after the last write, before claiming success. On failure error is
// filled through the pointer, which must not be null; on success it is left untouched.
bool FlushOutput(std::FILE* stream, OsError* error) {
    // Library calls set errno when they fail but do not clear it when they succeed. Without this
    // reset, a value left by some earlier, unrelated call could be reported as the reason for the
    // failed output.
    errno = 0;
    // Both tests are needed. fflush reports a failure of the data still in the buffer, while
    // ferror remembers an earlier write that failed, even when nothing is left to flush. That
    // indicator stays set until it is cleared, and it is not cleared here, so after one lost write
    // later calls for the same stream fail as well. ferror is asked only when the flush itself
    // succeeded.
    if (std::fflush(stream) == 0 && std::ferror(stream) == 0) {
        return true;
    }
    *error = OsError("write", std::string(), errno != 0 ? errno : EIO);
    // By now error holds a reason in either case. A flush that fails on a full disk leaves ENOSPC
    // in errno, and that is passed on. When only the older error indicator was set, errno is
    // normally still 0 from the reset, and EIO, the general input/output error, stands in so that
    // the failure is not reported with code 0.
    return false;
}

// Words the error that FlushOutput filled in. It takes only the reason from the OsError and
// supplies "write error" from its own translated template. The text has neither program name nor
// newline, so it can be handed to MessageLine as it is.
std::string OutputErrorText(const OsError& error) {
    return TextArgs(TrCore("CliText", "write error: %1"), {error.Reason()});
}
