// The process-wide settings of the program, made once before any window is built: by main() and
// by the test programs that build the windows.
#pragma once

#include <QImage>
#include <QString>
#include <string>

#include "Language.h"

// Registers the compiled-in pictures, maps the design's font families ("MS Sans Serif", "Arial")
// to Liberation Sans (Arial's metrics; the windows are laid out in pixels for them), sets the
// application icon and names the desktop entry. Needs the QApplication; calling it again changes
// nothing.
void SetUpApplication();

// One of the pictures compiled in (":/configutil/<name>"), read as the given format ("png",
// "ppm"); a null image when it does not read.
QImage CompiledInPicture(const QString& name, const char* format);

// The language of the windows: --lang (language, "" when not given), else the Language key of
// the settings file's section "MAIN PARAMETERS" (configPath, "" for the usual place), else the
// locale, where no language (C, POSIX) means the designed Russian. Needs the application object.
Language WindowLanguage(const std::string& language, const std::string& configPath);

// The language of what is printed on the terminal before any window (--help, a bad command line):
// the same rule, except that no language (C, POSIX) means English, as for the command-line tool.
Language TerminalLanguage(const std::string& language, const std::string& configPath);
