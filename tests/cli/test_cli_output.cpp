// counterctl's output forms, the answer checks and the line timing, without a port.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "AnswerCheck.h"
#include "CliText.h"
#include "Frame.h"
#include "LineTiming.h"
#include "ParamName.h"
#include "Requests.h"
#include "ResultRecord.h"

namespace {

ResultRecord Counters() {
    return ResultRecord()
        .Text("address", "05")
        .Number("in", 1280)
        .Number("out", 4096)
        .Text("door", "closed")
        .Flag("reset", false);
}

TEST(ResultForms, HumanLinesAreAligned) {
    EXPECT_EQ(Counters().Human(),
              "address:  05\n"
              "in:       1280\n"
              "out:      4096\n"
              "door:     closed\n"
              "reset:    false\n");
}

TEST(ResultForms, JsonKeepsOrderAndTypes) {
    EXPECT_EQ(
        Counters().Json(),
        "{\"address\":\"05\",\"in\":1280,\"out\":4096,\"door\":\"closed\",\"reset\":false}\n");
}

TEST(ResultForms, WatchLine) {
    const ResultRecord r = ResultRecord()
                               .Text("time", "2026-12-16T05:30:00.123Z")
                               .Text("address", "05")
                               .Number("in", 7)
                               .Text("door", "open");
    EXPECT_EQ(r.Line(), "2026-12-16T05:30:00.123Z  address 05  in 7  door open\n");
}

// Device texts reach the terminal as plain text and JSON as valid strings.
struct TextCase {
    const char* name;
    std::string text;
    std::string plain;
    std::string json;
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DeviceText, IsShownSafely) {
    const TextCase& c = GetParam();
    EXPECT_EQ(PlainText(c.text), c.plain);
    EXPECT_EQ(JsonString(c.text), c.json);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeviceText,
    ::testing::Values(TextCase{"cyrillic_kept", "Датчик", "Датчик", "\"Датчик\""},
                      TextCase{"terminal_escape", "A\x1B[2JB", "A\\x1B[2JB", "\"A\\u001B[2JB\""},
                      TextCase{"quotes_and_backslash", "a\"b\\c", "a\"b\\c", "\"a\\\"b\\\\c\""},
                      TextCase{"newline_and_tab", "a\nb\tc", "a\\x0Ab\\x09c", "\"a\\nb\\tc\""},
                      TextCase{"c1_control_and_del",
                               "a\xC2\x9B"
                               "b\x7F",
                               "a\\x9Bb\\x7F",
                               "\"a\xC2\x9B"
                               "b\x7F\""},
                      // Bytes that are no UTF-8: a Latin-1 letter, a cut sequence, an overlong
                      // slash, a surrogate; JSON gets U+FFFD for each byte.
                      TextCase{"latin1_byte", "D\xE9p", "D\\xE9p", "\"D\xEF\xBF\xBDp\""},
                      TextCase{"cut_sequence", "a\xD0", "a\\xD0", "\"a\xEF\xBF\xBD\""},
                      TextCase{"overlong_slash", "\xC0\xAF", "\\xC0\\xAF",
                               "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
                      TextCase{"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80",
                               "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}),
    RowName());

// ---- answer checks ----

Answer Of(std::uint8_t code, std::uint8_t sender) {
    Answer a;
    a.Code = code;
    a.Sender = sender;
    return a;
}

TEST(AnswerChecks, KindAndSender) {
    RequestFields f;
    f.Addr_Edit = "05";
    const AnswerExpectation counters = ExpectedAnswer(ReadCountersRequest(f));
    EXPECT_EQ(Mismatch(Of(CmdReadCounters, 0x05), counters), "");
    EXPECT_EQ(Mismatch(Of(CmdReadCountersReset, 0x05), counters), "") << "both codes of a pair";
    EXPECT_EQ(Mismatch(Of(CmdReadCounters, 0x11), counters),
              "an answer from address 11 where 05 was asked");
    EXPECT_EQ(Mismatch(Of(CmdReadSensitivity, 0x05), counters),
              "a sensitivity answer where a counters answer was expected");

    const AnswerExpectation broadcast = ExpectedAnswer(DeviceInfoRequest());
    EXPECT_EQ(Mismatch(Of(CmdDeviceInfo, 0x2A), broadcast), "") << "anyone may answer FF";

    f.Addr_Edit = "07";
    const AnswerExpectation renamed = ExpectedAnswer(WriteAddressRequest(f, 0x05));
    EXPECT_EQ(Mismatch(Of(CmdWriteAddress, 0x07), renamed), "") << "under the new address";
    EXPECT_EQ(Mismatch(Of(CmdWriteAddress, 0x05), renamed), "") << "or the old one (refused)";
    EXPECT_NE(Mismatch(Of(CmdWriteAddress, 0x06), renamed), "");
}

// What the user typed (a path, a value) reaches standard error without a byte the terminal would
// act on: controls and bytes that are no UTF-8 as \xNN, letters of any script as they are.
TEST(UserText, IsShownSafelyInMessages) {
    EXPECT_EQ(MessageLine("cannot open \x1B[31mred\nX: No such file"),
              "counterctl: cannot open \\x1B[31mred\\x0AX: No such file\n");
    EXPECT_EQ(PlainText("a\x9B"
                        "31mb\xFF"),
              "a\\x9B31mb\\xFF");
    EXPECT_EQ(PlainText("cut \xD0"), "cut \\xD0");
    EXPECT_EQ(PlainText("/dev/ttyПорт\xF0\x9F\x94\x8C"), "/dev/ttyПорт\xF0\x9F\x94\x8C");
}

// A late answer to an earlier request is passed over while waiting, never taken for the answer.
TEST(AnswerChecks, AnswersToOtherRequests) {
    RequestFields f;
    f.Addr_Edit = "05";
    const AnswerExpectation counters = ExpectedAnswer(ReadCountersRequest(f));
    EXPECT_FALSE(AnswersAnotherRequest(Of(CmdReadCounters, 0x05), counters));
    EXPECT_FALSE(AnswersAnotherRequest(Of(CmdReadCountersReset, 0x05), counters));
    EXPECT_FALSE(AnswersAnotherRequest(Of(CmdReadCounters, 0x11), counters)) << "another device";
    EXPECT_TRUE(AnswersAnotherRequest(Of(CmdDeviceInfo, 0x05), counters));

    f.ed_jitter = "12";
    const AnswerExpectation write = ExpectedAnswer(WriteJitterRequest(f));
    EXPECT_FALSE(AnswersAnotherRequest(Of(CmdWriteJitter, 0x05), write));
    EXPECT_TRUE(AnswersAnotherRequest(Of(CmdReadJitter, 0x05), write)) << "no echo of the write";
    const AnswerExpectation read = ExpectedAnswer(ReadSensitivityRequest(f));
    EXPECT_TRUE(AnswersAnotherRequest(Of(CmdWriteSensitivity, 0x05), read));

    EXPECT_EQ(PassedOverText({}), "");
    EXPECT_EQ(PassedOverText({Of(CmdDeviceInfo, 5), Of(CmdDeviceInfo, 5)}),
              "; passed over a late description answer");
    EXPECT_EQ(PassedOverText({Of(CmdDeviceInfo, 5), Of(CmdReadJitter, 5), Of(CmdReadAddress, 5)}),
              "; passed over late description, debounce and address answers");
}

TEST(AnswerChecks, DropTexts) {
    EXPECT_EQ(DropText(DropReason::BadCrc), "an answer with a wrong CRC");
    EXPECT_EQ(DropText(DropReason::None), "");
}

// ---- line timing ----

TEST(LineTimingTable, ScanTimeOutFollowsTheLineSpeed) {
    EXPECT_DOUBLE_EQ(CharacterBits(dbEight, prNone, sbTwoStopBits), 11);
    EXPECT_DOUBLE_EQ(CharacterBits(dbSeven, prEven, sbOne5StopBits), 10.5);
    EXPECT_NEAR(WireTimeMs(40, br19200, dbEight, prNone, sbTwoStopBits), 22.92, 0.01);
    EXPECT_EQ(DefaultScanTimeoutMs(br19200, dbEight, prNone, sbTwoStopBits), 46);
    EXPECT_EQ(DefaultScanTimeoutMs(br9600, dbEight, prNone, sbTwoStopBits), 71);
    EXPECT_EQ(DefaultScanTimeoutMs(br115200, dbEight, prNone, sbOneStopBit), 24);
    EXPECT_EQ(DefaultScanTimeoutMs(br110, dbEight, prNone, sbTwoStopBits), 4420);
}

}  // namespace
