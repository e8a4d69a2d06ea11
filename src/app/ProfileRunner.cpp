#include "ProfileRunner.h"

#include "ErrorDisplay.h"
#include "TConfigUtilFrm.h"

namespace {

constexpr int kAttempts = 2;

}  // namespace

ProfileRunner::ProfileRunner(TConfigUtilFrm& window, QObject* parent)
    : QObject(parent), window_(window) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Guarded(&window_, [this] { timedOut(); }); });
    connect(&window_, &TConfigUtilFrm::AnswerAccepted, this, &ProfileRunner::answered);
}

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
    window_.SetProfileWrite(task_ == ProfileTask::Apply ? this : nullptr);
    window_.PollEnd();
    startDevice();
}

void ProfileRunner::FinishDeviceThenStop() {
    if (!session_) {
        emit Finished();
        return;
    }
    stopAfterDevice_ = true;
}

QStringList ProfileRunner::WriteReport() const {
    static const char* const kSettingNames[] = {
        QT_TR_NOOP("задержка дребезга"), QT_TR_NOOP("режим счёта"), QT_TR_NOOP("чувствительность"),
        QT_TR_NOOP("адрес")};
    QStringList lines;
    lines << tr(
        "запись профиля прервана сигналом: устройство, с которым шёл обмен, дописано, "
        "следующие не начаты.");
    for (std::size_t i = 0; i < addresses_.size(); ++i) {
        const QString address = QString::fromStdString(AddressText(addresses_[i]));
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
    timer_.stop();
    if (session_) {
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
    session_.emplace(task_, addresses_[outcomes_.size()], wanted_, verify_, withAddress_);
    attempt_ = 0;
    send();
}

void ProfileRunner::send() {
    ++attempt_;
    timer_.start(window_.TimerAnswer->interval());
    window_.SendFrame(session_->Request(), tr("профиль"));
}

void ProfileRunner::answered(const Answer& answer) {
    // Another answer (a late one to an earlier request, another device) is not this step's: the
    // time-out decides then.
    if (!session_ || !session_->Expects(answer)) {
        return;
    }
    timer_.stop();
    session_->Answered(answer);
    attempt_ = 0;
    // The next request leaves after the receive handler has returned.
    QTimer::singleShot(0, this, [this] {
        Guarded(&window_, [this] {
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
    if (attempt_ < kAttempts) {
        send();
        return;
    }
    session_->Failed(ProfileStatus::NoAnswer);
    deviceEnded();
}

void ProfileRunner::deviceEnded() {
    outcomes_.push_back(session_->Outcome());
    if (task_ == ProfileTask::Save) {
        saved_ = session_->Profile();
    }
    emit DeviceDone(static_cast<int>(outcomes_.size()) - 1);
    startDevice();
}
