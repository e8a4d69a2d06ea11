// The settings file rules on their own: the integer rule, reading, in-place writing byte for byte,
// and failing writes that leave the old file as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "IniFile.h"
#include "IniTestFiles.h"
#include "ParamName.h"
#include "PortSettings.h"

// ---- the integer rule ----

struct IntCase {
    // Handed to IniStrToInt as it stands, blanks and signs included.
    const char* text;
    bool valid;
    // Compared only when valid is true; the 0 in the refused rows is a filler.
    std::int32_t value;
};
// GoogleTest finds this overload by the argument's type and uses it in failure messages, which
// would otherwise show the struct as raw bytes.
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" -> ";
    if (c.valid) {
        *os << c.value;
    } else {
        *os << "not an integer";
    }
}

// A row is named after its text, with the characters that cannot stand in a test name spelt
// out: "-0x5" -> "minus0x5", "$1A" -> "dollar1A", "1 2" -> "1_blank_2", "" -> "empty".
std::string IntCaseName(const ::testing::TestParamInfo<IntCase>& info) {
    // GoogleTest accepts only letters, digits and underscores in a parameter's name, and each name
    // must be unique in its suite. Spelling out the signs keeps rows such as "-$5" and "$-5"
    // apart: "minusdollar5" and "dollarminus5".
    std::string name;
    for (const char ch : std::string(info.param.text)) {
        switch (ch) {
            case '-':
                name += "minus";
                break;
            case '+':
                name += "plus";
                break;
            case '$':
                name += "dollar";
                break;
            case '.':
                name += "_dot_";
                break;
            case ' ':
                name += "_blank_";
                break;
            default:
                name += ch;
                break;
        }
    }
    // For "" the loop adds nothing, so the name of that row is left to TestName.
    return TestName(name);
}

class IniStrToIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(IniStrToIntTest, Converts) {
    const IntCase& c = GetParam();
    const std::optional<std::int32_t> got = IniStrToInt(c.text);
    // ASSERT rather than EXPECT: a wrongly empty result ends the test here, before *got is read.
    ASSERT_EQ(got.has_value(), c.valid) << '"' << c.text << '"';
    if (c.valid) {
        EXPECT_EQ(*got, c.value) << '"' << c.text << '"';
    }
}

// Hexadecimal text, after "0x" or "$", fills all 32 bits and is then taken as signed, so
// 0xFFFFFFFF is -1 while 0x100000000 is refused. Significant digits count, not length:
// 0x0000000105 is 261. Decimal text must lie within the signed range, and a sign is allowed only
// there. The lowest value is written -2147483647 - 1 because 2147483648 does not fit an int
// literal.
INSTANTIATE_TEST_SUITE_P(
    Table, IniStrToIntTest,
    ::testing::Values(IntCase{"6", true, 6}, IntCase{"0", true, 0}, IntCase{"-1", true, -1},
                      IntCase{"264", true, 264}, IntCase{"+7", true, 7}, IntCase{"007", true, 7},
                      IntCase{"0x02", true, 2}, IntCase{"0X1f", true, 31}, IntCase{"0x0", true, 0},
                      IntCase{"$1A", true, 26}, IntCase{"$ff", true, 255}, IntCase{"$0", true, 0},
                      IntCase{"2147483647", true, 2147483647},
                      IntCase{"-2147483648", true, -2147483647 - 1},
                      IntCase{"0xFFFFFFFF", true, -1}, IntCase{"$FFFFFFFF", true, -1},
                      IntCase{"0x0000000105", true, 0x105},
                      // "0x" alone is two characters: not the hexadecimal form, and no decimal.
                      IntCase{"0x", false, 0}, IntCase{"0X", false, 0}, IntCase{"$", false, 0},
                      IntCase{"0xg", false, 0}, IntCase{"$G1", false, 0}, IntCase{"0x-5", false, 0},
                      IntCase{"-0x5", false, 0}, IntCase{"-$5", false, 0}, IntCase{"$-5", false, 0},
                      IntCase{"$100000000", false, 0}, IntCase{"0x100000000", false, 0},
                      IntCase{"2147483648", false, 0}, IntCase{"-2147483649", false, 0},
                      IntCase{"99999999999999999999", false, 0}, IntCase{"", false, 0},
                      IntCase{"-", false, 0}, IntCase{"+", false, 0}, IntCase{"abc", false, 0},
                      IntCase{"5a", false, 0}, IntCase{"1 2", false, 0}, IntCase{"1.0", false, 0},
                      IntCase{"1e3", false, 0}),
    IntCaseName);

