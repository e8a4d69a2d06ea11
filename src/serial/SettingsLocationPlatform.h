// The platform's half of the settings location (SettingsLocation_unix.cpp,
// SettingsLocation_win.cpp).
#pragma once

#include <QString>

// The per-user configuration folder under which configutil's own folder lies.
QString UserConfigBase();
// Whether the folder of an executable (an existing folder) holds a portable copy whose settings
// are kept beside it.
bool PortableFolder(const QString& exeDir);
