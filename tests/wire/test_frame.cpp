// Frame layer: CRC-8/MAXIM, 16-bit fields and byte ranges.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "ByteHelpers.h"
#include "Frame.h"
#include "ParamName.h"

namespace {

// Reference: the textbook bit-by-bit reflected form (shift right, XOR 0x8C on a 1 shifted out).
std::uint8_t BitwiseMaximStep(std::uint8_t byte, std::uint8_t crc) {
    // The byte is mixed in once, before the shifts; the loop then works on the combined value
    // alone.
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
        // The low bit decides before it is shifted out. From CRC 0, byte 0x01 runs through 8C, 46,
        // 23, 9D, C2, 61, BC and ends at 5E. The casts are needed because the shift and XOR are
        // computed as int.
        crc = (crc & 1) ? static_cast<std::uint8_t>((crc >> 1) ^ 0x8C)
                        : static_cast<std::uint8_t>(crc >> 1);
    }
    return crc;
}

struct CrcCase {
    const char* name;
    ByteString data;
    // The byte count handed to Crc8, kept apart from the data's own length so that rows can ask
    // for fewer bytes, none or a negative number.
    int n;
    std::uint8_t expected;
};
// The int{} conversion makes the expected CRC print as a number; a bare std::uint8_t would be
// written as a character.
void PrintTo(const CrcCase& c, std::ostream* os) {
    *os << c.name << ": Crc8(" << ToHex(c.data) << ", " << c.n << ") = " << int{c.expected};
}

class Crc8Table : public ::testing::TestWithParam<CrcCase> {};

TEST_P(Crc8Table, GivesTheKnownValue) {
    const CrcCase& c = GetParam();
    const ByteString before = c.data;
    EXPECT_EQ(Crc8(c.data, c.n), c.expected) << c.name;
    EXPECT_EQ(c.data, before) << "Crc8 must not change its input";
}

// A frame followed by its own CRC gives 0: 11 FF 2F has CRC 02, and 11 FF 2F 02 gives 00. The
// register is then back at its start value, so two valid frames in a row give 0 as well, and a
// zero result does not prove that the data is a single frame. Zero bytes from a zero start also
// give 0, as do a zero and a negative count.
INSTANTIATE_TEST_SUITE_P(
    Frames, Crc8Table,
    ::testing::Values(CrcCase{"check value", "123456789", 9, 0xA1}, CrcCase{"abc", "abc", 3, 0x42},
                      CrcCase{"device info request", Bytes({0x11, 0xFF, 0x2F}), 3, 0x02},
                      CrcCase{"read address request", Bytes({0x11, 0xFF, 0x11, 0x00}), 4, 0x4D},
                      CrcCase{"read counters request", Bytes({0x11, 0xFF, 0x01}), 3, 0x3E},
                      CrcCase{"read counters with reset", Bytes({0x11, 0xFF, 0x02}), 3, 0xDC},
                      CrcCase{"write address 05", Bytes({0x11, 0xFF, 0x10, 0x05}), 4, 0xB6},
                      CrcCase{"write sensitivity 100 to 05", Bytes({0x11, 0x05, 0x22, 0x9B}), 4,
                              0xE3},
                      CrcCase{"counters answer",
                              Bytes({0x1E, 0xFF, 0x01, 0x00, 0x05, 0x00, 0x10, 0x00}), 8, 0xB1},
                      CrcCase{"whole valid frame", Bytes({0x11, 0xFF, 0x2F, 0x02}), 4, 0x00},
                      CrcCase{"two valid frames in a row",
                              Bytes({0x11, 0xFF, 0x2F, 0x02, 0x11, 0xFF, 0x01, 0x3E}), 8, 0x00},
                      CrcCase{"N zero", "123456789", 0, 0x00},
                      CrcCase{"N negative", "123456789", -3, 0x00},
                      CrcCase{"empty string", ByteString(), 0, 0x00},
                      CrcCase{"first three of nine", "123456789", 3, 0x95},
                      CrcCase{"zero bytes count", Bytes({0x00, 0x00, 0x00}), 3, 0x00}),
    RowName());

// Covers all 65536 pairs of byte and start value, so any table or formula behind Crc8Byte is
// checked completely. ASSERT stops at the first wrong pair instead of reporting thousands.
TEST(Crc8Byte, EqualsBitwiseMaximForAllPairs) {
    for (int byte = 0; byte < 256; ++byte) {
        for (int start = 0; start < 256; ++start) {
            std::uint8_t crc = static_cast<std::uint8_t>(start);
            const std::uint8_t returned = Crc8Byte(static_cast<std::uint8_t>(byte), crc);
            // Computed from start, not from crc, because Crc8Byte has already overwritten crc
            // through its reference parameter.
            const std::uint8_t expected =
                BitwiseMaximStep(static_cast<std::uint8_t>(byte), static_cast<std::uint8_t>(start));
            ASSERT_EQ(returned, expected) << "byte " << byte << " crc " << start;
            ASSERT_EQ(crc, expected) << "the new CRC is left in the argument too";
        }
    }
}

