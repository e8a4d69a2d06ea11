// counterctl's device profiles end to end against countersim: a profile saved from one device and
// applied to another reads back equal; diff-profile on an equal and a different device; a broken
// profile refused with nothing on the line; a save onto what is not a regular file or through a
// planted link refused; the system's reason when a profile path does not read; a signal during a
// write that finishes the device in hand and says what was written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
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

// A folder of its own for the test's files, removed at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "counterctl-profiles-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        std::ofstream(file("neutral.ini")) << "[MAIN PARAMETERS]\nComPort=0\n";
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name)) << text;
        return file(name);
    }

private:
    std::string path_;
};

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Profiles : public ::testing::Test {
protected:
    CliRun Run(const std::string& port, std::vector<std::string> args) {
        std::vector<std::string> command = {COUNTERCTL_PATH, "--config", dir.file("neutral.ini"),
                                            "--port", port};
        command.insert(command.end(), args.begin(), args.end());
        return RunCli(command);
    }
    TempDir dir;
};

TEST_F(Profiles, SavedFromOneDeviceAppliedToAnotherReadsBackEqual) {
    SimProcess sim(
        {"--no-motion", "--devices", "05,11", "--jitter", "20,1", "--sensitivity", "150"});
    ASSERT_FALSE(sim.path().empty());
    const std::string profile = dir.file("depot.json");

    // 11 is given other settings first.
    ASSERT_EQ(Run(sim.path(), {"--address", "11", "set-debounce", "3", "--mode", "door"}).exitCode,
              0);
    ASSERT_EQ(Run(sim.path(), {"--address", "11", "set-sensitivity", "42"}).exitCode, 0);

    CliRun save = Run(sim.path(), {"--address", "05", "save-profile", profile, "--name", "Depot"});
    ASSERT_EQ(save.exitCode, 0) << save.err;
    EXPECT_EQ(save.out,
              "address:      05\n"
              "description:  Датчик пассажиропотока, адрес 05\n"
              "delay:        20\n"
              "mode:         always\n"
              "sensitivity:  150\n"
              "saved:        " +
                  profile + "\n");
    const std::string text = Read(profile);
    EXPECT_NE(text.find("\"format\": \"configutil-device-profile\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"description\": \"Датчик пассажиропотока, адрес 05\""), std::string::npos)
        << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("\"date\": \"20[0-9-]{8}T[0-9:]{8}Z\"")))
        << text;
    EXPECT_EQ(text.find("\"address\": \"05\"", text.find("\"settings\"")), std::string::npos)
        << "the address only when asked for:\n"
        << text;

    CliRun diff = Run(sim.path(), {"--address", "11", "--json", "diff-profile", profile});
    EXPECT_EQ(diff.exitCode, 7) << diff.err;
    EXPECT_EQ(diff.out,
              "{\"address\":\"11\",\"delay\":3,\"profile_delay\":20,\"mode\":\"door\","
              "\"profile_mode\":\"always\",\"sensitivity\":42,\"profile_sensitivity\":150,"
              "\"equal\":false}\n");

    CliRun apply = Run(sim.path(), {"--address", "11", "apply", "--profile", profile, "--verify"});
    ASSERT_EQ(apply.exitCode, 0) << apply.err;
    EXPECT_EQ(apply.out,
              "address:      11\n"
              "delay:        20\n"
              "mode:         always\n"
              "sensitivity:  150\n"
              "written:      delay, mode, sensitivity\n"
              "verified:     true\n");

    CliRun equal = Run(sim.path(), {"--address", "11", "diff-profile", profile});
    EXPECT_EQ(equal.exitCode, 0) << equal.err;
    EXPECT_EQ(equal.out,
              "address:      11\n"
              "delay:        20\n"
              "mode:         always\n"
              "sensitivity:  150\n"
              "equal:        true\n");

    // Applied again: everything matches, nothing is written.
    CliRun again = Run(sim.path(), {"--address", "11", "--json", "apply", "--profile", profile});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out,
              "{\"address\":\"11\",\"delay\":20,\"mode\":\"always\",\"sensitivity\":150,"
              "\"written\":\"nothing\"}\n");
}

