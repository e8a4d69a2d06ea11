// Code page 1251 as the window, the traffic log and counterctl show device text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ByteHelpers.h"
#include "Cp1251.h"

namespace {

TEST(Cp1251ToUtf8, UpperHalfIsTheWindowsTable) {
    ByteString high;
    for (int b = 0x80; b <= 0xFF; ++b) {
        AppendByte(high, static_cast<std::uint8_t>(b));
    }
    // 0x98 has no character in code page 1251: Windows and ICU give U+0098.
    EXPECT_EQ(
        Cp1251ToUtf8(high),
        "ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\xC2\x98™љ›њќћџ\xC2\xA0ЎўЈ¤Ґ¦§Ё©Є«¬\xC2\xAD®Ї°±Ііґµ¶·ё№є»јЅѕї"
        "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя");
}

TEST(Cp1251ToUtf8, LowerHalfAndZeroBytesStayAsTheyAre) {
    const ByteString ascii("Counter\0 #1\r\n\x7F", 15);
    EXPECT_EQ(Cp1251ToUtf8(ascii), ascii);
    EXPECT_EQ(Cp1251ToUtf8(ByteString()), "");
}

TEST(Cp1251ToUnicode, EveryByteIsItsOwnCharacter) {
    std::set<char32_t> seen;
    for (int b = 0; b <= 0xFF; ++b) {
        seen.insert(Cp1251ToUnicode(static_cast<unsigned char>(b)));
    }
    EXPECT_EQ(seen.size(), 256U);
}

}  // namespace
