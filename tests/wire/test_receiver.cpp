// The receiver: bytes arriving in pieces, one run per piece, the answers it gives and what it
// keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ByteHelpers.h"
#include "ParamName.h"
#include "Receiver.h"

// Readable answers in failure messages (found by argument-dependent lookup on Answer).
void PrintTo(const Answer& a, std::ostream* os) {
    *os << "{code " << int(a.Code) << " sender " << int(a.Sender) << " in " << a.In << " out "
        << a.Out << " door " << int(a.Door) << " addr " << int(a.Address) << " jitter "
        << int(a.JitterDelay) << "/" << int(a.JitterMode) << " sens " << int(a.SensitivityByte)
        << " desc [" << ToHex(a.Description) << "]}";
}

namespace {

using std::nullopt;
using Result = std::optional<Answer>;

// Fills in what a counters response carries and leaves the other members as a new Answer has them,
// so a comparison also shows when the receiver sets something that does not belong to the code.
// The sender defaults to FF, as in most frames written out below.
Answer Counters(std::uint8_t code, std::uint16_t in, std::uint16_t out, std::uint8_t door,
                std::uint8_t sender = 0xFF) {
    Answer a;
    a.Code = code;
    a.Sender = sender;
    a.In = in;
    a.Out = out;
    a.Door = door;
    return a;
}

// Used for both 11, the answer to reading, and 10, the answer to writing. Address is the payload
// byte and is separate from Sender, the second byte of the frame.
Answer AddressAnswer(std::uint8_t code, std::uint8_t address) {
    Answer a;
    a.Code = code;
    a.Sender = 0xFF;
    a.Address = address;
    return a;
}

Answer JitterAnswer(std::uint8_t code, std::uint8_t delay, std::uint8_t mode) {
    Answer a;
    a.Code = code;
    a.Sender = 0xFF;
    a.JitterDelay = delay;
    a.JitterMode = mode;
    return a;
}

// Takes the byte as it travels, not the number shown in the window: 0x9B here stands for a
// displayed 100.
Answer SensitivityAnswer(std::uint8_t code, std::uint8_t raw) {
    Answer a;
    a.Code = code;
    a.Sender = 0xFF;
    a.SensitivityByte = raw;
    return a;
}

// The description is compared raw, with padding and zero bytes in place. Cutting it at a zero is
// left to UpToZero.
Answer InfoAnswer(const ByteString& description) {
    Answer a;
    a.Code = 0x2F;
    a.Sender = 0xFF;
    a.Description = description;
    return a;
}

// The worked example: 1280 in, 4096 out, door closed.
const ByteString kCounters = Hex("1E FF 01 00 05 00 10 00 B1");
// The payload 00 05 00 10 00 is read low byte first: 0x0500 = 1280 in, 0x1000 = 4096 out, then
// door 00.
const Answer kCountersAnswer = Counters(0x01, 1280, 4096, 0x00);

// 6 letters and 29 blanks make the 35 bytes a description must have.
const ByteString kSixLetters = "ABCDEF" + std::string(29, ' ');
// 6 + 1 + 2 + 26 = 35 bytes. The zero is added as a counted string, since a literal would end at
// it.
const ByteString kWithZero =
    ByteString("Sensor", 6) + ByteString(1, '\0') + "v2" + std::string(26, ' ');

ByteString InfoFrame(const ByteString& description) {
    return WithCrc(Hex("1E FF 2F 00") + description);
}

struct PieceCase {
    const char* name;
    std::vector<ByteString> pieces;  // arrival order; one receiver run after each
    std::vector<Result> results;     // what each run gives
    ByteString left;                 // InData after the last run
};
void PrintTo(const PieceCase& c, std::ostream* os) {
    *os << c.name;
}

class ReceiverPieces : public ::testing::TestWithParam<PieceCase> {};

// One receiver serves the whole row, so a piece can complete or spoil what earlier pieces left. An
// empty result means that the run gave no answer. Whether the bytes were kept or dropped shows
// only in InData at the end.
TEST_P(ReceiverPieces, GivesTheAnswersInOrderAndKeepsOnlyAnOpenFrame) {
    const PieceCase& c = GetParam();
    // Stops before the loop, which would otherwise index results beyond its end.
    ASSERT_EQ(c.pieces.size(), c.results.size()) << "table row is malformed";
    TReceiver rx;
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
        rx.Append(c.pieces[i]);
        const Result got = rx.Read_Incoming_Packets();
        EXPECT_EQ(got, c.results[i]) << "run " << i + 1 << " after [" << ToHex(c.pieces[i]) << "]";
    }
    EXPECT_EQ(ToHex(rx.InData()), ToHex(c.left));
}

