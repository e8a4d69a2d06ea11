// The communication settings menu item of the main window.
#include "PortStatus.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TSerialFrm.h"

// Runs the settings dialog, then opens the port: with an open port that does nothing, with a
// closed one it is a new attempt with the settings now in force (also after Cancel). A port error
// of either step becomes the connection-error message and leaves the port closed.
void TConfigUtilFrm::N4Click() {
    const bool wasOpen = ComPort->PortOpen();
    const QString lineBefore = portStatus->LineText();
    OpenPortOrShowConnectionError([this] {
        RunSettingsDialog(*ComPort, this, portStatus->Reason());
        // Not when a signal closed the dialog, nor for a port the user let go of (that one opens
        // only at "Подключиться к порту").
        if (!EndedBySignal() && !portReleased_) {
            ComPort->SetPortOpen(true);
        }
    });
    portStatus->Refresh();  // the line settings may have changed on an open port
    // The open line took new settings without a reopening: the traffic log says so.
    if (wasOpen && ComPort->PortOpen() && portStatus->LineText() != lineBefore) {
        LogPortEvent(tr("параметры линии: %1").arg(portStatus->LineText()));
    }
}
