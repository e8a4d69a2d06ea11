// The words and texts of answered values that counterctl, the counting check's file, profiles and
// the windows share.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ValueText.h"

namespace {

TEST(ValueWords, DoorAndModeWordsAndTheirBytes) {
    EXPECT_EQ(DoorStateWord(0x00), "closed");
    EXPECT_EQ(DoorStateWord(0x01), "open");
    EXPECT_EQ(DoorStateWord(0x02), "");
    EXPECT_EQ(CountingModeWord(0x00), "door");
    EXPECT_EQ(CountingModeWord(0x01), "always");
    EXPECT_EQ(CountingModeWord(0xFF), "");
    EXPECT_EQ(CountingModeOf("door"), std::optional<std::uint8_t>(0x00));
    EXPECT_EQ(CountingModeOf("always"), std::optional<std::uint8_t>(0x01));
    EXPECT_EQ(CountingModeOf("Door"), std::nullopt);
    EXPECT_EQ(CountingModeOf(""), std::nullopt);
}

struct DescriptionCase {
    const char* name;
    ByteString bytes;
    DescriptionTrim trim;
    DescriptionControls controls;
    std::string shown;
};

class DescriptionShown : public testing::TestWithParam<DescriptionCase> {};

TEST_P(DescriptionShown, AsEachPlaceShowsIt) {
    const DescriptionCase& c = GetParam();
    EXPECT_EQ(DescriptionText(c.bytes, c.trim, c.controls), c.shown);
}

using T = DescriptionTrim;
using C = DescriptionControls;
const ByteString kPadded("\xD1\xF7\xE5\xF2\xF7\xE8\xEA 1   ", 12);  // "Счетчик 1" and blanks
const ByteString kZero("AB\0CD  ", 7);
// A tab, a no-break space (0xA0) and the C1 control 0x98 around the text.
const ByteString kEdges("\t\xA0 x\x98 \xA0\r", 8);

INSTANTIATE_TEST_SUITE_P(
    Forms, DescriptionShown,
    testing::Values(
        DescriptionCase{"AsItIs", kPadded, T::None, C::Keep, "Счетчик 1   "},
        DescriptionCase{"TrailingBlanks", kPadded, T::TrailingBlanks, C::Keep, "Счетчик 1"},
        DescriptionCase{"UpToTheZeroByte", kZero, T::TrailingBlanks, C::Keep, "AB"},
        DescriptionCase{"ZeroFirst", ByteString("\0AB", 3), T::Whitespace, C::Keep, ""},
        DescriptionCase{"AllBlanks", ByteString("   "), T::TrailingBlanks, C::Keep, ""},
        DescriptionCase{"BlanksOnlyAtTheEnd", kEdges, T::TrailingBlanks, C::Keep,
                        "\t\xC2\xA0 x\xC2\x98 \xC2\xA0\r"},
        // A trimmed label: every white space off both ends, controls kept.
        DescriptionCase{"WhitespaceBothEnds", kEdges, T::Whitespace, C::Keep, "x\xC2\x98"},
        // The bus list: controls become U+FFFD first, so a tab or CR is no longer trimmed.
        DescriptionCase{"ControlsReplaced", kEdges, T::Whitespace, C::Replacement,
                        "\xEF\xBF\xBD\xC2\xA0 x\xEF\xBF\xBD \xC2\xA0\xEF\xBF\xBD"},
        // A profile's origin: controls as \xNN of their byte, trailing blanks off.
        DescriptionCase{"ControlsEscaped", ByteString("a\x01\x98  ", 5), T::TrailingBlanks,
                        C::Escaped, "a\\x01\\x98"}),
    [](const testing::TestParamInfo<DescriptionCase>& info) { return info.param.name; });

struct UtcCase {
    long long msSinceEpoch;
    std::string seconds;
    std::string milliseconds;
};

class UtcShown : public testing::TestWithParam<UtcCase> {};

TEST_P(UtcShown, IsoDateInUtc) {
    const UtcCase& c = GetParam();
    const std::chrono::system_clock::time_point when{
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::milliseconds(c.msSinceEpoch))};
    EXPECT_EQ(UtcText(when, UtcPrecision::Seconds), c.seconds);
    EXPECT_EQ(UtcText(when, UtcPrecision::Milliseconds), c.milliseconds);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, UtcShown,
    testing::Values(UtcCase{0, "1970-01-01T00:00:00Z", "1970-01-01T00:00:00.000Z"},
                    // 2026-12-16 11:08:17.042
                    UtcCase{1797419297042LL, "2026-12-16T11:08:17Z", "2026-12-16T11:08:17.042Z"},
                    // The leap day of 2024 and the last millisecond of a year.
                    UtcCase{1709251199999LL, "2024-02-29T23:59:59Z", "2024-02-29T23:59:59.999Z"},
                    UtcCase{1767225599999LL, "2025-12-31T23:59:59Z", "2025-12-31T23:59:59.999Z"},
                    // Before 1970: the day and the time of day still count forward.
                    UtcCase{-1, "1969-12-31T23:59:59Z", "1969-12-31T23:59:59.999Z"}));

TEST(UtcNow, HasTheShapeOfItsPrecision) {
    EXPECT_EQ(UtcNow(UtcPrecision::Seconds).size(), std::string("2026-12-16T11:08:17Z").size());
    EXPECT_EQ(UtcNow(UtcPrecision::Milliseconds).size(),
              std::string("2026-12-16T11:08:17.042Z").size());
}

}  // namespace
