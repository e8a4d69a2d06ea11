// Qt-free. counterctl's --help and --version texts (help2man builds the man page from them).
#pragma once

#include <string>

#include "CliOptions.h"

// The program's help: usage, commands, options, time-outs, exit status.
std::string ProgramHelp();
// The help of one command: its usage line, what it does, its own options.
std::string CommandHelp(Command command);
// "counterctl (configutil) VERSION" and the licence line.
std::string VersionText(const std::string& version);
// One message line for standard error: "counterctl: MESSAGE\n", every non-printing byte of the
// message (a path or value as the user gave it) shown as \xNN.
std::string MessageLine(const std::string& message);
// The line after a usage error: where to find help.
std::string UsageHint(Command command);