// ---- reading ----

struct ReadCase {
    const char* name;
    // The whole file, header lines included, so a row can also cover text that stands before the
    // first section.
    const char* contents;  // nullptr: no file
    const char* section;
    const char* key;
    // No row stores -77 in its file, so that result can only mean that the default was returned.
    std::int32_t expected;  // default is -77
};
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name << ": [" << c.section << "] " << c.key << " -> " << c.expected;
}

class ReadIntegerTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadIntegerTest, Reads) {
    const ReadCase& c = GetParam();
    TempDir dir;
    const fs::path path = dir.file("config.ini");
    // Without contents the path is left uncreated, and TIniFile is then built on a file that does
    // not exist.
    if (c.contents != nullptr) {
        WriteFile(path, c.contents);
    }
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger(c.section, c.key, -77), c.expected);
}

// A value that is no integer gives the default just as a missing key does. Blanks around section
// names, keys and values are dropped, and case does not matter in names. "ComPort==3" splits at
// the first '=', which leaves "=3", not a number. In FirstSectionWins the second section of the
// same name is not searched, so its ComPort=2 is not found.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadIntegerTest,
    ::testing::Values(
        ReadCase{"NoFile", nullptr, kMain, "ComPort", -77},
        ReadCase{"Plain", "[MAIN PARAMETERS]\nComBaudRate=6\n", kMain, "ComBaudRate", 6},
        ReadCase{"Minus1", "[MAIN PARAMETERS]\nComPort=-1\n", kMain, "ComPort", -1},
        ReadCase{"Hex", "[MAIN PARAMETERS]\r\nComPort=0x02\r\n", kMain, "ComPort", 2},
        ReadCase{"Letters", "[MAIN PARAMETERS]\nComBaudRate=fast\n", kMain, "ComBaudRate", -77},
        ReadCase{"Empty", "[MAIN PARAMETERS]\nComPort=\n", kMain, "ComPort", -77},
        ReadCase{"NoSection", "[OTHER]\nComPort=3\n", kMain, "ComPort", -77},
        ReadCase{"NoKey", "[MAIN PARAMETERS]\nComBits=3\n", kMain, "ComPort", -77},
        ReadCase{"SectionCase", "[main Parameters]\nComPort=4\n", kMain, "ComPort", 4},
        ReadCase{"KeyCase", "[MAIN PARAMETERS]\nCOMPORT=5\n", kMain, "ComPort", 5},
        ReadCase{"Blanks", "  [ MAIN PARAMETERS ]  \n\t ComPort \t=  6  \r\n", kMain, "ComPort", 6},
        ReadCase{"OtherSectionSameKey", "[A]\nComPort=1\n[MAIN PARAMETERS]\nComPort=2\n", kMain,
                 "ComPort", 2},
        ReadCase{"KeyOfNextSection", "[MAIN PARAMETERS]\n[B]\nComPort=1\n", kMain, "ComPort", -77},
        ReadCase{"FirstKeyWins", "[MAIN PARAMETERS]\nComPort=1\nComPort=2\n", kMain, "ComPort", 1},
        ReadCase{"FirstSectionWins", "[MAIN PARAMETERS]\nComBits=1\n[MAIN PARAMETERS]\nComPort=2\n",
                 kMain, "ComPort", -77},
        ReadCase{"CommentIsNoEntry", "[MAIN PARAMETERS]\n;ComPort=1\n#ComPort=2\n", kMain,
                 "ComPort", -77},
        ReadCase{"ValueWithEquals", "[MAIN PARAMETERS]\nComPort==3\n", kMain, "ComPort", -77},
        ReadCase{"NoFinalNewline", "[MAIN PARAMETERS]\nComPort=7", kMain, "ComPort", 7},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[MAIN PARAMETERS]\nComPort=3\n", kMain, "ComPort",
                 3},
        ReadCase{"BeforeAnySection", "ComPort=3\n[MAIN PARAMETERS]\n", kMain, "ComPort", -77}),
    RowName());

