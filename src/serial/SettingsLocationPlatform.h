// The platform's half of the settings location (SettingsLocation_unix.cpp,
// SettingsLocation_win.cpp).
#pragma once

#include <QString>

// The per-user configuration folder under which configutil's own folder lies.
QString UserConfigBase();
// Whether the folder of an executable (an existing folder, not an installation's bin) may hold
// the settings of a portable copy beside it.
bool PortableFolder(const QString& exeDir);
