// Qt-free. The serial devices of Windows: Win32 error numbers, "COMn" names, and what an opening's
// error code tells. The port layer talks to the device itself (TComPort_win.cpp), so the questions
// about descriptors get "nothing more known": a line is framed like any serial line, and there are
// no lock files or device groups.
#include <windows.h>

#include "PortPlatform.h"
#include "TrCore.h"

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

// ERROR_NO_SUCH_DEVICE, which MinGW's headers lack.
constexpr DWORD kErrorNoSuchDevice = 433;

// tr: PortProblem
std::optional<PortProblem> DiagnoseDevice(const std::string& path, int osError) {
    switch (static_cast<DWORD>(osError)) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_DEVICE_NOT_CONNECTED:
        case kErrorNoSuchDevice:
            return PortProblem{PortState::NoDevice,
                               TextArgs(TrCore("PortProblem",
                                               "устройство не найдено: порта %1 нет (адаптер не "
                                               "подключён? номер порта — в диспетчере устройств, "
                                               "«Порты (COM и LPT)»)"),
                                        {path})};
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_BUSY:
            // A COM port is opened by one program at a time; Windows refuses every other with
            // "access denied".
            return PortProblem{PortState::Busy,
                               TrCore("PortProblem",
                                      "занято другой программой: закройте программу, которая "
                                      "держит порт, и откройте его снова")};
        case ERROR_INVALID_FUNCTION:
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_HANDLE:
            return PortProblem{PortState::NotSerial,
                               TextArgs(TrCore("PortProblem",
                                               "это не последовательный порт: %1 не принимает "
                                               "параметры линии"),
                                        {path})};
        default:
            return std::nullopt;
    }
}

}  // namespace PortPlatform
