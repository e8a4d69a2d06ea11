// Qt-free. The device probe where the program has no closer look at the device (Windows, Unixes
// other than Linux): every answer is "nothing more known", so the port layer goes by Qt Serial
// Port's error kinds, a line is framed like any serial line and a lost device is noticed from Qt's
// errors alone.
#include "PortProbe.h"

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
