// The present serial devices on Unix, as Qt Serial Port lists them.
#include <QSerialPortInfo>

#include "PresentPorts.h"

QList<PresentPort> PresentPorts::SystemDevices() {
    QList<PresentPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        PresentPort port;
        port.path = info.systemLocation();
        port.description = info.description();
        port.manufacturer = info.manufacturer();
        port.serialNumber = info.serialNumber();
        ports.append(port);
    }
    return ports;
}
