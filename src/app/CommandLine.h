// Qt-free. The command line of configutil, read before the GUI starts so that --help and
// --version answer without a display.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string configPath;  // --config FILE as given; "" for the normal location
    std::string language;    // --lang ru|en as given; "" when not given
    std::string error;       // what was wrong, for Action::Error
};

// Reads the arguments after the program name. Qt's own options (-platform NAME, -style NAME, ...)
// are accepted and left in place for QApplication.
CommandLine ParseConfigUtilCommandLine(const std::vector<std::string>& args);

// The --help text.
std::string ConfigUtilUsage();

// The --version text: the program's name and version.
std::string ConfigUtilVersion();

// For every action but Run: prints the help or the version on out, or the error and the usage on
// err, and returns the exit status (0, or 1 for a bad command line).
int AnswerWithoutWindow(const CommandLine& commandLine, std::ostream& out, std::ostream& err);
