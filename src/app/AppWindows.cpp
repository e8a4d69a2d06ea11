#include "AppWindows.h"

#include <QTimer>

#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"

void LinkWindows(TConfigUtilFrm* mainForm, TCounterFrm* counterForm) {
    ConfigUtilFrm = mainForm;
    CounterFrm = counterForm;
    if (mainForm != nullptr) {
        mainForm->SetCounterForm(counterForm);
    }
    if (mainForm != nullptr && counterForm != nullptr) {
        // Closing the polling window (close box, Alt+F4, or PollEnd) stops the polling timer.
        QObject::connect(counterForm, &TCounterFrm::Closed, mainForm->PollingTimer, &QTimer::stop);
    }
}

void UnlinkWindows() {
    ConfigUtilFrm = nullptr;
    CounterFrm = nullptr;
}