// The CRC of a whole frame is 0 and stays 0 over added zeros or a second valid frame, so those
// rows still give the first answer, while a trailing 55 spoils the whole buffer. A stray 1E shifts
// the frame: in 1E 1E FF the code byte becomes FF, and all is dropped. Length counts from the
// start byte: 9 + 241 = 250 passes, 9 + 242 = 251 does not, and ten garbage bytes in front of 250
// do no harm.
INSTANTIATE_TEST_SUITE_P(
    Responses, ReceiverPieces,
    ::testing::Values(
        PieceCase{"worked_example", {kCounters}, {kCountersAnswer}, ""},
        PieceCase{"split_3_and_6",
                  {Hex("1E FF 01"), Hex("00 05 00 10 00 B1")},
                  {nullopt, kCountersAnswer},
                  ""},
        PieceCase{"split_3_waits_with_the_bytes", {Hex("1E FF 01")}, {nullopt}, Hex("1E FF 01")},
        PieceCase{"two_garbage_bytes_before", {Hex("00 00") + kCounters}, {kCountersAnswer}, ""},
        PieceCase{"garbage_alone_is_dropped", {Hex("00 11 22 55")}, {nullopt}, ""},
        PieceCase{"empty_run_on_empty_buffer", {""}, {nullopt}, ""},
        PieceCase{"two_answers_together_first_applied",
                  {kCounters + WithCrc(Hex("1E FF 11 0A"))},
                  {kCountersAnswer},
                  ""},
        PieceCase{
            "trailing_zero_byte_still_applied", {kCounters + Hex("00")}, {kCountersAnswer}, ""},
        PieceCase{"trailing_55_dropped", {kCounters + Hex("55")}, {nullopt}, ""},
        PieceCase{
            "trailing_start_of_next_frame_dropped", {kCounters + Hex("1E FF")}, {nullopt}, ""},
        PieceCase{"wrong_crc_dropped", {Hex("1E FF 01 00 05 00 10 00 B2")}, {nullopt}, ""},
        PieceCase{"door_open",
                  {WithCrc(Hex("1E FF 02 FF FF 00 00 01"))},
                  {Counters(0x02, 65535, 0, 0x01)},
                  ""},
        PieceCase{"door_byte_02_still_applied",
                  {WithCrc(Hex("1E FF 01 00 05 00 10 02"))},
                  {Counters(0x01, 1280, 4096, 0x02)},
                  ""},
        PieceCase{"address_0A", {WithCrc(Hex("1E FF 11 0A"))}, {AddressAnswer(0x11, 0x0A)}, ""},
        PieceCase{"address_FF_after_write",
                  {WithCrc(Hex("1E FF 10 FF"))},
                  {AddressAnswer(0x10, 0xFF)},
                  ""},
        PieceCase{
            "sensitivity_9B", {WithCrc(Hex("1E FF 23 9B"))}, {SensitivityAnswer(0x23, 0x9B)}, ""},
        PieceCase{
            "sensitivity_FF", {WithCrc(Hex("1E FF 23 FF"))}, {SensitivityAnswer(0x23, 0xFF)}, ""},
        PieceCase{"sensitivity_00_after_write",
                  {WithCrc(Hex("1E FF 22 00"))},
                  {SensitivityAnswer(0x22, 0x00)},
                  ""},
        PieceCase{
            "jitter_0A_01", {WithCrc(Hex("1E FF 21 0A 01"))}, {JitterAnswer(0x21, 0x0A, 0x01)}, ""},
        PieceCase{
            "code_05_dropped_whole", {WithCrc(Hex("1E FF 05 00")) + kCounters}, {nullopt}, ""},
        PieceCase{"other_device_address_applied",
                  {WithCrc(Hex("1E 05 01 01 00 02 00 00"))},
                  {Counters(0x01, 1, 2, 0x00, 0x05)},
                  ""},
        PieceCase{
            "description_six_letters", {InfoFrame(kSixLetters)}, {InfoAnswer(kSixLetters)}, ""},
        PieceCase{
            "description_zero_byte_kept_raw", {InfoFrame(kWithZero)}, {InfoAnswer(kWithZero)}, ""},
        PieceCase{"description_waits_for_40_bytes",
                  {InfoFrame(kSixLetters).substr(0, 39)},
                  {nullopt},
                  InfoFrame(kSixLetters).substr(0, 39)},
        PieceCase{
            "noise_1E_before_response_drops_all", {Hex("1E"), kCounters}, {nullopt, nullopt}, ""},
        PieceCase{"250_bytes_pass",  // a valid frame then zeros: CRC still 0, last byte 0
                  {kCounters + ByteString(241, '\0')},
                  {kCountersAnswer},
                  ""},
        PieceCase{"251_bytes_dropped", {kCounters + ByteString(242, '\0')}, {nullopt}, ""},
        PieceCase{"251_bytes_after_garbage_count_from_1E",
                  {ByteString(10, '\x55') + kCounters + ByteString(241, '\0')},
                  {kCountersAnswer},
                  ""},
        PieceCase{"incomplete_frame_loses_the_next_then_works",
                  {Hex("1E FF 01 00 05"), kCounters, kCounters},
                  {nullopt, nullopt, kCountersAnswer},
                  ""},
        PieceCase{"partial_frame_kept_after_garbage",
                  {Hex("00 1E FF 2F 00 41 42")},
                  {nullopt},
                  Hex("1E FF 2F 00 41 42")}),
    RowName());

