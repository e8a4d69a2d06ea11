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
        EXPECT_THROW(ini.WriteInteger(kMain, "ComBaudRate", 8), EIniFileException);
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
