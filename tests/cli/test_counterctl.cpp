// counterctl end to end: the program against countersim on a pseudo-terminal, as a table of
// command lines with their exact output and exit code; then the exit codes of port failures,
// Ctrl+C in watch, and the settings file's COM slots.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "CliProcess.h"
#include "ParamName.h"
#include "SimProcess.h"

namespace fs = std::filesystem;

namespace {

// What the simulator reports as its description when it plays a single device. The Cyrillic text
// also checks that UTF-8 passes through the program unchanged.
const std::string kDescription = "Датчик пассажиропотока, симулятор";
// On a simulated bus each device appends its own address, which lets a scan's output prove which
// device answered.
const std::string kBus = "Датчик пассажиропотока, адрес ";

// One row of the tables below: a simulator to start, a command line to run against it, and what
// the program must print and return.
struct CliCase {
    const char* name;
    std::vector<std::string> sim;   // countersim's options; empty: no device at all
    std::vector<std::string> args;  // "{port}" stands for the simulator's device
    int exitCode;
    std::string out;  // the exact standard output, or a regular expression when it starts "^"
    std::string err;  // a regular expression the standard error must match; "" for empty
};
void PrintTo(const CliCase& c, std::ostream* os) {
    *os << c.name;
}

// A settings file that names no device, so a row's result never depends on build/bin/config.ini.
std::string NeutralConfig() {
    // The lambda runs once, on the first call, so the file is written once per test process and
    // later calls just return the path. The process id in the name keeps test programs running
    // side by side from sharing it.
    static const std::string path = [] {
        const std::string p =
            (fs::temp_directory_path() / ("counterctl-e2e-" + std::to_string(::getpid()) + ".ini"))
                .string();
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // disk before any program is told to read the file.
        std::ofstream(p) << "[MAIN PARAMETERS]\nComPort=0\n";
        return p;
    }();
    return path;
}

// Puts the program and the neutral settings file in front of the row's arguments. An option given
// again later wins, which the missing_settings_file row relies on with its own --config.
std::vector<std::string> Command(const std::vector<std::string>& args, const std::string& port) {
    std::vector<std::string> command = {COUNTERCTL_PATH, "--config", NeutralConfig()};
    for (const std::string& a : args) {
        // The placeholder must be a whole argument; it is not replaced inside a longer one.
        command.push_back(a == "{port}" ? port : a);
    }
    return command;
}

void ExpectOutput(const std::string& expected, const std::string& actual, const char* what) {
    // An empty expectation takes the exact branch and so demands no output at all. A pattern is
    // searched for, not matched whole, so it fixes the end of the output just when it closes with
    // "$".
    if (!expected.empty() && expected[0] == '^') {
        EXPECT_TRUE(std::regex_search(actual, std::regex(expected))) << what << ":\n" << actual;
    } else {
        EXPECT_EQ(actual, expected) << what;
    }
}

class CounterctlTable : public ::testing::TestWithParam<CliCase> {};

TEST_P(CounterctlTable, PrintsAndExits) {
    const CliCase& c = GetParam();
    // Rows without a simulator get this path, and the missing_port row expects it word for word in
    // the error text.
    std::string port = "/nonexistent/counterctl-test-port";
    // Declared outside the block so that the simulator lives until the program has run and its
    // output is checked.
    std::unique_ptr<SimProcess> sim;
    if (!c.sim.empty()) {
        sim = std::make_unique<SimProcess>(c.sim);
        // Stops here because an empty path would turn a simulator that failed to start into a
        // misleading port error from counterctl.
        ASSERT_FALSE(sim->path().empty()) << "countersim did not start";
        port = sim->path();
    }
    const CliRun run = RunCli(Command(c.args, port));
    EXPECT_EQ(run.exitCode, c.exitCode) << "stderr: " << run.err;
    ExpectOutput(c.out, run.out, "stdout");
    // Needs its own branch: an empty regular expression matches any text and would let unexpected
    // messages through.
    if (c.err.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.err))) << "stderr:\n" << run.err;
    }
}

// Without motion the counters stay at 1280 and 4096, which is what makes exact output possible,
// even over several polls of watch.
const std::vector<std::string> kDevice = {"--no-motion", "--counters", "1280,4096"};
// Several devices on one line, so a request to the broadcast address is answered by all of them at
// once; rows that expect success name an address or scan.
const std::vector<std::string> kBusOf3 = {"--no-motion", "--devices", "05,11,2A"};
// Two devices share address 11.
const std::vector<std::string> kBusWithCollision = {"--no-motion", "--devices", "05,11,11"};
// Stands in a scan where the description would be, as garbled answers leave no readable one.
const std::string kCollisionLine = "two or more devices answer at this address (garbled answers)";

