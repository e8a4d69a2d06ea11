// Qt-free. Everything about serial devices that differs between operating systems, as one
// interface: the error numbers the port layer reports, device names and paths, a closer look at a
// device below Qt Serial Port (the system's error behind a failed opening, a vanished device, a
// pseudo-terminal, the line settings as the driver holds them), who holds a busy device, and what
// the device at a path tells about a failed opening. PortPlatform_unix.cpp and PortHolder_unix.cpp
// answer on Unix (Linux in full, other Unixes where their calls allow), PortPlatform_win.cpp on
// Windows, where the port layer talks to the device itself and the questions about descriptors get
// "nothing more known"; CMake builds the files of the platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "OsError.h"
#include "PortProblem.h"

namespace PortPlatform {

// The operating system's error numbers the port layer reports in "(win error code: N)".
extern const int kErrNoDevice;
extern const int kErrNotOpen;
extern const int kErrBadSetting;
extern const int kErrAccess;
extern const int kErrIo;
extern const int kErrTimeout;
extern const int kErrUnsupported;
extern const int kErrBusy;

// Whether the line driver can give 1.5 stop bits (termios cannot; Qt would quietly use 1).
extern const bool kOneAndHalfStopBits;
// Whether a device is a node in the file system (/dev/ttyUSB0), so that a folder or a plain file
// at a slot's path is no device; false where devices have names only ("COM3").
extern const bool kDevicesAreFileNodes;

// The device a port index 0..7 opens when "PORT NAMES" has no entry for it.
std::string DefaultDeviceName(int index);

// The path to give Qt Serial Port for a device name: on Unix the canonical path (Qt names the lock
// file after the path string, so a by-id link and its target would get two locks). nullopt with
// the reason in *error when the name leads to no device.
std::optional<std::string> OpenPath(const std::string& name, OsError* error);

// The system's error behind an opening Qt refused; qtError is what Qt itself said (its kind's
// number and its text), the answer when nothing more can be found out. qtPermission: Qt's kind
// was a permission error (on Unix also its lock file's refusal).
OsError OpenError(const std::string& path, bool qtPermission, OsError qtError);

// ---- a closer look at a device ----

// Repeats the steps an opening takes on the device at path: open read/write, non-blocking, without
// becoming the controlling terminal, then read the terminal attributes. Returns the system's error
// code of the first step that fails, or 0 when both succeed (the descriptor is closed again at
// once) or when nothing more is known.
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

// Reads the line settings back: 0 when the driver holds what was asked, kErrBadSetting when it
// quietly changed something (drivers may drop settings they cannot give), or the error code of the
// read.
int CheckLineSettings(std::intptr_t fd, const LineExpectation& expected);

// A second reference to an open device (-1 on failure or where there is none), and its release.
int HoldDescriptor(std::intptr_t fd);
void ReleaseDescriptor(int heldFd);

// ---- who holds a device ----

struct DeviceHolder {
    long pid = 0;            // 0: nobody found
    std::string name;        // the process's command name, when it still runs
    bool staleLock = false;  // a lock file names a process that has ended
    std::string lockFile;    // the lock file's path, when one exists
};

// The lock file for a device path, in the first lock folder this user may write, as Qt Serial
// Port names it ("/var/lock/LCK..ttyUSB0", "LCK..pts_3" for /dev/pts/3). Empty when no folder is
// writable or the platform has no lock files.
std::string LockFilePath(const std::string& devicePath);

// The holder of a device: the process named by its lock file, else another process that has the
// device open (found through /proc on Linux).
DeviceHolder FindDeviceHolder(const std::string& devicePath);

// The group that owns the device node, empty when unknown.
std::string DeviceGroup(const std::string& devicePath);

// ---- what the device tells about a failed opening ----

// The problem of a failed opening of path with the error code osError as the device at path
// shows it (missing, dangling link, not a terminal, no access, busy and who holds it); nullopt
// when the platform can tell nothing more than the code.
std::optional<PortProblem> DiagnoseDevice(const std::string& path, int osError);

}  // namespace PortPlatform
