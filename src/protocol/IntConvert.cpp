// Qt-free.
#include "IntConvert.h"

#include "Errors.h"

namespace {

// -1 marks a character that is no digit in the base asked for: 'a' is 10 with hex set and -1
// without.
int DigitValue(char ch, bool hex) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (hex && ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (hex && ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

// Two's-complement view of a 32-bit pattern, without relying on implementation-defined casts.
std::int32_t FromBits(std::uint32_t bits) {
    // The upper half maps to the negative numbers by taking off 2^32 in 64 bits: 0xFFFFFFFF
    // becomes 4294967295 - 4294967296 = -1.
    if (bits <= 0x7FFFFFFFu) {
        return static_cast<std::int32_t>(bits);
    }
    return static_cast<std::int32_t>(static_cast<std::int64_t>(bits) - 0x100000000LL);
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(const std::string& text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    // Blanks are skipped in front only; one behind the digits fails in the digit loop below.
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
        i += 2;
    }
    if (i == n) {
        return std::nullopt;  // no digit at all: "", "  ", "-", "$", "0x"
    }
    // Decimal magnitude up to 2^31 (the negative limit), hexadecimal up to 2^32 - 1; the running
    // value is checked after every digit, so it never exceeds 16 * 2^32 and cannot overflow.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : 0x80000000ull;
    const std::uint64_t base = hex ? 16 : 10;
    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int digit = DigitValue(text[i], hex);
        if (digit < 0) {
            return std::nullopt;
        }
        magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    if (hex) {
        auto bits = static_cast<std::uint32_t>(magnitude);
        // In hexadecimal a minus negates the 32-bit pattern modulo 2^32: "-$1" gives 0xFFFFFFFF,
        // read as -1, while "$80000000" without a sign is already -2147483648.
        if (negative) {
            bits = 0u - bits;
        }
        return FromBits(bits);
    }
    // Negated in 64 bits, because 2147483648 has no positive 32-bit form though -2147483648 is a
    // valid result.
    if (negative) {
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    // The loop let 2^31 through for the sake of the negative case; without a minus it is one too
    // large.
    if (magnitude > 0x7FFFFFFFull) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(magnitude);
}

// The text goes into the message unchanged, leading blanks included.
std::int32_t StrToInt(const std::string& text) {
    if (const auto value = TryStrToInt(text)) {
        return *value;
    }
    throw EConvertError("'" + text + "' is not a valid integer value");
}
