/*
 * Copies settings field by field between a TPortSettings and the port's setters and getters, one
 * function per direction. Device names are byte strings in the settings and QString in the port,
 * so both directions convert them with QFile's file-name encoding. A setting added to one function
 * needs its counterpart in the other.
 */
#include "ComPortSettings.h"

#include <QFile>

#include "TComPort.h"

void ApplyPortSettings(TComPort& port, const TPortSettings& settings) {
    port.SetPort(settings.Port);
    port.SetBaudRate(settings.BaudRate);
    port.SetDataBits(settings.DataBits);
    port.SetParityBits(settings.ParityBits);
    port.SetStopBits(settings.StopBits);
    std::array<QString, kDevicePortCount> names;
    for (int i = 0; i < kDevicePortCount; ++i) {
        names[static_cast<std::size_t>(i)] = QFile::decodeName(
            QByteArray::fromStdString(settings.PortNames[static_cast<std::size_t>(i)]));
    }
    // The names are gathered first, so the port takes them all in one call.
    port.SetPortNames(names);
}

TPortSettings PortSettingsOf(const TComPort& port) {
    TPortSettings settings;
    settings.Port = port.Port();
    settings.BaudRate = port.BaudRate();
    settings.DataBits = port.DataBits();
    settings.ParityBits = port.ParityBits();
    settings.StopBits = port.StopBits();
    for (int i = 0; i < kDevicePortCount; ++i) {
        settings.PortNames[static_cast<std::size_t>(i)] =
            QFile::encodeName(port.PortNames()[static_cast<std::size_t>(i)]).toStdString();
    }
    return settings;
}
