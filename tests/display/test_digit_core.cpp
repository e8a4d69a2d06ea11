// Digit geometry, character table and counter text (no Qt).
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "CounterText.h"
#include "DigitGeometry.h"
#include "ParamName.h"

namespace {

// ---- segment polygons ----

struct PolygonCase {
    // Also what PrintTo() writes, so a failing case is reported by this name.
    const char* name;
    int width;
    int height;
    // Horizontal slant in pixels. The top edge moves by the full amount and the bottom edge not at
    // all; zero gives an upright figure and a negative value leans it to the left.
    int shift;
    TBar segment;
    // Six corners in drawing order. The test compares them index by index, so the same outline
    // begun at another corner would fail.
    SegmentPolygon expected;
};

// GoogleTest finds this overload through the namespace of PolygonCase, so it has to stay in the
// same namespace. Without it a failure would print the raw bytes of the struct.
void PrintTo(const PolygonCase& c, std::ostream* os) {
    *os << c.name;
}

class SegmentPointsTable : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(SegmentPointsTable, GivesThePixelCorners) {
    const PolygonCase& c = GetParam();
    // The expected corners fit x * sx + shift * (30 - y) / 30 and y * sy on an 18 x 30 design
    // grid. In main_up, corner (3, 0) gives 2.67 + 2 = 4.67, so 5, and corner (15, 1) gives 13.33
    // + 1.93 = 15.27, so 15.
    const SegmentPolygon got = SegmentPoints(c.width, c.height, c.shift, c.segment);
    for (std::size_t i = 0; i < got.size(); ++i) {
        // EXPECT rather than ASSERT, so one run reports every wrong corner of the polygon instead
        // of only the first.
        EXPECT_EQ(got[i].x, c.expected[i].x) << "corner " << i;
        EXPECT_EQ(got[i].y, c.expected[i].y) << "corner " << i;
    }
}

// Rows past the two worked examples were computed separately (Python: scale factors packed to
// IEEE single with struct, the rest in double, round() which ties to even).
INSTANTIATE_TEST_SUITE_P(
    Digits, SegmentPointsTable,
    ::testing::Values(
        // Main window digit: sx = 16/18, sy = 1.
        PolygonCase{
            "main_up", 18, 30, 2, brUp, {{{5, 0}, {14, 0}, {15, 1}, {12, 4}, {6, 4}, {4, 1}}}},
        PolygonCase{"main_down",
                    18,
                    30,
                    2,
                    brDown,
                    {{{5, 25}, {11, 25}, {13, 28}, {13, 29}, {3, 29}, {2, 28}}}},
        // DigitOut1 of the main window is one pixel narrower.
        PolygonCase{"narrow_middle",
                    17,
                    30,
                    2,
                    brMiddle,
                    {{{5, 12}, {12, 12}, {14, 14}, {12, 16}, {4, 16}, {3, 14}}}},
        // Polling window digit: sx = 60/18, sy = 3.5; odd Y falls on a half pixel, ties go to even.
        PolygonCase{"poll_up",
                    80,
                    105,
                    20,
                    brUp,
                    {{{30, 0}, {67, 0}, {69, 4}, {57, 14}, {34, 14}, {26, 4}}}},
        PolygonCase{"poll_left_down",
                    80,
                    105,
                    20,
                    brLeftDown,
                    {{{13, 52}, {21, 63}, {17, 84}, {5, 94}, {3, 91}, {9, 56}}}},
        // Its last corner (0, 3) lands on y = 10, not 11.
        PolygonCase{"poll_left_up",
                    80,
                    105,
                    20,
                    brLeftUp,
                    {{{22, 7}, {30, 18}, {27, 35}, {15, 46}, {12, 42}, {18, 10}}}},
        PolygonCase{"poll_right_down",
                    80,
                    105,
                    20,
                    brRightDown,
                    {{{63, 52}, {66, 56}, {59, 91}, {55, 94}, {47, 84}, {51, 63}}}},
        PolygonCase{"poll_down",
                    80,
                    105,
                    20,
                    brDown,
                    {{{20, 88}, {43, 88}, {51, 98}, {47, 102}, {11, 102}, {8, 98}}}},
        // No slant, scale 1: the design grid itself.
        PolygonCase{"upright_right_up",
                    18,
                    30,
                    0,
                    brRightUp,
                    {{{16, 2}, {17, 3}, {17, 12}, {16, 13}, {13, 10}, {13, 5}}}},
        // Single-precision scale matters: 39/18 in single makes 15 * sx = 32.5000012, so 33 (in
        // double it would be the tie 32.5 -> 32); likewise 51/30 * 5 -> 9 (double: 8).
        PolygonCase{
            "single_sx", 39, 30, 0, brUp, {{{7, 0}, {30, 0}, {33, 1}, {26, 4}, {11, 4}, {4, 1}}}},
        PolygonCase{"single_sy",
                    18,
                    51,
                    2,
                    brLeftUp,
                    {{{3, 3}, {5, 9}, {5, 17}, {2, 22}, {1, 20}, {2, 5}}}},
        // Negative slant leans left and leaves the control on the left.
        PolygonCase{"negative_shift",
                    40,
                    50,
                    -6,
                    brLeftUp,
                    {{{-3, 3}, {5, 8}, {6, 17}, {-1, 22}, {-4, 20}, {-5, 5}}}},
        // Shift equal to the width collapses the figure horizontally; larger mirrors it.
        PolygonCase{"shift_equals_width",
                    18,
                    30,
                    18,
                    brUp,
                    {{{18, 0}, {18, 0}, {17, 1}, {16, 4}, {16, 4}, {17, 1}}}},
        PolygonCase{"shift_above_width",
                    18,
                    30,
                    30,
                    brRightDown,
                    {{{4, 15}, {3, 16}, {-7, 26}, {-8, 27}, {-3, 24}, {3, 18}}}},
        // Extreme slants: Width - Shift must not overflow.
        PolygonCase{"shift_int_max",
                    18,
                    30,
                    INT_MAX,
                    brUp,
                    {{{1789569703, 0},
                      {477218575, 0},
                      {286331139, 1},
                      {429496718, 4},
                      {1264629254, 4},
                      {1837291563, 1}}}},
        PolygonCase{"shift_int_min",
                    18,
                    30,
                    INT_MIN,
                    brDown,
                    {{{238609299, 25},
                      {1073741835, 25},
                      {1646404143, 28},
                      {1598682284, 29},
                      {286331156, 29},
                      {95443719, 28}}}},
        PolygonCase{"empty_control",
                    0,
                    0,
                    0,
                    brMiddle,
                    {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}}),
    RowName());

// ---- character table ----

TBars Set(std::initializer_list<TBar> bars) {
    // Starts from no segments, so an empty list gives 0, the set used for the space character.
    TBars set = 0;
    for (TBar bar : bars) {
        // The OR is computed as int, hence the cast back to TBars. Naming a bar twice changes
        // nothing. For "1", brRightUp (0x04) and brRightDown (0x20) give 0x24.
        set = static_cast<TBars>(set | BarBit(bar));
    }
    return set;
}

// One row for all characters that share a picture. Case matters: "C" and "c" stand in different
// rows with different sets, while "S" and "s" share one.
struct CharRow {
    // Read up to the terminating NUL, so character code 0 can't be listed here; the test therefore
    // expects it to be refused.
    const char* characters;
    TBars bars;          // by member names
    // States the same set a second time, independent of the enum. If the bars were renumbered, the
    // set built from names would move with them, but this number would not.
    unsigned byteValue;  // as the byte the table states
};

// The accepted characters with their lit segments.
const CharRow kCharRows[] = {
    {" ", Set({}), 0x00},
    {"(C[", Set({brUp, brLeftUp, brLeftDown, brDown}), 0x53},
    {")]", Set({brUp, brRightUp, brRightDown, brDown}), 0x65},
    {"-", Set({brMiddle}), 0x08},
    {"0DO", Set({brUp, brLeftUp, brRightUp, brLeftDown, brRightDown, brDown}), 0x77},
    {"1Il|", Set({brRightUp, brRightDown}), 0x24},
    {"2", Set({brUp, brRightUp, brMiddle, brLeftDown, brDown}), 0x5D},
    {"3", Set({brUp, brRightUp, brMiddle, brRightDown, brDown}), 0x6D},
    {"4", Set({brLeftUp, brRightUp, brMiddle, brRightDown}), 0x2E},
    {"5Ss", Set({brUp, brLeftUp, brMiddle, brRightDown, brDown}), 0x6B},
    {"6", Set({brUp, brLeftUp, brMiddle, brLeftDown, brRightDown, brDown}), 0x7B},
    {"7", Set({brUp, brRightUp, brRightDown}), 0x25},
    {"8B", Set({brUp, brLeftUp, brRightUp, brMiddle, brLeftDown, brRightDown, brDown}), 0x7F},
    {"9", Set({brUp, brLeftUp, brRightUp, brMiddle, brRightDown, brDown}), 0x6F},
    {"AR", Set({brUp, brLeftUp, brRightUp, brMiddle, brLeftDown, brRightDown}), 0x3F},
    {"E", Set({brUp, brLeftUp, brMiddle, brLeftDown, brDown}), 0x5B},
    {"Ff", Set({brUp, brLeftUp, brMiddle, brLeftDown}), 0x1B},
    {"H", Set({brLeftUp, brRightUp, brMiddle, brLeftDown, brRightDown}), 0x3E},
    {"L", Set({brLeftUp, brLeftDown, brDown}), 0x52},
    {"Pp", Set({brUp, brLeftUp, brRightUp, brMiddle, brLeftDown}), 0x1F},
    {"U", Set({brLeftUp, brRightUp, brLeftDown, brRightDown, brDown}), 0x76},
    {"_", Set({brDown}), 0x40},
    {"b", Set({brLeftUp, brMiddle, brLeftDown, brRightDown, brDown}), 0x7A},
    {"c", Set({brMiddle, brLeftDown, brDown}), 0x58},
    {"d", Set({brRightUp, brMiddle, brLeftDown, brRightDown, brDown}), 0x7C},
    {"e", Set({brUp, brLeftUp, brRightUp, brMiddle, brLeftDown, brDown}), 0x5F},
    {"h", Set({brLeftUp, brMiddle, brLeftDown, brRightDown}), 0x3A},
    {"i", Set({brRightDown}), 0x20},
    {"o", Set({brMiddle, brLeftDown, brRightDown, brDown}), 0x78},
    {"q", Set({brUp, brLeftUp, brRightUp, brMiddle, brRightDown}), 0x2F},
    {"r", Set({brMiddle, brLeftDown}), 0x18},
    {"u", Set({brLeftDown, brRightDown, brDown}), 0x70},
    {"~", Set({brUp}), 0x01},
};

// Builds the expected map from the rows and then asks CharacterBars() about all 256 byte values,
// so a character accepted by mistake is found as well as one that is missing or has the wrong set.
TEST(CharacterTable, EveryByteValueIsAcceptedWithItsSetOrRefused) {
    std::map<unsigned char, TBars> expected;
    for (const CharRow& row : kCharRows) {
        // Checks the table against itself first. A mismatch ends the test, since comparing the
        // function with a wrong table would tell nothing.
        ASSERT_EQ(row.bars, row.byteValue) << "row " << row.characters;
        for (const char* p = row.characters; *p != '\0'; ++p) {
            // The cast gives the key the same type as the lookup below, whether plain char is
            // signed or not.
            expected[static_cast<unsigned char>(*p)] = row.bars;
        }
    }
    int accepted = 0;
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // never end.
    for (int value = 0; value <= 0xFF; ++value) {
        const auto c = static_cast<unsigned char>(value);
        const std::optional<TBars> got = CharacterBars(c);
        const auto it = expected.find(c);
        if (it == expected.end()) {
            EXPECT_FALSE(got.has_value()) << "byte 0x" << std::hex << value << " must be refused";
        } else {
            // ASSERT is needed here, as the next lines dereference the optional, which is
            // undefined when it is empty.
            ASSERT_TRUE(got.has_value()) << "byte 0x" << std::hex << value << " must be accepted";
            EXPECT_EQ(*got, it->second) << "byte 0x" << std::hex << value;
            // The seven segments take bits 0 to 6, from brUp at 0x01 to brDown at 0x40.
            EXPECT_EQ(*got & 0x80, 0) << "bit 7 is never set";
        }
        accepted += got.has_value() ? 1 : 0;
    }
    // Counts what the function accepted, while the next check counts the distinct characters in
    // the rows. A character entered in two rows would overwrite its first entry and leave the map
    // with fewer than 47.
    EXPECT_EQ(accepted, 47);
    EXPECT_EQ(expected.size(), 47u);
}

// ---- counter text ----

struct TextCase {
    const char* name;
    // A std::string rather than a char pointer, so that a text with a NUL inside keeps its full
    // length.
    std::string text;
    std::string expected;
};

// Prints only the name, because the texts hold spaces and a NUL that are hard to tell apart in a
// failure message.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class CounterTextTable : public ::testing::TestWithParam<TextCase> {};

// Short text gets spaces in front: "1280" has four characters, so one space is added. Long text
// loses its end, not its beginning: "123456" becomes "12345".
TEST_P(CounterTextTable, IsFiveCharactersRightAligned) {
    const TextCase& c = GetParam();
    const std::string got = CounterText(c.text);
    EXPECT_EQ(got, c.expected);
    // Each counter row has five digits, one for each character, so the length has to be exactly
    // five even for empty or overlong text.
    EXPECT_EQ(got.size(), 5u);
}

// The NUL case passes its lengths explicitly, since a plain literal would end at the NUL: two
// characters go in, and three spaces plus those two come out. No character is checked for being a
// digit, so "ab" is only padded.
INSTANTIATE_TEST_SUITE_P(
    Counters, CounterTextTable,
    ::testing::Values(TextCase{"zero", "0", "    0"}, TextCase{"seven", "7", "    7"},
                      TextCase{"four_digits", "1280", " 1280"}, TextCase{"max", "65535", "65535"},
                      TextCase{"longer_keeps_first_five", "123456", "12345"},
                      TextCase{"much_longer", "9876543210", "98765"},
                      TextCase{"empty_is_blank", "", "     "},
                      TextCase{"embedded_nul_is_a_character", std::string("1\0", 2),
                               std::string("   1\0", 5)},
                      TextCase{"non_digits_pass_through", "ab", "   ab"}),
    RowName());

}  // namespace
