// counterctl on a bus against countersim: an address change that would move more than the one
// device meant is refused with nothing written (a later scan shows the bus as it was), a slow
// device counts as a device, and a garbled answer is called what it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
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

const std::string kBus = "Датчик пассажиропотока, адрес ";
const std::string kCollisionLine = "two or more devices answer at this address (garbled answers)";

// A settings file that names no device.
std::string NeutralConfig() {
    static const std::string path = [] {
        const std::string p =
            (fs::temp_directory_path() / ("counterctl-bus-" + std::to_string(::getpid()) + ".ini"))
                .string();
        std::ofstream(p) << "[MAIN PARAMETERS]\nComPort=0\n";
        return p;
    }();
    return path;
}

CliRun Counterctl(const std::string& port, const std::vector<std::string>& args) {
    std::vector<std::string> command = {COUNTERCTL_PATH, "--config", NeutralConfig(), "--port",
                                        port};
    command.insert(command.end(), args.begin(), args.end());
    return RunCli(command, 60000);
}

// The bus as a scan lists it (time-out long enough for a device 400 ms late).
std::string Scan(const std::string& port) {
    return Counterctl(port, {"scan", "--to", "3F"}).out;
}

struct BusCase {
    const char* name;
    std::vector<std::string> sim;
    std::vector<std::string> args;
    int exitCode;
    std::string out;    // exact standard output
    std::string err;    // a regular expression standard error must match
    std::string after;  // the scan afterwards (the bus as the command left it)
};
void PrintTo(const BusCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<std::string> kShared = {"--no-motion", "--devices", "05,11,11,2A"};
const std::string kSharedScan =
    "05  " + kBus + "05\n11  " + kCollisionLine + "\n2A  " + kBus + "2A\n";
const std::string kLateScan = "05  " + kBus + "05\n11  " + kBus + "11\n2A  " + kBus + "2A\n";

class CounterctlOnABus : public ::testing::TestWithParam<BusCase> {};

TEST_P(CounterctlOnABus, WritesOnlyWhatItMeans) {
    const BusCase& c = GetParam();
    SimProcess sim(c.sim);
    ASSERT_FALSE(sim.path().empty()) << "countersim did not start";
    const CliRun run = Counterctl(sim.path(), c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_TRUE(std::regex_search(run.err, std::regex(c.err))) << run.err;
    EXPECT_EQ(Scan(sim.path()), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    AddressChange, CounterctlOnABus,
    ::testing::Values(
        BusCase{"shared_old_address_refused",
                kShared,
                {"--address", "11", "set-address", "12"},
                9,
                "",
                "^counterctl: several devices answer at 11: the change would move all of them; "
                "nothing was written\\n$",
                kSharedScan},
        BusCase{"verify_on_a_shared_address_is_no_success",
                kShared,
                {"--address", "11", "set-address", "12", "--verify", "--json"},
                9,
                "",
                "several devices answer at 11",
                kSharedScan},
        BusCase{"apply_address_step_on_a_shared_address",
                kShared,
                {"--address", "11", "apply", "--sensitivity", "7", "--set-address", "12"},
                9,
                "",
                "^counterctl: apply: step 2 of 2 \\(address\\) failed: several devices answer at "
                "11",
                kSharedScan},
        BusCase{"broadcast_write_with_several_devices_refused",
                kShared,
                {"set-address", "07", "--broadcast", "--verify"},
                9,
                "",
                "^counterctl: several devices answer at the broadcast address FF: the write would "
                "give all of them the address 07; nothing was written",
                kSharedScan},
        BusCase{"broadcast_write_with_one_device",
                {"--no-motion"},
                {"set-address", "07", "--broadcast"},
                0,
                "address:  07\n",
                "^$",
                "07  Датчик пассажиропотока, симулятор\n"},
        BusCase{"late_device_address_is_taken",
                {"--no-motion", "--devices", "05,11,2A", "--late", "11=400"},
                {"--address", "05", "set-address", "11", "--verify"},
                6,
                "",
                "^counterctl: address 11 is taken: a device answers there \\(\"" + kBus +
                    "11\"\\); nothing was written\\n$",
                kLateScan},
        BusCase{"late_device_moved_alone",
                {"--no-motion", "--devices", "05,11,2A", "--late", "11=100"},
                {"--address", "11", "set-address", "12", "--verify"},
                0,
                "address:   12\nverified:  true\n",
                "^$",
                "05  " + kBus + "05\n12  " + kBus + "11\n2A  " + kBus + "2A\n"}),
    RowName());

// A profile for the whole bus reaches the devices a scan lists, slow ones too.
struct AllCase {
    const char* name;
    std::vector<std::string> late;
};
void PrintTo(const AllCase& c, std::ostream* os) {
    *os << c.name;
}

class ApplyAllOnASlowBus : public ::testing::TestWithParam<AllCase> {};

TEST_P(ApplyAllOnASlowBus, ReachesEveryDeviceScanLists) {
    std::vector<std::string> options = {"--no-motion", "--devices", "05,11,2A"};
    options.insert(options.end(), GetParam().late.begin(), GetParam().late.end());
    SimProcess sim(options);
    ASSERT_FALSE(sim.path().empty());
    const std::string profile =
        (fs::temp_directory_path() / ("bus-profile-" + std::to_string(::getpid()) + ".json"))
            .string();
    std::ofstream(profile) << R"({"format": "configutil-device-profile", "version": 1,
        "settings": {"debounce": 10, "mode": "door", "sensitivity": 99}})";
    const CliRun scan = Counterctl(sim.path(), {"scan", "--to", "3F"});
    EXPECT_EQ(scan.out, kLateScan);
    const CliRun all =
        Counterctl(sim.path(), {"apply", "--profile", profile, "--all", "--verify", "--to", "3F"});
    fs::remove(profile);
    EXPECT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(all.out,
              "address 05  result applied  written sensitivity  verified true\n"
              "address 11  result applied  written sensitivity  verified true\n"
              "address 2A  result applied  written sensitivity  verified true\n");
    EXPECT_NE(all.err.find("the profile is on 3 of 3 devices found"), std::string::npos) << all.err;
}

INSTANTIATE_TEST_SUITE_P(Late, ApplyAllOnASlowBus,
                         ::testing::Values(AllCase{"every_device_100_ms", {"--late", "100"}},
                                           AllCase{"only_11_400_ms", {"--late", "11=400"}}),
                         RowName());

// watch names a garbled answer as such, in every form, where it once said no_answer: three devices
// answering the broadcast address at once.
struct WatchCase {
    const char* name;
    std::vector<std::string> format;
    std::string out;  // a regular expression
};
void PrintTo(const WatchCase& c, std::ostream* os) {
    *os << c.name;
}

class WatchOnABus : public ::testing::TestWithParam<WatchCase> {};

TEST_P(WatchOnABus, WritesGarbledEvents) {
    SimProcess sim({"--no-motion", "--devices", "05,11,2A"});
    ASSERT_FALSE(sim.path().empty());
    std::vector<std::string> args = {"watch", "--count", "2", "--interval", "60"};
    args.insert(args.end(), GetParam().format.begin(), GetParam().format.end());
    const CliRun run = Counterctl(sim.path(), args);
    EXPECT_EQ(run.exitCode, 4) << run.err;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(GetParam().out))) << run.out;
    EXPECT_TRUE(std::regex_search(
        run.err, std::regex("^(counterctl: [-0-9T:.]+Z the answer came garbled: several devices "
                            "on the broadcast address FF, or a noisy line\\n){2}$")))
        << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WatchOnABus,
    ::testing::Values(
        WatchCase{
            "csv",
            {"--csv"},
            "^time,in,out,door,manual_in,manual_out,events\\n([-0-9T:.]+Z,,,,,,garbled\\n){2}$"},
        WatchCase{"json",
                  {"--json"},
                  "^(\\{\"time\":\"[-0-9T:.]+Z\",\"address\":\"FF\",\"state\":\"garbled\"\\}\\n){"
                  "2}$"},
        WatchCase{"lines", {}, "^([-0-9T:.]+Z  address FF  state garbled\\n){2}$"}),
    RowName());

