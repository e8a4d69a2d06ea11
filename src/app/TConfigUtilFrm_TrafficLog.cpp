// The traffic log of the main window: its menu item, its window, its settings and the port
// events the main window sees itself.
#include <QGuiApplication>
#include <QScreen>

#include "PortTypes.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TTrafficLogFrm.h"
#include "TrafficLog.h"

namespace {

QString ParityLetter(TParityBits parity) {
    static const char kLetters[] = "NOEMS";
    return IsValid(parity) ? QString(QLatin1Char(kLetters[parity])) : QStringLiteral("?");
}

QString StopBitsText(TStopBits stop) {
    switch (stop) {
        case sbOneStopBit:
            return QStringLiteral("1");
        case sbOne5StopBits:
            return QStringLiteral("1.5");
        case sbTwoStopBits:
            return QStringLiteral("2");
    }
    return QStringLiteral("?");
}

}  // namespace

void TConfigUtilFrm::TrafficLogItemClick() {
    if (trafficLogFrm_ == nullptr) {
        trafficLogFrm_ = new TTrafficLogFrm(trafficLog_, this);
        const QRect stored = trafficLogSettings_.Geometry;
        if (stored.isValid()) {
            // A place on a screen that is gone keeps only the size.
            if (QGuiApplication::screenAt(stored.center()) != nullptr) {
                trafficLogFrm_->setGeometry(stored);
            } else {
                trafficLogFrm_->resize(stored.size());
            }
        }
    }
    trafficLogFrm_->show();
    trafficLogFrm_->raise();
    trafficLogFrm_->activateWindow();
}

TTrafficLogFrm* TConfigUtilFrm::TrafficLogWindow() const {
    return trafficLogFrm_;
}

void TConfigUtilFrm::ViewLogs(const ByteString& frame, const QString& cause) {
    trafficLog_->AddRequest(frame, cause);
}

void TConfigUtilFrm::LogPortEvent(const QString& text) {
    trafficLog_->AddPortEvent(text);
}

QString TConfigUtilFrm::portText() const {
    const TPortType port = ComPort->Port();
    const std::optional<int> baud = BaudRateValue(ComPort->BaudRate());
    const std::optional<int> bits = DataBitsValue(ComPort->DataBits());
    return QStringLiteral("COM%1 (%2), %3 %4%5%6")
        .arg(static_cast<int>(port) + 1)
        .arg(ComPort->DeviceName(port))
        .arg(baud ? QString::number(*baud) : QStringLiteral("?"))
        .arg(bits ? QString::number(*bits) : QStringLiteral("?"))
        .arg(ParityLetter(ComPort->ParityBits()))
        .arg(StopBitsText(ComPort->StopBits()));
}

void TConfigUtilFrm::logPortOpened(bool wasOpen, const QString& before) {
    if (!ComPort->PortOpen()) {
        return;
    }
    if (!wasOpen) {
        LogPortEvent(QStringLiteral("порт открыт: ") + portText());
    } else if (portText() != before) {
        LogPortEvent(QStringLiteral("порт перенастроен: ") + portText());
    }
}
