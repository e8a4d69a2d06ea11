/*
 * Drives one ProfileSession at a time through the line, from the first address to the last.
 * startDevice opens a session, send puts its current request on the line, and told passes the
 * result to answered or timedOut. These go on to the next step, a repeat or deviceEnded, which
 * stores the outcome and returns to startDevice. The size of outcomes_ is also the index of the
 * device in hand, and session_ holds a value just while a run is under way.
 */
#include "ProfileRunner.h"

#include <QTimer>
#include <QWidget>

#include "ErrorDisplay.h"
#include "LineSession.h"

namespace {

// Sends per step, the first included: with a 300 ms wait a silent device is given up after about
// 600 ms.
constexpr int kAttempts = 2;

}  // namespace

ProfileRunner::ProfileRunner(ProfileLink link, QObject* parent)
    : QObject(parent), link_(std::move(link)) {}

// The previous run's outcomes and stop request are cleared before the first device starts. With no
// addresses, Finished is emitted before Start returns.
void ProfileRunner::Start(ProfileTask task, const std::vector<std::uint8_t>& addresses,
                          const ProfileSettings& wanted, bool verify, bool withAddress) {
    task_ = task;
    addresses_ = addresses;
    wanted_ = wanted;
    verify_ = verify;
    withAddress_ = withAddress;
    outcomes_.clear();
    stopAfterDevice_ = false;
    // A write is the window's to finish when a signal ends the program (see
    // FinishProfileWriteThen).
    if (link_.writing) {
        link_.writing(task_ == ProfileTask::Apply ? this : nullptr);
    }
    if (link_.pollEnd) {
        link_.pollEnd();
    }
    startDevice();
}

void ProfileRunner::FinishDeviceThenStop() {
    // With no run under way nothing would lead to Finished later, so it is emitted at once for a
    // caller that waits for it.
    if (!session_) {
        emit Finished();
        return;
    }
    stopAfterDevice_ = true;
}

// Meant for after Finished: a device still in exchange has no outcome yet and would be listed as
// not begun.
QStringList ProfileRunner::WriteReport() const {
    // Indexed by the numeric value of a change's field, so the order here must follow that
    // enumeration.
    static const char* const kSettingNames[] = {
        QT_TR_NOOP("задержка дребезга"), QT_TR_NOOP("режим счёта"), QT_TR_NOOP("чувствительность"),
        QT_TR_NOOP("адрес")};
    QStringList lines;
    lines << tr(
        "запись профиля прервана сигналом: устройство, с которым шёл обмен, дописано, "
        "следующие не начаты.");
    for (std::size_t i = 0; i < addresses_.size(); ++i) {
        const QString address = QString::fromStdString(AddressText(addresses_[i]));
        // Outcomes are stored in address order, so with three addresses and one outcome the second
        // and third were not finished.
        if (i >= outcomes_.size()) {
            lines << tr("устройство %1: не начато, ничего не записано.").arg(address);
            continue;
        }
        QStringList written;
        QStringList notWritten;
        for (const ProfileChange& c : outcomes_[i].changes) {
            (c.after ? written : notWritten) << tr(kSettingNames[static_cast<int>(c.field)]);
        }
        const QString none = tr("ничего");
        lines << tr("устройство %1: записано: %2; не записано: %3.")
                     .arg(address, written.isEmpty() ? none : written.join(QStringLiteral(", ")),
                          notWritten.isEmpty() ? none : notWritten.join(QStringLiteral(", ")));
    }
    return lines;
}

void ProfileRunner::Cancel() {
    link_.line->EndAll(this);
    if (session_) {
        // Reset before the signal, so a slot sees Running() as false; a step still queued by
        // answered() then finds no session and does nothing.
        session_.reset();
        emit Finished();
    }
}

void ProfileRunner::startDevice() {
    if (outcomes_.size() >= addresses_.size() || stopAfterDevice_) {
        session_.reset();
        emit Finished();
        return;
    }
    // With two outcomes stored, this takes addresses_[2], the third device. The stop flag is
    // looked at above, between devices, so a started device is carried through.
    session_.emplace(task_, addresses_[outcomes_.size()], wanted_, verify_, withAddress_);
    attempt_ = 0;
    send();
}

void ProfileRunner::send() {
    ++attempt_;
    LineSession::Request request;
    // The frame is asked of the session each time, so a repeat asks for the step the session still
    // stands at.
    request.frame = session_->Request();
    request.cause = tr("профиль");
    // Another answer (a late one to an earlier request, another device) is not this step's: the
    // time decides then.
    request.matches = [this](const Answer& answer) {
        return session_.has_value() && session_->Expects(answer);
    };
    request.timeoutMs = link_.answerMs;
    request.done = [this](const ExchangeOutcome& outcome) { told(outcome); };
    link_.line->Ask(this, std::move(request));
}

void ProfileRunner::told(const ExchangeOutcome& outcome) {
    if (outcome.status == ExchangeOutcome::Status::Answered) {
        answered(outcome.answer);
    } else {
        timedOut();  // silence, a wrong answer, or the port gone: the same as no answer
    }
}

void ProfileRunner::answered(const Answer& answer) {
    if (!session_) {
        return;
    }
    session_->Answered(answer);
    // The count is per step: a repeat used up here does not shorten the next step's chances.
    attempt_ = 0;
    // The next request leaves after the receive handler has returned.
    QTimer::singleShot(0, this, [this] {
        // The timer calls this straight from the event loop, so an exception must be caught here.
        // The session is tested again because Cancel may have run in between.
        Guarded(link_.errors, [this] {
            if (!session_) {
                return;
            }
            if (session_->Ended()) {
                deviceEnded();
            } else {
                send();
            }
        });
    });
}

void ProfileRunner::timedOut() {
    if (!session_) {
        return;
    }
    // After the first silence attempt_ is 1 and the request is repeated; after the second it is 2
    // and the device fails with NoAnswer.
    if (attempt_ < kAttempts) {
        send();
        return;
    }
    session_->Failed(ProfileStatus::NoAnswer);
    deviceEnded();
}

void ProfileRunner::deviceEnded() {
    // The outcome and profile are copied out first, because startDevice replaces or resets the
    // session. DeviceDone is emitted in between, with Running() still true, even for the last
    // device.
    outcomes_.push_back(session_->Outcome());
    if (task_ == ProfileTask::Save) {
        saved_ = session_->Profile();
    }
    emit DeviceDone(static_cast<int>(outcomes_.size()) - 1);
    startDevice();
}
