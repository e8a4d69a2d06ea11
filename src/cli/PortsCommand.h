// counterctl ports: the serial devices present (the list the settings dialog offers), each with
// its /dev/serial/by-id name, description, manufacturer, serial number and the COM slot of
// config.ini that opens it. Opens no port.
#pragma once

#include <cstdio>

#include "CliOptions.h"

// Prints the list (human-readable, or one JSON object per device); returns the exit code.
int ListPorts(const CliOptions& options, std::FILE* out, std::FILE* err);