// A device on its own with a spoilt CRC is not called a collision for sure.
TEST(CounterctlGarble, OneDeviceWithABadCrcIsGarbledNotShared) {
    SimProcess sim({"--bad-crc"});
    ASSERT_FALSE(sim.path().empty());
    const CliRun run = Counterctl(sim.path(), {"--address", "05", "info"});
    EXPECT_EQ(run.exitCode, 4) << run.err;
    EXPECT_TRUE(std::regex_search(
        run.err, std::regex("^counterctl: /dev/pts/\\d+: the answer came garbled: several devices "
                            "on address 05, or a noisy line\\n$")))
        << run.err;
}

// reset-all: each device found alone is read with reset at its own address (the counters before
// the reset printed), the shared address skipped and named; afterwards the devices read 0.
TEST(CounterctlResetAll, ResetsEachDeviceAndSkipsASharedAddress) {
    SimProcess sim(
        {"--no-motion", "--counters", "7,3", "--door", "open", "--devices", "05,11,11,2A"});
    ASSERT_FALSE(sim.path().empty());
    const CliRun run = Counterctl(sim.path(), {"reset-all", "--to", "3F"});
    EXPECT_EQ(run.exitCode, 9) << run.err;
    EXPECT_EQ(run.out,
              "address 05  in 7  out 3  door open  reset true\n"
              "address 2A  in 7  out 3  door open  reset true\n");
    EXPECT_TRUE(std::regex_search(
        run.err, std::regex("address 11: more than one device answers[^\\n]*\\nreset-all: the "
                            "counters of 2 of 2 devices found were reset\\n$")))
        << run.err;
    for (const char* address : {"05", "2A"}) {
        const CliRun after = Counterctl(sim.path(), {"--address", address, "counters", "--json"});
        EXPECT_EQ(after.out, std::string("{\"address\":\"") + address +
                                 "\",\"in\":0,\"out\":0,\"door\":\"open\",\"reset\":false}\n");
    }
}

