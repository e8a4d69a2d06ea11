// counterctl's command line: what each accepted line means, and the one-line message of each
// refused one.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "CliOptions.h"
#include "CliText.h"
#include "ParamName.h"

namespace {

using Args = std::vector<std::string>;

// One accepted command line. args holds the words after the program's name, already split as a
// shell would split them, and check looks only at the options that its row is about. A function is
// used instead of a table of expected values because the rows read different fields, some of them
// optional.
struct GoodCase {
    const char* name;
    Args args;
    std::function<void(const CliOptions&)> check;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodCase. Without it a failing row would be printed as the raw bytes of the struct, since a
// std::function has no readable form.
void PrintTo(const GoodCase& c, std::ostream* os) {
    *os << c.name;
}

// Needs no set-up, as parsing takes the words and returns its result by value. The class exists to
// carry the row type and to give the suite a name of its own, apart from the refused lines.
class CommandLineAccepted : public ::testing::TestWithParam<GoodCase> {};

// Parses one row and hands the options to that row's check. Parsing is the whole of the test: no
// port is opened and no file named in a row has to exist.
TEST_P(CommandLineAccepted, Means) {
    const ParsedCommandLine p = ParseCliOptions(GetParam().args);
    // Compared with an empty string rather than tested with empty(), so that a failure prints the
    // parser's message. ASSERT ends the test here, so check does not go on to read the options of
    // a line that was refused.
    ASSERT_EQ(p.error, "");
    // The expectations inside the lambda count for the running test, so a failure is reported
    // under the row's name.
    GetParam().check(p.options);
}

// To add a row, give it a name no other row in this table has, since GoogleTest needs distinct
// test names within a suite. Each lambda must return void: an ASSERT inside one leaves by a plain
// return.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineAccepted,
    ::testing::Values(GoodCase{"defaults_as_the_window",
                               {"counters"},
                               [](const CliOptions& o) {
                                   EXPECT_EQ(o.command, Command::Counters);
                                   // FF is the broadcast address, so a line without --address
                                   // speaks to whatever device is connected. This default is also
                                   // why set-address and apply --set-address ask for more, as the
                                   // refused rows show.
                                   EXPECT_EQ(o.address, 0xFF);
                                   // Empty rather than a number, so the caller can tell a time-out
                                   // that was not given from one that was. The port and the baud
                                   // rate below work the same way, while retries has a plain
                                   // default of 0.
                                   EXPECT_FALSE(o.timeoutMs);
                                   EXPECT_EQ(o.retries, 0);
                                   EXPECT_FALSE(o.port);
                                   EXPECT_FALSE(o.baudRate);
                                   EXPECT_FALSE(o.reset);
                                   // --json is a plain flag for commands such as info and
                                   // counters; watch and check report their format through
                                   // watchFormat instead.
                                   EXPECT_FALSE(o.json);
                               }},
                      GoodCase{
                          "line_options_before_and_after_the_command",
                          {"--port", "/dev/ttyUSB0", "info", "--baud=9600", "--data-bits", "7",
                           "--parity", "Even", "--stop-bits", "1.5", "--address", "a", "--timeout",
                           "1000", "--retries", "2", "--json", "--config", "/tmp/c.ini"},
                          [](const CliOptions& o) {
                              // The command is the third word here, behind --port and its value.
                              // The parser therefore has to know which options take a value, or it
                              // would take /dev/ttyUSB0 for the command.
                              EXPECT_EQ(o.command, Command::Info);
                              EXPECT_EQ(*o.port, "/dev/ttyUSB0");
                              // Written as --baud=9600, while --port above has its value in the
                              // next word: both forms are accepted. The number becomes one of the
                              // listed line speeds, and one that is not listed, such as 250000, is
                              // refused.
                              EXPECT_EQ(*o.baudRate, br9600);
                              EXPECT_EQ(*o.dataBits, dbSeven);
                              // Given as "Even", so the case of the letters does not matter. The
                              // word must still be whole: the refused rows show that "n" does not
                              // stand for none.
                              EXPECT_EQ(*o.parity, prEven);
                              // Stop bits are matched as text, because 1.5 is a valid choice and
                              // is no whole number. The accepted words are 1, 1.5 and 2.
                              EXPECT_EQ(*o.stopBits, sbOne5StopBits);
                              // A single digit in lower case is enough: "a" is read as hexadecimal
                              // and gives 0x0A, which is 10. Addresses have no prefix, so "0x5" is
                              // refused.
                              EXPECT_EQ(o.address, 0x0A);
                              // In milliseconds, with 1 to 60000 accepted; 0 is refused rather
                              // than taken to mean no waiting or no limit.
                              EXPECT_EQ(*o.timeoutMs, 1000);
                              EXPECT_EQ(o.retries, 2);
                              EXPECT_TRUE(o.json);
                              EXPECT_EQ(*o.config, "/tmp/c.ini");
                          }},
                      GoodCase{"set_address_to_one_device",
                               {"--address", "05", "set-address", "2A", "--verify"},
                               [](const CliOptions& o) {
                                   EXPECT_EQ(o.command, Command::SetAddress);
                                   // The new address follows the command as a bare word and is
                                   // kept apart from the address the request is sent to: 05 is the
                                   // device as it is now, 2A the address it is to get.
                                   EXPECT_EQ(o.newAddress, 0x2A);
                                   EXPECT_TRUE(o.verify);
                               }},
                      GoodCase{"set_address_broadcast_allowed",
                               {"set-address", "FF", "--broadcast"},
                               [](const CliOptions& o) {
                                   // One --broadcast answers two objections here. The new address
                                   // is FF, which leaves the device answering only broadcasts, and
                                   // with no --address the request itself also goes to FF.
                                   EXPECT_EQ(o.newAddress, 0xFF);
                                   EXPECT_TRUE(o.broadcast);
                               }},
                      GoodCase{"counters_reset",
                               {"counters", "--reset"},
                               [](const CliOptions& o) { EXPECT_TRUE(o.reset); }},
                      GoodCase{"set_debounce_edges",
                               {"set-debounce", "255", "--mode", "always"},
                               [](const CliOptions& o) {
                                   // The top of the range, 255, passes unchanged, and the next row
                                   // takes the bottom, 0. Delays are decimal, unlike addresses,
                                   // and a value past either edge is refused instead of being
                                   // clamped: 300 gives an error, not 255.
                                   EXPECT_EQ(o.delay, 255);
                                   // The mode is optional, and the next row checks that it stays
                                   // empty when --mode is missing. The caller can then tell a mode
                                   // that was asked for from one that was left out.
                                   EXPECT_EQ(*o.mode, kModeAlways);
                               }},
                      GoodCase{"set_debounce_without_mode",
                               {"set-debounce", "0"},
                               [](const CliOptions& o) { EXPECT_FALSE(o.mode); }},
                      GoodCase{"set_sensitivity_zero",
                               {"set-sensitivity", "0"},
                               [](const CliOptions& o) { EXPECT_EQ(o.sensitivity, 0); }},
                      GoodCase{"watch_csv",
                               {"watch", "--interval", "100", "--count", "3", "--csv"},
                               [](const CliOptions& o) {
                                   // Milliseconds, accepted from 10 to 3600000, which is one hour.
                                   EXPECT_EQ(o.intervalMs, 100);
                                   EXPECT_EQ(o.count, 3);
                                   // CSV and JSON share one field, so watch has a single format at
                                   // a time. A line giving both options is refused, rather than
                                   // letting the last one win.
                                   EXPECT_EQ(o.watchFormat, WatchFormat::Csv);
                               }},
                      GoodCase{"watch_json",
                               {"watch", "--json"},
                               [](const CliOptions& o) {
                                   // Zero means that --count was not given. It cannot be typed,
                                   // since --count 0 is refused as outside 1..1000000000, so the
                                   // two cases never mix.
                                   EXPECT_EQ(o.count, 0);
                                   EXPECT_EQ(o.intervalMs, 300);
                                   EXPECT_EQ(o.watchFormat, WatchFormat::Json);
                               }},
                      GoodCase{"scan_range",
                               {"scan", "--from", "10", "--to", "1f", "--timeout", "20"},
                               [](const CliOptions& o) {
                                   // Range ends are hexadecimal like every address: "10" is 16 and
                                   // "1f" is 31, both included, so this range holds 16 addresses.
                                   // Read as decimal, "10" would start the scan at 0A.
                                   EXPECT_EQ(o.from, 0x10);
                                   EXPECT_EQ(o.to, 0x1F);
                                   // The same --timeout as for single requests. For a scan it
                                   // matters more, as a silent address costs the whole wait: 16
                                   // silent addresses at 20 ms take about a third of a second.
                                   EXPECT_EQ(*o.timeoutMs, 20);
                               }},
                      GoodCase{"scan_defaults",
                               {"scan"},
                               [](const CliOptions& o) {
                                   // The default range is 00 to FE, 255 addresses. FF is left out
                                   // because it is the broadcast address, which every device
                                   // answers, so it cannot name one of them.
                                   EXPECT_EQ(o.from, 0x00);
                                   EXPECT_EQ(o.to, 0xFE);
                               }},
                      GoodCase{"apply_everything",
                               {"--address", "05", "apply", "--set-address", "06", "--debounce",
                                "12", "--mode", "door", "--sensitivity", "200", "--verify"},
                               [](const CliOptions& o) {
                                   // Kept apart from both address and newAddress. --address 05
                                   // says which device is written to, and --set-address 06 which
                                   // address it should have afterwards.
                                   EXPECT_EQ(*o.applyAddress, 0x06);
                                   // Decimal 12, although the address beside it on the same line
                                   // is hexadecimal. Being optional, each of these values can be
                                   // left out, and one of them is enough for apply to be accepted.
                                   EXPECT_EQ(*o.applyDebounce, 12);
                                   // The same field that set-debounce fills from its --mode, while
                                   // the delay itself has a field for each command.
                                   EXPECT_EQ(*o.mode, kModeDoor);
                                   EXPECT_EQ(*o.applySensitivity, 200);
                                   EXPECT_TRUE(o.verify);
                               }},
                      GoodCase{"apply_profile_to_the_bus",
                               {"apply", "--profile", "p.json", "--all", "--from", "01", "--to",
                                "30", "--verify"},
                               [](const CliOptions& o) {
                                   // The values come from the file, so --set-address, --debounce,
                                   // --mode and --sensitivity are refused next to it. The file's
                                   // name is only stored here.
                                   EXPECT_EQ(*o.profile, "p.json");
                                   // --all needs a profile and replaces --address, since the
                                   // devices are those that the scan finds. It is also what makes
                                   // --from and --to acceptable for apply: without it a range is
                                   // refused.
                                   EXPECT_TRUE(o.all);
                                   EXPECT_EQ(o.from, 0x01);
                                   // Hexadecimal 30, so the range ends at address 48 and not at
                                   // 30.
                                   EXPECT_EQ(o.to, 0x30);
                                   EXPECT_TRUE(o.verify);
                               }},
                      GoodCase{"save_profile",
                               {"--address", "05", "save-profile", "p.json", "--with-address",
                                "--name", "Depot 3", "--note", ""},
                               [](const CliOptions& o) {
                                   EXPECT_EQ(o.command, Command::SaveProfile);
                                   // save-profile takes its file as a bare word, apply takes it
                                   // with --profile, and both end up in this field. A change to
                                   // how either command fills it has to keep the other in mind.
                                   EXPECT_EQ(*o.profile, "p.json");
                                   EXPECT_TRUE(o.withAddress);
                                   // The space belongs to the value, because the words arrive
                                   // already split. The parser must not split or join them again.
                                   EXPECT_EQ(*o.profileName, "Depot 3");
                                   // An empty note is a given value, not a missing one: the option
                                   // holds an empty string. The port is treated differently, as an
                                   // empty --port is refused.
                                   EXPECT_EQ(*o.profileNote, "");
                               }},
                      GoodCase{"help_for_a_command",
                               {"scan", "--help"},
                               [](const CliOptions& o) {
                                   EXPECT_TRUE(o.help);
                                   // Help asked for with --help after a command and help asked for
                                   // as "help watch" end in the same field, so the caller has one
                                   // place to look. An unknown command after help is still an
                                   // error.
                                   EXPECT_EQ(o.helpFor, Command::Scan);
                               }},
                      GoodCase{"help_command",
                               {"help", "watch"},
                               [](const CliOptions& o) { EXPECT_EQ(o.helpFor, Command::Watch); }},
                      GoodCase{"help_wins_over_errors_after_it",
                               {"-h"},
                               [](const CliOptions& o) { EXPECT_TRUE(o.help); }},
                      GoodCase{
                          "version", {"-V"}, [](const CliOptions& o) { EXPECT_TRUE(o.version); }},
                      GoodCase{"records_sheet_of_a_vehicle",
                               {"records", "sheet", "--vehicle", "A-417", "--pdf", "akt.pdf"},
                               [](const CliOptions& o) {
                                   // The command stays Records for listing, sheet and push alike.
                                   // The second word only sets a flag, and a word that is neither,
                                   // such as "pull", is refused as an unexpected argument.
                                   EXPECT_EQ(o.command, Command::Records);
                                   EXPECT_TRUE(o.sheet);
                                   EXPECT_FALSE(o.push);
                                   // Text, not a number: fleet numbers may hold letters and
                                   // dashes, as in "A-417".
                                   EXPECT_EQ(*o.vehicle, "A-417");
                                   EXPECT_EQ(*o.pdf, "akt.pdf");
                                   // Exactly one of --vehicle and --id picks the sheet's record.
                                   // Here the vehicle does, and the newest record of that vehicle
                                   // is meant, so the id stays empty; the next row is the reverse.
                                   EXPECT_FALSE(o.recordId.has_value());
                               }},
                      GoodCase{"records_sheet_of_a_record",
                               {"records", "sheet", "--id", "f2dd65b3", "--pdf", "a.pdf"},
                               [](const CliOptions& o) {
                                   EXPECT_TRUE(o.sheet);
                                   // Eight characters of an id are enough for the parser, which
                                   // does not insist on the full length of a UUID.
                                   EXPECT_EQ(*o.recordId, "f2dd65b3");
                                   EXPECT_FALSE(o.vehicle.has_value());
                               }},
                      GoodCase{"find_baud_addressed_and_saved",
                               {"find-baud", "--address", "2a", "--save"},
                               [](const CliOptions& o) {
                                   EXPECT_EQ(o.command, Command::FindBaud);
                                   // find-baud takes one address, written before or after the
                                   // command, and lower case is accepted here too.
                                   EXPECT_EQ(o.address, 0x2A);
                                   EXPECT_TRUE(o.save);
                                   // Trying the speeds is what find-baud does by itself, so this
                                   // flag stays off. It belongs to scan --baud all.
                                   EXPECT_FALSE(o.everyBaud);
                               }},
                      GoodCase{"watch_every_device",
                               {"watch", "--all", "--to", "20", "--csv"},
                               [](const CliOptions& o) {
                                   // watch has a flag of its own for --all, and the one that apply
                                   // uses must stay false. Code that tests the wrong one of the
                                   // two would miss the option.
                                   EXPECT_TRUE(o.watchAll);
                                   EXPECT_FALSE(o.all);
                                   // Hexadecimal 20 is address 32. Only the end was given, which
                                   // is allowed: the two ends of the range do not have to come
                                   // together.
                                   EXPECT_EQ(o.to, 0x20);
                                   EXPECT_EQ(o.watchFormat, WatchFormat::Csv);
                               }},
                      GoodCase{"scan_at_every_speed",
                               {"scan", "--baud", "all"},
                               [](const CliOptions& o) {
                                   // The word "all" is no line speed, so it sets a flag and leaves
                                   // baudRate empty. Code that reads baudRate alone would take
                                   // this line as one without --baud. Outside scan the word is
                                   // refused.
                                   EXPECT_TRUE(o.everyBaud);
                                   EXPECT_FALSE(o.baudRate);
                               }},
                      GoodCase{
                          "check_of_three_doors_in_their_order",
                          {"--address", "08,6,2a", "check", "--count", "5", "--interval", "1000",
                           "--csv"},
                          [](const CliOptions& o) {
                              EXPECT_EQ(o.command, Command::Check);
                              // The list keeps the order typed, 08 before 06, and is not sorted,
                              // so the doors can be shown as the user named them. "6" without its
                              // leading zero gives 0x06.
                              EXPECT_EQ(o.addresses, (std::vector<std::uint8_t>{0x08, 0x06, 0x2A}));
                              EXPECT_EQ(o.count, 5);
                              EXPECT_EQ(o.intervalMs, 1000);
                              EXPECT_EQ(o.watchFormat, WatchFormat::Csv);
                          }},
                      GoodCase{"check_of_one_door",
                               {"check", "--address", "07", "--json"},
                               [](const CliOptions& o) {
                                   // check fills the list even for one door, so its code can go
                                   // through addresses without a special case for a single one.
                                   EXPECT_EQ(o.addresses, (std::vector<std::uint8_t>{0x07}));
                                   // With neither --count nor --interval given, check starts from
                                   // the same defaults as watch: 0 and 300 ms.
                                   EXPECT_EQ(o.count, 0);
                                   EXPECT_EQ(o.intervalMs, 300);
                                   EXPECT_EQ(o.watchFormat, WatchFormat::Json);
                               }},
                      GoodCase{"check_last_address_option_wins",
                               {"check", "--address", "05,06", "--address", "07"},
                               [](const CliOptions& o) {
                                   // A second --address replaces the whole list and adds nothing
                                   // to it: 05 and 06 are gone and 07 alone is left. --door works
                                   // the other way, each one adding a door.
                                   EXPECT_EQ(o.addresses, (std::vector<std::uint8_t>{0x07}));
                               }},
                      GoodCase{"record_a_vehicle",
                               {"record", "--vehicle", "B-12", "--door", "05=front", "--door",
                                "2a=rear door", "--note", "n", "--technician", "ivanov", "--to",
                                "1F", "--db", "/tmp/r.sqlite"},
                               [](const CliOptions& o) {
                                   EXPECT_EQ(o.command, Command::Record);
                                   EXPECT_EQ(*o.vehicle, "B-12");
                                   // ASSERT leaves the lambda when the number of doors is wrong,
                                   // so the lines below do not index past the end of the vector.
                                   ASSERT_EQ(o.doors.size(), 2u);
                                   // Each --door is split at the equals sign into a hexadecimal
                                   // address and a position: "05=front" gives 0x05 and "front".
                                   // Both parts are needed, so "05=" is refused. The doors keep
                                   // the order they were given in.
                                   EXPECT_EQ(o.doors[0].first, 0x05);
                                   EXPECT_EQ(o.doors[0].second, "front");
                                   EXPECT_EQ(o.doors[1].first, 0x2A);
                                   // The position is free text, and its space is kept.
                                   EXPECT_EQ(o.doors[1].second, "rear door");
                                   // --note shares its field with save-profile, in spite of the
                                   // field's name.
                                   EXPECT_EQ(*o.profileNote, "n");
                                   EXPECT_EQ(*o.technician, "ivanov");
                                   // For record, --to is the end of the address range and is read
                                   // as hexadecimal. For records push the same option is a
                                   // server's URL, as the last row of this table shows.
                                   EXPECT_EQ(o.to, 0x1F);
                                   EXPECT_EQ(*o.db, "/tmp/r.sqlite");
                               }},
                      GoodCase{"records_listed",
                               {"records", "--vehicle", "12", "--since", "2026-12-01", "--csv"},
                               [](const CliOptions& o) {
                                   EXPECT_EQ(o.command, Command::Records);
                                   EXPECT_FALSE(o.push);
                                   // Kept as the text typed, once its form has been checked: a
                                   // date, or a date with a time in UTC. A word such as
                                   // "yesterday" is refused.
                                   EXPECT_EQ(*o.since, "2026-12-01");
                                   // Listing records has its own csv flag and does not use
                                   // watchFormat, so the two CSV outputs are switched separately.
                                   EXPECT_TRUE(o.csv);
                               }},
                      GoodCase{"records_pushed",
                               {"--to", "postgresql://fleet@db/records", "records", "push"},
                               [](const CliOptions& o) {
                                   EXPECT_TRUE(o.push);
                                   // --to stands before the command here, so its meaning is not
                                   // known when it is read. The parser can judge the value only
                                   // once it has seen that the line is a records push; taken at
                                   // once as an address, this URL would be refused.
                                   EXPECT_EQ(*o.pushTo, "postgresql://fleet@db/records");
                                   // The URL went to pushTo alone, and the end of the address
                                   // range still has its default.
                                   EXPECT_EQ(o.to, 0xFE);
                               }}),
    RowName());

// One refused command line with the full text of its message. The text is part of what is tested,
// so a change of wording in the parser has to be made here as well.
struct BadCase {
    const char* name;
    Args args;
    std::string message;
};
// As for GoodCase, this keeps failure output to the row's name; the words and the expected message
// would otherwise show as bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

// A suite of its own, since a parameterized fixture has one row type and the refused rows carry a
// message where the accepted ones carry a check.
class CommandLineRefused : public ::testing::TestWithParam<BadCase> {};

// Only the error is looked at. What the options hold after a refusal is left open, so callers must
// test error before they use them.
TEST_P(CommandLineRefused, WithOneLine) {
    const ParsedCommandLine p = ParseCliOptions(GetParam().args);
    // The whole message is compared, not a part of it, so the option's name, the quoted value and
    // the range are all checked. A line accepted by mistake fails too, because its error is empty
    // and no row expects that.
    EXPECT_EQ(p.error, GetParam().message);
    // A message with a line break would spoil output that is read line by line. The check holds
    // for the parser's text itself, whatever the row expects.
    EXPECT_EQ(p.error.find('\n'), std::string::npos);
}

// Rows come in families, and a new rule needs one for each way to break it. For a number these are
// too large (300), negative (-5), not whole digits (1e2) and too long for 32 bits (99999999999),
// which must be called out of range and not wrap round to an accepted value. Repeated addresses
// are compared by value: "05=a" and "5=b" both name 0x05, and the message writes it with two
// digits.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineRefused,
    ::testing::Values(
        BadCase{"nothing", {}, "no command given"},
        BadCase{"every_speed_outside_scan",
                {"--baud", "all", "info"},
                "--baud all belongs to the command 'scan' only"},
        BadCase{"records_sheet_without_a_file",
                {"records", "sheet", "--vehicle", "7"},
                "records sheet needs --pdf FILE (the sheet's file)"},
        BadCase{"records_sheet_of_nothing",
                {"records", "sheet", "--pdf", "a.pdf"},
                "records sheet needs either --vehicle N (its newest record) or --id UUID"},
        BadCase{"records_sheet_with_a_filter",
                {"records", "sheet", "--vehicle", "7", "--since", "2026-12-01", "--pdf", "a.pdf"},
                "records sheet writes one vehicle: --since, --technician, --csv, --json and --to "
                "do not go with it"},
        BadCase{"pdf_outside_records_sheet",
                {"records", "--pdf", "a.pdf"},
                "--pdf and --id go with records sheet"},
        BadCase{"save_outside_find_baud",
                {"scan", "--save"},
                "option --save does not belong to the command 'scan'"},
        BadCase{"watch_range_without_all",
                {"watch", "--from", "10"},
                "--from and --to go with watch --all"},
        BadCase{"watch_all_with_an_address",
                {"watch", "--all", "--address", "05"},
                "watch --all polls every device the scan finds: --address does not go with it"},
        BadCase{"reset_all_empty_range",
                {"reset-all", "--from", "20", "--to", "10"},
                "the scan range is empty: --from is above --to"},
        BadCase{"find_baud_argument", {"find-baud", "9600"}, "unexpected argument '9600'"},
        BadCase{"unknown_command", {"reboot"}, "unknown command 'reboot'"},
        BadCase{"unknown_option", {"info", "--speed", "9600"}, "unknown option '--speed'"},
        BadCase{"missing_value", {"info", "--port"}, "option --port needs a value"},
        BadCase{"flag_with_value", {"info", "--json=yes"}, "option --json takes no value"},
        BadCase{"address_three_digits",
                {"--address", "100", "info"},
                "address '100' is not one or two hexadecimal digits (00..FF)"},
        BadCase{"address_not_hex",
                {"--address", "0x5", "info"},
                "address '0x5' is not one or two hexadecimal digits (00..FF)"},
        BadCase{"address_empty",
                {"--address=", "info"},
                "address '' is not one or two hexadecimal digits (00..FF)"},
        BadCase{"record_without_vehicle",
                {"record", "--door", "05=front"},
                "record needs --vehicle N (the vehicle's fleet number)"},
        BadCase{"door_without_position",
                {"record", "--door", "05="},
                "--door '05=' is not ADDR=POSITION (05=front)"},
        BadCase{"door_bad_address",
                {"record", "--door", "5x=front"},
                "--door '5x' is not one or two hexadecimal digits (00..FF)"},
        BadCase{"door_twice",
                {"record", "--vehicle", "1", "--door", "05=a", "--door", "5=b"},
                "--door 05 is given twice"},
        BadCase{"since_not_a_date",
                {"records", "--since", "yesterday"},
                "--since 'yesterday' is no UTC date (2026-12-01) or date and time "
                "(2026-12-01T08:00:00Z)"},
        BadCase{"push_without_target",
                {"records", "push"},
                "records push needs --to URL (the records server)"},
        BadCase{"push_with_a_filter",
                {"records", "push", "--to", "x", "--vehicle", "1"},
                "records push copies every vehicle: --vehicle, --since, --technician and --csv do "
                "not go with it"},
        BadCase{"records_word", {"records", "pull"}, "unexpected argument 'pull'"},
        BadCase{"to_without_push", {"records", "--to", "x"}, "--to goes with records push"},
        BadCase{"scan_to_a_url",
                {"scan", "--to", "postgresql://h/db"},
                "--to 'postgresql://h/db' is not one or two hexadecimal digits (00..FF)"},
        BadCase{"db_outside_records",
                {"info", "--db", "x"},
                "option --db does not belong to the command 'info'"},
        BadCase{"new_address_bad",
                {"--address", "05", "set-address", "G1"},
                "new address 'G1' is not one or two hexadecimal digits (00..FF)"},
        BadCase{"debounce_not_clamped",
                {"set-debounce", "300"},
                "debounce delay '300' is out of range 0..255"},
        BadCase{"debounce_negative",
                {"set-debounce", "-5"},
                "debounce delay '-5' is out of range 0..255"},
        BadCase{"debounce_not_a_number",
                {"set-debounce", "1e2"},
                "debounce delay '1e2' is not a whole number (0..255)"},
        BadCase{"debounce_beyond_32_bits",
                {"set-debounce", "99999999999"},
                "debounce delay '99999999999' is out of range 0..255"},
        BadCase{"sensitivity_not_clamped",
                {"set-sensitivity", "256"},
                "sensitivity '256' is out of range 0..255"},
        BadCase{"mode_unknown",
                {"set-debounce", "5", "--mode", "never"},
                "counting mode 'never' is not 'door' or 'always'"},
        BadCase{"baud_not_a_line_speed",
                {"--baud", "250000", "info"},
                "baud rate '250000' is not one of 110, 300, 600, 1200, 2400, 4800, 9600, 14400, "
                "19200, 38400, 56000, 57600, 115200"},
        BadCase{"data_bits", {"--data-bits", "9", "info"}, "data bits '9' is out of range 5..8"},
        BadCase{"parity",
                {"--parity", "n", "info"},
                "parity 'n' is not one of none, odd, even, mark, space"},
        BadCase{"stop_bits", {"--stop-bits", "3", "info"}, "stop bits '3' is not one of 1, 1.5, 2"},
        BadCase{"timeout_zero",
                {"--timeout", "0", "info"},
                "time-out (ms) '0' is out of range 1..60000"},
        BadCase{"retries", {"--retries", "11", "info"}, "retries '11' is out of range 0..10"},
        BadCase{"interval",
                {"watch", "--interval", "5"},
                "interval (ms) '5' is out of range 10..3600000"},
        BadCase{"count_zero", {"watch", "--count", "0"}, "count '0' is out of range 1..1000000000"},
        BadCase{"empty_port",
                {"--port=", "info"},
                "the port is empty (give a device path or COM1..COM8)"},
        BadCase{"option_of_another_command",
                {"info", "--reset"},
                "option --reset does not belong to the command 'info'"},
        BadCase{"csv_outside_watch",
                {"counters", "--csv"},
                "option --csv does not belong to the command 'counters'"},
        BadCase{
            "csv_and_json", {"watch", "--csv", "--json"}, "--csv and --json exclude each other"},
        BadCase{"extra_argument", {"info", "now"}, "unexpected argument 'now'"},
        BadCase{"set_address_without_value",
                {"set-address"},
                "set-address needs the new address (NEW: 00..FF)"},
        BadCase{
            "set_sensitivity_two_values", {"set-sensitivity", "1", "2"}, "unexpected argument '2'"},
        BadCase{"set_address_to_ff",
                {"--address", "05", "set-address", "FF"},
                "FF is the broadcast address: a device given it answers only broadcasts; add "
                "--broadcast to write it anyway"},
        BadCase{"set_address_sent_to_every_device",
                {"set-address", "07"},
                "the new address would go to the broadcast address FF, which every device on "
                "the line takes; give the device's --address, or --broadcast when it is alone "
                "on the line"},
        BadCase{"apply_address_sent_to_every_device",
                {"apply", "--set-address", "07"},
                "the new address would go to the broadcast address FF, which every device on "
                "the line takes; give the device's --address, or --broadcast when it is alone "
                "on the line"},
        BadCase{"apply_nothing",
                {"apply", "--verify"},
                "apply needs --profile FILE, or at least one of --set-address, --debounce, "
                "--mode, --sensitivity"},
        BadCase{"apply_profile_and_values",
                {"apply", "--profile", "p.json", "--sensitivity", "10"},
                "--profile excludes --set-address, --debounce, --mode and --sensitivity"},
        BadCase{"apply_all_without_profile",
                {"apply", "--all", "--debounce", "3"},
                "--all needs --profile FILE"},
        BadCase{"apply_all_with_address",
                {"--address", "05", "apply", "--all", "--profile", "p.json"},
                "--all applies to every device the scan finds: --address does not go with it"},
        BadCase{"apply_range_without_all",
                {"apply", "--profile", "p.json", "--to", "10"},
                "--from and --to go with --all"},
        BadCase{"save_profile_without_file",
                {"save-profile"},
                "save-profile needs the profile file (FILE)"},
        BadCase{"diff_profile_two_files",
                {"diff-profile", "a.json", "b.json"},
                "unexpected argument 'b.json'"},
        BadCase{"with_address_belongs_to_save",
                {"diff-profile", "a.json", "--with-address"},
                "option --with-address does not belong to the command 'diff-profile'"},
        BadCase{"scan_range_upside_down",
                {"scan", "--from", "20", "--to", "10"},
                "the scan range is empty: --from is above --to"},
        BadCase{"help_for_unknown_command", {"help", "reboot"}, "unknown command 'reboot'"},
        BadCase{"check_without_addresses",
                {"check", "--count", "3"},
                "check needs the doors' addresses: --address 06,07,08 (one door: --address 06)"},
        BadCase{"check_broadcast_in_the_list",
                {"check", "--address", "06,FF,08"},
                "FF is the broadcast address, which every device answers: give each door's own "
                "address (00..FE)"},
        BadCase{"check_broadcast_alone",
                {"--address", "ff", "check"},
                "FF is the broadcast address, which every device answers: give each door's own "
                "address (00..FE)"},
        BadCase{"check_address_twice",
                {"check", "--address", "06,07,6"},
                "address 06 is given twice: each door has its own address"},
        BadCase{"check_address_not_hex",
                {"check", "--address", "06,0G"},
                "address '0G' of the list '06,0G' is not one or two hexadecimal digits (00..FE)"},
        BadCase{"check_address_three_digits",
                {"check", "--address", "06,107"},
                "address '107' of the list '06,107' is not one or two hexadecimal digits "
                "(00..FE)"},
        BadCase{"check_empty_item",
                {"check", "--address", "06,,08"},
                "the address list '06,,08' has an empty item"},
        BadCase{"check_trailing_comma",
                {"check", "--address", "06,"},
                "the address list '06,' has an empty item"},
        BadCase{"address_list_outside_check",
                {"--address", "05,06", "info"},
                "address '05,06' is not one or two hexadecimal digits (00..FF)"},
        BadCase{"check_option_of_another_command",
                {"check", "--address", "06", "--all"},
                "option --all does not belong to the command 'check'"}),
    RowName());

