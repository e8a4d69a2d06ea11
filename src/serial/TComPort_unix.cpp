// The port layer's platform part on Unix: errno values, /dev/ttyS names, canonical device paths.
#include <QFileInfo>
#include <cerrno>

#include "ComPortPlatform.h"
#include "PortProbe.h"
#include "TComPort.h"

namespace ComPortPlatform {

const int kErrNoDevice = ENOENT;
const int kErrNotOpen = EBADF;
const int kErrBadSetting = EINVAL;
const int kErrAccess = EACCES;
const int kErrIo = EIO;
const int kErrTimeout = ETIMEDOUT;
const int kErrUnsupported = EINVAL;

const bool kOneAndHalfStopBits = false;

QString DefaultDeviceName(int index) {
    return QStringLiteral("/dev/ttyS%1").arg(index);
}

// Qt names the device's lock file after the path string, so a link (/dev/serial/by-id/...) and its
// target would get two locks; the canonical path gives the device one.
QString OpenPath(const QString& name) {
    const QString path = QFileInfo(name).canonicalFilePath();
    if (path.isEmpty()) {
        const int probed = ProbeDeviceOpenError(name.toStdString());
        throw EComPort(ComPortText::kOpen, probed != 0 ? probed : kErrNoDevice);
    }
    return path;
}

// The steps of the opening are repeated on the device to get the exact errno; when they all
// succeed the refusal came from the device's lock file (Qt takes one next to TIOCEXCL), i.e.
// another user holds the device: EBUSY.
int OpenError(const QString& path, QSerialPort::SerialPortError error, int kindError) {
    const int probed = ProbeDeviceOpenError(path.toStdString());
    if (probed != 0) {
        return probed;
    }
    if (error == QSerialPort::PermissionError) {
        return EBUSY;
    }
    return kindError;
}

std::intptr_t NativeHandle(const QSerialPort& serial) {
    return serial.handle();
}

}  // namespace ComPortPlatform