// Three addresses on the line, two devices sharing 11: the profile goes to 05 and 2A, the
// collision is reported and skipped, and the exit status is the worst.
TEST_F(Profiles, AllOnABusOfThreeWithOneCollision) {
    SimProcess sim({"--no-motion", "--devices", "05,11,11,2A", "--sensitivity", "150"});
    ASSERT_FALSE(sim.path().empty());
    const std::string profile =
        dir.write("bus.json", R"({"format": "configutil-device-profile", "version": 1,
            "settings": {"debounce": 10, "mode": "door", "sensitivity": 99}})");
    ASSERT_EQ(Run(sim.path(), {"--address", "2A", "set-debounce", "4"}).exitCode, 0);

    CliRun all =
        Run(sim.path(), {"apply", "--profile", profile, "--all", "--verify", "--to", "30"});
    EXPECT_EQ(all.exitCode, 9) << all.err;
    EXPECT_EQ(all.out,
              "address 05  result applied  written sensitivity  verified true\n"
              "address 11  result collision\n"
              "address 2A  result applied  written delay, sensitivity  verified true\n");
    EXPECT_NE(all.err.find("address 11: more than one device answers"), std::string::npos)
        << all.err;
    EXPECT_NE(all.err.find("apply: the profile is on 2 of 3 devices found"), std::string::npos)
        << all.err;

    CliRun again =
        Run(sim.path(), {"apply", "--profile", profile, "--all", "--json", "--to", "30"});
    EXPECT_EQ(again.exitCode, 9) << again.err;
    EXPECT_EQ(again.out,
              "{\"address\":\"05\",\"result\":\"equal\",\"written\":\"nothing\"}\n"
              "{\"address\":\"11\",\"result\":\"collision\"}\n"
              "{\"address\":\"2A\",\"result\":\"equal\",\"written\":\"nothing\"}\n");
    for (const char* address : {"05", "2A"}) {
        EXPECT_EQ(Run(sim.path(), {"--address", address, "diff-profile", profile}).exitCode, 0)
            << address;
    }
}

TEST_F(Profiles, WithAddressTheAddressIsAppliedLast) {
    SimProcess sim({"--no-motion", "--address", "5"});
    ASSERT_FALSE(sim.path().empty());
    const std::string profile = dir.write("moved.json",
                                          R"({"format": "configutil-device-profile", "version": 1,
            "settings": {"debounce": 9, "mode": "door", "sensitivity": 99, "address": "07"}})");
    CliRun refused = Run(sim.path(), {"apply", "--profile", profile});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("would go to the broadcast address FF"), std::string::npos)
        << refused.err;

    CliRun apply = Run(sim.path(), {"--address", "05", "apply", "--profile", profile, "--verify"});
    ASSERT_EQ(apply.exitCode, 0) << apply.err;
    EXPECT_NE(apply.out.find("written:      delay, sensitivity, device_address\n"),
              std::string::npos)
        << apply.out;
    CliRun diff = Run(sim.path(), {"--address", "07", "diff-profile", profile});
    EXPECT_EQ(diff.exitCode, 0) << diff.out << diff.err;
    EXPECT_NE(diff.out.find("device_address:  07\n"), std::string::npos) << diff.out;
}

// A pseudo-terminal with no device behind it: what a program sends to its slave side is read
// from the master side.
class Line {
public:
    Line() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            return;
        }
        path_ = ::ptsname(master_);
        // Held open so the master side never reads as hung up between two openings.
        slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
    }
    ~Line() {
        ::close(slave_);
        ::close(master_);
    }
    const std::string& path() const { return path_; }
    // Every byte that reached the line within waitMs.
    std::string bytes(int waitMs) {
        std::string got;
        pollfd p{master_, POLLIN, 0};
        while (::poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN)) {
            char buf[256];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) {
                break;
            }
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

struct BrokenCase {
    const char* name;
    std::string file;     // "" for a file that does not exist
    std::string command;  // "apply", "diff-profile" or "all"
    std::string error;    // a regular expression the standard error must match
};
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenProfile : public ::testing::TestWithParam<BrokenCase> {
protected:
    TempDir dir;
};

