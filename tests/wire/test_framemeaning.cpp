// What the traffic log says of a frame, and what the receiver reports of each run.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ByteHelpers.h"
#include "FrameMeaning.h"
#include "ParamName.h"
#include "Receiver.h"
#include "Requests.h"

namespace {

// Checks the Russian sentence the log gives for a frame, the conversion of raw bytes to readable
// text or hex, and the record a receiver keeps of its latest run. The sentence rows go straight
// through FrameMeaning and share no state. The run rows feed one TReceiver piece by piece: Append
// comes first, then Read_Incoming_Packets, and LastRun then describes the run just made. Bytes of
// an open frame stay in the receiver for the next run, so the order of pieces within a row
// matters.
struct MeaningCase {
    const char* name;
    ByteString frame;
    std::string meaning;
};

// GoogleTest finds this overload by argument-dependent lookup when a row fails. The frame is shown
// in hex because it holds zero and control bytes.
void PrintTo(const MeaningCase& c, std::ostream* os) {
    *os << c.name << ": [" << ToHex(c.frame) << "] -> \"" << c.meaning << "\"";
}

// Pads to the fixed 35 bytes of a description. The text must not be longer: 35 - text.size() is
// unsigned, would wrap to a huge count, and the string constructor would throw.
ByteString Description(const std::string& text) {
    return text + std::string(35 - text.size(), ' ');
}

// Four header bytes, 35 of description and one CRC byte make the 40-byte frame that the receiver
// waits for on code 2F.
ByteString InfoResponse(const ByteString& description) {
    return WithCrc(Hex("1E FF 2F 00") + description);
}

// "Счётчик №1" in code page 1251.
const ByteString kCyrillic =
    "\xD1\xF7\xB8\xF2\xF7\xE8\xEA \xB9"
    "1";

class FrameMeaningTable : public testing::TestWithParam<MeaningCase> {};

TEST_P(FrameMeaningTable, SaysWhatTheFrameMeans) {
    EXPECT_EQ(FrameMeaning(GetParam().frame), GetParam().meaning);
}

// Numbers travel low byte first: 00 05 is 0x0500 = 1280 and 00 10 is 0x1000 = 4096. A sensitivity
// byte is the value taken from 255, so 9B (155) reads as 100 and FF as 0. The row with unprintable
// bytes passes the length 7 explicitly, since its text contains a zero byte that would otherwise
// end it. A damaged frame keeps its decoded values and gets the complaint appended.
const MeaningCase kMeaningCases[] = {
    // Every request the window sends, as the request builders make it.
    {"request_device_info", DeviceInfoRequest(), "запрос: описание устройства"},
    {"request_read_address", ReadAddressRequest(), "запрос: прочитать адрес"},
    {"request_write_address", Hex("11 FF 10 05 B6"), "запрос: записать адрес 05"},
    {"request_read_counters", Hex("11 05 01 40"), "запрос: прочитать счётчики"},
    {"request_read_counters_reset", Hex("11 05 02 A2"), "запрос: прочитать счётчики с обнулением"},
    {"request_read_jitter", Hex("11 05 21 00 00 0F"), "запрос: прочитать дребезг"},
    {"request_write_jitter", Hex("11 05 20 0A 00 43"),
     "запрос: записать дребезг 10, считать по открытой двери"},
    {"request_write_jitter_always", WithCrc(Hex("11 05 20 0A 01")),
     "запрос: записать дребезг 10, считать всегда"},
    {"request_read_sensitivity", Hex("11 05 23 00 16"), "запрос: прочитать чувствительность"},
    {"request_write_sensitivity", Hex("11 05 22 9B E3"), "запрос: записать чувствительность 100"},
    // Every response the receiver accepts.
    {"answer_counters", Hex("1E FF 01 00 05 00 10 00 B1"),
     "ответ: счётчики вход 1280, выход 4096, код 1, дверь закрыта"},
    {"answer_counters_reset_door_open", WithCrc(Hex("1E 05 02 FF FF 00 00 01")),
     "ответ: счётчики вход 65535, выход 0, код 2, дверь открыта"},
    {"answer_counters_door_unknown", WithCrc(Hex("1E 05 01 01 00 02 00 02")),
     "ответ: счётчики вход 1, выход 2, код 1, дверь 02"},
    {"answer_read_address", WithCrc(Hex("1E FF 11 0A")), "ответ: адрес 0A"},
    {"answer_write_address", WithCrc(Hex("1E FF 10 05")), "ответ: записан адрес 05"},
    {"answer_read_jitter", WithCrc(Hex("1E 05 21 0A 01")), "ответ: дребезг 10, считать всегда"},
    {"answer_write_jitter_mode_unknown", WithCrc(Hex("1E 05 20 00 07")),
     "ответ: записан дребезг 0, режим 07"},
    {"answer_read_sensitivity", WithCrc(Hex("1E 05 23 9B")), "ответ: чувствительность 100"},
    {"answer_write_sensitivity", WithCrc(Hex("1E 05 22 FF")), "ответ: записана чувствительность 0"},
    {"answer_description_cyrillic", InfoResponse(Description(kCyrillic)),
     "ответ: описание «Счётчик №1" + std::string(25, ' ') + "»"},
    // Device text is text: markup stays as typed, bytes that do not print show as hex.
    {"answer_description_markup", InfoResponse(Description("<b>x</b>&amp;")),
     "ответ: описание «<b>x</b>&amp;" + std::string(22, ' ') + "»"},
    {"answer_description_unprintable",
     InfoResponse(ByteString("AB\0\r\n\x7F\x98", 7) + std::string(28, ' ')),
     "ответ: описание «AB\\x00\\x0D\\x0A\\x7F\\x98" + std::string(28, ' ') + "»"},
    // Damaged and unknown frames say what is wrong with them.
    {"wrong_crc", Hex("1E FF 01 00 05 00 10 00 B2"),
     "ответ: счётчики вход 1280, выход 4096, код 1, дверь закрыта, неверная CRC"},
    {"bytes_after_the_frame", Hex("1E FF 01 00 05 00 10 00 B1 00"),
     "ответ: счётчики вход 1280, выход 4096, код 1, дверь закрыта; после кадра ещё байт: 1"},
    {"cut_short", Hex("1E FF 01 00"), "ответ: неполный кадр, байт: 4 из 9"},
    {"only_start_and_address", Hex("11 FF"), "запрос: неполный кадр, байт: 2"},
    {"unknown_response_code", Hex("1E FF 05 00 00"), "ответ: неизвестный код 05"},
    {"unknown_request_code", Hex("11 FF 30 00"), "запрос: неизвестный код 30"},
    {"not_a_frame", Hex("00 1E FF"), "не кадр: первый байт 00"},
    {"nothing", ByteString(), ""},
};

INSTANTIATE_TEST_SUITE_P(Frames, FrameMeaningTable, testing::ValuesIn(kMeaningCases), RowName());

TEST(PrintableText, CodePage1251BecomesUtf8) {
    ByteString all;
    // The counter is an int because a std::uint8_t could never exceed 0xFF and the loop would not
    // end.
    for (int b = 0xC0; b <= 0xFF; ++b) {
        AppendByte(all, static_cast<std::uint8_t>(b));
    }
    EXPECT_EQ(PrintableText(all),
              "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя");
    // Ё and ё lie outside the unbroken run C0 to FF, so they are checked here together with the
    // signs and punctuation.
    EXPECT_EQ(PrintableText(Hex("A8 B8 B9 AB BB 96 97 85 88")), "Ёё№«»–—…€");
}

TEST(HexBytes, UpperCasePairsSeparatedByBlanks) {
    // The lower-case input shows that the capitals come from HexBytes and are not copied from the
    // source text.
    EXPECT_EQ(HexBytes(Hex("1e ff 01 0a")), "1E FF 01 0A");
    EXPECT_EQ(HexBytes(ByteString()), "");
}

// ---- the receiver's report of each run ----

struct RunCase {
    const char* name;
    std::vector<ByteString> pieces;     // one receiver run after each
    std::vector<ReceiverVerdict> runs;  // the verdict of each run
    ByteString noise;                   // noise dropped by the last run
    ByteString buffer;                  // the last run's buffer
};

// Gives failure messages a word instead of a bare enum number. With no default label, compilers
// that check switches can point out an enumerator that was added without a name here.
const char* VerdictName(ReceiverVerdict v) {
    switch (v) {
        case ReceiverVerdict::Idle:
            return "Idle";
        case ReceiverVerdict::Waiting:
            return "Waiting";
        case ReceiverVerdict::Overflow:
            return "Overflow";
        case ReceiverVerdict::UnknownCode:
            return "UnknownCode";
        case ReceiverVerdict::BadCrc:
            return "BadCrc";
        case ReceiverVerdict::Accepted:
            return "Accepted";
    }
    // Reached only by a value that matches none of the enumerators above.
    return "?";
}

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name << ":";
    for (const ByteString& p : c.pieces) {
        *os << " [" << ToHex(p) << "]";
    }
    *os << " ->";
    for (ReceiverVerdict v : c.runs) {
        *os << " " << VerdictName(v);
    }
}

