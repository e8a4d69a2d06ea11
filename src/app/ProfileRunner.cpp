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
    window_.PollEnd();
    startDevice();
}

void ProfileRunner::Cancel() {
    timer_.stop();
    if (session_) {
        session_.reset();
        emit Finished();
    }
}

void ProfileRunner::startDevice() {
    if (outcomes_.size() >= addresses_.size()) {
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
