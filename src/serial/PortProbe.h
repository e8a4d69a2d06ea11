// Qt-free. Looks at a serial device below Qt Serial Port: the operating system's error number
// behind a failed opening (Qt reports only its own error kinds, and errno after its open() is not
// reliable: it formats the message and emits signals before returning), a vanished device, a
// pseudo-terminal, and the line settings as the driver holds them.
//
// PortProbeLinux.cpp answers on Linux; PortProbeFallback.cpp (Windows, other Unixes) answers
// "nothing more known" to every question, and the port layer then goes by Qt's error kinds alone.
#pragma once

#include <cstdint>
#include <string>

// Repeats the steps an opening takes on the device at path: open read/write, non-blocking, without
// becoming the controlling terminal, then read the terminal attributes. Returns the errno of the
// first step that fails, or 0 when both succeed (the descriptor is closed again at once) or when
// nothing more is known.
int ProbeDeviceOpenError(const std::string& path);

// Whether the device node still exists (after an unplug or a vanished pseudo-terminal it does not);
// true when that cannot be told.
bool DeviceNodeExists(const std::string& path);

// Whether the open descriptor reports a hang-up or an error (the other end is gone).
bool DescriptorHungUp(std::intptr_t fd);

// Whether the descriptor is the slave side of a pseudo-terminal. A pseudo-terminal carries whole
// bytes and has no character framing: Linux keeps its slave at 8 data bits without parity whatever
// is asked.
bool IsPseudoTerminal(std::intptr_t fd);

// The line settings asked of a device, as they should read back from the driver.
struct LineExpectation {
    int dataBits = 8;   // 5..8
    char parity = 'N';  // 'N'one, 'O'dd, 'E'ven, 'M'ark, 'S'pace
    bool twoStopBits = false;
    bool rtsCts = false;       // hardware flow control
    bool xonXoff = false;      // software flow control, both directions
    bool checkFraming = true;  // data bits and parity (not for a pseudo-terminal)
};

// Reads the line settings back: 0 when the driver holds what was asked, EINVAL when it quietly
// changed something (drivers may drop settings they cannot give), or the errno of the read.
int CheckLineSettings(std::intptr_t fd, const LineExpectation& expected);

// A second reference to an open device (-1 on failure or where there is none), and its release.
int HoldDescriptor(std::intptr_t fd);
void ReleaseDescriptor(int heldFd);