TEST_P(BrokenProfile, IsRefusedWithNothingOnTheLine) {
    const BrokenCase& c = GetParam();
    Line line;
    ASSERT_FALSE(line.path().empty());
    const std::string file =
        c.file.empty() ? dir.file("missing.json") : dir.write("profile.json", c.file);
    std::vector<std::string> command = {
        COUNTERCTL_PATH, "--config", dir.file("neutral.ini"), "--port", line.path(),
        "--timeout",     "50"};
    if (c.command == "diff-profile") {
        command.insert(command.end(), {"--address", "05", "diff-profile", file});
    } else if (c.command == "all") {
        command.insert(command.end(), {"apply", "--profile", file, "--all", "--to", "01"});
    } else {
        command.insert(command.end(), {"--address", "05", "apply", "--profile", file});
    }
    const CliRun run = RunCli(command);
    EXPECT_EQ(run.exitCode, 8) << run.err;
    EXPECT_TRUE(std::regex_search(run.err, std::regex(c.error))) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(line.bytes(200), "") << "sent although the profile did not read";
}

const std::string kHead = R"({"format": "configutil-device-profile", "version": 1, "settings": )";

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenProfile,
    ::testing::Values(BrokenCase{"missing_file", "", "apply",
                                 "cannot use the profile .*missing.json: no such file"},
                      BrokenCase{"truncated", kHead + R"({"debounce": 20, "mode": "do)", "apply",
                                 "not a JSON document: the file ends in the middle of a value"},
                      BrokenCase{"out_of_range",
                                 kHead + R"({"debounce": 20, "mode": "door", "sensitivity": 300}})",
                                 "apply", "settings.sensitivity: 300 is outside 0..255"},
                      BrokenCase{"missing_field", kHead + R"({"debounce": 20, "sensitivity": 3}})",
                                 "all", "settings.mode: missing"},
                      BrokenCase{"misspelt_setting",
                                 kHead + R"({"debounce": 20, "mode": "door", "sensitivity": 150, )"
                                         R"("sensitivty": 90}})",
                                 "apply",
                                 "settings.sensitivty: unknown setting, did you mean "
                                 "sensitivity\\?"},
                      BrokenCase{"foreign", R"({"name": "left-pad", "version": "1.3.0"})",
                                 "diff-profile", "not a device profile"}),
    RowName());

// What the check above looks at does show bytes: a good profile to a silent line is sent.
TEST(BrokenProfileLine, AGoodProfileIsSeenOnTheLine) {
    TempDir dir;
    Line line;
    ASSERT_FALSE(line.path().empty());
    const std::string file =
        dir.write("good.json", kHead + R"({"debounce": 20, "mode": "door", "sensitivity": 3}})");
    const CliRun run =
        RunCli({COUNTERCTL_PATH, "--config", dir.file("neutral.ini"), "--port", line.path(),
                "--timeout", "50", "--address", "05", "apply", "--profile", file});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(line.bytes(200), std::string("\x11\x05\x21\x00\x00\x0F", 6));
}

// ---- what stands at the path a profile is saved to ----

// A profile is saved only over a regular file: a pipe, a device (also through a link), a socket
// or a folder stays what it is, with the reason. A link is followed when it belongs to the user or
// to the owner of its folder, never when another user planted it in a shared sticky folder (as
// /tmp is): the save would land on a file of the planter's choosing.
struct SaveCase {
    const char* name;
    const char* at;  // where the profile is saved, in the test's folder
    // Makes what stands at `path` in the test's folder `dir`; returns the file a link there
    // points to, "" for none.
    std::string (*make)(const std::string& dir, const std::string& path);
    int exitCode;
    std::string error;  // a regular expression the standard error must match; "" for empty
};
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const kKept = "kept as it was\n";

// A file of root's that nobody else may read or write, as a target of a planted link.
std::string Secret(const std::string& dir) {
    const std::string secret = dir + "/secret";
    std::ofstream(secret) << kKept;
    ::chmod(secret.c_str(), 0600);
    return secret;
}

// A sticky folder everybody may write, as /tmp is, holding path: a link to the secret owned by
// `owner`.
std::string StickyLink(const std::string& dir, const std::string& path, uid_t owner) {
    const std::string secret = Secret(dir);
    ::mkdir((dir + "/shared").c_str(), 01777);
    ::chmod((dir + "/shared").c_str(), 01777);
    if (::symlink(secret.c_str(), path.c_str()) != 0 || ::lchown(path.c_str(), owner, owner) != 0) {
        return std::string();
    }
    return secret;
}

