// Qt-free, Unix. Who holds a serial device: the lock file Qt Serial Port (and uucp-style tools)
// leave beside it, and the processes that have it open.
#pragma once

#include <string>

struct DeviceHolder {
    long pid = 0;            // 0: nobody found
    std::string name;        // the process's command name, when it still runs
    bool staleLock = false;  // a lock file names a process that has ended
    std::string lockFile;    // the lock file's path, when one exists
};

// The lock file for a device path, in the first lock folder this user may write, as Qt Serial
// Port names it ("/var/lock/LCK..ttyUSB0", "LCK..pts_3" for /dev/pts/3). Empty when no folder is
// writable.
std::string LockFilePath(const std::string& devicePath);

// The holder of a device: the process named by its lock file, else another process that has the
// device open (found through /proc on Linux).
DeviceHolder FindDeviceHolder(const std::string& devicePath);

// The group that owns the device node, empty when unknown.
std::string DeviceGroup(const std::string& devicePath);
