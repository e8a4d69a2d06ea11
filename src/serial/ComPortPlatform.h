// The parts of the port layer that differ between operating systems. TComPort_unix.cpp and
// TComPort_win.cpp give them; CMake builds the one for the platform.
#pragma once

#include <QSerialPort>
#include <QString>
#include <cstdint>

namespace ComPortPlatform {

// The operating system's error numbers the port layer reports in "(win error code: N)".
extern const int kErrNoDevice;
extern const int kErrNotOpen;
extern const int kErrBadSetting;
extern const int kErrAccess;
extern const int kErrIo;
extern const int kErrTimeout;
extern const int kErrUnsupported;

// Whether the line driver can give 1.5 stop bits (termios cannot; Qt would quietly use 1).
extern const bool kOneAndHalfStopBits;

// The device a port index 0..7 opens when "PORT NAMES" has no entry for it.
QString DefaultDeviceName(int index);

// The path to give Qt Serial Port for a device name. Raises EComPort "Unable to open com port"
// when the name leads to no device.
QString OpenPath(const QString& name);

// The OS error number of an opening Qt refused with `error`; kindError is the number its kind
// stands for.
int OpenError(const QString& path, QSerialPort::SerialPortError error, int kindError);

// The open device's handle as the device probe takes it.
std::intptr_t NativeHandle(const QSerialPort& serial);

}  // namespace ComPortPlatform