class SaveOnto : public ::testing::TestWithParam<SaveCase> {
protected:
    TempDir dir;
};

TEST_P(SaveOnto, OnlyARegularFileIsReplaced) {
    const SaveCase& c = GetParam();
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the device node and the links of another user need root";
    }
    SimProcess sim({"--no-motion"});
    ASSERT_FALSE(sim.path().empty());
    const std::string path = dir.file(c.at);
    const std::string target = c.make(dir.file(""), path);
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);

    const CliRun run = RunCli({COUNTERCTL_PATH, "--config", dir.file("neutral.ini"), "--port",
                               sim.path(), "save-profile", path});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    if (c.error.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.error))) << run.err;
    }
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << "what stood there was replaced";
    if (c.exitCode != 0) {
        if (!target.empty()) {
            EXPECT_EQ(Read(target), kKept) << target;
        }
    } else {
        EXPECT_NE(Read(target).find("configutil-device-profile"), std::string::npos)
            << "not written through the link";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SaveOnto,
    ::testing::Values(
        SaveCase{"named_pipe", "profile.json",
                 [](const std::string&, const std::string& path) {
                     ::mkfifo(path.c_str(), 0644);
                     return std::string();
                 },
                 8, "^counterctl: cannot write the profile .*profile.json: not a regular file\n$"},
        // A node of its own (the zero device's numbers), so a failing save harms no real device.
        SaveCase{"device_through_link", "profile.json",
                 [](const std::string& dir, const std::string& path) {
                     ::mknod((dir + "zero").c_str(), S_IFCHR | 0666, makedev(1, 5));
                     ::symlink((dir + "zero").c_str(), path.c_str());
                     return std::string();
                 },
                 8, "^counterctl: cannot write the profile .*profile.json: not a regular file\n$"},
        SaveCase{"socket", "profile.json",
                 [](const std::string&, const std::string& path) {
                     const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                     sockaddr_un address{};
                     address.sun_family = AF_UNIX;
                     path.copy(address.sun_path, sizeof address.sun_path - 1);
                     ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
                     ::close(fd);
                     return std::string();
                 },
                 8, "^counterctl: cannot write the profile .*profile.json: not a regular file\n$"},
        SaveCase{"folder", "profile.json",
                 [](const std::string&, const std::string& path) {
                     ::mkdir(path.c_str(), 0755);
                     return std::string();
                 },
                 8, "^counterctl: cannot write the profile .*profile.json: not a regular file\n$"},
        SaveCase{"sticky_folder_link_of_another_user", "shared/profile.json",
                 [](const std::string& dir, const std::string& path) {
                     return StickyLink(dir, path, 65534);
                 },
                 8,
                 "^counterctl: cannot write the profile .*shared/profile.json: a link of another "
                 "user in a folder of a third, not followed\n$"},
        // The same link made by the folder's owner (root, who runs the test) is written through.
        SaveCase{"sticky_folder_link_of_its_owner", "shared/profile.json",
                 [](const std::string& dir, const std::string& path) {
                     return StickyLink(dir, path, 0);
                 },
                 0, ""}),
    RowName());

// ---- why a profile path does not read ----

// The system's own reason, not "no such file": a loop of links, and a folder the user may not
// enter (run as nobody where the test runs as root, since root enters every folder).
TEST(ProfileReason, ALinkLoopIsNamed) {
    TempDir dir;
    Line line;
    ASSERT_FALSE(line.path().empty());
    const std::string path = dir.file("loop.json");
    ASSERT_EQ(::symlink("loop.json", path.c_str()), 0);
    const CliRun run = RunCli({COUNTERCTL_PATH, "--config", dir.file("neutral.ini"), "--port",
                               line.path(), "--address", "05", "apply", "--profile", path});
    EXPECT_EQ(run.exitCode, 8) << run.err;
    EXPECT_EQ(run.err, "counterctl: cannot use the profile " + path +
                           ": cannot be read: Too many levels of symbolic links\n");
    EXPECT_EQ(line.bytes(200), "");
}

