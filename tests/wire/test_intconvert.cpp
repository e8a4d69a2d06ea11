// Text-to-integer conversion of the request fields.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>

#include "ByteHelpers.h"
#include "Errors.h"
#include "IntConvert.h"
#include "ParamName.h"

namespace {

// Checks that text converts to a 32-bit signed integer by two routes that must agree: StrToInt,
// which throws EConvertError, and TryStrToInt, which returns an empty optional. One table lists
// texts with their values, the other lists texts that must fail, and both routes run on every row.
// No state passes between rows, so their order is free.
struct ValidCase {
    const char* name;
    std::string text;
    std::int32_t expected;
};
void PrintTo(const ValidCase& c, std::ostream* os) {
    *os << c.name;
}

class StrToIntValid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(StrToIntValid, Converts) {
    const ValidCase& c = GetParam();
    EXPECT_EQ(StrToInt(c.text), c.expected) << '"' << c.text << '"';
    // An empty optional compares unequal to a number, so a refused text fails the check without
    // throwing.
    EXPECT_EQ(TryStrToInt(c.text), c.expected);
}

// Decimal text must fit the signed range, while hex text may fill all 32 bits and is then read as
// signed. So $FFFFFFFF gives -1, and with a minus in front that -1 is negated to 1. Leading zeros
// do not count towards the eight hex digits.
INSTANTIATE_TEST_SUITE_P(
    Fields, StrToIntValid,
    ::testing::Values(
        ValidCase{"zero", "0", 0}, ValidCase{"decimal", "12", 12},
        ValidCase{"leading blanks", "   12", 12}, ValidCase{"blank then minus", " -5", -5},
        ValidCase{"plus", "+7", 7}, ValidCase{"minus zero", "-0", 0},
        ValidCase{"leading zeros", "007", 7}, ValidCase{"largest", "2147483647", INT_MAX},
        ValidCase{"smallest", "-2147483648", INT_MIN}, ValidCase{"dollar hex", "$1A", 26},
        ValidCase{"dollar lower", "$1a", 26}, ValidCase{"zero x", "0x1A", 26},
        ValidCase{"zero big x", "0X1a", 26}, ValidCase{"minus dollar", "-$1A", -26},
        ValidCase{"plus dollar", "+$10", 16}, ValidCase{"minus 0x", "-0x10", -16},
        ValidCase{"blank dollar", "  $FF", 255}, ValidCase{"address FF", "$FF", 255},
        ValidCase{"address 5", "$5", 5}, ValidCase{"dollar zero", "$0", 0},
        ValidCase{"hex all ones wraps", "$FFFFFFFF", -1},
        ValidCase{"hex sign bit", "$80000000", INT_MIN},
        ValidCase{"hex largest positive", "$7FFFFFFF", INT_MAX},
        ValidCase{"minus hex all ones", "-$FFFFFFFF", 1},
        ValidCase{"hex leading zeros", "$000000000001", 1}, ValidCase{"decimal 300", "300", 300}),
    RowName());

struct InvalidCase {
    const char* name;
    std::string text;
};
void PrintTo(const InvalidCase& c, std::ostream* os) {
    *os << c.name;
}

class StrToIntInvalid : public ::testing::TestWithParam<InvalidCase> {};

// The message must quote the text exactly as given, blanks and sign included, because the request
// tests expect the same wording.
TEST_P(StrToIntInvalid, FailsWithTheTextQuoted) {
    const std::string& text = GetParam().text;
    EXPECT_FALSE(TryStrToInt(text).has_value());
    try {
        StrToInt(text);
        // Reached only if nothing was thrown. It records the failure for this row without stopping
        // the test.
        ADD_FAILURE() << '"' << text << "\" converted";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
    }
}

// The rows sit just outside the accepted forms: 2147483648 is one above the largest value,
// -2147483649 one below the smallest. Blanks are allowed before the sign, but not after the sign,
// after the prefix or at the end. A digit string without a prefix is decimal, so a lone "a" fails.
INSTANTIATE_TEST_SUITE_P(
    Fields, StrToIntInvalid,
    ::testing::Values(
        InvalidCase{"empty", ""}, InvalidCase{"blank", " "}, InvalidCase{"trailing blank", "12 "},
        InvalidCase{"inner blank", "1 2"}, InvalidCase{"blank after sign", "- 5"},
        InvalidCase{"sign alone", "-"}, InvalidCase{"plus alone", "+"},
        InvalidCase{"two signs", "--5"}, InvalidCase{"dollar alone", "$"},
        InvalidCase{"zero x alone", "0x"}, InvalidCase{"minus dollar alone", "-$"},
        InvalidCase{"above int max", "2147483648"}, InvalidCase{"below int min", "-2147483649"},
        InvalidCase{"eleven digits", "99999999999"}, InvalidCase{"nine hex digits", "$100000000"},
        InvalidCase{"not hex", "$G"}, InvalidCase{"address with blank", "$ 5"},
        InvalidCase{"address negative", "$-1"}, InvalidCase{"letter after digits", "12a"},
        InvalidCase{"hex without prefix", "a"}, InvalidCase{"bare x prefix", "x1A"},
        InvalidCase{"decimal point", "1.0"}, InvalidCase{"tab is no blank", "\t5"},
        InvalidCase{"cyrillic byte", "\xB5"}, InvalidCase{"prefix twice", "$0x1"}),
    RowName());

// A zero byte is a foreign character like any other, not the end of the text.
TEST(StrToInt, ZeroByteInsideFails) {
    // Joined from parts because a plain literal would be cut at the zero byte on its way into
    // std::string, and "\01" would be read as one octal escape.
    const std::string text = std::string("5") + '\0' + "1";
    EXPECT_FALSE(TryStrToInt(text).has_value());
    try {
        StrToInt(text);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        // The whole text is quoted, zero byte included.
        EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
    }
}

}  // namespace
