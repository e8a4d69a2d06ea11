// The command line of configutil: what each argument list asks for, and what is printed with
// which exit status before any window exists.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Version.h"

namespace {

using Action = CommandLine::Action;

// One row of the table: an argument list and what must come of it. A Run row is checked for
// configPath only, since the test returns before status, outStart and errStart are looked at; the
// other rows are not checked for configPath.
struct Case {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> args;
    Action action;
    std::string configPath;  // expected for Run
    int status;              // exit status of AnswerWithoutWindow
    std::string outStart;    // standard output starts with this ("" : prints nothing)
    std::string errStart;    // standard error starts with this ("" : prints nothing)
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of Case. Without it a failing row would be shown as raw bytes instead of its
// name and quoted arguments.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << ":";
    for (const auto& a : c.args) {
        *os << " '" << a << "'";
    }
}

// Empty on purpose: it only gives the rows a suite name and access to GetParam, and no state
// passes from row to row.
class CommandLineTable : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTable, ActionAndAnswer) {
    const Case& c = GetParam();
    const CommandLine parsed = ParseConfigUtilCommandLine(c.args);
    // An assertion that ends the test, because the checks below depend on the action. The parser's
    // own error text is added to the failure message.
    ASSERT_EQ(parsed.action, c.action) << parsed.error;
    // A Run row must return here: AnswerWithoutWindow is meant for command lines that are answered
    // without opening a window.
    if (c.action == Action::Run) {
        EXPECT_EQ(parsed.configPath, c.configPath);
        return;
    }
    // String streams stand in for standard output and standard error, so both texts can be
    // compared within the process.
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(AnswerWithoutWindow(parsed, out, err), c.status);
    // Compares only the beginning, so the long usage text need not be repeated in the table.
    // Output shorter than the expected start is not an error for substr; it simply compares
    // unequal.
    EXPECT_EQ(out.str().substr(0, c.outStart.size()), c.outStart);
    // An empty expected start matches any output in the comparison above, so this check is what
    // demands silence. A help row, with its empty errStart, fails as soon as anything reaches
    // standard error.
    EXPECT_EQ(out.str().empty(), c.outStart.empty()) << out.str();
    EXPECT_EQ(err.str().substr(0, c.errStart.size()), c.errStart);
    EXPECT_EQ(err.str().empty(), c.errStart.empty()) << err.str();
    // errStart ends with the newline of the error line; the search wants a blank line after it and
    // then the usage, which the prefix check would not notice missing.
    if (c.action == Action::Error) {
        // The usage follows the one-line error.
        EXPECT_NE(err.str().find("\n\nUsage: configutil"), std::string::npos) << err.str();
    }
}

// The literals are joined at compile time, so CONFIGUTIL_VERSION must expand to a string literal.
// The closing newline makes the prefix check cover the whole version line: a longer version number
// would not match.
const std::string kVersion = "configutil " CONFIGUTIL_VERSION "\n";

// Besides the plain forms, the rows fix which argument wins: an unknown option beats --help, and
// --help beats --version in the order given. Qt's own options are let through with their values,
// but -platform without one is reported as unknown. In the row with controls, C2 9B is the UTF-8
// form of the C1 control U+009B and is shown as \x9B, while the lone FF is shown as its byte. A
// new row needs all seven values in the order of the fields of Case.
INSTANTIATE_TEST_SUITE_P(
    Configutil, CommandLineTable,
    ::testing::Values(
        Case{"no_arguments", {}, Action::Run, "", 0, "", ""},
        Case{"config_file",
             {"--config", "/tmp/a b/my.ini"},
             Action::Run,
             "/tmp/a b/my.ini",
             0,
             "",
             ""},
        Case{"config_equals", {"--config=rel/my.ini"}, Action::Run, "rel/my.ini", 0, "", ""},
        Case{"config_cyrillic",
             {"--config", "/home/пользователь/config.ini"},
             Action::Run,
             "/home/пользователь/config.ini",
             0,
             "",
             ""},
        Case{"qt_platform_and_style",
             {"-platform", "offscreen", "--style", "Fusion", "-style=Windows", "-reverse"},
             Action::Run,
             "",
             0,
             "",
             ""},
        Case{"qt_option_then_config",
             {"-display", ":1", "--config", "x.ini"},
             Action::Run,
             "x.ini",
             0,
             "",
             ""},
        Case{"help", {"--help"}, Action::Help, "", 0, "Usage: configutil", ""},
        Case{"help_short", {"-h"}, Action::Help, "", 0, "Usage: configutil", ""},
        Case{"help_wins_over_version",
             {"--version", "--help"},
             Action::Help,
             "",
             0,
             "Usage: configutil",
             ""},
        Case{"help_with_config",
             {"--config", "x.ini", "--help"},
             Action::Help,
             "",
             0,
             "Usage: configutil",
             ""},
        Case{"version", {"--version"}, Action::Version, "", 0, kVersion, ""},
        Case{"unknown_option",
             {"--bogus"},
             Action::Error,
             "",
             1,
             "",
             "configutil: unknown option '--bogus'\n"},
        Case{"unknown_short_option",
             {"-x"},
             Action::Error,
             "",
             1,
             "",
             "configutil: unknown option '-x'\n"},
        Case{"unknown_beats_help",
             {"--help", "--bogus"},
             Action::Error,
             "",
             1,
             "",
             "configutil: unknown option '--bogus'\n"},
        // What the user wrote reaches the terminal as text only: an escape sequence, a C1
        // control and a byte that is no UTF-8 are shown as \xNN.
        Case{"unknown_option_with_controls",
             {"--bo\x1B[2Jgus\xC2\x9B\xFF"},
             Action::Error,
             "",
             1,
             "",
             "configutil: unknown option '--bo\\x1B[2Jgus\\x9B\\xFF'\n"},
        Case{"argument_with_controls",
             {"a\rb"},
             Action::Error,
             "",
             1,
             "",
             "configutil: unexpected argument 'a\\x0Db'\n"},
        Case{"argument",
             {"config.ini"},
             Action::Error,
             "",
             1,
             "",
             "configutil: unexpected argument 'config.ini'\n"},
        Case{"config_without_file",
             {"--config"},
             Action::Error,
             "",
             1,
             "",
             "configutil: option '--config' needs a file name\n"},
        Case{"config_empty",
             {"--config="},
             Action::Error,
             "",
             1,
             "",
             "configutil: option '--config' needs a file name\n"},
        Case{"config_twice",
             {"--config", "a.ini", "--config", "b.ini"},
             Action::Error,
             "",
             1,
             "",
             "configutil: option '--config' given twice\n"},
        Case{"qt_option_without_value",
             {"-platform"},
             Action::Error,
             "",
             1,
             "",
             "configutil: unknown option '-platform'\n"},
        Case{"version_with_value",
             {"--version=2"},
             Action::Error,
             "",
             1,
             "",
             "configutil: unknown option '--version=2'\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
