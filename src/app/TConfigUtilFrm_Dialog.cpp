// The communication settings menu item of the main window.
#include "ErrorDisplay.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TSerialFrm.h"

// Runs the settings dialog, then opens the port: with an open port that does nothing, with a
// closed one it is a new attempt with the settings now in force (also after Cancel). Any error
// of either step becomes the connection-error message and leaves the port closed; a failure of
// that closing is not caught here and reaches the default error box through the caller's guard.
void TConfigUtilFrm::N4Click() {
    bool failed = false;
    try {
        RunSettingsDialog(*ComPort, this);
        ComPort->SetPortOpen(true);
    } catch (...) {
        failed = true;
    }
    if (failed) {
        MessageBoxes::Show(this, QMessageBox::Critical, QStringLiteral("Ошибка связи"),
                           QStringLiteral("Порт I/O недоступен.\r\n"
                                          "Проверьте установленные параметры соединения."));
        ComPort->SetPortOpen(false);
    }
}
