// Qt-free. The exchange with one device that saves, compares or applies a profile, as a sequence
// of requests: the caller sends Request(), hands the answer (or the failure) back, and repeats
// until Ended(). The same steps serve counterctl (one blocking exchange after another) and the
// window (one request per answer event).
//
//   save:    description, debounce, sensitivity (and the address when asked for)
//   compare: debounce, sensitivity (and the address when the profile has one)
//   apply:   as compare, then a write for each setting that differs (debounce and mode are one
//            write, the address last), then, with verify, the written settings read back
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ByteString.h"
#include "DeviceProfile.h"
#include "Receiver.h"

enum class ProfileTask { Save, Compare, Apply };

enum class ProfileStep {
    ReadInfo,
    ReadJitter,
    ReadSensitivity,
    ReadAddress,
    WriteJitter,
    WriteSensitivity,
    WriteAddress,
    VerifyJitter,
    VerifySensitivity,
    VerifyAddress,
};

enum class ProfileStatus {
    Running,
    Done,      // saved, equal, or applied (and read back with verify)
    Differs,   // compare: the device differs from the profile
    NotTaken,  // apply: the device answered a write or a read-back with another value
    NoAnswer,  // a step got no answer
    Mismatch,  // a step got an answer that is not its answer (kind, sender)
    Unusable,  // save: the device keeps a counting mode a profile cannot hold
    PortLost,  // the port went away
    Interrupted,
};

enum class ProfileField { Debounce, Mode, Sensitivity, Address };

// One setting where the device and the profile differ.
struct ProfileChange {
    ProfileField field;
    int before = 0;            // in the device
    int wanted = 0;            // in the profile
    std::optional<int> after;  // apply: what the device answered last (write, read-back)
    bool Took() const { return after && *after == wanted; }
};

struct ProfileOutcome {
    ProfileStatus status = ProfileStatus::Running;
    ProfileStep failedStep = ProfileStep::ReadInfo;  // NoAnswer, Mismatch, NotTaken, ...
    std::uint8_t address = 0;                        // the device asked (apply: before a new one)
    std::uint8_t sender = 0;                         // the address the last answer came from
    ProfileSettings device;                          // as read before any write
    ByteString description;                          // save: the 35 bytes, code page 1251
    std::vector<ProfileChange> changes;              // compare, apply
    int writes = 0;                                  // apply: write requests answered
};

class ProfileSession {
public:
    // address: the device asked; wanted: the profile's settings (compare, apply); verify: read
    // the written settings back; withAddress: save the device's address too.
    ProfileSession(ProfileTask task, std::uint8_t address, const ProfileSettings& wanted = {},
                   bool verify = false, bool withAddress = false);

    bool Ended() const { return outcome_.status != ProfileStatus::Running; }
    ProfileStep Step() const { return step_; }
    // The request of the current step (CRC included); empty once the session has ended.
    ByteString Request() const;
    // Whether the answer is the current step's: its kind, and its sender when one device was
    // asked (a device given a new address may answer under either).
    bool Expects(const Answer& answer) const;
    // The answer that came for Request(); one it does not expect ends the session as Mismatch.
    void Answered(const Answer& answer);
    // The current step failed (NoAnswer, Mismatch, PortLost, Interrupted).
    void Failed(ProfileStatus status);

    const ProfileOutcome& Outcome() const { return outcome_; }
    // Save: the profile of what was read (no name, note or date).
    DeviceProfile Profile() const;

private:
    void next();
    void afterReads();
    void end(ProfileStatus status);
    ProfileChange* change(ProfileField field);
    std::uint8_t currentAddress() const;

    ProfileTask task_;
    ProfileSettings wanted_;
    bool verify_;
    bool withAddress_;
    ProfileStep step_ = ProfileStep::ReadInfo;
    std::vector<ProfileStep> plan_;  // the steps still to come after step_
    ProfileOutcome outcome_;
    bool addressWritten_ = false;
};