// InPos counts from 1, and 0 means that no scan has been made yet. In 00 00 1E FF the start byte
// is the third, hence 3. That run drops the two zeros, so the next scan finds 1E at once and stops
// at 1.
TEST(Receiver, PositionsFollowTheScan) {
    TReceiver rx;
    EXPECT_EQ(rx.InPos(), 0);
    rx.Append(Hex("00 00 1E FF"));
    EXPECT_FALSE(rx.Read_Incoming_Packets());
    EXPECT_EQ(rx.InPos(), 3) << "stopped on the start byte, then waiting with fewer than 4";
    rx.Append(Hex("01 00 05 00 10 00 B1"));
    EXPECT_TRUE(rx.Read_Incoming_Packets());
    EXPECT_EQ(rx.InPos(), 1);
}

// Why a run dropped what began with a start byte (noise before the start is no drop).
TEST(Receiver, SaysWhyItDropped) {
    // The long row has 1 + 250 = 251 bytes and carries the known code 01 in third place, so its
    // length is what must be reported, not its code. An unfinished frame is still waiting, and
    // pure noise never began a frame, so both give None.
    const struct {
        ByteString bytes;
        DropReason reason;
    } rows[] = {
        {Hex("00 00") + kCounters, DropReason::None},
        {Hex("1E FF 01 00 05 00 10 00 B2"), DropReason::BadCrc},
        {Hex("1E FF 05 00"), DropReason::UnknownCode},
        {Hex("1E") + ByteString(250, '\x01'), DropReason::TooLong},
        {Hex("1E FF 01"), DropReason::None},
        {Hex("00 01"), DropReason::None},
    };
    for (const auto& row : rows) {
        // A new receiver for each row keeps the bytes and the drop reason of one row out of the
        // next.
        TReceiver rx;
        rx.Append(row.bytes);
        rx.Read_Incoming_Packets();
        EXPECT_EQ(rx.LastDrop(), row.reason) << ToHex(row.bytes);
    }
    // Here one receiver makes both runs: the first drops an unknown code, and the second must
    // clear that reason when it accepts the answer.
    TReceiver rx;
    rx.Append(Hex("1E FF 05 00"));
    rx.Read_Incoming_Packets();
    rx.Append(kCounters);
    EXPECT_TRUE(rx.Read_Incoming_Packets());
    EXPECT_EQ(rx.LastDrop(), DropReason::None) << "each run says only what it dropped itself";
}

// ---- the window's texts ----

TEST(ReceiverTexts, AsTheWindowShowsThem) {
    EXPECT_EQ(DecimalText(0), "0");
    EXPECT_EQ(DecimalText(1280), "1280");
    EXPECT_EQ(DecimalText(65535), "65535");
    // Two upper-case hex digits with a leading zero and no prefix, the form the address field uses
    // too.
    EXPECT_EQ(AddressText(0x0A), "0A");
    EXPECT_EQ(AddressText(0xFF), "FF");
    EXPECT_EQ(AddressText(0x00), "00");
    // The shown value is 255 minus the byte: 255 - 155 = 100, 255 - 255 = 0, 255 - 0 = 255.
    EXPECT_EQ(SensitivityValue(0x9B), 100);
    EXPECT_EQ(SensitivityValue(0xFF), 0);
    EXPECT_EQ(SensitivityValue(0x00), 255);
    EXPECT_EQ(UpToZero(kWithZero), "Sensor");
    // Without a zero byte the whole text comes back, and the padding blanks are not trimmed.
    EXPECT_EQ(UpToZero(kSixLetters), kSixLetters);
}

