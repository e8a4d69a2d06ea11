// Qt-free. Why a device could not be opened, in the words the technician sees: a short state for
// the status line and a reason with its remedy for the settings dialog and standard error.
#pragma once

#include <string>

enum class PortState {
    Closed,     // "закрыт"
    Open,       // "открыт"
    NoDevice,   // "нет устройства": path missing, link dangling, device unplugged
    NoAccess,   // "нет доступа": the user may not open the device
    Busy,       // "занято": another process (or a stale lock file) holds it
    NotSerial,  // "не порт": the path is no serial device
    BadName,    // "неверное имя": the slot's entry cannot name a device
    Refused,    // "параметры не приняты": the line refused the settings
    Failed,     // "ошибка": any other error
};

struct PortProblem {
    PortState state = PortState::Failed;
    std::string reason;  // Russian, with the remedy where there is one; UTF-8
};

// The short state word ("открыт", "нет доступа", ...).
const char* StateText(PortState state);

// Whether a slot entry can name a device: not blank, no control characters, no blanks around it.
// Returns an empty text when it can, else the reason.
std::string DeviceNameProblem(const std::string& name);

// The problem behind a failed opening of path with the OS error number osError (the port layer's
// EComPort number); an empty path is a port beyond COM8. Looks at the device, its lock file and the
// processes holding it to say who holds a busy device.
PortProblem DiagnoseOpenFailure(const std::string& path, int osError, bool lineSettings);
