// The settings file's Windows meanings, on a Windows path with Cyrillic letters in it
// (C:\users\<user>\Temp\inifile-<n>\Настройки\config.ini): CRLF in a new file, the read-only
// attribute, a file another program holds open, hidden files, and symbolic links.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "IniFile.h"
#include "IniTestFiles.h"

const char* const kNewFileEol = "\r\n";
// Windows words these in the user's language: any reason is accepted, but one must be there.
const char* const kReasonReadOnly = "";
const char* const kReasonNotAFolder = "";
const char* const kReasonNoFolder = "";

namespace {

DWORD Attributes(const fs::path& path) {
    return ::GetFileAttributesW(path.c_str());
}

// A handle on the file as another program holds it, closed at the end of the scope.
class HeldFile {
public:
    HeldFile(const fs::path& path, DWORD share)
        : handle_(::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// A symbolic link as `mklink` makes it; false where the system makes none (Wine 8 reports success
// and creates nothing; Windows wants developer mode or the privilege).
bool MakeSymbolicLink(const fs::path& link, const fs::path& target) {
    ::CreateSymbolicLinkW(link.c_str(), target.c_str(),
                          SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    const DWORD attributes = Attributes(link);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

TEST(IniFileWindows, WritesAndReadsOnAPathWithCyrillicLetters) {
    TempDir dir;
    const fs::path path = dir.file("config.ini");
    const std::string shown = Utf8(path);
    ASSERT_GE(shown.size(), 3U);
    EXPECT_EQ(shown.substr(1, 2), ":\\") << shown;
    EXPECT_NE(shown.find("\\Настройки\\config.ini"), std::string::npos) << shown;

    TIniFile ini(path);
    EXPECT_EQ(ini.FileName(), shown);
    WriteFive(ini, 2, 6, 3, 0, 2);
    EXPECT_EQ(ReadFile(path),
              "[MAIN PARAMETERS]\r\nComPort=2\r\nComBaudRate=6\r\nComBits=3\r\nComParity=0\r\n"
              "ComStopbits=2\r\n");
    EXPECT_EQ(TIniFile(path).ReadInteger(kMain, "ComBaudRate", -77), 6);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"config.ini"});
}

// "Read-only" in the file's properties is the user's word: the file is not replaced, although
// the folder would let the program delete it and put a new one in its place.
TEST(IniFileWindows, ReadOnlyAttributeRefusesTheSave) {
    TempDir dir;
    const fs::path path = dir.file("config.ini");
    WriteFile(path, "[MAIN PARAMETERS]\r\nComPort=1\r\n");
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    TIniFile ini(path);
    ExpectUnableToWrite(ini, Utf8(path));
    EXPECT_EQ(ReadFile(path), "[MAIN PARAMETERS]\r\nComPort=1\r\n");
    EXPECT_TRUE(Attributes(path) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"config.ini"});  // no temporary left
}

// The new contents replace the file in one step: while another program holds the file open
// without letting it be deleted, the save fails and the old file stays whole.
TEST(IniFileWindows, FileHeldOpenByAnotherProgramStaysWhole) {
    TempDir dir;
    const fs::path path = dir.file("config.ini");
    const std::string before = "[MAIN PARAMETERS]\r\nComPort=1\r\n; kept\r\n";
    WriteFile(path, before);
    TIniFile ini(path);
    {
        const HeldFile holder(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(holder.IsOpen());
        ExpectUnableToWrite(ini, Utf8(path));
    }
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"config.ini"});
    ini.WriteInteger(kMain, "ComPort", 3);  // once it is closed, the save goes through
    EXPECT_EQ(ReadFile(path), "[MAIN PARAMETERS]\r\nComPort=3\r\n; kept\r\n");
}

// A file the user hid stays hidden after a save, and a visible one stays visible (attributes are
// the permissions a Windows user sets by hand).
TEST(IniFileWindows, SaveKeepsTheHiddenAttributeAsItWas) {
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden" : "visible");
        TempDir dir;
        const fs::path path = dir.file("config.ini");
        WriteFile(path, "[MAIN PARAMETERS]\r\nComPort=1\r\n");
        ASSERT_TRUE(::SetFileAttributesW(path.c_str(),
                                         hidden ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL));
        TIniFile ini(path);
        ini.WriteInteger(kMain, "ComPort", 3);
        EXPECT_EQ(ReadFile(path), "[MAIN PARAMETERS]\r\nComPort=3\r\n");
        EXPECT_EQ((Attributes(path) & FILE_ATTRIBUTE_HIDDEN) != 0, hidden);
    }
}

// A symbolic link (mklink) is written through to its target and stays a link; one whose target
// is missing is not replaced by a file.
TEST(IniFileWindows, SymbolicLinkIsWrittenThroughAndKept) {
    TempDir dir;
    const fs::path real = dir.file("real.ini");
    const fs::path link = dir.file("config.ini");
    WriteFile(real, "[MAIN PARAMETERS]\r\nComPort=1\r\n");
    if (!MakeSymbolicLink(link, real)) {
        GTEST_SKIP() << "this system makes no symbolic links (Wine 8; Windows without developer "
                        "mode)";
    }
    TIniFile ini(link);
    ini.WriteInteger(kMain, "ComPort", 4);
    EXPECT_EQ(ReadFile(real), "[MAIN PARAMETERS]\r\nComPort=4\r\n");
    EXPECT_TRUE(Attributes(link) & FILE_ATTRIBUTE_REPARSE_POINT);

    const fs::path dangling = dir.file("dangling.ini");
    ASSERT_TRUE(MakeSymbolicLink(dangling, dir.file("missing.ini")));
    TIniFile broken(dangling);
    EXPECT_THROW(broken.WriteInteger(kMain, "ComPort", 4), EIniFileException);
    EXPECT_TRUE(Attributes(dangling) & FILE_ATTRIBUTE_REPARSE_POINT);
}
