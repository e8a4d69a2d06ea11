// Where the settings file config.ini lives, for every program of the set (the window and
// counterctl read the same file): beside the executable when that folder is writable and is not
// an installation's bin (portable use), otherwise in the per-user configuration folder of
// configutil (~/.config/configutil on Linux, %APPDATA%\configutil on Windows), whichever program
// asks. On Windows "writable" means a file could be made there (an ACL may forbid it).
#pragma once

#include <QString>

// The path of config.ini for the running program; the per-user folder need not exist yet.
QString DefaultSettingsPath();
// The same for a program in exeDir.
QString SettingsPathFor(const QString& exeDir);
// The per-user folder that holds config.ini when the executable's folder is not writable.
QString UserSettingsFolder();
