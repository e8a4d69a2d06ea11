// Qt-free. The values a counter answers with and their one set of words and texts: the door state,
// the counting mode, the device description as shown, and the UTC time of a record. counterctl,
// the counting check's file, profiles and the windows all take them from here.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "ByteString.h"

// The door byte of a counters answer; any other byte says nothing about the door.
constexpr std::uint8_t kDoorClosed = 0x00;
constexpr std::uint8_t kDoorOpen = 0x01;

// Counting modes as the device keeps them (the second byte of a debounce answer or write).
constexpr std::uint8_t kModeDoor = 0x00;    // count while the door is open
constexpr std::uint8_t kModeAlways = 0x01;  // count always

// "closed" or "open"; "" for a byte that is neither.
std::string DoorStateWord(std::uint8_t door);
// "door" or "always"; "" for another value.
std::string CountingModeWord(std::uint8_t mode);
// The mode a word names ("door", "always"); none for another word.
std::optional<std::uint8_t> CountingModeOf(const std::string& word);

// How the device description (35 bytes, code page 1251) is shown. Always only the bytes before
// the first zero byte, as a zero-terminated label shows them.
enum class DescriptionTrim {
    None,            // as it is (the main window's caption and label)
    TrailingBlanks,  // without the blanks that pad it to 35 characters (counterctl, profiles)
    Whitespace,      // white space off both ends, as a trimmed label (bus list, check report)
};
enum class DescriptionControls {
    Keep,         // control characters as they are
    Replacement,  // each as U+FFFD (the bus list)
    Escaped,      // each as \xNN of its byte (a profile's origin)
};
// The description as UTF-8.
std::string DescriptionText(const ByteString& description,
                            DescriptionTrim trim = DescriptionTrim::TrailingBlanks,
                            DescriptionControls controls = DescriptionControls::Keep);

// UTC in ISO 8601: "2026-12-16T11:08:17Z", with milliseconds "2026-12-16T11:08:17.042Z" (the
// time column of counting records, a profile's origin date).
enum class UtcPrecision { Seconds, Milliseconds };
std::string UtcText(std::chrono::system_clock::time_point when, UtcPrecision precision);
std::string UtcNow(UtcPrecision precision);