// ---- property: any valid answer, cut anywhere, decodes once to its values ----

struct Sample {
    ByteString frame;
    Answer expected;
};

// Every kind and code, with payloads that include the start bytes, zeros and all-ones.
std::vector<Sample> AllKinds() {
    std::vector<Sample> samples;
    // The fixed seed makes a failing sample come back on the next run.
    std::mt19937 rng(20240611);
    auto byte = [&rng] { return static_cast<std::uint8_t>(rng() & 0xFF); };
    // 1E as a sender puts a second start byte right behind the first, which must not restart the
    // frame.
    const std::vector<std::uint8_t> senders = {0xFF, 0x1E, 0x00, 0x05};
    for (std::uint8_t sender : senders) {
        for (std::uint8_t code : {0x01, 0x02}) {
            for (int k = 0; k < 4; ++k) {
                // The number is stored before it is used. The two byte() calls may be evaluated in
                // either order, but the frame and the expected answer are both made from the
                // stored value and so agree.
                const std::uint16_t in = k == 0 ? 0x1E1E : k == 1 ? 0xFFFF : byte() | byte() << 8;
                const std::uint16_t out = k == 0 ? 0x0011 : k == 1 ? 0 : byte() | byte() << 8;
                // k = 0 gives the start byte 1E, and k = 1, 2, 3 give 1, 2 and 0, so a door value
                // other than open or closed is covered as well.
                const std::uint8_t door = static_cast<std::uint8_t>(k == 0 ? 0x1E : k % 3);
                // The low byte goes first: an out of 0x0011 is sent as 11 00, which also puts a
                // request's start byte into the payload.
                ByteString f =
                    Bytes({0x1E, sender, code, in & 0xFF, in >> 8, out & 0xFF, out >> 8, door});
                samples.push_back({WithCrc(f), Counters(code, in, out, door, sender)});
            }
        }
        for (std::uint8_t code : {0x10, 0x11}) {
            // The constants are spelled as std::uint8_t so that all list elements share the type
            // byte() returns. With mixed types the list would not compile.
            for (std::uint8_t v : {std::uint8_t{0x1E}, std::uint8_t{0x00}, byte()}) {
                Answer a = AddressAnswer(code, v);
                // The helper always sets FF, so the sender has to be replaced afterwards to match
                // the second byte of the frame.
                a.Sender = sender;
                samples.push_back({WithCrc(Bytes({0x1E, sender, code, v})), a});
            }
        }
        for (std::uint8_t code : {0x20, 0x21}) {
            for (int k = 0; k < 3; ++k) {
                const std::uint8_t d = k == 0 ? 0x1E : byte();
                // k = 0 sends 0x11, and k = 1 and 2 send the two real modes 0 and 1.
                const std::uint8_t m = static_cast<std::uint8_t>(k == 0 ? 0x11 : k - 1);
                Answer a = JitterAnswer(code, d, m);
                a.Sender = sender;
                samples.push_back({WithCrc(Bytes({0x1E, sender, code, d, m})), a});
            }
        }
        for (std::uint8_t code : {0x22, 0x23}) {
            for (std::uint8_t v : {std::uint8_t{0x1E}, std::uint8_t{0xFF}, byte()}) {
                Answer a = SensitivityAnswer(code, v);
                a.Sender = sender;
                samples.push_back({WithCrc(Bytes({0x1E, sender, code, v})), a});
            }
        }
        for (int k = 0; k < 3; ++k) {
            ByteString text;
            for (std::size_t i = 0; i < 35; ++i) {
                // The text is all start bytes, then the letters A to Z followed by A to I, then
                // random bytes. The length is 35 in all three cases.
                text += static_cast<char>(k == 0 ? 0x1E : k == 1 ? 'A' + i % 26 : byte());
            }
            Answer a = InfoAnswer(text);
            a.Sender = sender;
            // The fourth byte is random and absent from the expected answer, so the receiver must
            // accept the frame whatever that byte holds.
            samples.push_back({WithCrc(Bytes({0x1E, sender, 0x2F, byte()}) + text), a});
        }
    }
    return samples;
}

