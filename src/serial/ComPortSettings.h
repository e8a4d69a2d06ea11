// The settings of config.ini (TPortSettings) given to the port, and taken from it: the window
// and counterctl set a port up from the file the same way.
#pragma once

#include "PortSettings.h"

class TComPort;

// Sets the port, the line settings and the device names of COM1..COM8, in this order (on an open
// port each setter applies at once, as its own setter does).
void ApplyPortSettings(TComPort& port, const TPortSettings& settings);
// What the port is set to, as the file keeps it.
TPortSettings PortSettingsOf(const TComPort& port);
