// Frame layer: CRC-8/MAXIM, 16-bit fields and byte ranges.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <vector>

#include "Frame.h"

namespace {

// Checks the frame helpers against fixed byte strings whose results are known in advance. The CRC
// is tested twice over: whole strings go through a table of expected values, and the single-byte
// step is compared with a slow bit-by-bit reference for every byte and starting CRC. The field and
// range tables pin down that positions count from 1 and that a range includes its last byte.
// Binary input is built from a list of numbers, so zero bytes are kept as data.
ByteString Bytes(std::initializer_list<int> values) {
    ByteString s;
    for (int v : values) {
        AppendByte(s, static_cast<std::uint8_t>(v));
    }
    return s;
}

// Reference: the textbook bit-by-bit reflected form (shift right, XOR 0x8C on a 1 shifted out).
std::uint8_t BitwiseMaximStep(std::uint8_t byte, std::uint8_t crc) {
    // For byte 0x01 and crc 0x00 the XOR gives 0x01, and the eight shifts then run 0x8C, 0x46,
    // 0x23, 0x9D, 0xC2, 0x61, 0xBC, 0x5E, so the step returns 0x5E.
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
        crc = (crc & 1) ? static_cast<std::uint8_t>((crc >> 1) ^ 0x8C)
                        : static_cast<std::uint8_t>(crc >> 1);
    }
    return crc;
}

struct CrcCase {
    const char* name;
    ByteString data;
    // Kept apart from the data's length, so that a row can ask for fewer bytes than there are,
    // none, or a negative count.
    int n;
    std::uint8_t expected;
};

class Crc8Table : public ::testing::TestWithParam<CrcCase> {};

TEST_P(Crc8Table, GivesTheKnownValue) {
    const CrcCase& c = GetParam();
    const ByteString before = c.data;
    EXPECT_EQ(Crc8(c.data, c.n), c.expected) << c.name;
    EXPECT_EQ(c.data, before) << "Crc8 must not change its input";
}

