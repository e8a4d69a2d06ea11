// counterctl's results sent where they cannot be written: /dev/full, and a file on a small file
// system that is full. Each command fails with the system's reason and exit status 10, as cat and
// sort do, and watch stops at the first row it cannot write instead of polling on (with --count 0
// it would poll for ever).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "ParamName.h"
#include "SimProcess.h"

namespace fs = std::filesystem;

namespace {

const char* const kWriteError = "counterctl: write error: No space left on device\n";

struct OutputCase {
    const char* name;
    std::vector<std::string> args;  // "{port}" stands for the simulator's device
};
void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

class Output : public ::testing::TestWithParam<OutputCase> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "counterctl-output-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        config_ = dir_ + "/neutral.ini";
        std::ofstream(config_) << "[MAIN PARAMETERS]\nComPort=0\n";
    }
    void TearDown() override {
        if (mounted_) {
            ::umount2(mount_.c_str(), MNT_DETACH);
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::vector<std::string> command(const std::string& port) const {
        std::vector<std::string> command = {COUNTERCTL_PATH, "--config", config_};
        for (const std::string& a : GetParam().args) {
            command.push_back(a == "{port}" ? port : a);
        }
        return command;
    }
    // A 64 KiB file system of its own, filled to the last byte; "" (with the reason in why) where
    // none can be mounted.
    std::string fullFileSystem(std::string& why) {
        mount_ = dir_ + "/small";
        fs::create_directory(mount_);
        if (::mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=64k") != 0) {
            why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return std::string();
        }
        mounted_ = true;
        std::ofstream fill(mount_ + "/fill", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 64 && fill; ++i) {
            fill.write(block.data(), static_cast<std::streamsize>(block.size()));
            fill.flush();
        }
        return mount_;
    }

private:
    std::string dir_;
    std::string config_;
    std::string mount_;
    bool mounted_ = false;
};

TEST_P(Output, OntoDevFullFailsWithTheReason) {
    if (::access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "/dev/full: " << std::strerror(errno);
    }
    SimProcess sim({"--no-motion"});
    ASSERT_FALSE(sim.path().empty());
    const CliRun run = RunCli(command(sim.path()), 10000, -1, "/dev/full");
    EXPECT_EQ(run.exitCode, 10) << run.err;
    EXPECT_EQ(run.err, kWriteError);
}

TEST_P(Output, OntoAFullFileSystemFailsWithTheReason) {
    std::string why;
    const std::string full = fullFileSystem(why);
    if (full.empty()) {
        GTEST_SKIP() << why;
    }
    SimProcess sim({"--no-motion"});
    ASSERT_FALSE(sim.path().empty());
    const CliRun run = RunCli(command(sim.path()), 10000, -1, full + "/out.txt");
    EXPECT_EQ(run.exitCode, 10) << run.err;
    EXPECT_EQ(run.err, kWriteError);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Output,
    ::testing::Values(
        OutputCase{"info", {"--port", "{port}", "info"}},
        OutputCase{"json_counters", {"--port", "{port}", "--json", "counters"}},
        OutputCase{"watch_csv", {"--port", "{port}", "watch", "--csv", "--count", "30"}},
        // Without --count watch polls until stopped: a failed row is what stops it.
        OutputCase{"watch_for_ever", {"--port", "{port}", "watch", "--interval", "20"}},
        OutputCase{"version", {"--version"}}),
    RowName());

}  // namespace
