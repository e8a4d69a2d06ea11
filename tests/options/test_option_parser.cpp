// The option reader shared by the three programs: how each way of writing an option is read, which
// problem ends the reading and where, and the help lines made from a table.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "OptionParser.h"
#include "ParamName.h"

namespace {

// Reads argument lists through ReadOptions with a small option table and checks what was called
// and how the reading ended. The table's handlers and TakeArgument append to one trace string in
// Sample, so the order of calls, the values passed and the stopping point are compared at once.
// The error is checked by its kind, the option's name, the word as written and the final text. The
// same table also feeds the tests of the seen list and the help lines.
struct Sample {
    std::string port = "-";
    bool json = false;
    std::string qt = "-";
    std::vector<std::string> arguments;
    std::string trace;  // every call in order: "p:VALUE", "j", "q:VALUE", "a:WORD"
};

// A row without a value name is a flag, and a row without help text, such as --style, is left out
// of the help. The trailing 1 puts --verbose into another help scope than the rest. Row positions
// matter: the seen list reports them as indexes.
const std::vector<Option<Sample>> kSample = {
    {"--port", nullptr, "PATH", "the serial device,\nor COMn",
     [](Sample& s, const std::string& v) {
         // Traced before the check, so a refused value still shows as "p:bad " while port keeps
         // its old content.
         s.trace += "p:" + v + " ";
         if (v == "bad") {
             // A non-empty text stops the reading and becomes the error text unchanged.
             return std::string("port 'bad' is refused");
         }
         s.port = v;
         return NoProblem();
     }},
    {"--json", "-j", nullptr, "JSON output",
     [](Sample& s, const std::string&) {
         s.trace += "j ";
         s.json = true;
         return NoProblem();
     }},
    {"--style", "-style", "NAME", nullptr,
     [](Sample& s, const std::string& v) {
         s.trace += "q:" + v + " ";
         s.qt = v;
         return NoProblem();
     }},
    {"--verbose", nullptr, nullptr, "more", SetFlag<&Sample::json>, 1},
};

std::string TakeArgument(Sample& s, const std::string& word) {
    s.trace += "a:" + word + " ";
    // A refused word is traced but not stored, and the options after it are not read.
    if (word == "refused") {
        return "argument 'refused' is refused";
    }
    s.arguments.push_back(word);
    return NoProblem();
}

// option holds the long name from the table, written the word as typed: "-style" without a value
// gives "--style" and "-style". For an unknown option the first stays empty.
struct Case {
    const char* name;
    std::vector<std::string> args;
    bool dashNumberIsArgument;
    std::string trace;      // the calls made, in order
    OptionProblem problem;  // None: read without a problem
    std::string option;     // OptionError::option
    std::string written;    // OptionError::written
    std::string text;       // OptionErrorText
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class OptionReading : public ::testing::TestWithParam<Case> {};

TEST_P(OptionReading, CallsTheRowsInOrderAndStopsAtTheFirstProblem) {
    const Case& c = GetParam();
    Sample sample;
    OptionSyntax syntax;
    // Decides how "-5" is read: as an argument when set, otherwise as an unknown option.
    syntax.dashNumberIsArgument = c.dashNumberIsArgument;
    const OptionsRead read = ReadOptions(c.args, kSample, sample, TakeArgument, syntax);
    EXPECT_EQ(sample.trace, c.trace);
    EXPECT_EQ(read.error.problem, c.problem);
    // The error converts to true exactly when there is a problem, which callers may test instead
    // of the kind.
    EXPECT_EQ(static_cast<bool>(read.error), c.problem != OptionProblem::None);
    EXPECT_EQ(read.error.option, c.option);
    EXPECT_EQ(read.error.written, c.written);
    EXPECT_EQ(OptionErrorText(read.error), c.text);
}

using P = OptionProblem;

// An option that needs a value takes the next word even if it starts with a dash: "--port -x"
// gives "-x". An inline value starts after the first "=", so "--port=a=b" gives "a=b", and
// "--port=" gives an empty value, not a missing one. A long flag with a value is UnexpectedValue,
// but "-j=1" is an unknown option. A lone "-" and an empty word are arguments, while "--" is
// unknown.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionReading,
    ::testing::Values(
        Case{"nothing", {}, false, "", P::None, "", "", ""},
        Case{"value_after_and_inline",
             {"--port", "-x", "--port=a=b", "--port="},
             false,
             "p:-x p:a=b p: ",
             P::None,
             "",
             "",
             ""},
        Case{"flags_long_and_short", {"--json", "-j"}, false, "j j ", P::None, "", "", ""},
        Case{"arguments_among_options",
             {"one", "--json", "-", "", "two"},
             false,
             "a:one j a:- a: a:two ",
             P::None,
             "",
             "",
             ""},
        Case{"short_name_with_a_value",
             {"-style", "Fusion", "-style=Windows", "--style", "X"},
             false,
             "q:Fusion q:Windows q:X ",
             P::None,
             "",
             "",
             ""},
        Case{"dash_number_as_argument", {"-5", "--json"}, true, "a:-5 j ", P::None, "", "", ""},
        Case{"dash_number_as_option",
             {"--json", "-5"},
             false,
             "j ",
             P::UnknownOption,
             "",
             "-5",
             "unknown option '-5'"},
        Case{"unknown_long_keeps_its_value",
             {"--json", "--speed=9600", "--port", "p"},
             false,
             "j ",
             P::UnknownOption,
             "",
             "--speed=9600",
             "unknown option '--speed=9600'"},
        Case{"short_flag_with_equals_is_unknown",
             {"-j=1"},
             false,
             "",
             P::UnknownOption,
             "",
             "-j=1",
             "unknown option '-j=1'"},
        Case{"double_dash_alone",
             {"--"},
             false,
             "",
             P::UnknownOption,
             "",
             "--",
             "unknown option '--'"},
        Case{"flag_with_value",
             {"--json=yes"},
             false,
             "",
             P::UnexpectedValue,
             "--json",
             "--json=yes",
             "option --json takes no value"},
        Case{"missing_value_at_the_end",
             {"--json", "-style"},
             false,
             "j ",
             P::MissingValue,
             "--style",
             "-style",
             "option --style needs a value"},
        Case{"refused_value_stops_before_later_problems",
             {"--port", "bad", "--bogus"},
             false,
             "p:bad ",
             P::BadValue,
             "--port",
             "--port",
             "port 'bad' is refused"},
        Case{"refused_argument",
             {"refused", "--json"},
             false,
             "a:refused ",
             P::BadArgument,
             "",
             "refused",
             "argument 'refused' is refused"}),
    RowName());

TEST(OptionReading, SeenListsTheRowsGivenInOrder) {
    Sample sample;
    const OptionsRead read =
        ReadOptions({"--verbose", "x", "-j", "--port=p"}, kSample, sample, TakeArgument);
    ASSERT_FALSE(read.error);
    // The indexes follow the command line, not the table: --verbose is row 3, -j row 1, --port row
    // 0. The argument "x" adds no entry.
    EXPECT_EQ(read.seen, (std::vector<std::size_t>{3, 1, 0}));
    EXPECT_EQ(sample.arguments, (std::vector<std::string>{"x"}));
    EXPECT_EQ(sample.port, "p");
}

TEST(OptionHelpLines, ListsTheRowsOfOneScopeWithHelp) {
    // The width counts from the line's start: "  --port PATH" is 13 characters, padded with 3
    // blanks to 16. The second line of a help text is indented to the same column.
    EXPECT_EQ(OptionHelp(kSample, 16),
              "  --port PATH   the serial device,\n"
              "                or COMn\n"
              "  -j, --json    JSON output\n");
    // A name longer than the column still gets two blanks before its help.
    EXPECT_EQ(OptionHelp(kSample, 4, 1), "  --verbose  more\n");
}

}  // namespace
