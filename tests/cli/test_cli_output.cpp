// counterctl's output forms, the answer checks and the line timing, without a port.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AnswerCheck.h"
#include "CheckInput.h"
#include "CliText.h"
#include "CountCheck.h"
#include "Frame.h"
#include "LineTiming.h"
#include "ParamName.h"
#include "Requests.h"
#include "ResultRecord.h"

namespace {

// Each call appends one field and hands the record on, so the order of the calls here is the order
// both output forms must keep. The aligned and the JSON test share this record, which makes their
// expected texts two views of the same data.
ResultRecord Counters() {
    return ResultRecord()
        .Text("address", "05")
        .Number("in", 1280)
        .Number("out", 4096)
        .Text("door", "closed")
        .Flag("reset", false);
}

TEST(ResultForms, HumanLinesAreAligned) {
    // Values start in one column: the longest name, "address", plus its colon takes 8 characters
    // and two spaces follow, so "in:" is padded with 7 spaces to reach the same column 10.
    EXPECT_EQ(Counters().Human(),
              "address:  05\n"
              "in:       1280\n"
              "out:      4096\n"
              "door:     closed\n"
              "reset:    false\n");
}

TEST(ResultForms, JsonKeepsOrderAndTypes) {
    // The address is a text field because it is hexadecimal with a leading zero; as a number, "05"
    // would lose its form. Numbers and flags stand without quotes, and one line break ends the
    // object, so records can be written one per line.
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
    // The time stands without its name, the other fields as name and value with two spaces between
    // fields.
    EXPECT_EQ(r.Line(), "2026-12-16T05:30:00.123Z  address 05  in 7  door open\n");
}

// Device texts reach the terminal as plain text and JSON as valid strings.
struct TextCase {
    // Becomes part of the test's name through RowName(), so it must be unique in the table and
    // hold only letters, digits and underscores.
    const char* name;
    std::string text;
    std::string plain;
    // Includes the surrounding quotes, since JsonString returns a complete JSON string and not
    // just its inside.
    std::string json;
};
// GoogleTest finds this overload through the argument's type and prints the row's name on failure;
// otherwise it would dump the bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DeviceText, IsShownSafely) {
    const TextCase& c = GetParam();
    // PlainText leaves a backslash as it is, so its result is for reading and cannot be turned
    // back into the original bytes; the JSON form escapes backslashes and quotes and can.
    EXPECT_EQ(PlainText(c.text), c.plain);
    EXPECT_EQ(JsonString(c.text), c.json);
}

// U+009B is the two bytes C2 9B in UTF-8: plain text shows the code point as \x9B, while JSON
// keeps it, because JSON demands escapes only below U+0020. Its literals are split before "b"
// since a hex escape in C++ swallows every hex digit that follows. The surrogate ED A0 80 yields
// three U+FFFD, one for each byte.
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
    // Sets just the code and the sender, the two things these tests vary.
    Answer a;
    a.Code = code;
    a.Sender = sender;
    return a;
}

TEST(AnswerChecks, KindAndSender) {
    RequestFields f;
    f.Addr_Edit = "05";
    // The expectation is derived from the request itself, so a test states what was asked and not
    // which codes are acceptable. An empty text from Mismatch means the answer fits; otherwise the
    // text is the reason.
    const AnswerExpectation counters = ExpectedAnswer(ReadCountersRequest(f));
    EXPECT_EQ(Mismatch(Of(CmdReadCounters, 0x05), counters), "");
    EXPECT_EQ(Mismatch(Of(CmdReadCountersReset, 0x05), counters), "") << "both codes of a pair";
    EXPECT_EQ(Mismatch(Of(CmdReadCounters, 0x11), counters),
              "an answer from address 11 where 05 was asked");
    EXPECT_EQ(Mismatch(Of(CmdReadSensitivity, 0x05), counters),
              "a sensitivity answer where a counters answer was expected");

    // This request takes no fields and goes to everyone, so the sender cannot be checked, only the
    // kind of answer.
    const AnswerExpectation broadcast = ExpectedAnswer(DeviceInfoRequest());
    EXPECT_EQ(Mismatch(Of(CmdDeviceInfo, 0x2A), broadcast), "") << "anyone may answer FF";

    // The field holds the new address and the second argument the one the device has now. Sender
    // 07 or 05 is accepted because the answer may come from before or after the change; 06 is
    // neither and must be reported.
    f.Addr_Edit = "07";
    const AnswerExpectation renamed = ExpectedAnswer(WriteAddressRequest(f, 0x05));
    EXPECT_EQ(Mismatch(Of(CmdWriteAddress, 0x07), renamed), "") << "under the new address";
    EXPECT_EQ(Mismatch(Of(CmdWriteAddress, 0x05), renamed), "") << "or the old one (refused)";
    EXPECT_NE(Mismatch(Of(CmdWriteAddress, 0x06), renamed), "");
}

