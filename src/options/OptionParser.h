// Qt-free. The one command-line reader of configutil, counterctl and countersim.
//
// A program describes its options in one table, one row per option, and reads its arguments
// into its own options struct with it:
//
//   struct MyOptions { std::string port; bool json = false; };
//   const Option<MyOptions> kMyOptions[] = {
//       {"--port", nullptr, "PATH", "the serial device",
//        [](MyOptions& o, const std::string& v) { o.port = v; return NoProblem(); }},
//       {"--json", nullptr, nullptr, "one JSON object per result", SetFlag<&MyOptions::json>},
//   };
//   MyOptions options;
//   const OptionsRead read = ReadOptions(args, kMyOptions, options, onArgument);
//   if (read.error) { print MyErrorText(read.error) }
//
// What is read:
//   --name VALUE, --name=VALUE  an option with a value (the value may start with '-')
//   --name                      a flag; "--name=x" is refused (OptionProblem::UnexpectedValue)
//   -x                          a row's short name exactly as written; "-x=VALUE" and "-x VALUE"
//                               for a row with a value
//   anything else               an argument, given to the program's onArgument in its place
//                               among the options; "-5" is one when the syntax says so, every
//                               other word starting with '-' is an unknown option
// Rows are applied in the order given on the command line; the first problem (a refused value,
// a refused argument, an unknown option, a missing value) ends the reading, and nothing after it
// is applied. Messages are each program's own: OptionError says what went wrong and where,
// OptionErrorText words it as counterctl does.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "TrCore.h"

// One option of a program's table. `Target` is the program's options struct.
template <typename Target>
struct Option {
    const char* name;       // the long name with its dashes: "--port"
    const char* shortName;  // "-h", or nullptr
    const char* value;      // the value's name in the help ("PATH|COMn"), nullptr for a flag
    const char* help;       // help lines, '\n' between them; nullptr: not listed by OptionHelp
    // Stores the value (a flag gets ""); returns "" when accepted, else why the value is refused.
    std::string (*apply)(Target& target, const std::string& value);
    unsigned long long scope = 0;  // the program's own grouping (counterctl: the commands as bits)
};

enum class OptionProblem {
    None,
    UnknownOption,    // no row of that name
    MissingValue,     // an option with a value was the last argument
    UnexpectedValue,  // a flag written as --name=value
    BadValue,         // the row's apply refused the value
    BadArgument,      // the program's onArgument refused an argument
};

struct OptionError {
    OptionProblem problem = OptionProblem::None;
    std::string option;   // the row's long name ("--port"); "" for an argument or an unknown option
    std::string written;  // the argument as written ("--json=yes", "-x", "extra")
    std::string value;    // the value given, for BadValue
    std::string reason;   // BadValue, BadArgument: what apply or onArgument said

    explicit operator bool() const { return problem != OptionProblem::None; }
};

struct OptionsRead {
    OptionError error;
    std::vector<std::size_t> seen;  // the rows given, as indexes into the table, in order
};

struct OptionSyntax {
    // "-5" is an argument (a value of the command, refused later with its range), not an option.
    bool dashNumberIsArgument = false;
};

// The result of apply and onArgument when all is well.
inline std::string NoProblem() {
    return std::string();
}

// apply of a flag that sets a bool member.
template <auto Member, typename Target>
std::string SetFlag(Target& target, const std::string& /*value*/) {
    target.*Member = true;
    return NoProblem();
}

// counterctl's words for every problem: "unknown option '--x=1'", "option --port needs a value",
// "option --json takes no value", and the reason of a refused value or argument.
std::string OptionErrorText(const OptionError& error);

// A text safe for a terminal: C0 controls, DEL, C1 controls and bytes that are no UTF-8 shown as
// \xNN. Device texts and every user-given text in a message go through it.
std::string PlainText(const std::string& utf8);

// The help lines of the rows with help: "  -h, --help VALUE" padded to `column`, then the help,
// its further lines indented to `column`. `scope` filters the rows (only those whose scope equals
// it). With a `context`, each help text is translated (TrCore) in that context, where the table
// marks it with QT_TRANSLATE_NOOP.
template <typename Target>
std::string OptionHelp(const std::vector<Option<Target>>& table, std::size_t column,
                       unsigned long long scope = 0, const char* context = nullptr);

// ----- implementation -----

namespace option_parser_detail {

struct Spelling {
    const char* name;
    const char* shortName;
    bool takesValue;
};

// One step of the command line: a row with its value, or an argument.
struct Step {
    static constexpr std::size_t kArgument = static_cast<std::size_t>(-1);
    std::size_t row = kArgument;
    std::string value;  // the option's value, or the argument
    std::string written;
};

struct Scan {
    std::vector<Step> steps;  // every step before the first problem
    OptionError error;        // the problem that ended the scan, if any
};

Scan ScanArguments(const std::vector<std::string>& args, const std::vector<Spelling>& spellings,
                   const OptionSyntax& syntax);

std::string HelpLine(const char* shortName, const char* name, const char* value, const char* help,
                     std::size_t column);

}  // namespace option_parser_detail

// Reads `args` (the arguments after the program's name) into `target` through the table's rows;
// onArgument(target, word) takes every argument and returns "" or why it is refused.
template <typename Target, typename OnArgument>
OptionsRead ReadOptions(const std::vector<std::string>& args,
                        const std::vector<Option<Target>>& table, Target& target,
                        OnArgument onArgument, const OptionSyntax& syntax = OptionSyntax()) {
    namespace d = option_parser_detail;
    std::vector<d::Spelling> spellings;
    for (const Option<Target>& row : table) {
        spellings.push_back({row.name, row.shortName, row.value != nullptr});
    }
    d::Scan scan = d::ScanArguments(args, spellings, syntax);
    OptionsRead read;
    for (const d::Step& step : scan.steps) {
        if (step.row == d::Step::kArgument) {
            std::string reason = onArgument(target, step.value);
            if (!reason.empty()) {
                read.error = {OptionProblem::BadArgument, "", step.written, step.value, reason};
                return read;
            }
            continue;
        }
        const Option<Target>& row = table[step.row];
        std::string reason = row.apply(target, step.value);
        if (!reason.empty()) {
            read.error = {OptionProblem::BadValue, row.name, step.written, step.value, reason};
            return read;
        }
        read.seen.push_back(step.row);
    }
    read.error = scan.error;
    return read;
}

template <typename Target>
std::string OptionHelp(const std::vector<Option<Target>>& table, std::size_t column,
                       unsigned long long scope, const char* context) {
    std::string text;
    for (const Option<Target>& row : table) {
        if (row.help != nullptr && row.scope == scope) {
            const std::string help =
                context == nullptr ? std::string(row.help) : TrCore(context, row.help);
            text += option_parser_detail::HelpLine(row.shortName, row.name, row.value, help.c_str(),
                                                   column);
        }
    }
    return text;
}