INSTANTIATE_TEST_SUITE_P(
    Frames, Crc8Table,
    ::testing::Values(
        CrcCase{"check value", "123456789", 9, 0xA1},
        CrcCase{"abc", "abc", 3, 0x42},
        CrcCase{"device info request", Bytes({0x11, 0xFF, 0x2F}), 3, 0x02},
        CrcCase{"read address request", Bytes({0x11, 0xFF, 0x11, 0x00}), 4, 0x4D},
        CrcCase{"read counters request", Bytes({0x11, 0xFF, 0x01}), 3, 0x3E},
        CrcCase{"read counters with reset", Bytes({0x11, 0xFF, 0x02}), 3, 0xDC},
        CrcCase{"write address 05", Bytes({0x11, 0xFF, 0x10, 0x05}), 4, 0xB6},
        CrcCase{"write sensitivity 100 to 05", Bytes({0x11, 0x05, 0x22, 0x9B}), 4, 0xE3},
        CrcCase{"counters answer", Bytes({0x1E, 0xFF, 0x01, 0x00, 0x05, 0x00, 0x10, 0x00}), 8, 0xB1},
        CrcCase{"whole valid frame", Bytes({0x11, 0xFF, 0x2F, 0x02}), 4, 0x00},
        CrcCase{"two valid frames in a row", Bytes({0x11, 0xFF, 0x2F, 0x02, 0x11, 0xFF, 0x01, 0x3E}),
                8, 0x00},
        CrcCase{"N = 0", "123456789", 0, 0x00},
        CrcCase{"N negative", "123456789", -3, 0x00},
        CrcCase{"empty string", ByteString(), 0, 0x00},
        CrcCase{"first three of nine", "123456789", 3, 0x95},
        CrcCase{"zero bytes count", Bytes({0x00, 0x00, 0x00}), 3, 0x00}),
    [](const ::testing::TestParamInfo<CrcCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here and needs unique names. The
        // index keeps names apart even if two rows reduce to the same text: "N = 0" becomes
        // N___0_11.
        std::string name;
        for (char ch : std::string(info.param.name)) {
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name + "_" + std::to_string(info.index);
    });

TEST(Crc8Byte, EqualsBitwiseMaximForAllPairs) {
    for (int byte = 0; byte < 256; ++byte) {
        for (int start = 0; start < 256; ++start) {
            std::uint8_t crc = static_cast<std::uint8_t>(start);
            // The call overwrites crc, so the reference below must start from the loop's own value
            // and not from crc.
            const std::uint8_t returned = Crc8Byte(static_cast<std::uint8_t>(byte), crc);
            const std::uint8_t expected =
                BitwiseMaximStep(static_cast<std::uint8_t>(byte), static_cast<std::uint8_t>(start));
            // ASSERT stops at the first wrong pair; EXPECT could print up to 65536 failures.
            ASSERT_EQ(returned, expected) << "byte " << byte << " crc " << start;
            ASSERT_EQ(crc, expected) << "the new CRC is left in the argument too";
        }
    }
}

// Equal values cancel in the first XOR, and shifting zero leaves zero. This is why a CRC byte
// placed after its data brings the result to 0x00.
TEST(Crc8Byte, ByteEqualToCrcGivesZero) {
    for (int v = 0; v < 256; ++v) {
        std::uint8_t crc = static_cast<std::uint8_t>(v);
        EXPECT_EQ(Crc8Byte(static_cast<std::uint8_t>(v), crc), 0);
    }
}

TEST(Crc8, NLargerThanTheDataStopsAtItsEnd) { EXPECT_EQ(Crc8("abc", 10), 0x42); }

struct WordCase {
    ByteString data;
    int pos;
    std::uint16_t expected;
};

class GetWordDataTable : public ::testing::TestWithParam<WordCase> {};

TEST_P(GetWordDataTable, ReadsLittleEndian) {
    EXPECT_EQ(GetWordData(GetParam().data, GetParam().pos), GetParam().expected);
}

// The low byte comes first: 00 05 is 0x0500, or 1280. In the nine-byte answer, position 6 holds 00
// 10, which is 0x1000, or 4096.
INSTANTIATE_TEST_SUITE_P(Fields, GetWordDataTable,
                         ::testing::Values(WordCase{Bytes({0x05, 0x00}), 1, 5},
                                           WordCase{Bytes({0x00, 0x05}), 1, 1280},
                                           WordCase{Bytes({0xFF, 0xFF}), 1, 65535},
                                           WordCase{Bytes({0x00, 0x00}), 1, 0},
                                           // positions count from 1: the field at offsets 3-4
                                           WordCase{Bytes({0x1E, 0xFF, 0x01, 0x00, 0x05, 0x00,
                                                           0x10, 0x00, 0xB1}),
                                                    4, 1280},
                                           WordCase{Bytes({0x1E, 0xFF, 0x01, 0x00, 0x05, 0x00,
                                                           0x10, 0x00, 0xB1}),
                                                    6, 4096}));

struct RangeCase {
    ByteString data;
    int start;
    int stop;
    ByteString expected;
};

class CopyRangeTable : public ::testing::TestWithParam<RangeCase> {};

TEST_P(CopyRangeTable, CopiesInclusiveRange) {
    EXPECT_EQ(CopyRange(GetParam().data, GetParam().start, GetParam().stop), GetParam().expected);
}

// Both ends belong to the range, so 2 to 4 of "abcdef" is three characters, "bcd", and an empty
// range has to be written with stop one below start.
INSTANTIATE_TEST_SUITE_P(
    Ranges, CopyRangeTable,
    ::testing::Values(RangeCase{"abcdef", 1, 6, "abcdef"},  // whole string
                      RangeCase{"abcdef", 3, 2, ""},        // Stop = Start - 1
                      RangeCase{"abcdef", 7, 6, ""},        // past the end, empty
                      RangeCase{"abcdef", 2, 4, "bcd"}, RangeCase{"abcdef", 6, 6, "f"},
                      RangeCase{Bytes({0x00, 0x1E, 0x00}), 1, 3, Bytes({0x00, 0x1E, 0x00})},
                      RangeCase{"", 1, 0, ""}));

}  // namespace
