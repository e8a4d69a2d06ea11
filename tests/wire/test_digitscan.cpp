// The digit scanner shared by the field conversion, the settings file and countersim's options.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "ByteHelpers.h"
#include "DigitScan.h"
#include "ParamName.h"

namespace {

// Checks ScanDigits, which turns a whole string into a number under an upper limit, and
// DigitValue, which judges one character. Both are driven by tables: a row goes through the
// parameterized fixture to a single comparison, and RowName() supplies the test names. Empty text,
// a foreign character and a value over the limit all share one expected result, nullopt, so these
// tests do not tell the causes apart.
struct ScanCase {
    const char* name;
    std::string digits;
    unsigned base;
    std::uint64_t limit;
    std::optional<std::uint64_t> expected;  // nullopt: no number
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ScanCase; otherwise a failing row is printed without this readable form.
void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.name << ": \"" << c.digits << "\" base " << c.base << " limit " << c.limit;
}

class ScanDigitsTable : public ::testing::TestWithParam<ScanCase> {};

// The comparison is between optionals, so a scanned 0 and nullopt are different results and the
// "zero" row cannot pass by failing to scan.
TEST_P(ScanDigitsTable, GivesValueOrNothing) {
    const ScanCase& c = GetParam();
    EXPECT_EQ(ScanDigits(c.digits, c.base, c.limit), c.expected);
}

// Limits are inclusive: with k2p31, 2147483648 is accepted and 2147483649 is not.
constexpr std::uint64_t k32 = 0xFFFFFFFFull;
constexpr std::uint64_t k2p31 = 0x80000000ull;
// Any value up to this limit can take one more hex digit without overflowing 64 bits: (2^59 - 1) *
// 16 + 15 = 2^63 - 1.
constexpr std::uint64_t kNear59 = (std::uint64_t{1} << 59) - 1;

// The value is limited, not the length: 24 digits that are mostly zeros pass with limit 7. Forty
// F's are 160 bits, so a scanner that let the value wrap could return a wrong number here. The
// zero-byte literal is split because "\02" would be read as one octal escape, and its length 3 is
// given because the string would otherwise end at the zero.
INSTANTIATE_TEST_SUITE_P(
    Digits, ScanDigitsTable,
    ::testing::Values(ScanCase{"decimal", "1234", 10, k32, 1234}, ScanCase{"zero", "0", 10, k32, 0},
                      ScanCase{"leading zeros", "000000000000000000000007", 10, 7, 7},
                      ScanCase{"hex upper", "FF", 16, k32, 255},
                      ScanCase{"hex lower", "ff", 16, k32, 255},
                      ScanCase{"hex mixed", "aB1", 16, k32, 0xAB1},
                      ScanCase{"at the limit", "2147483648", 10, k2p31, k2p31},
                      ScanCase{"one past the limit", "2147483649", 10, k2p31, std::nullopt},
                      ScanCase{"hex all 32 bits", "FFFFFFFF", 16, k32, k32},
                      ScanCase{"hex 33 bits", "100000000", 16, k32, std::nullopt},
                      ScanCase{"many digits far past the limit", std::string(40, '9'), 10, k32,
                               std::nullopt},
                      ScanCase{"many hex digits far past the largest limit", std::string(40, 'F'),
                               16, kNear59, std::nullopt},
                      ScanCase{"empty", "", 10, k32, std::nullopt},
                      ScanCase{"letter in decimal", "1A", 10, k32, std::nullopt},
                      ScanCase{"letter past F", "1G", 16, k32, std::nullopt},
                      ScanCase{"blank inside", "1 2", 10, k32, std::nullopt},
                      ScanCase{"sign is no digit", "-1", 10, k32, std::nullopt},
                      ScanCase{"zero byte",
                               std::string("1\0"
                                           "2",
                                           3),
                               10, k32, std::nullopt},
                      ScanCase{"byte above 0x7F", "1\xC0", 16, k32, std::nullopt},
                      ScanCase{"limit zero", "1", 10, 0, std::nullopt}),
    RowName());

struct DigitCase {
    const char* name;
    char ch;
    unsigned base;
    // The digit's value, or -1 when the character is no digit in this base.
    int expected;
};
void PrintTo(const DigitCase& c, std::ostream* os) {
    *os << c.name << ": '" << c.ch << "' base " << c.base;
}

class DigitValueTable : public ::testing::TestWithParam<DigitCase> {};

TEST_P(DigitValueTable, GivesDigitOrMinusOne) {
    const DigitCase& c = GetParam();
    EXPECT_EQ(DigitValue(c.ch, c.base), c.expected);
}

// '/' and ':' stand directly before '0' and after '9' in ASCII, so they catch a range check that
// is off by one.
INSTANTIATE_TEST_SUITE_P(
    Characters, DigitValueTable,
    ::testing::Values(DigitCase{"nine decimal", '9', 10, 9}, DigitCase{"a in decimal", 'a', 10, -1},
                      DigitCase{"a in hex", 'a', 16, 10}, DigitCase{"F in hex", 'F', 16, 15},
                      DigitCase{"g in hex", 'g', 16, -1}, DigitCase{"slash", '/', 10, -1},
                      DigitCase{"colon", ':', 16, -1}),
    RowName());

}  // namespace
