// Qt-free. The command line of configutil.
#include "CommandLine.h"

#include "Language.h"
#include "OptionParser.h"
#include "TrCore.h"

#include "Version.h"

namespace {

// Options that QApplication takes itself: with one or two dashes, those with a value also as
// -name=value. They are accepted and left in place for QApplication.
std::string LeaveToQt(CommandLine&, const std::string&) {
    // Leaves the CommandLine untouched and drops the value: the entry exists so that the option
    // and its value are recognised instead of being refused as unknown.
    return NoProblem();
}

// configutil's own options, then Qt's.
const std::vector<Option<CommandLine>>& Options() {
    // Built once, on the first call, and used both for parsing and for the help text, so the two
    // cannot drift apart. QT_TRANSLATE_NOOP only marks a text for translation and stores the
    // source wording; the table therefore does not fix the language that is active when it is
    // built.
    static const std::vector<Option<CommandLine>> kOptions = {
        {"--config", nullptr, "FILE",
         QT_TRANSLATE_NOOP("CommandLine",
                           "use FILE as the settings file instead of config.ini in its usual\n"
                           "place; it is read and written by the same rules"),
         [](CommandLine& c, const std::string& value) {
             // An empty path has to be refused here, because "" in configPath already means that
             // the option was not given and would silently select the usual settings file.
             if (value.empty()) {
                 return TrCore("CommandLine", "option '--config' needs a file name");
             }
             // Works as a "seen before" test only because empty values were refused above. With
             // "--config a.ini --config b.ini" the second one finds a.ini in place and is
             // reported, even if both name the same file.
             if (!c.configPath.empty()) {
                 return TrCore("CommandLine", "option '--config' given twice");
             }
             c.configPath = value;
             return NoProblem();
         }},
        {"--lang", nullptr, "ru|en",
         QT_TRANSLATE_NOOP("CommandLine",
                           "the language of the windows: Russian or English; by default\n"
                           "the Language key of the settings file, else the locale\n"
                           "(Russian for a Russian locale or none, English for others)"),
         [](CommandLine& c, const std::string& value) {
             // ParseLanguage serves only as a check here; the text is kept as written, and the
             // language is chosen from it later. Unlike --config, a repeated option is accepted
             // and the last one counts: "--lang ru --lang en" leaves en.
             if (!ParseLanguage(value)) {
                 return TrCore("CommandLine", "option '--lang' takes ru or en");
             }
             c.language = value;
             return NoProblem();
         }},
        {"--help", "-h", nullptr, QT_TRANSLATE_NOOP("CommandLine", "print this help and exit"),
         [](CommandLine& c, const std::string&) {
             // Set without looking at the earlier action, so help replaces a version request that
             // came first.
             c.action = CommandLine::Action::Help;
             return NoProblem();
         }},
        {"--version", nullptr, nullptr,
         QT_TRANSLATE_NOOP("CommandLine", "print the version and exit"),
         [](CommandLine& c, const std::string&) {
             // Help wins in either order: after "--help --version" the action stays Help, and
             // after "--version --help" the help entry overwrites Version.
             if (c.action != CommandLine::Action::Help) {
                 c.action = CommandLine::Action::Version;
             }
             return NoProblem();
         }},
        {"--platform", "-platform", "NAME", nullptr, LeaveToQt},
        {"--platformpluginpath", "-platformpluginpath", "PATH", nullptr, LeaveToQt},
        {"--platformtheme", "-platformtheme", "NAME", nullptr, LeaveToQt},
        {"--plugin", "-plugin", "NAME", nullptr, LeaveToQt},
        {"--qwindowgeometry", "-qwindowgeometry", "GEOMETRY", nullptr, LeaveToQt},
        {"--qwindowicon", "-qwindowicon", "FILE", nullptr, LeaveToQt},
        {"--qwindowtitle", "-qwindowtitle", "TITLE", nullptr, LeaveToQt},
        {"--session", "-session", "NAME", nullptr, LeaveToQt},
        {"--display", "-display", "DISPLAY", nullptr, LeaveToQt},
        {"--geometry", "-geometry", "GEOMETRY", nullptr, LeaveToQt},
        {"--name", "-name", "NAME", nullptr, LeaveToQt},
        {"--title", "-title", "TITLE", nullptr, LeaveToQt},
        {"--visual", "-visual", "VISUAL", nullptr, LeaveToQt},
        {"--style", "-style", "STYLE", nullptr, LeaveToQt},
        {"--stylesheet", "-stylesheet", "FILE", nullptr, LeaveToQt},
        {"--qmljsdebugger", "-qmljsdebugger", "VALUE", nullptr, LeaveToQt},
        {"--reverse", "-reverse", nullptr, nullptr, LeaveToQt},
        {"--nograb", "-nograb", nullptr, nullptr, LeaveToQt},
        {"--dograb", "-dograb", nullptr, nullptr, LeaveToQt},
        {"--sync", "-sync", nullptr, nullptr, LeaveToQt},
        {"--widgetcount", "-widgetcount", nullptr, nullptr, LeaveToQt},
        {"--testability", "-testability", nullptr, nullptr, LeaveToQt},
    };
    return kOptions;
}

// The one-line error of a refused command line.
std::string ErrorText(const OptionError& error) {
    switch (error.problem) {
        case OptionProblem::MissingValue:
            // The same wording as the setter uses for an empty value, so a missing value and an
            // empty one read alike to the user. Both places have to be changed together, or the
            // translations split.
            if (error.option == "--config") {
                return TrCore("CommandLine", "option '--config' needs a file name");
            }
            if (error.option == "--lang") {
                return TrCore("CommandLine", "option '--lang' takes ru or en");
            }
            break;  // a Qt option without its value is none of Qt's
        case OptionProblem::BadValue:
        case OptionProblem::BadArgument:
            // The reason is already a finished message, so it is passed on without the "unknown
            // option" wording below.
            return error.reason;
        default:
            break;
    }
    // What the user wrote may hold control characters: shown as \xNN, never sent to the terminal.
    return TextArgs(TrCore("CommandLine", "unknown option '%1'"), {PlainText(error.written)});
}

}  // namespace

