#include "TComPort.h"

#include <QSerialPort>
#include <QTimer>

EComPort::EComPort(const std::string& text, int osError)
    : Exception(text + " (win error code: " + std::to_string(osError) + ")"), osError_(osError) {}

TComPort::TComPort(QObject* parent) : QObject(parent) {}
TComPort::~TComPort() = default;

void TComPort::SetPort(TPortType value) { port_ = value; }
void TComPort::SetBaudRate(TBaudRate value) { baudRate_ = value; }
void TComPort::SetDataBits(TDataBits value) { dataBits_ = value; }
void TComPort::SetStopBits(TStopBits value) { stopBits_ = value; }
void TComPort::SetParityBits(TParityBits value) { parityBits_ = value; }
void TComPort::SetFlowControl(const TComFlowControl& value) { flow_ = value; }
bool TComPort::PortOpen() const { return false; }
void TComPort::SetPortOpen(bool) {}
int TComPort::WriteBytes(const ByteString&) { return 0; }
int TComPort::ReadBytes(ByteString& data, int) {
    data.clear();
    return 0;
}
void TComPort::SetPortNames(const std::array<QString, kDevicePortCount>& names) {
    portNames_ = names;
}
QString TComPort::DeviceName(TPortType) const { return QString(); }
QString TComPort::DefaultDeviceName(TPortType) { return QString(); }
void TComPort::applyLineConfiguration() {}
void TComPort::closeQuietly() {}
void TComPort::scheduleDelivery() {}
void TComPort::deliverEvents() {}
void TComPort::onErrorOccurred(int) {}