// A key that is present but empty gives "", not the default; only the absent COM3 gives "x".
// Integers differ: there an empty value falls back to the default.
TEST(IniFileRead, StringValueIsTrimmedAndDefaultWhenMissing) {
    TempDir dir;
    const fs::path path = dir.file("config.ini");
    WriteFile(path, "[port names]\r\ncom1 =  /dev/ttyUSB0 \r\nCOM2=\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("PORT NAMES", "COM1", "x"), "/dev/ttyUSB0");
    EXPECT_EQ(ini.ReadString("PORT NAMES", "COM2", "x"), "");
    EXPECT_EQ(ini.ReadString("PORT NAMES", "COM3", "x"), "x");
}

// Neither the constructor nor the read may throw here; the caller simply gets its default of 9.
TEST(IniFileRead, AFolderInPlaceOfTheFileCountsAsMissing) {
    TempDir dir;
    fs::create_directory(dir.file("config.ini"));
    TIniFile ini(dir.file("config.ini"));
    EXPECT_EQ(ini.ReadInteger(kMain, "ComPort", 9), 9);
}

// ---- writing ----

TEST(IniFileWrite, NoFileCreatesTheSectionWithTheFiveKeysInOrder) {
    TempDir dir;
    const fs::path path = dir.file("config.ini");
    TIniFile ini(path);
    // Each of the five writes is separate. The first creates the file and the section, and the
    // later ones each add a key after the last entry, which is what gives the order checked below.
    WriteFive(ini, 0, 8, 3, 0, 2);
    std::string expected;
    for (const char* line : {"[MAIN PARAMETERS]", "ComPort=0", "ComBaudRate=8", "ComBits=3",
                             "ComParity=0", "ComStopbits=2"}) {
        // A new file has no line ending to follow, so the expected text is put together with the
        // platform's own.
        expected += std::string(line) + kNewFileEol;
    }
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"config.ini"});  // no temporary left
}

// One edit of a whole file text: before and after are compared byte for byte, so line endings and
// blanks count.
struct EditCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name << ": [" << c.section << "] " << c.key << " = " << c.value;
}

class WithValueTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(WithValueTest, EditsInPlace) {
    const EditCase& c = GetParam();
    // WithValue is static and works from text to text, so these rows need no folder and no file.
    EXPECT_EQ(TIniFile::WithValue(c.before, c.section, c.key, c.value), c.after);
}

