// counterctl finding a device's line speed, and scanning a bus at every speed, against countersim
// devices that each talk at a speed of their own (a request at another speed reaches them as
// garbage, as on a real line).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "ParamName.h"
#include "SimProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string kBus = "Датчик пассажиропотока, адрес ";

// A settings file of its own per test (find-baud --save writes to it), at 19200 bit/s.
class ConfigFile {
public:
    explicit ConfigFile(const std::string& name)
        : path_((fs::temp_directory_path() /
                 ("counterctl-baud-" + name + "-" + std::to_string(::getpid()) + ".ini"))
                    .string()) {
        std::ofstream(path_) << "[MAIN PARAMETERS]\nComPort=0\nComBaudRate=8\n";
    }
    ~ConfigFile() { fs::remove(path_); }
    const std::string& path() const { return path_; }
    std::string text() const {
        std::ifstream in(path_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string path_;
};

CliRun Counterctl(const ConfigFile& config, const std::string& port,
                  const std::vector<std::string>& args) {
    std::vector<std::string> command = {COUNTERCTL_PATH, "--config", config.path(), "--port", port};
    command.insert(command.end(), args.begin(), args.end());
    return RunCli(command, 60000);
}

struct BaudCase {
    const char* name;
    std::vector<std::string> sim;
    std::vector<std::string> args;
    int exitCode;
    std::string out;  // exact standard output
    std::string err;  // a regular expression standard error must match
};
void PrintTo(const BaudCase& c, std::ostream* os) {
    *os << c.name;
}

class CounterctlBaud : public ::testing::TestWithParam<BaudCase> {};

}  // namespace

TEST_P(CounterctlBaud, FindsWhatEachSpeedGives) {
    const BaudCase& c = GetParam();
    SimProcess sim(c.sim);
    ASSERT_FALSE(sim.path().empty()) << "countersim did not start";
    const ConfigFile config(c.name);
    const CliRun run = Counterctl(config, sim.path(), c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_TRUE(std::regex_search(run.err, std::regex(c.err))) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CounterctlBaud,
    ::testing::Values(
        // From 19200 (config.ini) on, then 115200 down: found at the seventh speed tried.
        BaudCase{"device_at_9600",
                 {"--no-motion", "--baud", "9600", "--address", "0x2A"},
                 {"find-baud"},
                 0,
                 "baud:         9600\naddress:      2A\ndescription:  Датчик пассажиропотока, "
                 "симулятор\n",
                 "find-baud: 9600 bit/s, after 7 of 13 speeds"},
        BaudCase{"device_at_115200",
                 {"--no-motion", "--baud", "115200"},
                 {"find-baud", "--json"},
                 0,
                 "{\"baud\":115200,\"address\":\"05\",\"description\":\"Датчик "
                 "пассажиропотока, симулятор\"}\n",
                 "find-baud: 115200 bit/s, after 2 of 13 speeds"},
        // The speed of config.ini is tried first.
        BaudCase{"device_at_the_configured_speed",
                 {"--no-motion", "--baud", "19200"},
                 {"find-baud"},
                 0,
                 "baud:         19200\naddress:      05\ndescription:  Датчик "
                 "пассажиропотока, симулятор\n",
                 "after 1 of 13 speeds"},
        // Two devices of two speeds; --address picks one.
        BaudCase{"addressed_on_a_two_speed_bus",
                 {"--no-motion", "--devices", "06,07", "--baud", "06=9600,07=115200"},
                 {"--address", "06", "find-baud"},
                 0,
                 "baud:         9600\naddress:      06\ndescription:  " + kBus + "06\n",
                 "9600 bit/s, after 7 of 13"},
        // Two devices at one speed both answer the broadcast: garbage there, named; nothing
        // clean anywhere.
        BaudCase{"broadcast_to_two_devices_of_one_speed",
                 {"--no-motion", "--devices", "06,07", "--baud", "4800"},
                 {"find-baud"},
                 3,
                 "",
                 "at 4800 bit/s bytes came but no valid answer[^\\n]*\\n.*no answer from the "
                 "broadcast address FF at any of the 13 line speeds"},
        BaudCase{"silent_line",
                 {"--no-motion", "--silent"},
                 {"--timeout", "20", "find-baud"},
                 3,
                 "",
                 "no answer from the broadcast address FF at any of the 13 line speeds"},
        // The bus at every speed: each device listed with the speed it answered at, speeds
        // without devices skipped after one broadcast.
        BaudCase{"scan_every_speed_of_a_two_speed_bus",
                 {"--no-motion", "--devices", "06,07,08", "--baud", "06=9600,07=115200,08=9600"},
                 {"scan", "--baud", "all", "--to", "0F"},
                 0,
                 "07  115200  " + kBus + "07\n06  9600  " + kBus + "06\n08  9600  " + kBus + "08\n",
                 "115200 bit/s: scan: 1 of 16 addresses answered[^\\n]*\\n9600 bit/s: scan: 2 of "
                 "16 addresses answered[^\\n]*\\nscan: devices answered at 2 of 13 line speeds"}),
    RowName());

// --save keeps the speed found where both programs read it, and nothing else of the file changes.
TEST(CounterctlBaudSave, KeepsTheSpeedInTheSettingsFile) {
    SimProcess sim({"--no-motion", "--baud", "57600"});
    ASSERT_FALSE(sim.path().empty());
    const ConfigFile config("save");
    const CliRun run = Counterctl(config, sim.path(), {"find-baud", "--save"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(config.text(), "[MAIN PARAMETERS]\nComPort=0\nComBaudRate=11\n");
    // The next command opens the port at that speed and reaches the device.
    const CliRun info = Counterctl(config, sim.path(), {"info"});
    EXPECT_EQ(info.exitCode, 0) << info.err;
}

// The search costs what its waits cost: a silent line of 13 speeds in about the sum of their
// time-outs (7.9 s at 8N2 with 20 ms turn-round each), never much more.
TEST(CounterctlBaudTime, ASearchOfEverySpeedTakesItsTimeOuts) {
    SimProcess sim({"--no-motion", "--silent"});
    ASSERT_FALSE(sim.path().empty());
    const ConfigFile config("time");
    const CliRun run = Counterctl(config, sim.path(), {"find-baud"});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_GE(run.ms, 7800);
    EXPECT_LT(run.ms, 7800 * 13 / 10);
}