// What the user typed (a path, a value) reaches standard error without a byte the terminal would
// act on: controls and bytes that are no UTF-8 as \xNN, letters of any script as they are.
TEST(UserText, IsShownSafelyInMessages) {
    // The line break inside the text becomes \x0A and MessageLine adds its own at the end, so one
    // message stays one line whatever the user typed.
    EXPECT_EQ(MessageLine("cannot open \x1B[31mred\nX: No such file"),
              "counterctl: cannot open \\x1B[31mred\\x0AX: No such file\n");
    // A lone 9B is a continuation byte without a lead byte, and FF occurs nowhere in UTF-8. The
    // literal is split so that "31" is not read as part of the hex escape.
    EXPECT_EQ(PlainText("a\x9B"
                        "31mb\xFF"),
              "a\\x9B31mb\\xFF");
    // D0 opens a two-byte sequence that the end of the text cuts off, so the byte is escaped
    // instead of being read past.
    EXPECT_EQ(PlainText("cut \xD0"), "cut \\xD0");
    // F0 9F 94 8C is a complete four-byte character and passes unchanged beside the Cyrillic
    // letters.
    EXPECT_EQ(PlainText("/dev/ttyПорт\xF0\x9F\x94\x8C"), "/dev/ttyПорт\xF0\x9F\x94\x8C");
}

