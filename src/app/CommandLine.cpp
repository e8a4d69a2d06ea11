// Qt-free. The command line of configutil.
#include "CommandLine.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#ifndef CONFIGUTIL_VERSION
#error "CONFIGUTIL_VERSION comes from the project version in CMake"
#endif

namespace {

// Options that QApplication takes itself; each may also be written with two dashes, and those
// with a value also as -name=value.
const char* const kQtOptionsWithValue[] = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "qwindowgeometry",
                                           "qwindowicon",
                                           "qwindowtitle",
                                           "session",
                                           "display",
                                           "geometry",
                                           "name",
                                           "title",
                                           "visual",
                                           "style",
                                           "stylesheet",
                                           "qmljsdebugger"};
const char* const kQtFlags[] = {"reverse", "nograb",      "dograb",
                                "sync",    "widgetcount", "testability"};

template <std::size_t N>
bool Contains(const char* const (&names)[N], const std::string& name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// How many arguments a Qt option at args[i] takes up (1 or 2), or 0 when it is none of Qt's.
std::size_t QtOptionLength(const std::vector<std::string>& args, std::size_t i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') {
        return 0;
    }
    std::string name = arg.substr(arg[1] == '-' ? 2 : 1);
    const std::size_t equals = name.find('=');
    if (equals != std::string::npos) {
        name.resize(equals);
        return Contains(kQtOptionsWithValue, name) ? 1 : 0;
    }
    if (Contains(kQtFlags, name)) {
        return 1;
    }
    if (Contains(kQtOptionsWithValue, name)) {
        return i + 1 < args.size() ? 2 : 0;
    }
    return 0;
}

CommandLine Error(const std::string& text) {
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.error = text;
    return result;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    bool help = false;
    bool version = false;
    bool configGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--config" || arg.rfind("--config=", 0) == 0) {
            std::string value;
            if (arg == "--config") {
                if (i + 1 >= args.size()) {
                    return Error("option '--config' needs a file name");
                }
                value = args[++i];
            } else {
                value = arg.substr(sizeof("--config=") - 1);
            }
            if (value.empty()) {
                return Error("option '--config' needs a file name");
            }
            if (configGiven) {
                return Error("option '--config' given twice");
            }
            configGiven = true;
            result.configPath = value;
        } else if (const std::size_t length = QtOptionLength(args, i); length > 0) {
            i += length - 1;
        } else if (!arg.empty() && arg[0] == '-') {
            return Error("unknown option '" + arg + "'");
        } else {
            return Error("unexpected argument '" + arg + "'");
        }
    }
    if (help) {
        result.action = CommandLine::Action::Help;
    } else if (version) {
        result.action = CommandLine::Action::Version;
    }
    return result;
}

std::string ConfigUtilUsage() {
    return "Usage: configutil [--config FILE] [Qt options]\n"
           "\n"
           "Configuration utility for a passenger-counting sensor on a serial line (RS-232 or\n"
           "RS-485, usually through a USB adapter). Opens the main window, which reads the device\n"
           "description, reads and sets the bus address, reads the counters and the door status,\n"
           "reads and writes the debounce delay, the counting mode and the sensitivity, and shows\n"
           "the counters live in a polling window.\n"
           "\n"
           "Options:\n"
           "  --config FILE   use FILE as the settings file instead of config.ini in its usual\n"
           "                  place; it is read and written by the same rules\n"
           "  -h, --help      print this help and exit\n"
           "  --version       print the version and exit\n"
           "\n"
           "Qt's own options (-platform NAME, -style NAME, -display DISPLAY, ...) are passed on\n"
           "to Qt.\n"
           "\n"
           "The settings file, its PORT NAMES section and the exit status: see configutil(1).\n";
}

std::string ConfigUtilVersion() {
    return "configutil " CONFIGUTIL_VERSION "\n";
}

int AnswerWithoutWindow(const CommandLine& commandLine, std::ostream& out, std::ostream& err) {
    switch (commandLine.action) {
        case CommandLine::Action::Help:
            out << ConfigUtilUsage();
            return 0;
        case CommandLine::Action::Version:
            out << ConfigUtilVersion();
            return 0;
        case CommandLine::Action::Error:
            err << "configutil: " << commandLine.error << "\n\n" << ConfigUtilUsage();
            return 1;
        case CommandLine::Action::Run:
            break;
    }
    return 0;
}