// Feeds the frame in pieces ending at the given cut positions; expects one answer, at the end.
void FeedCut(const Sample& s, const std::vector<std::size_t>& cuts) {
    TReceiver rx;
    std::size_t from = 0;
    int answers = 0;
    // The frame's length is added as the last end, so an empty list of cuts means one piece. If a
    // cut already lies there, one more empty piece follows the answer and checks that nothing is
    // answered twice.
    std::vector<std::size_t> ends = cuts;
    ends.push_back(s.frame.size());
    for (std::size_t end : ends) {
        // Cuts must not decrease, or end - from would wrap round. Two equal cuts give an empty
        // piece, which is a run without new bytes.
        rx.Append(s.frame.substr(from, end - from));
        from = end;
        const Result got = rx.Read_Incoming_Packets();
        if (got) {
            ++answers;
            // ASSERT leaves only this function, so the caller has to ask for a fatal failure
            // itself.
            ASSERT_EQ(end, s.frame.size()) << "answered early for " << ToHex(s.frame);
            ASSERT_EQ(*got, s.expected) << ToHex(s.frame);
        } else {
            // Still waiting for the rest, or (after the answer) empty.
            const ByteString kept = answers == 0 ? s.frame.substr(0, end) : ByteString();
            // Before the answer, the buffer must equal the part of the frame fed so far, byte for
            // byte.
            ASSERT_EQ(ToHex(rx.InData()), ToHex(kept)) << "in " << ToHex(s.frame);
        }
    }
    ASSERT_EQ(answers, 1) << ToHex(s.frame);
    ASSERT_TRUE(rx.InData().empty());
}

TEST(ReceiverProperty, EveryAnswerCutAnywhereDecodesOnce) {
    const std::vector<Sample> samples = AllKinds();
    std::mt19937 rng(7);
    for (const Sample& s : samples) {
        const std::size_t n = s.frame.size();
        // A 9-byte frame has 8 gaps and so 256 chunkings, few enough to try them all. A 40-byte
        // description frame would have 2 to the power of 39.
        if (n <= 9) {
            // Every chunking: each of the n - 1 gaps is a cut or not.
            for (unsigned mask = 0; mask < (1u << (n - 1)); ++mask) {
                std::vector<std::size_t> cuts;
                for (std::size_t gap = 1; gap < n; ++gap) {
                    // Bit gap - 1 stands for a cut after gap bytes: mask 5 has bits 0 and 2 set
                    // and cuts after 1 and 3 bytes.
                    if (mask & (1u << (gap - 1))) {
                        cuts.push_back(gap);
                    }
                }
                FeedCut(s, cuts);
            }
        } else {
            // Every single and double cut (empty pieces included), then random chunkings.
            for (std::size_t i = 0; i <= n; ++i) {
                // j starts at i, so the cuts come in rising order as FeedCut needs. With i equal
                // to j the middle piece is empty, which leaves a single cut.
                for (std::size_t j = i; j <= n; ++j) {
                    FeedCut(s, {i, j});
                }
            }
            for (int r = 0; r < 300; ++r) {
                std::vector<std::size_t> cuts;
                std::size_t at = 0;
                while (true) {
                    // Pieces are 1 to 8 bytes long, so the position always moves forward and the
                    // loop ends.
                    at += 1 + rng() % 8;
                    if (at >= n) {
                        break;
                    }
                    cuts.push_back(at);
                }
                FeedCut(s, cuts);
            }
        }
        // Without this, a single broken sample would go on to report a failure for each later
        // sample too.
        if (HasFatalFailure()) {
            return;
        }
    }
}

// The same answers one after another, each in its own read, every one applied.
TEST(ReceiverProperty, AStreamOfSeparateReadsAppliesEach) {
    const std::vector<Sample> samples = AllKinds();
    // One receiver takes all samples, so a byte left over from one answer would spoil the next.
    TReceiver rx;
    for (const Sample& s : samples) {
        rx.Append(s.frame);
        const Result got = rx.Read_Incoming_Packets();
        // Must be fatal, since reading *got from an empty optional is undefined.
        ASSERT_TRUE(got.has_value()) << ToHex(s.frame);
        EXPECT_EQ(*got, s.expected);
    }
}

}  // namespace