// Both lists are taken by value, so the shared constants are copied and a row's extra options do
// not leak into other rows.
std::vector<std::string> With(std::vector<std::string> base, std::vector<std::string> more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Every row starts its own simulator, so a write in one row cannot change what another reads. The
// summaries count addresses with both ends included: 00..FE is 255, 10..2a is 0x2A - 0x10 + 1 =
// 27, and 00..12 is 19. A collision counts as an answer, since somebody is there, but makes the
// scan exit with 9; a scan that finds nobody exits with 3. The --json switch is accepted before
// and after the command.
INSTANTIATE_TEST_SUITE_P(
    Commands, CounterctlTable,
    ::testing::Values(
        CliCase{"info",
                kDevice,
                {"--port", "{port}", "info"},
                0,
                "address:      05\ndescription:  " + kDescription + "\n",
                ""},
        CliCase{"info_json",
                kDevice,
                {"--port", "{port}", "--json", "info"},
                0,
                "{\"address\":\"05\",\"description\":\"" + kDescription + "\"}\n",
                ""},
        CliCase{"address", kDevice, {"--port", "{port}", "address"}, 0, "address:  05\n", ""},
        CliCase{"address_json",
                kDevice,
                {"--port", "{port}", "address", "--json"},
                0,
                "{\"address\":\"05\"}\n",
                ""},
        CliCase{"counters",
                kDevice,
                {"--port", "{port}", "counters"},
                0,
                "address:  05\nin:       1280\nout:      4096\ndoor:     closed\nreset:    false\n",
                ""},
        CliCase{"counters_reset_json",
                With(kDevice, {"--door", "open"}),
                {"--port", "{port}", "--address", "5", "counters", "--reset", "--json"},
                0,
                "{\"address\":\"05\",\"in\":1280,\"out\":4096,\"door\":\"open\",\"reset\":true}\n",
                ""},
        CliCase{"debounce",
                With(kDevice, {"--jitter", "12,1"}),
                {"--port", "{port}", "debounce"},
                0,
                "address:  05\ndelay:    12\nmode:     always\n",
                ""},
        CliCase{"debounce_json",
                kDevice,
                {"--port", "{port}", "debounce", "--json"},
                0,
                "{\"address\":\"05\",\"delay\":10,\"mode\":\"door\"}\n",
                ""},
        CliCase{"sensitivity",
                kDevice,
                {"--port", "{port}", "sensitivity"},
                0,
                "address:      05\nsensitivity:  100\n",
                ""},
        CliCase{"sensitivity_json",
                kDevice,
                {"--port", "{port}", "--json", "sensitivity"},
                0,
                "{\"address\":\"05\",\"sensitivity\":100}\n",
                ""},
        CliCase{"set_address_to_the_only_device",
                kDevice,
                {"--port", "{port}", "set-address", "07", "--broadcast", "--verify"},
                0,
                "address:   07\nverified:  true\n",
                ""},
        CliCase{"set_address_addressed_json",
                kBusOf3,
                {"--port", "{port}", "--address", "11", "set-address", "12", "--json"},
                0,
                "{\"address\":\"12\"}\n",
                ""},
        CliCase{"set_debounce_keeps_mode",
                With(kDevice, {"--jitter", "1,1"}),
                {"--port", "{port}", "--address", "05", "set-debounce", "255", "--verify"},
                0,
                "address:   05\ndelay:     255\nmode:      always\nverified:  true\n",
                ""},
        CliCase{"set_debounce_json",
                kDevice,
                {"--port", "{port}", "set-debounce", "0", "--mode", "always", "--json"},
                0,
                "{\"address\":\"05\",\"delay\":0,\"mode\":\"always\"}\n",
                ""},
        CliCase{"set_sensitivity",
                kDevice,
                {"--port", "{port}", "set-sensitivity", "255", "--verify"},
                0,
                "address:      05\nsensitivity:  255\nverified:     true\n",
                ""},
        CliCase{"set_sensitivity_json",
                kDevice,
                {"--port", "{port}", "--json", "set-sensitivity", "0"},
                0,
                "{\"address\":\"05\",\"sensitivity\":0}\n",
                ""},
        CliCase{"apply_all_verified",
                kDevice,
                {"--port", "{port}", "--address", "05", "apply", "--debounce", "3", "--mode",
                 "always", "--sensitivity", "7", "--set-address", "06", "--verify"},
                0,
                "delay:        3\nmode:         always\nsensitivity:  7\naddress:      06\n"
                "verified:     true\n",
                ""},
        CliCase{"apply_json",
                kDevice,
                {"--port", "{port}", "--json", "apply", "--sensitivity", "9"},
                0,
                "{\"sensitivity\":9}\n",
                ""},
        CliCase{"watch_three_lines",
                kDevice,
                {"--port", "{port}", "watch", "--count", "3", "--interval", "50"},
                0,
                "^(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z  address 05  in 1280  out "
                "4096  door closed\\n){3}$",
                ""},
        CliCase{"watch_csv",
                kDevice,
                {"--port", "{port}", "watch", "--count", "2", "--interval", "50", "--csv"},
                0,
                "^time,in,out,door,manual_in,manual_out,events\\n([-0-9T:.]+Z,1280,4096,closed,,,"
                "\\n){2}$",
                ""},
        CliCase{"watch_json",
                kDevice,
                {"--port", "{port}", "watch", "--count", "2", "--interval", "50", "--json"},
                0,
                "^(\\{\"time\":\"[-0-9T:.]+Z\",\"address\":\"05\",\"in\":1280,\"out\":4096,"
                "\"door\":\"closed\"\\}\\n){2}$",
                ""},
        CliCase{"scan_finds_exactly_the_three",
                kBusOf3,
                {"--port", "{port}", "scan"},
                0,
                "05  " + kBus + "05\n11  " + kBus + "11\n2A  " + kBus + "2A\n",
                "^scan: 3 of 255 addresses answered \\(00\\.\\.FE, time-out 46 ms, "},
        CliCase{
            "scan_json_range",
            kBusOf3,
            {"--port", "{port}", "scan", "--from", "10", "--to", "2a", "--json", "--timeout", "20"},
            0,
            "{\"address\":\"11\",\"description\":\"" + kBus +
                "11\"}\n{\"address\":\"2A\","
                "\"description\":\"" +
                kBus + "2A\"}\n",
            "^scan: 2 of 27 addresses answered"},
        CliCase{"scan_lists_a_collision",
                kBusWithCollision,
                {"--port", "{port}", "scan", "--to", "12", "--timeout", "20"},
                9,
                "05  " + kBus + "05\n11  " + kCollisionLine + "\n",
                "^scan: 2 of 19 addresses answered, 1 of them by several devices at once \\(00"},
        CliCase{"scan_json_one_object_per_address",
                kBusWithCollision,
                {"--port", "{port}", "scan", "--to", "12", "--timeout", "20", "--json"},
                9,
                "{\"address\":\"05\",\"description\":\"" + kBus +
                    "05\"}\n{\"address\":\"11\",\"collision\":true}\n",
                "^scan: 2 of 19 addresses answered"},
        CliCase{"scan_nobody",
                kBusOf3,
                {"--port", "{port}", "scan", "--from", "20", "--to", "29", "--timeout", "10"},
                3,
                "",
                "^scan: 0 of 10 addresses answered"}),
    RowName());

// The codes tell causes apart: 1 for arguments or settings, 2 for the port, 3 for no answer, 4 for
// a garbled one, 5 for a write not taken, 6 for an address in use. "--retries 1" means one attempt
// more, hence "2 attempts". apply has its own order of steps: debounce is step 1 although
// --sensitivity comes first on the command line. Rows that expect 1 for bad arguments mostly need
// no simulator, as the arguments are refused before a port is opened.
INSTANTIATE_TEST_SUITE_P(
    ExitCodes, CounterctlTable,
    ::testing::Values(
        CliCase{"missing_port",
                {},
                {"--port", "{port}", "info"},
                2,
                "",
                "^counterctl: cannot open /nonexistent/counterctl-test-port: No such file or "
                "directory \\(device not found\\)\\n$"},
        CliCase{"com_slot_without_device",
                {},
                {"--port", "COM9", "info"},
                2,
                "",
                "^counterctl: COM9 names no device \\(only COM1\\.\\.COM8"},
        CliCase{"silent_device",
                With(kDevice, {"--silent"}),
                {"--port", "{port}", "--timeout", "100", "--retries", "1", "counters"},
                3,
                "",
                "^counterctl: no answer from the broadcast address FF on /dev/pts/\\d+ within 100 "
                "ms \\(2 attempts\\)\\n$"},
        CliCase{
            "watch_silent_device_goes_on",
            With(kDevice, {"--silent"}),
            {"--port", "{port}", "--timeout", "50", "watch", "--count", "2", "--interval", "60"},
            3,
            "",
            "^(counterctl: [-0-9T:.]+Z no answer from the broadcast address FF within 50 "
            "ms\\n){2}$"},
        CliCase{
            "watch_csv_records_each_missed_poll",
            With(kDevice, {"--silent"}),
            {"--port", "{port}", "--timeout", "50", "watch", "--count", "2", "--interval", "60",
             "--csv"},
            3,
            "^time,in,out,door,manual_in,manual_out,events\\n([-0-9T:.]+Z,,,,,,no_answer\\n){2}$",
            "^(counterctl: [-0-9T:.]+Z no answer from the broadcast address FF within 50 "
            "ms\\n){2}$"},
        CliCase{"wrong_crc",
                With(kDevice, {"--bad-crc"}),
                {"--port", "{port}", "sensitivity"},
                4,
                "",
                "^counterctl: /dev/pts/\\d+: the answer came garbled: several devices on the "
                "broadcast address FF, or a noisy line"},
        CliCase{"broadcast_collision_on_a_bus",
                kBusOf3,
                {"--port", "{port}", "info"},
                4,
                "",
                "the answer came garbled: several devices on the broadcast address FF, or a noisy "
                "line; if several devices share the line, give --address"},
        CliCase{"verify_mismatch",
                With(kDevice, {"--ignore-writes"}),
                {"--port", "{port}", "set-sensitivity", "50", "--verify"},
                5,
                "",
                "^counterctl: the device answered the write with sensitivity 100, but 50 was "
                "written\\n$"},
        CliCase{
            "apply_names_the_failed_step",
            With(kDevice, {"--ignore-writes"}),
            {"--port", "{port}", "apply", "--sensitivity", "100", "--debounce", "5", "--verify"},
            5,
            "",
            "^counterctl: apply: step 1 of 2 \\(debounce\\) failed: the device answered the "
            "write with: delay 10 mode door, but delay 5 mode door was written\\n$"},
        CliCase{"set_address_ff_refused",
                kDevice,
                {"--port", "{port}", "--address", "05", "set-address", "FF"},
                1,
                "",
                "^counterctl: FF is the broadcast address.*\\nTry 'counterctl set-address "
                "--help'\\.\\n$"},
        CliCase{"set_address_taken",
                kBusOf3,
                {"--port", "{port}", "--address", "05", "set-address", "11"},
                6,
                "",
                "^counterctl: address 11 is taken: a device answers there \\(\"" + kBus +
                    "11\"\\); nothing was written\\n$"},
        CliCase{"set_address_taken_by_two",
                kBusWithCollision,
                {"--port", "{port}", "--address", "05", "set-address", "11", "--verify"},
                6,
                "",
                "^counterctl: address 11 is taken: two or more devices answer there at once; "
                "nothing was written\\n$"},
        CliCase{"apply_new_address_taken",
                kBusOf3,
                {"--port", "{port}", "--address", "2A", "apply", "--set-address", "05"},
                6,
                "",
                "^counterctl: apply: step 1 of 1 \\(address\\) failed: address 05 is taken"},
        CliCase{"set_address_to_everyone_refused",
                kDevice,
                {"--port", "{port}", "set-address", "06"},
                1,
                "",
                "^counterctl: the new address would go to the broadcast address FF"},
        CliCase{"unknown_command",
                {},
                {"frobnicate"},
                1,
                "",
                "^counterctl: unknown command 'frobnicate'\\nTry 'counterctl --help'\\.\\n$"},
        CliCase{"unknown_option",
                {},
                {"counters", "--fast"},
                1,
                "",
                "^counterctl: unknown option '--fast'\\n"},
        CliCase{"bad_address",
                {},
                {"--address", "123", "info"},
                1,
                "",
                "^counterctl: address '123' is not one or two hexadecimal digits \\(00\\.\\.FF\\)"},
        CliCase{"value_out_of_range",
                {},
                {"set-sensitivity", "256"},
                1,
                "",
                "^counterctl: sensitivity '256' is out of range 0\\.\\.255\\n"},
        CliCase{"missing_settings_file",
                {},
                {"--config", "/nonexistent/c.ini", "info"},
                1,
                "",
                "^counterctl: cannot read the settings file /nonexistent/c.ini: No such file"},
        CliCase{"ports_on_this_machine",
                {},
                {"ports"},
                0,
                "^((path: +/dev/\\S+\\nby-id: +\\S+\\ndescription: .*\\nmanufacturer: .*\\n"
                "serial: .*\\nslot: +(-|COM[1-8])\\n)(\\n|$))*$",
                "^(|counterctl: no serial devices found\\n)$"},
        CliCase{"help", {}, {"--help"}, 0, "^Usage: counterctl \\[OPTION\\]\\.\\.\\. COMMAND", ""},
        CliCase{"command_help",
                {},
                {"scan", "--help"},
                0,
                "^Usage: counterctl \\[OPTION\\]\\.\\.\\. scan \\[--from HEX\\]",
                ""},
        CliCase{"version", {}, {"--version"}, 0, "^counterctl \\(configutil\\) \\d+\\.\\d+", ""}),
    RowName());

// watch outlives an unplug: the device vanishes (the loss is found by the port's hang-up watch or
// by the next write), watch says so once on standard error and as one record, waits for the same
// link to name a device again, goes on polling it, and ends on Ctrl+C with 0.
struct UnplugCase {
    // Also ends the name of the link, so rows with different names do not share one.
    const char* name;
    // Options added after "watch" to choose the output form; empty for the plain lines.
    std::vector<std::string> format;
    std::string poll;   // a regular expression for one record of a poll
    std::string gone;   // a regular expression for the one record of the loss
    std::string first;  // the first line, "" for none
    // Searched for as plain text, unlike the patterns above, so it needs no escapes.
    std::string back;   // a piece of a record of the second device (in 7, out 9)
};
void PrintTo(const UnplugCase& c, std::ostream* os) {
    *os << c.name;
}

class WatchUnplug : public ::testing::TestWithParam<UnplugCase> {};

TEST_P(WatchUnplug, WaitsForTheDeviceAndGoesOn) {
    const UnplugCase& c = GetParam();
    // The program is given this link and not the pseudo-terminal itself, because the second
    // simulator gets another pseudo-terminal and only the link's name stays the same.
    const std::string link =
        (fs::temp_directory_path() / ("counterctl-unplug-" + std::to_string(::getpid()) + c.name))
            .string();
    auto first =
        std::make_unique<SimProcess>(With(kDevice, {"--link", link, "--vanish-after", "3"}));
    // Must come before the thread is started: a failed ASSERT returns from the test, and
    // destroying a thread that was not joined ends the whole test program.
    ASSERT_FALSE(first->path().empty());
    // Filled by the thread and read after join(), so no lock is needed. It is declared out here so
    // that the second device outlives the thread that starts it.
    std::unique_ptr<SimProcess> second;
    // The same link comes back, naming another pseudo-terminal, while watch waits.
    std::thread replug([&] {
        ::usleep(1500 * 1000);
        // Comes 1.5 s after the thread starts, which leaves time for the first device to vanish
        // and for watch to report it. Counters 7 and 9 differ from the first device's, so a record
        // tells which device it was read from.
        second = std::make_unique<SimProcess>(
            std::vector<std::string>{"--no-motion", "--counters", "7,9", "--link", link});
    });
    std::vector<std::string> args = {"--port", link, "watch", "--interval", "100"};
    args.insert(args.end(), c.format.begin(), c.format.end());
    // The link already stands in the arguments, so there is no placeholder and the port passed
    // here is empty. Ctrl+C comes after 3500 ms, about 2 s after the link is back, for watch to
    // find the device and poll it again.
    const CliRun run = RunCli(Command(args, ""), 20000, 3500);
    // Joined before the next ASSERT, which may return, and before "second" is read.
    replug.join();
    ASSERT_TRUE(second && !second->path().empty());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // regex_match covers the whole of standard error, so a second notice, or a message for each
    // poll missed while waiting, would fail the test.
    EXPECT_TRUE(std::regex_match(
        run.err, std::regex("counterctl: [-0-9T:.]+Z " + link +
                            ": the device is gone \\(unplugged, or the line hung up\\); waiting "
                            "for it to come back\n")))
        << run.err;
    // At least one poll is asked for, not a number of them, since how many fit before the loss and
    // after the return depends on the machine's speed.
    const std::string polls = "(" + c.poll + "\n)+";
    // The record of the loss must appear once, between two runs of polls and with nothing else
    // around it; in CSV the header comes first and is not repeated after the device returns.
    EXPECT_TRUE(std::regex_match(run.out, std::regex(c.first + polls + c.gone + "\n" + polls)))
        << run.out;
    // Polls before the loss read the first device, after it the second.
    EXPECT_NE(run.out.find("1280"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.back), std::string::npos) << run.out;
    // Removes the link itself, not the device it names.
    fs::remove(link);
}

// Each form has its own mark for the loss: JSON and plain lines carry a state in place of the
// counts, while CSV keeps its seven columns, leaves the counts empty and puts port_lost under
// events.
INSTANTIATE_TEST_SUITE_P(
    Forms, WatchUnplug,
    ::testing::Values(
        UnplugCase{"json",
                   {"--json"},
                   "\\{\"time\":\"[-0-9T:.]+Z\",\"address\":\"05\",\"in\":\\d+,\"out\":\\d+,"
                   "\"door\":\"closed\"\\}",
                   "\\{\"time\":\"[-0-9T:.]+Z\",\"state\":\"device gone\"\\}",
                   "",
                   "\"in\":7,\"out\":9"},
        UnplugCase{"csv",
                   {"--csv"},
                   "[-0-9T:.]+Z,\\d+,\\d+,closed,,,",
                   "[-0-9T:.]+Z,,,,,,port_lost",
                   "time,in,out,door,manual_in,manual_out,events\n",
                   ",7,9,closed"},
        UnplugCase{"lines",
                   {},
                   "[-0-9T:.]+Z  address 05  in \\d+  out \\d+  door closed",
                   "[-0-9T:.]+Z  state device gone",
                   "",
                   "in 7  out 9"}),
    RowName());

// Failed polls do not spoil the clean end: Ctrl+C after polls without an answer exits 0 (with
// --count the status is that of the last failed poll, see the table).
TEST(Counterctl, CtrlCAfterFailedPollsIsZero) {
    SimProcess sim(With(kDevice, {"--silent"}));
    ASSERT_FALSE(sim.path().empty());
    // With a 50 ms time-out and a poll every 60 ms, several polls can fail before Ctrl+C arrives
    // after 700 ms.
    const CliRun run =
        RunCli(Command({"--port", sim.path(), "--timeout", "50", "watch", "--interval", "60"}, ""),
               20000, 700);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Proves that at least one poll had failed before the interrupt; otherwise exit code 0 would
    // say nothing about failed polls.
    EXPECT_NE(run.err.find("no answer"), std::string::npos) << run.err;
}

// A device that answers late: the answer to a request that timed out reaches the next call, which
// passes it over and waits for its own (within its time-out) instead of failing on it.
TEST(Counterctl, LateAnswerToAnotherRequestIsPassedOver) {
    // Each answer comes 800 ms after its request, longer than the default time-out of the info
    // calls below but shorter than the 1500 ms of the last call.
    SimProcess sim(With(kDevice, {"--late", "800"}));
    ASSERT_FALSE(sim.path().empty());
    // Ends without an answer on purpose: its description answer is still to come and will reach
    // the following call.
    const CliRun info = RunCli(Command({"--port", sim.path(), "info"}, ""));
    EXPECT_EQ(info.exitCode, 3) << info.err;
    // The description answer comes while this call waits; its own answer comes after its time-out.
    const CliRun shortWait =
        RunCli(Command({"--port", sim.path(), "--timeout", "600", "counters"}, ""));
    // The call waits 600 ms and its own answer needs 800, so passing over the description must not
    // count as success.
    EXPECT_EQ(shortWait.exitCode, 3) << shortWait.err;
    // The note about the late answer is optional in the pattern, because whether it arrives inside
    // this call depends on how quickly the second program starts.
    EXPECT_TRUE(std::regex_search(
        shortWait.err, std::regex("^counterctl: no answer from the broadcast address FF on "
                                  "/dev/pts/\\d+ within 600 ms(; passed over a late description "
                                  "answer)?\\n$")))
        << shortWait.err;
    // Leaves another description answer on its way, so the long wait below also meets an answer
    // that is not its own.
    const CliRun info2 = RunCli(Command({"--port", sim.path(), "info"}, ""));
    EXPECT_EQ(info2.exitCode, 3) << info2.err;
    // 1500 ms is enough for the late description to be passed over and for the call's own answer
    // at about 800 ms.
    const CliRun longWait =
        RunCli(Command({"--port", sim.path(), "--timeout", "1500", "counters"}, ""));
    EXPECT_EQ(longWait.exitCode, 0) << longWait.err;
    // The exact output shows that nothing of the description answer got into the result.
    EXPECT_EQ(longWait.out,
              "address:  05\nin:       1280\nout:      4096\ndoor:     closed\nreset:    false\n");
}

// Within one call: a read answer that comes after its retry was sent is no echo of the write that
// follows it (before the fix the write was reported as not taken, exit 5); input waiting before a
// request is dropped.
TEST(Counterctl, LateReadAnswerIsNoEchoOfTheWrite) {
    // set-debounce without --mode first reads the current mode, then writes. The first read times
    // out at 300 ms and is sent again; its answer comes at about 400 ms and lets the write go out.
    // The answer to the repeated read, due at about 700 ms, then arrives while the write waits for
    // its echo.
    SimProcess sim(With(kDevice, {"--late", "400"}));
    ASSERT_FALSE(sim.path().empty());
    const CliRun run = RunCli(Command(
        {"--port", sim.path(), "--timeout", "300", "--retries", "2", "set-debounce", "12"}, ""));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The simulator starts with a delay of 10, so 12 can come only from the write; an old read
    // answer would carry 10.
    EXPECT_TRUE(std::regex_search(run.out, std::regex("delay: +12\\n"))) << run.out;
    // A separate call reads the value back from the device, with a time-out well above the 400 ms
    // delay, so success does not rest on the first call's word alone.
    const CliRun back =
        RunCli(Command({"--port", sim.path(), "--timeout", "1000", "debounce"}, ""));
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_TRUE(std::regex_search(back.out, std::regex("delay: +12\\n"))) << back.out;
}

// Control bytes the user typed never reach the terminal: a port, a value and an unknown option
// are echoed in their messages with \xNN, as device texts are.
TEST(Counterctl, UserTextInMessagesIsEscaped) {
    // The text is taken as a path and gets as far as the attempt to open it, hence exit code 2;
    // the address and the option below are refused while the arguments are read, hence 1.
    const CliRun port = RunCli(Command({"--port", "\x1B[31mred\nX", "counters"}, ""));
    EXPECT_EQ(port.exitCode, 2) << port.err;
    // rfind with position 0 can match only at the start, so comparing it with 0 asks whether the
    // text begins this way.
    EXPECT_EQ(port.err.rfind("counterctl: cannot open \\x1B[31mred\\x0AX: No such file", 0), 0u)
        << port.err;
    // One line break in total, the message's own: the one typed in the port name did not split the
    // message.
    EXPECT_EQ(std::count(port.err.begin(), port.err.end(), '\n'), 1) << port.err;
    const CliRun value = RunCli(Command({"--address", "\x1B]0;t\x07", "info"}, ""));
    EXPECT_EQ(value.exitCode, 1);
    EXPECT_EQ(value.err.rfind("counterctl: address '\\x1B]0;t\\x07' is not one or two", 0), 0u)
        << value.err;
    // The literal is split because "\x9B2" would be read as one hex escape. Alone, the byte 9B is
    // no UTF-8 and so appears as \x9B.
    const CliRun option = RunCli(Command({"info",
                                          "--\x9B"
                                          "2J"},
                                         ""));
    EXPECT_EQ(option.exitCode, 1);
    EXPECT_EQ(option.err.rfind("counterctl: unknown option '--\\x9B2J'\n", 0), 0u) << option.err;
}

// Ctrl+C ends watch cleanly: the lines so far, exit code 0, nothing on standard error.
TEST(Counterctl, CtrlCStopsWatchCleanly) {
    SimProcess sim(kDevice);
    ASSERT_FALSE(sim.path().empty());
    // Polls every 50 ms until Ctrl+C after 700 ms.
    const CliRun run =
        RunCli(Command({"--port", sim.path(), "watch", "--interval", "50"}, ""), 20000, 700);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // About 14 polls could fit in that time; asking for 3 leaves room for a slow machine and still
    // shows that watch kept polling.
    EXPECT_GE(std::count(run.out.begin(), run.out.end(), '\n'), 3) << run.out;
    // The port was released: the next run opens it at once.
    EXPECT_EQ(RunCli(Command({"--port", sim.path(), "address"}, "")).exitCode, 0);
}

// Ctrl+C during any other command's wait ends it at once with 130.
TEST(Counterctl, CtrlCEndsAWaitWith130) {
    SimProcess sim(With(kDevice, {"--silent"}));
    ASSERT_FALSE(sim.path().empty());
    // The time-out of 10 s is far longer than the 300 ms before Ctrl+C, so the interrupt lands in
    // the middle of the wait.
    const CliRun run =
        RunCli(Command({"--port", sim.path(), "--timeout", "10000", "info"}, ""), 20000, 300);
    EXPECT_EQ(run.exitCode, 130) << run.err;
    // The whole of standard error is compared: an interrupted wait must not also be reported as a
    // device that did not answer.
    EXPECT_EQ(run.err, "counterctl: interrupted\n");
    // Half the time-out: a program that noticed the interrupt only once the wait had run out would
    // take 10 s and fail here.
    EXPECT_LT(run.ms, 5000);
}

// A device the user may not open (mode 000, or a root-owned pseudo-terminal for a user without
// rights): exit code 2 with the operating system's reason.
TEST(Counterctl, PermissionDeniedIsPortFailure) {
    SimProcess sim(kDevice);
    ASSERT_FALSE(sim.path().empty());
    // Built before the branches, since the root branch puts another program in front of it.
    std::vector<std::string> command = Command({"--port", sim.path(), "info"}, "");
    // Root may open a file whatever its mode, so taking the rights away proves nothing for root;
    // the program must run as another user instead.
    if (::geteuid() == 0) {
        // An environment without this tool cannot set up the situation, so the test is skipped and
        // does not count as failed.
        if (::access("/usr/bin/setpriv", X_OK) != 0) {
            GTEST_SKIP() << "running as root without setpriv: cannot be denied access";
        }
        // Another user: the pseudo-terminal belongs to root with mode 0620.
        ::chmod(sim.path().c_str(), 0600);
        ::chmod(NeutralConfig().c_str(), 0644);
        // Placed in front, so that setpriv changes the user and then runs counterctl; "--" ends
        // setpriv's own options. The groups are cleared because one kept from root could still
        // grant access to the terminal. The settings file was made readable for everyone above, as
        // otherwise the run would fail on it with exit code 1 before it reached the port.
        command.insert(command.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                         "--clear-groups", "--"});
    } else {
        // For an ordinary user mode 0 is enough, because it shuts out the owner too.
        ASSERT_EQ(::chmod(sim.path().c_str(), 0), 0);
    }
    const CliRun run = RunCli(command);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    // The name of the group differs between systems, so any word is accepted there.
    EXPECT_TRUE(std::regex_search(
        run.err,
        std::regex("^counterctl: cannot open /dev/pts/\\d+: Permission denied \\(no access: "
                   "add the user to the group \\w+")))
        << run.err;
}

