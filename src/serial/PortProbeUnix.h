// Qt-free, Unix only. Finds the operating system's error number behind a failed opening of a
// serial device: Qt Serial Port reports only its own error kinds, and errno after its open() is not
// reliable (it formats the message and emits signals before returning).
#pragma once

#include <string>

// Repeats the steps an opening takes on the device at path: open read/write, non-blocking, without
// becoming the controlling terminal, then read the terminal attributes. Returns the errno of the
// first step that fails, or 0 when both succeed (the descriptor is closed again at once).
int ProbeDeviceOpenError(const std::string& path);

// Whether the device node still exists (after an unplug or a vanished pseudo-terminal it does not).
bool DeviceNodeExists(const std::string& path);

// Whether the open descriptor reports a hang-up or an error (the other end is gone).
bool DescriptorHungUp(int fd);
