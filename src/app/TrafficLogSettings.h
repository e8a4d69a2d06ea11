// The traffic log's own section of config.ini, "TRAFFIC LOG": where its window was and how many
// entries the log keeps. Read with the other settings, written in place when the program ends,
// and only after the window has been opened, so a file of a run without it stays as it was.
#pragma once

#include <QRect>

class TIniFile;

struct TrafficLogSettings {
    QRect Geometry;      // the window's last place and size; null: never opened
    int MaxEntries = 0;  // the ring's size as stored; 0: not stored (the default applies)

    static TrafficLogSettings Read(const TIniFile& ini);
    // Writes the window's place and size and the ring's size; raises EIniFileException.
    static void Write(TIniFile& ini, const QRect& geometry, int maxEntries);
};
