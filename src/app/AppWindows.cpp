#include "AppWindows.h"

#include <QApplication>
#include <QTimer>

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
    QObject::connect(&endings, &TerminationSignals::Received, mainForm, [mainForm] {
        if (mainForm->EndedBySignal()) {  // a second signal while ending changes nothing
            return;
        }
        // Leaves every running loop: a modal box's and the main one. A loop that has not
        // started yet is main()'s to skip (see RunUnlessEnded).
        const auto end = [mainForm] { QCoreApplication::exit(mainForm->EndBySignal()); };
        // A profile being written: its device in hand is finished first, not left half-written.
        if (!mainForm->FinishProfileWriteThen(end)) {
            end();
        }
    });
    TerminationSignals::SetAtExit([mainForm] { mainForm->EndAtExit(); });
}

void UnlinkWindows() {
    TerminationSignals::SetAtExit(nullptr);
}

int RunUnlessEnded(QApplication& app, const TConfigUtilFrm& mainForm) {
    return mainForm.EndedBySignal() ? mainForm.SignalExitCode() : app.exec();
}
