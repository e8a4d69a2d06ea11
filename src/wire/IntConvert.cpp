// Qt-free.
#include "IntConvert.h"

#include <string_view>

#include "DigitScan.h"
#include "Errors.h"

namespace {

// Two's-complement view of a 32-bit pattern, without relying on implementation-defined casts.
std::int32_t FromBits(std::uint32_t bits) {
    if (bits <= 0x7FFFFFFFu) {
        return static_cast<std::int32_t>(bits);
    }
    // The subtraction is done in 64 bits, where 0xFFFFFFFF is 4294967295, and taking away
    // 4294967296 gives -1.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(bits) - 0x100000000LL);
}

}  // namespace

// The index i steps over blanks, one sign and a prefix, and ScanDigits must accept all that
// remains. A second sign or a blank after the sign therefore fails there as a foreign character.
std::optional<std::int32_t> TryStrToInt(const std::string& text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < n && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        // The test of i + 1 < n keeps i at or below n after this step, so substr(i) cannot throw;
        // "0x" leaves an empty run.
        i += 2;
    }
    // Decimal magnitude up to 2^31 (the negative limit), hexadecimal up to 2^32 - 1. No digit at
    // all ("", "  ", "-", "$", "0x") is no number.
    const std::optional<std::uint64_t> scanned = ScanDigits(
        std::string_view(text).substr(i), hex ? 16 : 10, hex ? 0xFFFFFFFFull : 0x80000000ull);
    if (!scanned) {
        return std::nullopt;
    }
    const std::uint64_t magnitude = *scanned;
    if (hex) {
        auto bits = static_cast<std::uint32_t>(magnitude);
        if (negative) {
            // Unsigned subtraction wraps modulo 2^32: for "-$1A" it gives 0xFFFFFFE6, which
            // FromBits reads as -26.
            bits = 0u - bits;
        }
        return FromBits(bits);
    }
    if (negative) {
        // 2147483648 does not fit 32 signed bits, so it is negated in 64 bits before narrowing.
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    // The scan limit admits 2^31 for the sake of "-2147483648"; without a minus it is refused
    // here.
    if (magnitude > 0x7FFFFFFFull) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(magnitude);
}

std::int32_t StrToInt(const std::string& text) {
    if (const auto value = TryStrToInt(text)) {
        return *value;
    }
    throw EConvertError("'" + text + "' is not a valid integer value");
}
