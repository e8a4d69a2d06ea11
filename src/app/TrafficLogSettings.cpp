/*
 * Reads and writes the log window's rectangle and the ring's size under the same five keys,
 * checking the values only on reading.
 */
#include "TrafficLogSettings.h"

#include <algorithm>

#include "IniFile.h"

namespace {

const char* const kSection = "TRAFFIC LOG";

}  // namespace

TrafficLogSettings TrafficLogSettings::Read(const TIniFile& ini) {
    TrafficLogSettings s;
    const int width = ini.ReadInteger(kSection, "Width", 0);
    const int height = ini.ReadInteger(kSection, "Height", 0);
    // Without a positive width and height the rectangle stays null; Left and Top may be negative,
    // as on a second screen.
    if (width > 0 && height > 0) {
        s.Geometry = QRect(ini.ReadInteger(kSection, "Left", 0),
                           ini.ReadInteger(kSection, "Top", 0), width, height);
    }
    // A negative number becomes 0 and so means not stored.
    s.MaxEntries = std::max(0, ini.ReadInteger(kSection, "MaxEntries", 0));
    return s;
}

void TrafficLogSettings::Write(TIniFile& ini, const QRect& geometry, int maxEntries) {
    ini.WriteInteger(kSection, "Left", geometry.x());
    ini.WriteInteger(kSection, "Top", geometry.y());
    ini.WriteInteger(kSection, "Width", geometry.width());
    ini.WriteInteger(kSection, "Height", geometry.height());
    ini.WriteInteger(kSection, "MaxEntries", maxEntries);
}
