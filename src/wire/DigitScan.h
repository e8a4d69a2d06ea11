// Qt-free. The one scanner of digit runs that the field conversion, the settings file and the
// simulated device's command line share. Each keeps its own rules (prefixes, signs, ranges); this
// only turns digits into a value without overflowing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The value of a digit character in base 10 or 16 (both letter cases), or -1.
int DigitValue(char ch, unsigned base);

// The value of digits in base 10 or 16, or nullopt when digits is empty, holds a character that is
// not a digit of the base, or the value exceeds limit. limit must stay below 2^59, so the running
// value (checked after every digit) cannot overflow.
std::optional<std::uint64_t> ScanDigits(std::string_view digits, unsigned base,
                                        std::uint64_t limit);
