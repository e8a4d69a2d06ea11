// Qt-free.
#include "DigitScan.h"

// In base 10 a letter gives -1, which ScanDigits takes as the end of a valid number. In base 16
// 'b' gives 1 + 10 = 11.
int DigitValue(char ch, unsigned base) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (base == 16 && ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (base == 16 && ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

std::optional<std::uint64_t> ScanDigits(std::string_view digits, unsigned base,
                                        std::uint64_t limit) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char ch : digits) {
        const int digit = DigitValue(ch, base);
        if (digit < 0) {
            return std::nullopt;
        }
        // "7F" in base 16 runs 7, then 7 * 16 + 15 = 127. Leading zeros leave the value at 0, so
        // the length of the run is not limited.
        value = value * base + static_cast<std::uint64_t>(digit);
        if (value > limit) {
            return std::nullopt;
        }
    }
    return value;
}