// Equal values cancel in the XOR, and eight shifts of 0 stay 0. This is the step that brings a
// frame with its CRC appended to zero.
TEST(Crc8Byte, ByteEqualToCrcGivesZero) {
    for (int v = 0; v < 256; ++v) {
        std::uint8_t crc = static_cast<std::uint8_t>(v);
        EXPECT_EQ(Crc8Byte(static_cast<std::uint8_t>(v), crc), 0);
    }
}

// Ten bytes are asked for and three exist, so the result is that of the plain "abc" row, 0x42.
TEST(Crc8, NLargerThanTheDataStopsAtItsEnd) {
    EXPECT_EQ(Crc8("abc", 10), 0x42);
}

struct WordCase {
    const char* name;
    ByteString data;
    // Position of the low byte; the high byte is read from pos + 1, so both must lie inside the
    // data.
    int pos;
    std::uint16_t expected;
};
void PrintTo(const WordCase& c, std::ostream* os) {
    *os << c.name << ": GetWordData(" << ToHex(c.data) << ", " << c.pos << ") = " << c.expected;
}

class GetWordDataTable : public ::testing::TestWithParam<WordCase> {};

TEST_P(GetWordDataTable, ReadsLittleEndian) {
    EXPECT_EQ(GetWordData(GetParam().data, GetParam().pos), GetParam().expected);
}

// The value is low + 256 * high: 00 05 gives 5 * 256 = 1280. In the counters answer, position 4
// holds 00 05 and position 6 holds 00 10, which is 16 * 256 = 4096. The ninth byte, B1, is the CRC
// that the Crc8 table expects for the eight bytes before it.
INSTANTIATE_TEST_SUITE_P(
    Fields, GetWordDataTable,
    ::testing::Values(WordCase{"low byte first", Bytes({0x05, 0x00}), 1, 5},
                      WordCase{"high byte second", Bytes({0x00, 0x05}), 1, 1280},
                      WordCase{"largest", Bytes({0xFF, 0xFF}), 1, 65535},
                      WordCase{"zero", Bytes({0x00, 0x00}), 1, 0},
                      // positions count from 1: the field at offsets 3-4
                      WordCase{"incoming of counters answer",
                               Bytes({0x1E, 0xFF, 0x01, 0x00, 0x05, 0x00, 0x10, 0x00, 0xB1}), 4,
                               1280},
                      WordCase{"outgoing of counters answer",
                               Bytes({0x1E, 0xFF, 0x01, 0x00, 0x05, 0x00, 0x10, 0x00, 0xB1}), 6,
                               4096}),
    RowName());

// Both ends count from 1 and belong to the range, so its length is stop - start + 1: 2 to 4 of
// "abcdef" is the three bytes "bcd".
struct RangeCase {
    const char* name;
    ByteString data;
    int start;
    int stop;
    ByteString expected;
};
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name << ": CopyRange(" << ToHex(c.data) << ", " << c.start << ", " << c.stop
        << ") = " << ToHex(c.expected);
}

class CopyRangeTable : public ::testing::TestWithParam<RangeCase> {};

TEST_P(CopyRangeTable, CopiesInclusiveRange) {
    EXPECT_EQ(CopyRange(GetParam().data, GetParam().start, GetParam().stop), GetParam().expected);
}

// An empty range is written with stop one below start, and 3 to 2, 7 to 6 and 1 to 0 all give an
// empty string, even where start lies just past the data. The row with zero bytes makes sure that
// copying goes by position and does not end at a zero.
INSTANTIATE_TEST_SUITE_P(Ranges, CopyRangeTable,
                         ::testing::Values(RangeCase{"whole string", "abcdef", 1, 6, "abcdef"},
                                           RangeCase{"stop before start", "abcdef", 3, 2, ""},
                                           RangeCase{"past the end", "abcdef", 7, 6, ""},
                                           RangeCase{"middle", "abcdef", 2, 4, "bcd"},
                                           RangeCase{"last byte", "abcdef", 6, 6, "f"},
                                           RangeCase{"zero bytes kept", Bytes({0x00, 0x1E, 0x00}),
                                                     1, 3, Bytes({0x00, 0x1E, 0x00})},
                                           RangeCase{"empty string", "", 1, 0, ""}),
                         RowName());

}  // namespace