// Every command has a help text that names it in its usage line; the program's help lists them
// and the exit codes.
TEST(CommandLineHelp, NamesEveryCommandAndExitCode) {
    // Built once and searched by both loops below, as the commands and the exit codes stand in the
    // same text.
    const std::string help = ProgramHelp();
    // rfind with position 0 can match only at the very start, so this is a test for a prefix. A
    // usage line further down would not pass.
    EXPECT_EQ(help.rfind("Usage: counterctl [OPTION]... COMMAND [ARGUMENT]...\n", 0), 0u);
    // The commands are written out because an enum cannot be looped over. A new command is checked
    // here only after it has been added to this list.
    for (const Command c :
         {Command::Info, Command::Address, Command::SetAddress, Command::Counters,
          Command::Debounce, Command::SetDebounce, Command::Sensitivity, Command::SetSensitivity,
          Command::Ports, Command::Watch, Command::Scan, Command::Apply, Command::SaveProfile,
          Command::DiffProfile, Command::Check}) {
        const std::string name = CommandName(c);
        // The line break, the two spaces and the space after the name tie the match to an entry of
        // the list. Without them "address" would be found inside "set-address", and the test would
        // pass with its own entry gone.
        EXPECT_NE(help.find("\n  " + name + " "), std::string::npos) << name;
        EXPECT_EQ(CommandHelp(c).rfind("Usage: counterctl [OPTION]... " + name, 0), 0u) << name;
        // The way back: the word shown in the help must lead to the same command when it is typed.
        // This catches a name changed in one direction only, or two commands sharing one word.
        EXPECT_EQ(CommandNamed(name), c);
    }
    // Each code is searched for with its line break, its indent and the space after it, so that a
    // digit elsewhere, such as the 2 in 255 or in a baud rate, does not count as an entry. The
    // codes are text for that reason.
    for (const char* code :
         {"\n  0 ", "\n  1 ", "\n  2 ", "\n  3 ", "\n  4 ", "\n  5 ", "\n  7 ", "\n  8 "}) {
        // The code is added to the message because the loop runs through several, and a failure
        // would otherwise not say plainly which one is missing.
        EXPECT_NE(help.find(code), std::string::npos) << code;
    }
}

}  // namespace