// Gives back either everything that was read or only an error, never a mixture. The arguments are
// taken by const reference and stay as they were, Qt's options included.
CommandLine ParseConfigUtilCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    const OptionsRead read =
        ReadOptions(args, Options(), result, [](CommandLine&, const std::string& arg) {
            // Sorts a stray argument by its first character: "-x" is called an unknown option,
            // "notes.txt" an unexpected argument. An empty argument counts as unexpected too.
            // PlainText is applied here because ErrorText hands on a ready reason unchanged.
            return TextArgs(!arg.empty() && arg[0] == '-'
                                ? TrCore("CommandLine", "unknown option '%1'")
                                : TrCore("CommandLine", "unexpected argument '%1'"),
                            {PlainText(arg)});
        });
    if (read.error) {
        // Starts from a fresh object, so options accepted before the mistake do not survive: after
        // "--lang en --bogus" the language is "" again, and a Help or Version already set gives
        // way to Error.
        CommandLine error;
        error.action = CommandLine::Action::Error;
        error.error = ErrorText(read.error);
        return error;
    }
    return result;
}

// The fixed texts are translated in two pieces around the generated option list. Output lines end
// only at the \n marks, not where the source literals break, so a reworded text needs its line
// ends set again by hand.
std::string ConfigUtilUsage() {
    return TrCore(
               "CommandLine",
               "Usage: configutil [--config FILE] [--lang ru|en] [Qt options]\n"
               "\n"
               "Configuration utility for a passenger-counting sensor on a serial line (RS-232 "
               "or\nRS-485, usually through a USB adapter). Opens the main window, which reads "
               "the device\ndescription, reads and sets the bus address, reads the counters and "
               "the door status,\nreads and writes the debounce delay, the counting mode and the "
               "sensitivity, and shows\nthe counters live in a polling window.\n"
               "\n"
               "Options:\n") +
           OptionHelp(Options(), 18, 0, "CommandLine") + "\n" +
           TrCore("CommandLine",
                  "Qt's own options (-platform NAME, -style NAME, -display DISPLAY, ...) are "
                  "passed on\nto Qt.\n"
                  "\n"
                  "The settings are kept in config.ini beside the program (a portable copy) or "
                  "in\n~/.config/configutil/, and saved when the program ends: by its menu, its "
                  "close box,\nor SIGTERM, SIGINT or SIGHUP.\n");
}

// CONFIGUTIL_VERSION must expand to a string literal, since it is joined to its neighbours at
// compile time. The text is not translated, so it reads the same in every language.
std::string ConfigUtilVersion() {
    return "configutil " CONFIGUTIL_VERSION "\n";
}

// The caller has to look at the action first: Run also returns 0, the same status as a printed
// help or version, so the result alone does not tell whether to go on and open the window.
int AnswerWithoutWindow(const CommandLine& commandLine, std::ostream& out, std::ostream& err) {
    switch (commandLine.action) {
        case CommandLine::Action::Help:
            out << ConfigUtilUsage();
            return 0;
        case CommandLine::Action::Version:
            out << ConfigUtilVersion();
            return 0;
        case CommandLine::Action::Error:
            // The error comes first, then a blank line and the whole usage, all on err, so that
            // out stays empty for a script that reads it.
            err << "configutil: " << commandLine.error << "\n\n" << ConfigUtilUsage();
            return 1;
        case CommandLine::Action::Run:
            // Listed by name instead of under a default, so a compiler that checks switches over
            // enums can point out an action added later.
            break;
    }
    return 0;
}
