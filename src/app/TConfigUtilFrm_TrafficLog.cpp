// The traffic log of the main window: its menu item, its window, the requests the buttons send
// and the port status's events.
#include <QGuiApplication>
#include <QScreen>

#include "PortStatus.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TTrafficLogFrm.h"
#include "TrafficLog.h"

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

void TConfigUtilFrm::connectTrafficLog() {
    connect(portStatus, &PortStatus::Event, trafficLog_,
            [this](PortEvent kind, const QString& text) {
                switch (kind) {
                    case PortEvent::OpenFailed:
                        LogPortEvent(tr("порт не открыт: %1").arg(text));
                        break;
                    case PortEvent::NotSent:
                        break;  // every request that went nowhere has its own row
                    default:
                        LogPortEvent(text);
                        break;
                }
            });
}