// assign-addresses: three new sensors connected one after another at the factory address 05 (the
// test connects the next one when a line says the last one moved) get 06, 07 and 08, each read
// back; the shared factory address of two new sensors at once is refused with nothing moved.
TEST(CounterctlAssign, AddressesThreeNewSensorsOneAfterAnother) {
    SimProcess sim({"--no-motion", "--connect-on-usr1"});
    ASSERT_FALSE(sim.path().empty());
    const std::string out =
        (fs::temp_directory_path() / ("assign-" + std::to_string(::getpid()) + ".out")).string();
    CliRun run;
    std::thread ctl([&] {
        run = RunCli({COUNTERCTL_PATH, "--config", NeutralConfig(), "--port", sim.path(),
                      "assign-addresses", "--factory", "05", "--from", "06", "--count", "3"},
                     30000, -1, out);
    });
    const auto lines = [&out] {
        std::ifstream in(out);
        return static_cast<int>(
            std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
    };
    for (int connected = 1; connected < 3; ++connected) {
        const std::int64_t until = MonotonicMs() + 10000;
        while (lines() < connected && MonotonicMs() < until) {
            ::usleep(20000);
        }
        ASSERT_EQ(lines(), connected);
        sim.signal(SIGUSR1);  // the next new sensor
    }
    ctl.join();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(out);
    EXPECT_EQ(text,
              "address 06  description Датчик пассажиропотока, симулятор  factory 05\n"
              "address 07  description Датчик пассажиропотока, симулятор 2  factory 05\n"
              "address 08  description Датчик пассажиропотока, симулятор 3  factory 05\n");
    EXPECT_EQ(Scan(sim.path()),
              "06  Датчик пассажиропотока, симулятор\n07  Датчик пассажиропотока, симулятор 2\n"
              "08  Датчик пассажиропотока, симулятор 3\n");
}

TEST(CounterctlAssign, TwoSensorsAtTheFactoryAddressAreNotMoved) {
    SimProcess sim({"--no-motion", "--devices", "05,05"});
    ASSERT_FALSE(sim.path().empty());
    const CliRun run = RunCli({COUNTERCTL_PATH, "--config", NeutralConfig(), "--port", sim.path(),
                               "assign-addresses", "--count", "1"},
                              20000, 1500, std::string(), SIGINT);
    EXPECT_EQ(run.exitCode, 130) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(std::regex_search(
        run.err, std::regex("^assign-addresses: waiting for a device at 05: connect the next "
                            "sensor\\nassign-addresses: several devices answer at 05 at once: "
                            "none is moved; leave one new sensor on the line\\nassign-addresses: "
                            "0 devices addressed\\n$")))
        << run.err;
    EXPECT_EQ(Scan(sim.path()), "05  " + kCollisionLine + "\n");
}

// watch --all: every device the scan finds, polled in turn every round; a device unplugged from
// the bus (countersim --disconnect-on-usr2) answers no more and its rows say so while the other
// device goes on.
TEST(CounterctlWatchAll, PollsEveryDeviceAcrossAnUnplug) {
    SimProcess sim({"--no-motion", "--counters", "4,2", "--door", "open", "--devices", "05,11",
                    "--disconnect-on-usr2"});
    ASSERT_FALSE(sim.path().empty());
    const std::string out =
        (fs::temp_directory_path() / ("watchall-" + std::to_string(::getpid()) + ".out")).string();
    CliRun run;
    std::thread ctl([&] {
        run = RunCli({COUNTERCTL_PATH, "--config", NeutralConfig(), "--port", sim.path(), "watch",
                      "--all", "--to", "20", "--count", "6", "--csv"},
                     30000, -1, out);
    });
    const auto rows = [&out] {
        std::ifstream in(out);
        return static_cast<int>(
            std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
    };
    const std::int64_t until = MonotonicMs() + 15000;
    while (rows() < 1 + 2 * 2 && MonotonicMs() < until) {  // the header and two rounds
        ::usleep(10000);
    }
    sim.signal(SIGUSR2);  // 11 off the bus
    ctl.join();
    EXPECT_EQ(run.exitCode, 3) << run.err;  // the last failed poll: no answer
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(std::regex_replace(line, std::regex("^[-0-9T:.]+Z,"), "T,"));
    }
    fs::remove(out);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "time,address,in,out,door,events");
    EXPECT_EQ(lines[1], "T,05,4,2,open,");
    EXPECT_EQ(lines[2], "T,11,4,2,open,");
    EXPECT_EQ(lines[11], "T,05,4,2,open,");
    EXPECT_EQ(lines[12], "T,11,,,,no_answer");
    // Each round asks both, in address order.
    for (std::size_t i = 1; i < lines.size(); i += 2) {
        EXPECT_EQ(lines[i].substr(0, 5), "T,05,") << i;
        EXPECT_EQ(lines[i + 1].substr(0, 5), "T,11,") << i;
    }
}

}  // namespace