// Without --port the device is the one config.ini maps the stored COM slot to, as in the window;
// --port COMn picks another slot of the same file.
TEST(Counterctl, ComSlotsComeFromTheSettingsFile) {
    SimProcess sim(kDevice);
    ASSERT_FALSE(sim.path().empty());
    const std::string config =
        (fs::temp_directory_path() / ("counterctl-slots-" + std::to_string(::getpid()) + ".ini"))
            .string();
    // The stored slot counts from 0 and the names from 1: ComPort=2 means COM3, which is mapped to
    // the simulator. COM4 leads to a path that does not exist, and the other slots have no entry.
    std::ofstream(config) << "[MAIN PARAMETERS]\nComPort=2\nComBaudRate=6\n[PORT NAMES]\nCOM3="
                          << sim.path() << "\nCOM4=/nonexistent/tty\n";
    // Called without Command(), which would bring in the neutral settings file; this test is about
    // its own.
    const CliRun stored = RunCli({COUNTERCTL_PATH, "--config", config, "address"});
    EXPECT_EQ(stored.exitCode, 0) << stored.err;
    EXPECT_EQ(stored.out, "address:  05\n");
    // The slot is accepted in small letters, and the message shows it in capitals together with
    // the path it stands for, so the user can see which entry of the file was used.
    const CliRun other = RunCli({COUNTERCTL_PATH, "--config", config, "--port", "com4", "info"});
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_EQ(other.err,
              "counterctl: cannot open COM4 (/nonexistent/tty): No such file or directory "
              "(device not found)\n");
    // A slot without an entry falls back to the serial port numbered one lower: COM8 becomes
    // /dev/ttyS7.
    const CliRun unnamed = RunCli({COUNTERCTL_PATH, "--config", config, "--port", "COM8", "info"});
    EXPECT_EQ(unnamed.exitCode, 2);
    EXPECT_TRUE(std::regex_search(unnamed.err, std::regex("cannot open COM8 \\(/dev/ttyS7\\)")))
        << unnamed.err;
    fs::remove(config);
}

}  // namespace

