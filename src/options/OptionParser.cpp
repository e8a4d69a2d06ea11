// Qt-free.
#include "OptionParser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace option_parser_detail {

namespace {

// Turns a command line into steps, and problems and help into text. ScanArguments matches each
// word against the spellings and stops at the first problem; it applies nothing, leaving the
// ReadOptions template to run the steps in order and then pass on the scan's error. HelpLine lays
// out one row for OptionHelp. OptionErrorText and PlainText stand apart from the scan: one words a
// problem, the other escapes what a terminal should not receive.
bool Same(const char* name, const std::string& text) {
    return name != nullptr && text == name;
}

// The row named `name` (a long name, or a short name when `asShort`), or kArgument.
std::size_t RowNamed(const std::vector<Spelling>& spellings, const std::string& name,
                     bool asShort) {
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        if (Same(asShort ? spellings[i].shortName : spellings[i].name, name)) {
            return i;
        }
    }
    return Step::kArgument;
}

// An empty word and a lone "-" count as arguments. With the syntax flag only the character after
// the dash is tested, so "-5" and "-5x" both qualify; the cast is needed because isdigit is
// undefined for negative char values.
bool IsArgument(const std::string& arg, const OptionSyntax& syntax) {
    if (arg.size() < 2 || arg[0] != '-') {
        return true;
    }
    return syntax.dashNumberIsArgument && std::isdigit(static_cast<unsigned char>(arg[1]));
}

}  // namespace

Scan ScanArguments(const std::vector<std::string>& args, const std::vector<Spelling>& spellings,
                   const OptionSyntax& syntax) {
    Scan scan;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        Step step;
        step.written = arg;
        if (IsArgument(arg, syntax)) {
            step.value = arg;
            scan.steps.push_back(step);
            continue;
        }
        // The whole argument as a name first (a flag, or a value in the next argument), then
        // split at '=': a long name, or a short name of a row with a value.
        std::string name = arg;
        bool inlineValue = false;
        step.row = RowNamed(spellings, name, false);
        if (step.row == Step::kArgument) {
            step.row = RowNamed(spellings, name, true);
        }
        // The first '=' splits, so "--port=a=b" gives the value "a=b". "--port=" gives an empty
        // value that still counts as inline, and the next word is not consumed.
        const std::size_t eq = arg.find('=');
        if (step.row == Step::kArgument && eq != std::string::npos) {
            name = arg.substr(0, eq);
            step.row = RowNamed(spellings, name, false);
            if (step.row == Step::kArgument) {
                step.row = RowNamed(spellings, name, true);
                if (step.row != Step::kArgument && !spellings[step.row].takesValue) {
                    step.row = Step::kArgument;  // "-h=1" is no way of writing a flag
                }
            }
            inlineValue = step.row != Step::kArgument;
            step.value = arg.substr(eq + 1);
        }
        if (step.row == Step::kArgument) {
            scan.error = {OptionProblem::UnknownOption, "", arg, "", ""};
            // Steps gathered so far go back with the error. ReadOptions applies them first, so a
            // value refused earlier on the line is reported instead of this problem.
            return scan;
        }
        const Spelling& row = spellings[step.row];
        if (!row.takesValue && inlineValue) {
            scan.error = {OptionProblem::UnexpectedValue, row.name, arg, step.value, ""};
            return scan;
        }
        if (row.takesValue && !inlineValue) {
            if (i + 1 >= args.size()) {
                scan.error = {OptionProblem::MissingValue, row.name, arg, "", ""};
                return scan;
            }
            // Advancing i keeps the value from being scanned as a word of its own. It is taken
            // whatever it looks like: "--port --json" stores "--json" as the port. step.written
            // keeps the option word alone.
            step.value = args[++i];
        }
        scan.steps.push_back(step);
    }
    return scan;
}

std::string HelpLine(const char* shortName, const char* name, const char* value, const char* help,
                     std::size_t column) {
    std::string line = "  ";
    if (shortName != nullptr) {
        line += std::string(shortName) + ", ";
    }
    line += name;
    if (value != nullptr) {
        line += std::string(" ") + value;
    }
    // Pads to the column but leaves at least two spaces. "  -h, --help" has 12 characters: column
    // 24 pads it to 24, while column 10 gives 14 and the help starts further right.
    line.resize(std::max(line.size() + 2, column), ' ');
    for (const char* c = help; *c != '\0'; ++c) {
        line += *c;
        // A newline that ends the help gets no indent, which would leave a line of blanks.
        if (*c == '\n' && c[1] != '\0') {
            line += std::string(column, ' ');
        }
    }
    if (line.back() != '\n') {
        line += '\n';
    }
    return line;
}

}  // namespace option_parser_detail

namespace {

std::string Escape(unsigned code) {
    // Callers pass one byte's value, so the text is four characters plus the terminator, as in
    // \x9B.
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", code);
    return buf;
}

}  // namespace

std::string PlainText(const std::string& utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 upwards would exceed U+10FFFF,
        // so neither range gets a length.
        const auto u = static_cast<unsigned char>(utf8[i]);
        // The length of a well-formed UTF-8 sequence starting here; 0 for a byte that starts none.
        const std::size_t length = u < 0x80                 ? 1
                                   : u >= 0xC2 && u <= 0xDF ? 2
                                   : u >= 0xE0 && u <= 0xEF ? 3
                                   : u >= 0xF0 && u <= 0xF4 ? 4
                                                            : 0;
        // The bounds test comes before any following byte is read. A sequence cut off at the end,
        // such as E2 82, fails here and comes out as \xE2\x82.
        bool wellFormed = length > 0 && i + length <= utf8.size();
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            wellFormed = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        }
        if (wellFormed && length > 2) {
            // No overlong forms, no surrogates, nothing above U+10FFFF.
            const auto second = static_cast<unsigned char>(utf8[i + 1]);
            // The second byte alone settles these cases: ED A0 80 would be the surrogate U+D800,
            // so each of its three bytes is escaped in turn.
            wellFormed = !(u == 0xE0 && second < 0xA0) && !(u == 0xED && second > 0x9F) &&
                         !(u == 0xF0 && second < 0x90) && !(u == 0xF4 && second > 0x8F);
        }
        if (!wellFormed) {
            out += Escape(u);  // not text: a stray byte (0x9B would start a terminal sequence)
            // Skips one byte, not the presumed length, so a valid character right after a broken
            // lead byte is kept.
            ++i;
        } else if (u < 0x20 || u == 0x7F) {
            out += Escape(u);
            ++i;
        } else if (u == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            out += Escape(static_cast<unsigned char>(utf8[i + 1]));  // C1 control U+0080..U+009F
            i += 2;
        } else {
            out.append(utf8, i, length);
            i += length;
        }
    }
    return out;
}

// An unknown option has no row, so its message quotes the word as typed; the next two name the
// row's long name even if the short one was used. Refusals return the reason from apply or
// onArgument unchanged, and None gives an empty string.
std::string OptionErrorText(const OptionError& error) {
    switch (error.problem) {
        case OptionProblem::UnknownOption:
            return TextArgs(TrCore("OptionParser", "unknown option '%1'"), {error.written});
        case OptionProblem::MissingValue:
            return TextArgs(TrCore("OptionParser", "option %1 needs a value"), {error.option});
        case OptionProblem::UnexpectedValue:
            return TextArgs(TrCore("OptionParser", "option %1 takes no value"), {error.option});
        case OptionProblem::BadValue:
        case OptionProblem::BadArgument:
            return error.reason;
        case OptionProblem::None:
            break;
    }
    return std::string();
}
