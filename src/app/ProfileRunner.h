// Runs profile sessions (save, compare, apply) over the main window's port, one device after
// another: each request goes out as the window's buttons send theirs (traffic log included), and
// the window's receiver hands back every answer it accepts, so the designed fields show what the
// devices answered. A request without its answer within the window's answer time-out is sent once
// more, then the device counts as silent and the next one is asked. No message box is shown: the
// caller reports each device's outcome.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <vector>

#include "ProfileSession.h"

class TConfigUtilFrm;

class ProfileRunner : public QObject {
    Q_OBJECT

public:
    explicit ProfileRunner(TConfigUtilFrm& window, QObject* parent = nullptr);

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
    void answered(const Answer& answer);
    void timedOut();
    void deviceEnded();

    TConfigUtilFrm& window_;
    QTimer timer_;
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
