// A program that takes the port layer alone (QtCore and Qt Serial Port, no widgets): it opens a
// port ordinal that names no device and expects the port's own error.
#include <QCoreApplication>
#include <cstdio>

#include "TComPort.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    TComPort port;
    port.SetPort(COM9);  // names no device
    try {
        port.SetPortOpen(true);
    } catch (const EComPort& e) {
        std::printf("%s\n", e.Message().c_str());
        return port.PortOpen() ? 1 : 0;
    }
    std::printf("COM9 opened\n");
    return 1;
}
