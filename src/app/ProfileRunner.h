// Runs profile sessions (save, compare, apply) over the line session, one device after another:
// each request is an exchange of its own (traffic log included), ended by the answer its step
// expects; every answer the line accepts is also shown by the main window, so the designed fields
// show what the devices answered. A request without its answer within the answer time is sent
// once more, then the device counts as silent and the next one is asked. No message box is shown:
// the caller reports each device's outcome.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ProfileSession.h"

class LineSession;
class ProfileRunner;
class QWidget;
struct ExchangeOutcome;

// What a profile run needs of the program around it.
struct ProfileLink {
    LineSession* line = nullptr;
    int answerMs = 300;  // the wait for each answer
    // Ends polling before the first request (the run's requests are the only ones then).
    std::function<void()> pollEnd;
    // A write begins (the runner) or a run that is no write begins (nullptr): an ending by
    // signal finishes the device in hand first.
    std::function<void(ProfileRunner*)> writing;
    // Where an error raised while handling an answer is shown.
    QPointer<QWidget> errors;
};

class ProfileRunner : public QObject {
    Q_OBJECT

public:
    explicit ProfileRunner(ProfileLink link, QObject* parent = nullptr);

    // Starts one session per address, in order (polling ends first). withAddress: save only.
    void Start(ProfileTask task, const std::vector<std::uint8_t>& addresses,
               const ProfileSettings& wanted, bool verify, bool withAddress = false);
    // Ends the run after the current request; the devices not reached get no outcome.
    void Cancel();
    // Ends the run once the device in hand is done (its remaining requests, each within its
    // time-out); the devices after it are not begun. Finished follows.
    void FinishDeviceThenStop();
    // Apply: per device, what was written and what was not, and the devices not begun; for
    // standard error when the write was cut short.
    QStringList WriteReport() const;
    bool Running() const { return session_.has_value(); }

    // The outcome of each device done so far, in the order of the addresses.
    const std::vector<ProfileOutcome>& Outcomes() const { return outcomes_; }
    // Save: the profile read from the last device.
    const DeviceProfile& SavedProfile() const { return saved_; }

signals:
    void DeviceDone(int index);
    void Finished();

private:
    void startDevice();
    void send();
    void told(const ExchangeOutcome& outcome);
    void answered(const Answer& answer);
    void timedOut();
    void deviceEnded();

    ProfileLink link_;
    ProfileTask task_ = ProfileTask::Compare;
    std::vector<std::uint8_t> addresses_;
    ProfileSettings wanted_;
    bool verify_ = false;
    bool withAddress_ = false;
    std::optional<ProfileSession> session_;
    int attempt_ = 0;
    bool stopAfterDevice_ = false;
    std::vector<ProfileOutcome> outcomes_;
    DeviceProfile saved_;
};