// A present key keeps its spelling and the blanks around '=', but blanks after the old value go:
// "comport = 7  " becomes "comport = 0". A new key follows the section's last entry, ahead of
// blank lines and comments, or stands right under the header when there is no entry. A new section
// is set off by a blank line. Added lines use the file's own ending, and an unfinished last line
// is ended first; replacing a value on such a line adds no ending.
INSTANTIATE_TEST_SUITE_P(
    Table, WithValueTest,
    ::testing::Values(
        EditCase{"ReplacedWhereItStandsCrlf",
                 "; my port\r\n[PORT NAMES]\r\nCOM1=/dev/ttyUSB0\r\n\r\n[Main Parameters]\r\n"
                 "comport = 7  \r\nComBits=3\r\n\r\n[Other]\r\nx=1\r\n",
                 kMain, "ComPort", "0",
                 "; my port\r\n[PORT NAMES]\r\nCOM1=/dev/ttyUSB0\r\n\r\n[Main Parameters]\r\n"
                 "comport = 0\r\nComBits=3\r\n\r\n[Other]\r\nx=1\r\n"},
        EditCase{"NewKeyAfterTheSectionsLastEntry",
                 "[MAIN PARAMETERS]\r\nComPort=1\r\n\r\n; next\r\n[Other]\r\nx=1\r\n", kMain,
                 "ComBits", "3",
                 "[MAIN PARAMETERS]\r\nComPort=1\r\nComBits=3\r\n\r\n; next\r\n[Other]\r\nx=1\r\n"},
        EditCase{"NewKeyBeforeBlankLines", "[MAIN PARAMETERS]\nComPort=1\n\n\n[Other]\n", kMain,
                 "ComBits", "3", "[MAIN PARAMETERS]\nComPort=1\nComBits=3\n\n\n[Other]\n"},
        EditCase{"NewKeyInEmptySection", "[MAIN PARAMETERS]\n[Other]\n", kMain, "ComBits", "3",
                 "[MAIN PARAMETERS]\nComBits=3\n[Other]\n"},
        EditCase{"NewSectionAfterABlankLine", "[PORT NAMES]\r\nCOM1=/tmp/sim\r\n", kMain, "ComPort",
                 "0", "[PORT NAMES]\r\nCOM1=/tmp/sim\r\n\r\n[MAIN PARAMETERS]\r\nComPort=0\r\n"},
        EditCase{"NoFinalLineEnding", "[PORT NAMES]\nCOM1=/tmp/sim", kMain, "ComPort", "0",
                 "[PORT NAMES]\nCOM1=/tmp/sim\n\n[MAIN PARAMETERS]\nComPort=0\n"},
        EditCase{"KeyOnTheLastLineWithoutEnding", "[MAIN PARAMETERS]\nComPort=5", kMain, "ComPort",
                 "255", "[MAIN PARAMETERS]\nComPort=255"},
        EditCase{"EmptyValueReplaced", "[MAIN PARAMETERS]\nComPort=\n", kMain, "ComPort", "2",
                 "[MAIN PARAMETERS]\nComPort=2\n"},
        EditCase{"CommentedKeyIsLeftAlone", "[MAIN PARAMETERS]\n;ComPort=4\n", kMain, "ComPort",
                 "2", "[MAIN PARAMETERS]\nComPort=2\n;ComPort=4\n"},
        EditCase{"OnlyTheFirstSectionIsEdited",
                 "[MAIN PARAMETERS]\nComBits=1\n[MAIN PARAMETERS]\nComPort=2\n", kMain, "ComPort",
                 "9", "[MAIN PARAMETERS]\nComBits=1\nComPort=9\n[MAIN PARAMETERS]\nComPort=2\n"},
        // A lone CR ending the last line is part of that line's value ("3\r", not a number);
        // followed by a plain LF it would turn into a CRLF ending and the value into "3".
        EditCase{"LoneCrOnTheLastEntryStaysText", "[MAIN PARAMETERS]\nComBits=3\r", kMain,
                 "ComPort", "0", "[MAIN PARAMETERS]\nComBits=3\r\r\nComPort=0\n"},
        EditCase{"LoneCrOnTheLastEntryStaysTextCrlf", "[MAIN PARAMETERS]\r\nComBits=3\r", kMain,
                 "ComPort", "0", "[MAIN PARAMETERS]\r\nComBits=3\r\r\nComPort=0\r\n"},
        EditCase{"LoneCrBeforeANewSection", "[X]\nk=1\r", kMain, "ComPort", "0",
                 "[X]\nk=1\r\r\n\n[MAIN PARAMETERS]\nComPort=0\n"},
        EditCase{"OtherBytesKept", "[MAIN PARAMETERS]\nComPort=1\n[X]\nk=\xC0\xE1\xE2\tz\n", kMain,
                 "ComPort", "3", "[MAIN PARAMETERS]\nComPort=3\n[X]\nk=\xC0\xE1\xE2\tz\n"}),
    RowName());