TEST(ProfileReason, AFolderThatMayNotBeEnteredIsNamed) {
    TempDir dir;
    Line line;
    ASSERT_FALSE(line.path().empty());
    const std::string locked = dir.file("locked");
    ASSERT_EQ(::mkdir(locked.c_str(), 0700), 0);
    const std::string path = locked + "/p.json";
    std::ofstream(path) << kHead << R"({"debounce": 20, "mode": "door", "sensitivity": 3}})";
    std::vector<std::string> command = {
        COUNTERCTL_PATH, "--config", dir.file("neutral.ini"), "--port", line.path(),
        "--address",     "05",       "diff-profile",          path};
    if (::geteuid() == 0) {
        if (::access("/usr/bin/setpriv", X_OK) != 0) {
            GTEST_SKIP() << "running as root without setpriv: every folder may be entered";
        }
        // nobody passes through the test's folder and reads its settings file, but not the
        // locked folder.
        ::chmod(dir.file("").c_str(), 0711);
        ::chmod(dir.file("neutral.ini").c_str(), 0644);
        command.insert(command.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                         "--clear-groups", "--"});
    } else {
        ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    }
    const CliRun run = RunCli(command);
    ::chmod(locked.c_str(), 0700);
    EXPECT_EQ(run.exitCode, 8) << run.err;
    EXPECT_EQ(run.err, "counterctl: cannot use the profile " + path +
                           ": cannot be read: Permission denied\n");
}

// ---- a signal while a profile is written ----

// Every answer comes 300 ms late, so the signal lands while the device in hand is being read or
// written: that device is finished (each request within its time-out) and reads back equal, the
// devices after it are not begun, and standard error says what was and was not written.
TEST(ProfileSignal, TheDeviceInHandIsFinished) {
    TempDir dir;
    SimProcess sim({"--no-motion", "--devices", "05,06", "--jitter", "5,1", "--sensitivity", "150",
                    "--late", "300"});
    ASSERT_FALSE(sim.path().empty());
    const std::string profile =
        dir.write("p.json", kHead + R"({"debounce": 20, "mode": "door", "sensitivity": 99}})");
    const std::vector<std::string> base = {COUNTERCTL_PATH, "--config", dir.file("neutral.ini"),
                                           "--port",        sim.path(), "--timeout",
                                           "1000"};
    const auto with = [&base](std::vector<std::string> args) {
        std::vector<std::string> command = base;
        command.insert(command.end(), args.begin(), args.end());
        return command;
    };

    // One device: reads until 600 ms, writes until 1200 ms, read back until 1800 ms.
    CliRun one = RunCli(with({"--address", "05", "apply", "--profile", profile, "--verify"}), 20000,
                        800, std::string(), SIGTERM);
    EXPECT_EQ(one.exitCode, 130) << one.err;
    EXPECT_EQ(one.err,
              "counterctl: interrupted; the device in hand was finished first: written: delay, "
              "mode, sensitivity; not written: nothing\n");
    EXPECT_NE(one.out.find("written:      delay, mode, sensitivity\n"), std::string::npos)
        << one.out;
    EXPECT_EQ(RunCli(with({"--address", "05", "diff-profile", profile})).exitCode, 0);

    // The bus, with another sensitivity: the scan until 600 ms and its listening for late answers
    // until 1600 ms, then 05 is read until 2200 ms, written until 2500 ms and read back until
    // 2800 ms; 06 is not begun.
    const std::string second =
        dir.write("q.json", kHead + R"({"debounce": 20, "mode": "door", "sensitivity": 77}})");
    CliRun all = RunCli(
        with({"apply", "--profile", second, "--all", "--verify", "--from", "05", "--to", "06"}),
        20000, 2300, std::string(), SIGTERM);
    EXPECT_EQ(all.exitCode, 130) << all.err;
    EXPECT_EQ(all.out, "address 05  result applied  written sensitivity  verified true\n");
    EXPECT_EQ(all.err,
              "counterctl: interrupted: the profile is on 1 of 2 devices found; not begun: 06\n");
    EXPECT_EQ(RunCli(with({"--address", "05", "diff-profile", second})).exitCode, 0);
    EXPECT_EQ(RunCli(with({"--address", "06", "diff-profile", second})).exitCode, 7);
}

}  // namespace