// A late answer to an earlier request is passed over while waiting, never taken for the answer.
TEST(AnswerChecks, AnswersToOtherRequests) {
    RequestFields f;
    f.Addr_Edit = "05";
    const AnswerExpectation counters = ExpectedAnswer(ReadCountersRequest(f));
    EXPECT_FALSE(AnswersAnotherRequest(Of(CmdReadCounters, 0x05), counters));
    EXPECT_FALSE(AnswersAnotherRequest(Of(CmdReadCountersReset, 0x05), counters));
    // The kind is right but the sender is wrong, so this is no late answer to pass over; Mismatch
    // is what reports it.
    EXPECT_FALSE(AnswersAnotherRequest(Of(CmdReadCounters, 0x11), counters)) << "another device";
    EXPECT_TRUE(AnswersAnotherRequest(Of(CmdDeviceInfo, 0x05), counters));

    f.ed_jitter = "12";
    const AnswerExpectation write = ExpectedAnswer(WriteJitterRequest(f));
    // Reading and writing a setting are different kinds here, unlike the two counters codes above,
    // which count as one. An old read answer must not confirm a write, nor an old write answer
    // stand in for a read.
    EXPECT_FALSE(AnswersAnotherRequest(Of(CmdWriteJitter, 0x05), write));
    EXPECT_TRUE(AnswersAnotherRequest(Of(CmdReadJitter, 0x05), write)) << "no echo of the write";
    const AnswerExpectation read = ExpectedAnswer(ReadSensitivityRequest(f));
    EXPECT_TRUE(AnswersAnotherRequest(Of(CmdWriteSensitivity, 0x05), read));

    // The text brings its own leading "; " so it can be appended to a message as it is, and with
    // nothing passed over it adds nothing.
    EXPECT_EQ(PassedOverText({}), "");
    // Two answers of the same kind are named once, in the singular; different kinds are listed in
    // the order they came, with "and" before the last.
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

// A percentage: one decimal, a number in JSON and null where there is no figure.
TEST(ResultForms, PercentWithAndWithoutAFigure) {
    // 95.25 is exact in binary, so it is a true tie: the expected 95.3 demands rounding up, where
    // rounding to even would give 95.2. 0.04 rounds to 0.0 and stays a number, which keeps "no
    // error" apart from the missing figure.
    const ResultRecord r = ResultRecord()
                               .Percent("accuracy_in", 95.25)
                               .Percent("error_in", 0.04)
                               .Percent("accuracy_out", std::nullopt);
    EXPECT_EQ(r.Json(), "{\"accuracy_in\":95.3,\"error_in\":0.0,\"accuracy_out\":null}\n");
    EXPECT_EQ(r.Human(),
              "accuracy_in:   95.3 %\n"
              "error_in:      0.0 %\n"
              "accuracy_out:  n/a\n");
}

struct TallyCase {
    const char* name;
    std::string line;
    TallyLine::Kind kind;
    // Index into the list of addresses, counted from 0 although the user counts from 1. It is 0 as
    // well for blank, undo and bad lines, so it means a door just for In and Out.
    std::size_t door;
    std::string error;
};
void PrintTo(const TallyCase& c, std::ostream* os) {
    *os << c.name;
}

class TallyLines : public ::testing::TestWithParam<TallyCase> {};

// Doors 06, 07, 10 (a two-digit address that is a number too) and 0A.
TEST_P(TallyLines, NameTheDoor) {
    // The door may be given by its place or by its address: "2 in" and "07 out" both lead to index
    // 1, and "0a" to index 3.
    const TallyLine t = ReadTallyLine(GetParam().line, {0x06, 0x07, 0x10, 0x0A});
    EXPECT_EQ(t.kind, GetParam().kind);
    EXPECT_EQ(t.door, GetParam().door);
    EXPECT_EQ(t.error, GetParam().error);
}

// Ends every error text, so the user sees which places and addresses would have been accepted.
const std::string kDoors = " (doors 1..4: 06, 07, 10, 0A)";

// "10 in" gives index 2 because 10 is the address of the third door; an address is matched before
// the word is tried as a place. "0" and "5" fall outside places 1..4 and "08" matches no address,
// so those name the door, while a wrong word count or direction quotes the line with the accepted
// forms.
INSTANTIATE_TEST_SUITE_P(
    Table, TallyLines,
    ::testing::Values(TallyCase{"blank", "", TallyLine::Kind::Blank, 0, ""},
                      TallyCase{"only_blanks", " \t ", TallyLine::Kind::Blank, 0, ""},
                      TallyCase{"number_in", "2 in", TallyLine::Kind::In, 1, ""},
                      TallyCase{"address_out", "07 out", TallyLine::Kind::Out, 1, ""},
                      TallyCase{"address_in_any_case", "0a IN", TallyLine::Kind::In, 3, ""},
                      TallyCase{"blanks_around", "  1\tout  ", TallyLine::Kind::Out, 0, ""},
                      TallyCase{"an_address_before_a_number", "10 in", TallyLine::Kind::In, 2, ""},
                      TallyCase{"undo", "undo", TallyLine::Kind::Undo, 0, ""},
                      TallyCase{"undo_in_capitals", "UNDO", TallyLine::Kind::Undo, 0, ""},
                      TallyCase{"no_such_door", "5 in", TallyLine::Kind::Bad, 0,
                                "'5 in': there is no door 5" + kDoors},
                      TallyCase{"door_zero", "0 in", TallyLine::Kind::Bad, 0,
                                "'0 in': there is no door 0" + kDoors},
                      TallyCase{"address_not_on_the_list", "08 out", TallyLine::Kind::Bad, 0,
                                "'08 out': there is no door 08" + kDoors},
                      TallyCase{"no_direction", "2", TallyLine::Kind::Bad, 0,
                                "'2' is not '<door> in', '<door> out' or 'undo'" + kDoors},
                      TallyCase{"unknown_direction", "2 up", TallyLine::Kind::Bad, 0,
                                "'2 up' is not '<door> in', '<door> out' or 'undo'" + kDoors},
                      TallyCase{"undo_with_a_door", "undo 2", TallyLine::Kind::Bad, 0,
                                "'undo 2' is not '<door> in', '<door> out' or 'undo'" + kDoors},
                      TallyCase{"too_many_words", "2 in 3", TallyLine::Kind::Bad, 0,
                                "'2 in 3' is not '<door> in', '<door> out' or 'undo'" + kDoors}),
    RowName());

// The report: each door against its own hand count, the vehicle summed over the doors, and no
// figure for a door that never answered nor for the vehicle then.
TEST(CheckReportRecords, DoorsAndVehicle) {
    CountCheck front;
    // The first answer is the starting point and counts nothing by itself; the next one gives 110
    // - 100 = 10 in and 52 - 50 = 2 out.
    front.AddAnswer(0, 100, 50, 1);
    front.AddAnswer(300, 110, 52, 1);  // 10 in, 2 out
    // Hand counts are added one passage at a time, true for in and false for out: 8 in and 2 out
    // for the front door.
    for (int i = 0; i < 8; ++i) {
        front.AddManual(true, 100);
    }
    front.AddManual(false, 100);
    front.AddManual(false, 100);
    CountCheck rear;
    rear.AddAnswer(0, 7, 7, 0);
    rear.AddAnswer(300, 7, 9, 0);  // 0 in, 2 out
    rear.AddManual(false, 100);
    // Checks and addresses are parallel lists; the result has one record per door in that order
    // and the vehicle's last.
    const std::vector<ResultRecord> both = CheckReport({&front, &rear}, {0x06, 0x07});
    ASSERT_EQ(both.size(), 3u);
    // Errors are relative to the hand count: |10-8| of 8 is 25 %, and for both directions together
    // 2 of 10 is 20 %. Accuracy is 100 minus the error.
    EXPECT_EQ(both[0].Json(),
              "{\"door\":1,\"address\":\"06\",\"in\":10,\"out\":2,\"manual_in\":8,"
              "\"manual_out\":2,\"error_in\":25.0,\"error_out\":0.0,\"error_both\":20.0,"
              "\"accuracy_in\":75.0,\"accuracy_out\":100.0,\"accuracy_both\":80.0,"
              "\"answers\":2}\n");
    // Rear: in 0 of 0 exact, out 2 of 1: 100 % wrong.
    EXPECT_EQ(both[1].Json(),
              "{\"door\":2,\"address\":\"07\",\"in\":0,\"out\":2,\"manual_in\":0,"
              "\"manual_out\":1,\"error_in\":0.0,\"error_out\":100.0,\"error_both\":100.0,"
              "\"accuracy_in\":100.0,\"accuracy_out\":0.0,\"accuracy_both\":0.0,"
              "\"answers\":2}\n");
    // Vehicle: in |10-8| + |0-0| over 8; out |2-2| + |2-1| over 3; both 3 over 11.
    EXPECT_EQ(both[2].Json(),
              "{\"doors\":2,\"in\":10,\"out\":4,\"manual_in\":8,\"manual_out\":3,"
              "\"error_in\":25.0,\"error_out\":33.3,\"error_both\":27.3,\"accuracy_in\":75.0,"
              "\"accuracy_out\":66.7,\"accuracy_both\":72.7}\n");

    // This door has a hand count but no answer. Its counts read 0 and "answers" 0, while every
    // percentage is null, so silence is not mistaken for a door that counted nothing.
    CountCheck silent;
    silent.AddManual(true, 100);
    const std::vector<ResultRecord> one = CheckReport({&front, &silent}, {0x06, 0x2A});
    // The front record is expected unchanged inside the array, less its final line break, which
    // substr removes. The vehicle still sums the hand counts, 8 + 1 = 9 in, although its
    // percentages are null.
    EXPECT_EQ(CheckReportJson(one),
              "{\"doors\":[" + both[0].Json().substr(0, both[0].Json().size() - 1) +
                  ",{\"door\":2,\"address\":\"2A\",\"in\":0,\"out\":0,\"manual_in\":1,"
                  "\"manual_out\":0,\"error_in\":null,\"error_out\":null,\"error_both\":null,"
                  "\"accuracy_in\":null,\"accuracy_out\":null,\"accuracy_both\":null,"
                  "\"answers\":0}],\"vehicle\":{\"doors\":2,\"in\":10,\"out\":2,"
                  "\"manual_in\":9,\"manual_out\":2,\"error_in\":null,\"error_out\":null,"
                  "\"error_both\":null,\"accuracy_in\":null,\"accuracy_out\":null,"
                  "\"accuracy_both\":null}}\n");
    EXPECT_NE(CheckReportText(one).find("door:           2\naddress:        2A\n"),
              std::string::npos)
        << CheckReportText(one);
    // A blank line parts the vehicle from the last door.
    EXPECT_NE(CheckReportText(one).find("\n\ndoors:          2\n"), std::string::npos);
}

TEST(LineTimingTable, ScanTimeOutFollowsTheLineSpeed) {
    // One start bit, 8 data bits, no parity and 2 stop bits make 11; the next line is 1 + 7 + 1 +
    // 1.5 = 10.5.
    EXPECT_DOUBLE_EQ(CharacterBits(dbEight, prNone, sbTwoStopBits), 11);
    EXPECT_DOUBLE_EQ(CharacterBits(dbSeven, prEven, sbOne5StopBits), 10.5);
    // 40 characters of 11 bits at 19200 bits a second: 440 / 19200 = 22.92 ms.
    EXPECT_NEAR(WireTimeMs(40, br19200, dbEight, prNone, sbTwoStopBits), 22.92, 0.01);
    // The four expected values agree with the wire time of 40 characters times 1.1, plus 20 ms,
    // rounded up: 22.92 gives 45.2 and so 46, and at 110 baud 4000 gives 4420.
    EXPECT_EQ(DefaultScanTimeoutMs(br19200, dbEight, prNone, sbTwoStopBits), 46);
    EXPECT_EQ(DefaultScanTimeoutMs(br9600, dbEight, prNone, sbTwoStopBits), 71);
    EXPECT_EQ(DefaultScanTimeoutMs(br115200, dbEight, prNone, sbOneStopBit), 24);
    EXPECT_EQ(DefaultScanTimeoutMs(br110, dbEight, prNone, sbTwoStopBits), 4420);
}

}  // namespace