// Each refused text would be read back as something else: a line break starts a new line, '=' in a
// key moves the split between key and value, and ']' closes the section header early. The value
// "1\r\n[X]" would even open another section.
TEST(IniFileWrite, RefusesNamesAndValuesThatWouldBreakTheFile) {
    EXPECT_THROW(TIniFile::WithValue("", kMain, "Com\nPort", "1"), std::invalid_argument);
    EXPECT_THROW(TIniFile::WithValue("", kMain, "Com=Port", "1"), std::invalid_argument);
    EXPECT_THROW(TIniFile::WithValue("", kMain, "ComPort", "1\r\n[X]"), std::invalid_argument);
    EXPECT_THROW(TIniFile::WithValue("", "A]B", "ComPort", "1"), std::invalid_argument);
    EXPECT_THROW(TIniFile::WithValue("", kMain, "", "1"), std::invalid_argument);
}

TEST(IniFileWrite, SaveKeepsEveryOtherByteOfAUsersFile) {
    TempDir dir;
    const fs::path path = dir.file("config.ini");
    // The keys stand in another order than WriteFive writes them, an unknown key comes last in the
    // section, and the file ends without a line ending. All of that has to survive the five
    // writes.
    const std::string before =
        "; written by hand\r\n[PORT NAMES]\r\nCOM1=/dev/ttyUSB0\r\n\r\n[MAIN PARAMETERS]\r\n"
        "ComBaudRate=6\r\nComPort=0x02\r\nextra = yes\r\n\r\n[Z]\r\nq=1";
    WriteFile(path, before);
    TIniFile ini(path);
    // ComPort already means 2 but is spelt 0x02, and the write turns it into plain decimal.
    // ComBaudRate stays ahead of it, and the three missing keys follow "extra", the section's last
    // entry.
    WriteFive(ini, 2, 6, 3, 0, 2);
    EXPECT_EQ(ReadFile(path),
              "; written by hand\r\n[PORT NAMES]\r\nCOM1=/dev/ttyUSB0\r\n\r\n[MAIN PARAMETERS]\r\n"
              "ComBaudRate=6\r\nComPort=2\r\nextra = yes\r\nComBits=3\r\nComParity=0\r\n"
              "ComStopbits=2\r\n\r\n[Z]\r\nq=1");
    // Read through the object that did the writing, so it must still give the right values after
    // five writes.
    EXPECT_EQ(ini.ReadString("PORT NAMES", "COM1", ""), "/dev/ttyUSB0");
}

// What another key means survives a save that adds a key after it.
TEST(IniFileWrite, AddedKeyLeavesTheValueBeforeItAsItWasRead) {
    TempDir dir;
    const fs::path path = dir.file("config.ini");
    WriteFile(path, "[MAIN PARAMETERS]\nComBits=3\r");
    // The CR is not followed by LF, so it belongs to the value instead of ending the line.
    EXPECT_EQ(TIniFile(path).ReadString(kMain, "ComBits", "none"), "3\r");
    TIniFile ini(path);
    ini.WriteInteger(kMain, "ComPort", 0);
    // A new object reads the file as it is on disk, apart from whatever the writing object may
    // hold.
    const TIniFile after(path);
    EXPECT_EQ(after.ReadString(kMain, "ComBits", "none"), "3\r");
    // "3\r" is no integer, hence the default. Had the added line merged the CR into a CRLF ending,
    // this would read 3.
    EXPECT_EQ(after.ReadInteger(kMain, "ComBits", -77), -77);
    EXPECT_EQ(after.ReadInteger(kMain, "ComPort", -77), 0);
}

// ---- failing writes ----