class ReceiverRunTable : public testing::TestWithParam<RunCase> {};

// One receiver lives through all pieces of a row, so what a run leaves behind is part of the next
// run's input. Verdicts are compared after each run, noise and buffer only after the last.
TEST_P(ReceiverRunTable, ReportsWhatEachRunDid) {
    const RunCase& c = GetParam();
    TReceiver r;
    // Must be fatal: the loop uses the index of a piece to read runs, and a shorter list would be
    // read past its end.
    ASSERT_EQ(c.pieces.size(), c.runs.size());
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
        r.Append(c.pieces[i]);
        r.Read_Incoming_Packets();
        EXPECT_STREQ(VerdictName(r.LastRun().Verdict), VerdictName(c.runs[i])) << "run " << i;
    }
    EXPECT_EQ(ToHex(r.LastRun().Noise), ToHex(c.noise));
    EXPECT_EQ(ToHex(r.LastRun().Buffer), ToHex(c.buffer));
}

using V = ReceiverVerdict;
const ByteString kAnswer = Hex("1E FF 01 00 05 00 10 00 B1");

// Buffer is expected without the noise that came before the start byte, but with surplus bytes
// after the frame. In split_3_6 it holds all 9 bytes although the last piece brought 6. The
// overflow row is 1 + 250 = 251 bytes long. The rows copy kAnswer while they are initialised, so
// it has to stay defined above them.
const RunCase kRunCases[] = {
    {"clean", {kAnswer}, {V::Accepted}, {}, kAnswer},
    {"split_3_6",
     {Hex("1E FF 01"), Hex("00 05 00 10 00 B1")},
     {V::Waiting, V::Accepted},
     {},
     kAnswer},
    {"noise_before", {Hex("00 07") + kAnswer}, {V::Accepted}, Hex("00 07"), kAnswer},
    {"only_noise", {Hex("00 07 08")}, {V::Idle}, Hex("00 07 08"), {}},
    {"wrong_crc",
     {Hex("1E FF 01 00 05 00 10 00 B2")},
     {V::BadCrc},
     {},
     Hex("1E FF 01 00 05 00 10 00 B2")},
    {"surplus_goes_with_the_answer", {kAnswer + Hex("00")}, {V::Accepted}, {}, kAnswer + Hex("00")},
    {"unknown_code", {Hex("1E FF 05 00 00")}, {V::UnknownCode}, {}, Hex("1E FF 05 00 00")},
    {"overflow",
     {Hex("1E") + ByteString(250, '\0')},
     {V::Overflow},
     {},
     Hex("1E") + ByteString(250, '\0')},
    {"nothing", {ByteString()}, {V::Idle}, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Runs, ReceiverRunTable, testing::ValuesIn(kRunCases), RowName());

TEST(ReceiverRun, WaitingKnowsTheLengthItNeeds) {
    TReceiver r;
    r.Append(Hex("1E FF 2F 00 41"));
    r.Read_Incoming_Packets();
    EXPECT_EQ(r.LastRun().Verdict, ReceiverVerdict::Waiting);
    // Needed is the length of the whole frame, not what is still to come: with 5 bytes present it
    // is 40, not 35, and the sixth byte leaves it unchanged.
    EXPECT_EQ(r.LastRun().Needed, 40u);
    r.Append(Hex("00"));
    r.Read_Incoming_Packets();
    EXPECT_EQ(r.LastRun().Needed, 40u);
    EXPECT_EQ(r.InData().size(), 6u);
}

}  // namespace
