// Qt-free. The serial devices of Windows: Win32 error numbers and "COMn" names. There is no
// closer look below Qt Serial Port here yet: every question gets "nothing more known", so the port
// layer goes by Qt's error kinds and texts, a line is framed like any serial line, a lost device is
// noticed from Qt's errors alone and a failed opening is told by its code.
#include "PortPlatform.h"

namespace PortPlatform {

const int kErrNoDevice = 2;      // ERROR_FILE_NOT_FOUND
const int kErrNotOpen = 6;       // ERROR_INVALID_HANDLE
const int kErrBadSetting = 87;   // ERROR_INVALID_PARAMETER
const int kErrAccess = 5;        // ERROR_ACCESS_DENIED
const int kErrIo = 31;           // ERROR_GEN_FAILURE
const int kErrTimeout = 121;     // ERROR_SEM_TIMEOUT
const int kErrUnsupported = 50;  // ERROR_NOT_SUPPORTED
const int kErrBusy = 170;        // ERROR_BUSY

const bool kOneAndHalfStopBits = true;
const bool kDevicesAreFileNodes = false;

std::string DefaultDeviceName(int index) {
    return "COM" + std::to_string(index + 1);
}

// "COMn" names no file to resolve; Qt opens it as it is.
std::optional<std::string> OpenPath(const std::string& name, OsError* /*error*/) {
    return name;
}

OsError OpenError(const std::string& /*path*/, bool /*qtPermission*/, OsError qtError) {
    return qtError;
}

int ProbeDeviceOpenError(const std::string& /*path*/) {
    return 0;
}

bool DeviceNodeExists(const std::string& /*path*/) {
    return true;
}

bool DescriptorHungUp(std::intptr_t /*fd*/) {
    return false;
}

bool IsPseudoTerminal(std::intptr_t /*fd*/) {
    return false;
}

int CheckLineSettings(std::intptr_t /*fd*/, const LineExpectation& /*expected*/) {
    return 0;
}

int HoldDescriptor(std::intptr_t /*fd*/) {
    return -1;
}

void ReleaseDescriptor(int /*heldFd*/) {}

std::string LockFilePath(const std::string& /*devicePath*/) {
    return std::string();
}

DeviceHolder FindDeviceHolder(const std::string& /*devicePath*/) {
    return DeviceHolder();
}

std::string DeviceGroup(const std::string& /*devicePath*/) {
    return std::string();
}

std::optional<PortProblem> DiagnoseDevice(const std::string& /*path*/, int /*osError*/) {
    return std::nullopt;
}

}  // namespace PortPlatform
