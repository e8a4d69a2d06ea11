// The settings file's Unix meanings: file modes, symbolic links, a write cut short by the file
// size limit, and permission bits for a user who is not root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "IniFile.h"
#include "IniTestFiles.h"
#include "ParamName.h"

const char* const kNewFileEol = "\n";
const char* const kReasonReadOnly = "Permission denied";
const char* const kReasonNotAFolder = "Not a directory";
const char* const kReasonNoFolder = "No such file or directory";

// ---- what stands at the settings file's path instead of a settings file ----

// Each is read as an unreadable file: at once (a pipe without a writer never blocks), without
// reading a device's endless bytes, with the reason kept; a write then refuses it with that reason.
struct SpecialCase {
    const char* name;
    void (*make)(const std::string& path);
    const char* reason;
};

class SpecialFileTest : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialFileTest, IsUnreadableWithItsReasonAndNotReplaced) {
    const SpecialCase& c = GetParam();
    TempDir dir;
    const std::string path = Utf8(dir.file("config.ini"));
    c.make(path);
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger(kMain, "ComPort", 9), 9);
    OsError why;
    EXPECT_EQ(ini.Status(&why), IniFileIo::ReadStatus::Unreadable);
    EXPECT_EQ(why.Reason(), c.reason);
    EXPECT_EQ(why.Path(), path);
    try {
        ini.WriteInteger(kMain, "ComPort", 4);
        ADD_FAILURE() << "the write succeeded";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.MessageWithReason(), "Unable to write to " + path + ": " + c.reason);
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"config.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpecialFileTest,
    ::testing::Values(
        SpecialCase{"NamedPipe",
                    [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
                    "not a regular file"},
        SpecialCase{"LinkToDevZero",
                    [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
                    "not a regular file"},
        SpecialCase{"Folder", [](const std::string& p) { fs::create_directory(Utf8Path(p)); },
                    "not a regular file"},
        // A sparse file one byte over the limit: refused by its size, not read.
        SpecialCase{"LargerThanAnySettingsFile",
                    [](const std::string& p) {
                        WriteFile(Utf8Path(p), "[MAIN PARAMETERS]\nComPort=1\n");
                        fs::resize_file(Utf8Path(p), IniFileIo::kMaxFileSize + 1);
                    },
                    "larger than 64 MiB, not a settings file"}),
    RowName());

// The largest file allowed is read whole (sparse, so cheap here).
TEST(IniFileRead, AFileOfTheLimitIsRead) {
    TempDir dir;
    const fs::path path = dir.file("config.ini");
    WriteFile(path, "[MAIN PARAMETERS]\nComPort=1\n");
    fs::resize_file(path, IniFileIo::kMaxFileSize);  // zero bytes after the section
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger(kMain, "ComPort", 9), 1);
    EXPECT_EQ(ini.Status(), IniFileIo::ReadStatus::Ok);
}

// ---- writing ----

TEST(IniFileWrite, KeepsThePermissionsOfTheFile) {
    TempDir dir;
    const fs::path path = dir.file("config.ini");
    WriteFile(path, "[MAIN PARAMETERS]\nComPort=1\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    TIniFile ini(path);
    ini.WriteInteger(kMain, "ComPort", 3);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(path), "[MAIN PARAMETERS]\nComPort=3\n");
}

TEST(IniFileWrite, WritesThroughASymbolicLink) {
    TempDir dir;
    const fs::path real = dir.file("real.ini");
    const fs::path link = dir.file("config.ini");
    WriteFile(real, "[MAIN PARAMETERS]\nComPort=1\n");
    fs::create_symlink(real, link);
    TIniFile ini(link);
    ini.WriteInteger(kMain, "ComPort", 4);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(real), "[MAIN PARAMETERS]\nComPort=4\n");
}

// A link whose target does not exist is written through too: the target is created when its
// folder exists, else the write fails; the link itself is never replaced.
struct LinkCase {
    const char* name;
    const char* target;   // what config.ini points at, relative to its folder
    bool absolute;        // the link holds the target's absolute path
    const char* created;  // the file the write creates, relative to the folder; nullptr: fails
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name << ": config.ini -> " << c.target << (c.absolute ? " (absolute)" : "");
}

class DanglingLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(DanglingLinkTest, WritesThroughOrFailsAndKeepsTheLink) {
    const LinkCase& c = GetParam();
    TempDir dir;
    fs::create_directory(dir.path() / "sub");
    fs::create_symlink("../other.ini", dir.path() / "sub" / "inner.ini");  // relative to sub/
    fs::create_symlink("config.ini", dir.file("loop.ini"));
    const fs::path link = dir.file("config.ini");
    const fs::path target = c.absolute ? dir.path() / c.target : fs::path(c.target);
    fs::create_symlink(target, link);
    const std::vector<std::string> before = dir.entries();

    TIniFile ini(link);
    if (c.created != nullptr) {
        ini.WriteInteger(kMain, "ComPort", 4);
        EXPECT_EQ(ReadFile(dir.file(c.created)), "[MAIN PARAMETERS]\nComPort=4\n");
        EXPECT_EQ(TIniFile(link).ReadInteger(kMain, "ComPort", -77), 4);
    } else {
        ExpectUnableToWrite(ini, Utf8(link));
        EXPECT_EQ(dir.entries(), before);  // nothing created, no temporary left
    }
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), target);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DanglingLinkTest,
    ::testing::Values(LinkCase{"BesideIt", "missing.ini", false, "missing.ini"},
                      LinkCase{"Absolute", "missing.ini", true, "missing.ini"},
                      LinkCase{"IntoAnExistingFolder", "sub/missing.ini", false, "sub/missing.ini"},
                      LinkCase{"ToALinkRelativeToItsOwnFolder", "sub/inner.ini", false,
                               "other.ini"},
                      LinkCase{"IntoAMissingFolder", "nofolder/missing.ini", false, nullptr},
                      LinkCase{"LoopOfLinks", "loop.ini", false, nullptr}),
    RowName());

// ---- failing writes ----

// A write that breaks off midway (the file size limit stops root too) leaves the old file whole
// and no temporary behind.
TEST(IniFileWriteFails, InterruptedWriteLeavesTheOldFileUntouched) {
    TempDir dir;
    const fs::path path = dir.file("config.ini");
    const std::string before =
        "[MAIN PARAMETERS]\r\nComPort=1\r\n; " + std::string(40, 'c') + "\r\n";
    WriteFile(path, before);
    TIniFile ini(path);
    {
        FileSizeLimit limit(before.size());
        try {
            ini.WriteInteger(kMain, "ComBaudRate", 8);
            ADD_FAILURE() << "the write succeeded";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Os().Text(), "write " + Utf8(path) + ": File too large");
        }
    }
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"config.ini"});
}

TEST(IniFileWriteFails, ReadOnlyFolderOrFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permission bits do not stop root";
    }
    TempDir dir;
    const fs::path path = dir.file("config.ini");
    WriteFile(path, "[MAIN PARAMETERS]\nComPort=1\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    TIniFile ini(path);
    EXPECT_THROW(ini.WriteInteger(kMain, "ComPort", 2), EIniFileException);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    EXPECT_THROW(ini.WriteInteger(kMain, "ComPort", 2), EIniFileException);
    EXPECT_EQ(ReadFile(path), "[MAIN PARAMETERS]\nComPort=1\n");
}
