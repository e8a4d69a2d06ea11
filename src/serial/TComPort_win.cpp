// The port layer's platform part on Windows: Win32 error numbers and "COMn" device names.
#include "ComPortPlatform.h"
#include "TComPort.h"

namespace ComPortPlatform {

const int kErrNoDevice = 2;      // ERROR_FILE_NOT_FOUND
const int kErrNotOpen = 6;       // ERROR_INVALID_HANDLE
const int kErrBadSetting = 87;   // ERROR_INVALID_PARAMETER
const int kErrAccess = 5;        // ERROR_ACCESS_DENIED
const int kErrIo = 31;           // ERROR_GEN_FAILURE
const int kErrTimeout = 121;     // ERROR_SEM_TIMEOUT
const int kErrUnsupported = 50;  // ERROR_NOT_SUPPORTED

const bool kOneAndHalfStopBits = true;

QString DefaultDeviceName(int index) {
    return QStringLiteral("COM%1").arg(index + 1);
}

// "COMn" names no file to resolve; Qt opens it as it is.
QString OpenPath(const QString& name) {
    return name;
}

int OpenError(const QString& /*path*/, QSerialPort::SerialPortError /*error*/, int kindError) {
    return kindError;
}

std::intptr_t NativeHandle(const QSerialPort& serial) {
    return reinterpret_cast<std::intptr_t>(serial.handle());
}

}  // namespace ComPortPlatform
