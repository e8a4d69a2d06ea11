#include "AppWindows.h"

#include <QCoreApplication>
#include <QTimer>
#include <memory>

#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"
#include "TerminationSignals.h"

void LinkWindows(TConfigUtilFrm* mainForm, TCounterFrm* counterForm) {
    if (mainForm != nullptr) {
        mainForm->SetCounterForm(counterForm);
    }
    if (mainForm != nullptr && counterForm != nullptr) {
        // Closing the polling window (close box, Alt+F4, or PollEnd) stops the polling timer.
        QObject::connect(counterForm, &TCounterFrm::Closed, mainForm->PollingTimer, &QTimer::stop);
    }
}

void EndOnSignals(TerminationSignals& endings, TConfigUtilFrm* mainForm) {
    auto ending = std::make_shared<bool>(false);  // a second signal while ending changes nothing
    QObject::connect(&endings, &TerminationSignals::Received, mainForm, [mainForm, ending] {
        if (!*ending) {
            *ending = true;
            QCoreApplication::exit(mainForm->EndBySignal());
        }
    });
    TerminationSignals::SetAtExit([mainForm] { mainForm->ReleasePortAtExit(); });
}

void UnlinkWindows() {
    TerminationSignals::SetAtExit(nullptr);
}
