// Qt-free. counterctl's --help and --version texts (help2man builds the man page from them).
#pragma once

#include <cstdio>
#include <string>

#include "CliOptions.h"
#include "OsError.h"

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

// Flushes a stream of results; false when it or an earlier write to it failed, with the system's
// reason in *error (EIO when the system kept none).
bool FlushOutput(std::FILE* stream, OsError* error);
// "write error: No space left on device": why the results did not reach standard output.
std::string OutputErrorText(const OsError& error);
