// Fuzzes the request fields' text-to-integer conversion against a model of its rules: leading
// blanks, one sign, decimal digits in the signed 32-bit range, or a hexadecimal number after "$",
// "0x" or "0X" that may use all 32 bits and wraps (a sign negates the 32-bit pattern); nothing
// else, and the exact error text for everything else.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "Errors.h"
#include "IntConvert.h"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "StrToInt invariant broken: %s\n", what);
        std::abort();
    }
}

bool IsDigit(char c, bool hex) {
    if (c >= '0' && c <= '9') {
        return true;
    }
    return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// The rules, on a wide number: the digits are checked first, then the value is worked out from
// at most the significant digits that can fit.
std::optional<std::int32_t> Model(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) {
        return std::nullopt;
    }
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (text.compare(i, 1, "$") == 0) {
        hex = true;
        i += 1;
    } else if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) {
        hex = true;
        i += 2;
    }
    const std::string digits = text.substr(std::min(i, text.size()));
    if (digits.empty()) {
        return std::nullopt;
    }
    for (const char c : digits) {
        if (!IsDigit(c, hex)) {
            return std::nullopt;
        }
    }
    const std::size_t first = digits.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
    if (significant.size() > (hex ? 8u : 10u)) {
        return std::nullopt;
    }
    const long long magnitude = std::stoll(significant, nullptr, hex ? 16 : 10);
    if (hex) {
        // The 32-bit pattern, negated modulo 2^32 after a minus, read as a signed number.
        long long bits = negative ? (0x100000000LL - magnitude) % 0x100000000LL : magnitude;
        return static_cast<std::int32_t>(bits >= 0x80000000LL ? bits - 0x100000000LL : bits);
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value < -2147483648LL || value > 2147483647LL) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = Model(text);
    Check(TryStrToInt(text) == expected, "TryStrToInt differs from the rules");
    try {
        const std::int32_t got = StrToInt(text);
        Check(expected.has_value() && got == *expected, "StrToInt converted a text it must refuse");
    } catch (const EConvertError& e) {
        Check(!expected.has_value(), "StrToInt refused a valid text");
        Check(e.Message() == "'" + text + "' is not a valid integer value", "error text");
    }
    return 0;
}