// A refused address leaves every device where it was.
TEST(CounterctlBus, TakenAddressWritesNothing) {
    // One simulator serves both runs, so the scan sees the bus exactly as the refused command left
    // it.
    SimProcess sim(kBusOf3);
    ASSERT_FALSE(sim.path().empty()) << "countersim did not start";
    const CliRun refused =
        RunCli(Command({"--port", "{port}", "--address", "05", "set-address", "11"}, sim.path()));
    EXPECT_EQ(refused.exitCode, 6) << refused.err;
    // The range must reach past 2A to cover all three devices: up to 2F it does, and the short
    // time-out keeps the silent addresses from taking long.
    const CliRun scan =
        RunCli(Command({"--port", "{port}", "scan", "--to", "2F", "--timeout", "20"}, sim.path()));
    // Had the address been written, 05 would be gone and two devices would collide at 11; the full
    // list rules out both.
    EXPECT_EQ(scan.out, "05  " + kBus + "05\n11  " + kBus + "11\n2A  " + kBus + "2A\n");
}

// What stands where the settings file should be instead of one (the window's rule, shared code):
// refused at once with the reason when named by --config, and read as no file when it is the
// usual config.ini beside the program; never a wait on a pipe or an endless read of a device.
struct SpecialSettingsCase {
    const char* name;
    // Creates the special object at the path it is given, which must not exist yet. The lambdas in
    // the table capture nothing and so convert to this plain pointer.
    void (*make)(const std::string& path);
};
void PrintTo(const SpecialSettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class SpecialSettingsFile : public ::testing::TestWithParam<SpecialSettingsCase> {};

TEST_P(SpecialSettingsFile, IsRefusedWithoutWaiting) {
    // The name is the same for every row run in one process, so each row depends on the row before
    // it having removed the directory.
    const std::string dir =
        (fs::temp_directory_path() / ("counterctl-special-" + std::to_string(::getpid()))).string();
    fs::create_directories(dir);
    const std::string program = dir + "/counterctl";
    // The usual config.ini is looked for beside the program, so the test runs a copy in its own
    // directory and the one beside the built program stays untouched.
    fs::copy_file(COUNTERCTL_PATH, program, fs::copy_options::overwrite_existing);
    const std::string config = dir + "/config.ini";
    GetParam().make(config);

    // The limit of 5000 ms turns a program that hangs on the file into a failure of this test
    // instead of a stuck test run.
    const CliRun named = RunCli({program, "--config", config, "info"}, 5000);
    EXPECT_EQ(named.exitCode, 1) << named.err;
    EXPECT_EQ(named.err,
              "counterctl: cannot read the settings file " + config + ": not a regular file\n");

    // The usual config.ini: the defaults apply and the port named on the command line is tried.
    const CliRun usual = RunCli({program, "--port", dir + "/ttyUSB97", "info"}, 5000);
    // Code 2 and not 1: the run got past the settings and failed only at the port, whose name does
    // not exist in this directory.
    EXPECT_EQ(usual.exitCode, 2) << usual.err;
    EXPECT_TRUE(std::regex_search(
        usual.err, std::regex("^counterctl: cannot open .*/ttyUSB97: No such file or directory")))
        << usual.err;
    // Deletes a link without following it, so /dev/zero itself is not touched, and frees the path
    // for the next row, whose mkfifo or symlink would fail on an existing name.
    fs::remove_all(dir);
}

// Each kind fails in its own way if it is simply opened and read: a pipe without a writer blocks
// on opening, /dev/zero has no end, and a folder opens but cannot be read as a file. The link also
// checks that the test for a regular file looks at the target and not at the link.
INSTANTIATE_TEST_SUITE_P(
    Table, SpecialSettingsFile,
    ::testing::Values(
        SpecialSettingsCase{"NamedPipe",
                            [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        SpecialSettingsCase{
            "LinkToDevZero",
            [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); }},
        SpecialSettingsCase{"Folder", [](const std::string& p) { fs::create_directory(p); }}),
    RowName());
