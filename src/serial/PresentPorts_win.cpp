// The present serial ports on Windows, as the serial drivers register them: one value per port
// under HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, named after the driver's device (\Device\Serial0,
// \Device\VCP0) with the port name ("COM3") as its data.
// Without winspool.h, whose SetPort macro would rename TComPort::SetPort.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "PresentPorts.h"

QList<PresentPort> PresentPorts::SystemDevices() {
    QList<PresentPort> ports;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                        &key) != ERROR_SUCCESS) {
        return ports;  // no serial driver has registered a port
    }
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256;
        wchar_t value[256] = {};
        DWORD valueBytes = sizeof(value) - sizeof(wchar_t);
        DWORD type = 0;
        const LONG result = ::RegEnumValueW(key, index, name, &nameLength, nullptr, &type,
                                            reinterpret_cast<BYTE*>(value), &valueBytes);
        if (result == ERROR_NO_MORE_ITEMS) {
            break;
        }
        if (result != ERROR_SUCCESS || type != REG_SZ) {
            continue;  // a name or port name too long for any port, or not a text
        }
        value[valueBytes / sizeof(wchar_t)] = L'\0';
        PresentPort port;
        port.path = QString::fromWCharArray(value);
        port.description = QString::fromWCharArray(name, static_cast<qsizetype>(nameLength));
        if (!port.path.isEmpty()) {
            ports.append(port);
        }
    }
    ::RegCloseKey(key);
    return ports;
}
