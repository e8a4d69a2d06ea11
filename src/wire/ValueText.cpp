// Qt-free.
#include "ValueText.h"

#include <cstdio>

#include "Cp1251.h"
#include "FrameMeaning.h"
#include "Receiver.h"

namespace {

// White space as a trimmed label sees it, of the characters code page 1251 has.
bool IsSpace(char32_t c) {
    // Tab to carriage return, the blank and the no-break space.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0;
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);  // C0, DEL and the C1 code of 0x98
}

// Days since 1970-01-01 to the proleptic Gregorian year, month and day.
void CivilDate(long long days, long long& year, unsigned& month, unsigned& day) {
    // Moves day 0 to 0000-03-01. With years starting in March the leap day comes last and shifts
    // no other month. 1970-01-01 becomes 719468: era 4, day 135080 of it, year 369, day 306 of
    // that year.
    days += 719468;
    // Division truncates towards zero, so negative days are lowered first to round down: -1 gives
    // era -1, not 0.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes the leap days out before dividing by 365. The last term keeps day 146096, the era's
    // final one, in year 399 instead of 400.
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, and five of them span 153 days. Day 306 gives 10, which is
    // January, day 1.
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before, hence the added 1: 369 + 1600 +
    // 1 = 1970.
    year = static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

std::string DoorStateWord(std::uint8_t door) {
    return door == kDoorClosed ? "closed" : door == kDoorOpen ? "open" : "";
}

std::string CountingModeWord(std::uint8_t mode) {
    return mode == kModeDoor ? "door" : mode == kModeAlways ? "always" : "";
}

std::optional<std::uint8_t> CountingModeOf(const std::string& word) {
    if (word == "door") {
        return kModeDoor;
    }
    if (word == "always") {
        return kModeAlways;
    }
    return std::nullopt;
}

std::string DescriptionText(const ByteString& description, DescriptionTrim trim,
                            DescriptionControls controls) {
    ByteString bytes = UpToZero(description);
    // Trimmed before controls are replaced or escaped: a replaced or escaped control is no blank.
    const auto trimmed = [trim, controls](char c) {
        const char32_t cp = Cp1251ToUnicode(static_cast<unsigned char>(c));
        // A control stops the trimming when it will be made visible: a final tab under Whitespace
        // is cut with Keep but shown as \x09 with Escaped.
        if (controls != DescriptionControls::Keep && IsControl(cp)) {
            return false;
        }
        return trim == DescriptionTrim::Whitespace
                   ? IsSpace(cp)
                   : trim == DescriptionTrim::TrailingBlanks && cp == U' ';
    };
    std::size_t end = bytes.size();
    while (end > 0 && trimmed(bytes[end - 1])) {
        --end;
    }
    std::size_t begin = 0;
    // Only Whitespace trims the front. In an all-blank text the loop above has already brought end
    // to 0, so this one does not start.
    while (trim == DescriptionTrim::Whitespace && begin < end && trimmed(bytes[begin])) {
        ++begin;
    }
    bytes = bytes.substr(begin, end - begin);
    switch (controls) {
        case DescriptionControls::Keep:
            return Cp1251ToUtf8(bytes);
        case DescriptionControls::Escaped:
            return PrintableText(bytes);
        case DescriptionControls::Replacement:
            break;
    }
    std::string out;
    for (const char c : bytes) {
        const char32_t cp = Cp1251ToUnicode(static_cast<unsigned char>(c));
        // Controls are judged by code point, not by byte, so the test follows the code page
        // conversion.
        AppendUtf8(out, IsControl(cp) ? U'\uFFFD' : cp);
    }
    return out;
}

std::string UtcText(std::chrono::system_clock::time_point when, UtcPrecision precision) {
    using namespace std::chrono;
    const long long ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
    // The remainder of a negative number is negative, so a day is added and reduced again. For -1
    // ms this gives 86399999, and the next line gives day -1: 1969-12-31T23:59:59.999.
    const long long msOfDay = ((ms % 86400000) + 86400000) % 86400000;
    const long long days = (ms - msOfDay) / 86400000;
    long long year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilDate(days, year, month, day);
    const auto seconds = static_cast<int>(msOfDay / 1000);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02d:%02d:%02d", year, month, day,
                  seconds / 3600, seconds / 60 % 60, seconds % 60);
    std::string out = text;
    if (precision == UtcPrecision::Milliseconds) {
        std::snprintf(text, sizeof text, ".%03d", static_cast<int>(msOfDay % 1000));
        out += text;
    }
    return out + "Z";
}

std::string UtcNow(UtcPrecision precision) {
    return UtcText(std::chrono::system_clock::now(), precision);
}