// A file nobody may write (mode 0444; on Windows the read-only attribute) stays unwritten, also
// for root and administrators, whom the folder would allow to replace it.
TEST(IniFileWriteFails, ReadOnlyFileStaysUnwrittenForEveryUser) {
    TempDir dir;
    const fs::path path = dir.file("config.ini");
    WriteFile(path, "[MAIN PARAMETERS]\nComPort=1\n");
    // With no option given, fs::permissions replaces the whole mode, so no write bit is left for
    // anyone. TempDir's destructor gives the owner's bits back before it removes the folder.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    TIniFile ini(path);
    errno = ENOENT;  // whatever errno holds later, the reason is the one of the refusal
    ExpectUnableToWrite(ini, Utf8(path), kReasonReadOnly);
    EXPECT_EQ(ReadFile(path), "[MAIN PARAMETERS]\nComPort=1\n");
    // The folder itself is writable, so a temporary file could have been created there; none may
    // remain after the refusal.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"config.ini"});
}

TEST(IniFileWriteFails, ParentIsARegularFile) {
    TempDir dir;
    WriteFile(dir.file("notadir"), "x");
    // The path runs through a regular file, so opening it fails whatever rights the user has, and
    // the test needs no permission bits.
    const fs::path path = dir.file("notadir") / "config.ini";
    TIniFile ini(path);
    ExpectUnableToWrite(ini, Utf8(path), kReasonNotAFolder);
    // The failed write must not replace the file that stands where a folder would be needed.
    EXPECT_EQ(ReadFile(dir.file("notadir")), "x");
}

TEST(IniFileWriteFails, RelativePathIsReportedInFull) {
    // Building the object on a path that cannot be written is no error; the failure comes with the
    // first write. The path is relative to the working directory, which must not contain such a
    // folder.
    TIniFile ini("no-such-folder-here/config.ini");
    // The message names the full path, so the expected text is the current directory joined with
    // the relative path.
    ExpectUnableToWrite(ini, Utf8(fs::current_path() / "no-such-folder-here" / "config.ini"),
                        kReasonNoFolder);
}

// The port settings written by the rules they are read by: what is read back is what was written;
// the "PORT NAMES" entries already as in the file are not touched (their spelling stays), a
// changed one is written, a cleared one written empty.
TEST(PortSettingsFile, WrittenAsReadAndOnlyChangedNamesTouched) {
    TempDir dir;
    const fs::path path = dir.file("config.ini");
    // Each name entry stands for one case: COM1 has blanks that must stay, COM2 gets another
    // device, and COM3 is to be cleared.
    WriteFile(path,
              "[MAIN PARAMETERS]\nComPort=0\n[PORT NAMES]\nCOM1 = /dev/ttyUSB0 \n"
              "COM2=/dev/ttyS9\nCOM3=/dev/x\n");
    TPortSettings s;
    s.Port = COM2;
    s.BaudRate = br9600;
    s.DataBits = dbSeven;
    s.ParityBits = prEven;
    s.StopBits = sbOneStopBit;
    // Equal to the file's entry once its blanks are trimmed, so it counts as unchanged and its
    // line is not rewritten.
    s.PortNames[0] = "/dev/ttyUSB0";
    // A name outside ASCII has to come back from the file unchanged too. PortNames[2] is not set
    // here, which is what clears COM3.
    s.PortNames[1] = "/dev/serial/by-id/usb-Порт";
    TIniFile ini(path);
    WritePortSettings(ini, s);
    TPortSettings back;
    // Read from disk by a new TIniFile into a separate struct, so the comparisons cover both the
    // writing and the reading rules.
    ReadPortSettings(TIniFile(path), back);
    EXPECT_EQ(back.Port, s.Port);
    EXPECT_EQ(back.BaudRate, s.BaudRate);
    EXPECT_EQ(back.DataBits, s.DataBits);
    EXPECT_EQ(back.ParityBits, s.ParityBits);
    EXPECT_EQ(back.StopBits, s.StopBits);
    EXPECT_EQ(back.PortNames, s.PortNames);
    const std::string text = ReadFile(path);
    // The blanks around '=' and after the value are the proof: a rewritten line would have lost
    // the trailing one.
    EXPECT_NE(text.find("COM1 = /dev/ttyUSB0 \n"), std::string::npos) << text;
    EXPECT_NE(text.find("COM3=\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("COM4"), std::string::npos) << "an entry missing and empty stays missing";
}
