// Qt-free.
#include "ProfileSession.h"

#include "Frame.h"
#include "Requests.h"
#include "ValueText.h"

namespace {

// Drives one exchange with a device as a queue of steps, leaving the sending and receiving to the
// caller. The constructor queues the reads and makes the first one current; Request builds the
// current step's bytes, and Answered checks the reply, stores it in the outcome and moves on.
// After the last read of a compare or apply, afterReads lists the differences and, for an apply,
// queues the writes and read-backs. The caller alternates Request with Answered or Failed until
// the session has ended.
AnswerKind KindOf(ProfileStep step) {
    switch (step) {
        case ProfileStep::ReadInfo:
            return AnswerKind::DeviceInfo;
        case ProfileStep::ReadJitter:
        case ProfileStep::WriteJitter:
        case ProfileStep::VerifyJitter:
            return AnswerKind::Jitter;
        case ProfileStep::ReadSensitivity:
        case ProfileStep::WriteSensitivity:
        case ProfileStep::VerifySensitivity:
            return AnswerKind::Sensitivity;
        case ProfileStep::ReadAddress:
        case ProfileStep::WriteAddress:
        case ProfileStep::VerifyAddress:
            break;
    }
    return AnswerKind::Address;
}

// A setting of 0..255 as its byte; above 255 the write sends 255, as the window's field correction
// would.
std::uint8_t SettingByte(int value) {
    return static_cast<std::uint8_t>(value > 255 ? 255 : value);
}

}  // namespace

ProfileSession::ProfileSession(ProfileTask task, std::uint8_t address,
                               const ProfileSettings& wanted, bool verify, bool withAddress)
    : task_(task), wanted_(wanted), verify_(verify), withAddress_(withAddress) {
    outcome_.address = address;
    if (task == ProfileTask::Save) {
        plan_.push_back(ProfileStep::ReadInfo);
    }
    plan_.push_back(ProfileStep::ReadJitter);
    plan_.push_back(ProfileStep::ReadSensitivity);
    // Save goes by the flag; compare and apply read the address exactly when the profile has one,
    // which is what lets afterReads dereference the device's address.
    if (task == ProfileTask::Save ? withAddress : wanted.address.has_value()) {
        plan_.push_back(ProfileStep::ReadAddress);
    }
    // Two reads are queued for every task, so this finds a step and Request() has something to
    // send as soon as the object exists.
    next();
}

// The target can change during an apply. Going from address 5 to 9, requests up to and including
// the address write go to 5 and the read-backs after it go to 9; outcome_.address stays 5.
std::uint8_t ProfileSession::currentAddress() const {
    return addressWritten_ ? *wanted_.address : outcome_.address;
}

ByteString ProfileSession::Request() const {
    if (Ended()) {
        return ByteString();
    }
    const std::uint8_t to = currentAddress();
    switch (step_) {
        case ProfileStep::ReadInfo:
            return DeviceInfoRequest(to);
        case ProfileStep::ReadJitter:
        case ProfileStep::VerifyJitter:
            return ReadJitter(to);
        case ProfileStep::ReadSensitivity:
        case ProfileStep::VerifySensitivity:
            return ReadSensitivity(to);
        case ProfileStep::ReadAddress:
        case ProfileStep::VerifyAddress:
            return ReadAddressRequest(to);
        case ProfileStep::WriteJitter:
            // A profile's settings are 0..255 and a mode the device knows (ReadProfile refuses
            // others); a mode other than "always" is written as counting on the open door.
            return WriteJitter(to, SettingByte(wanted_.debounce),
                               wanted_.mode == kModeAlways ? kModeAlways : kModeDoor);
        case ProfileStep::WriteSensitivity:
            return WriteSensitivity(to, SettingByte(wanted_.sensitivity));
        case ProfileStep::WriteAddress:
            return WriteAddress(*wanted_.address, to);
    }
    return ByteString();
}

bool ProfileSession::Expects(const Answer& a) const {
    const std::uint8_t asked = currentAddress();
    // A broadcast request accepts any sender. The wanted address is dereferenced just for
    // WriteAddress, a step that is queued only when the profile has an address.
    const bool fromAsked = asked == BroadcastAddress || a.Sender == asked ||
                           (step_ == ProfileStep::WriteAddress && a.Sender == *wanted_.address);
    return !Ended() && a.Kind() == KindOf(step_) && fromAsked;
}

void ProfileSession::Answered(const Answer& a) {
    // A late answer leaves the recorded outcome as it was.
    if (Ended()) {
        return;
    }
    if (!Expects(a)) {
        end(ProfileStatus::Mismatch);
        return;
    }
    outcome_.sender = a.Sender;
    // The value the device answered for a written or read-back field; false when it differs.
    const auto took = [this](ProfileField field, int value) {
        // The answered value is stored even when it is wrong, so the outcome shows what the device
        // reported. With 20 wanted, an answer of 10 leaves after at 10 and yields false.
        ProfileChange* c = change(field);
        if (c == nullptr) {
            return true;  // written along with a changed one (mode with debounce), not asked for
        }
        c->after = value;
        return c->Took();
    };
    ProfileSettings& device = outcome_.device;
    switch (step_) {
        case ProfileStep::ReadInfo:
            outcome_.description = a.Description;
            break;
        case ProfileStep::ReadJitter:
            device.debounce = a.JitterDelay;
            device.mode = a.JitterMode;
            if (task_ == ProfileTask::Save && CountingModeWord(a.JitterMode).empty()) {
                // The mode is already in the outcome at this point. Returning skips next(), which
                // would otherwise move on to the following step of an ended session.
                end(ProfileStatus::Unusable);
                return;
            }
            break;
        case ProfileStep::ReadSensitivity:
            device.sensitivity = SensitivityValue(a.SensitivityByte);
            break;
        case ProfileStep::ReadAddress:
            device.address = a.Address;
            break;
        case ProfileStep::WriteJitter:
        case ProfileStep::VerifyJitter: {
            // Counted before the values are checked, so a write answered with another value is
            // included; a read-back adds nothing.
            outcome_.writes += step_ == ProfileStep::WriteJitter ? 1 : 0;
            // Kept in a variable so that both fields record their answer; joining the two calls
            // with a short circuit could leave one without its after value.
            const bool delayTook = took(ProfileField::Debounce, a.JitterDelay);
            if (!took(ProfileField::Mode, a.JitterMode) || !delayTook) {
                end(ProfileStatus::NotTaken);
                return;
            }
            break;
        }
        case ProfileStep::WriteSensitivity:
        case ProfileStep::VerifySensitivity:
            outcome_.writes += step_ == ProfileStep::WriteSensitivity ? 1 : 0;
            if (!took(ProfileField::Sensitivity, SensitivityValue(a.SensitivityByte))) {
                end(ProfileStatus::NotTaken);
                return;
            }
            break;
        case ProfileStep::WriteAddress:
        case ProfileStep::VerifyAddress:
            if (step_ == ProfileStep::WriteAddress) {
                ++outcome_.writes;
            }
            if (!took(ProfileField::Address, a.Address)) {
                end(ProfileStatus::NotTaken);
                return;
            }
            // Set once the device has confirmed the new address; from here currentAddress()
            // returns that one.
            addressWritten_ = true;
            break;
    }
    // The reads end with ReadSensitivity, or with ReadAddress when the profile has an address. The
    // step test matters because a final write or read-back also leaves the plan empty, and
    // comparing again would queue the writes a second time. This has to run before next(), which
    // ends the session on an empty plan.
    const bool lastRead =
        plan_.empty() && (task_ != ProfileTask::Save) &&
        (step_ == ProfileStep::ReadSensitivity || step_ == ProfileStep::ReadAddress);
    if (lastRead) {
        afterReads();
    }
    next();
}

void ProfileSession::afterReads() {
    const ProfileSettings& device = outcome_.device;
    // Example: the device has debounce 10 and sensitivity 40, the profile 20 and 40, with equal
    // modes. One change (10 to 20) is recorded, so an apply queues WriteJitter and, with verify,
    // VerifyJitter.
    const auto differs = [this](ProfileField field, int before, int wanted) {
        if (before != wanted) {
            outcome_.changes.push_back(ProfileChange{field, before, wanted, std::nullopt});
        }
    };
    differs(ProfileField::Debounce, device.debounce, wanted_.debounce);
    differs(ProfileField::Mode, device.mode, wanted_.mode);
    differs(ProfileField::Sensitivity, device.sensitivity, wanted_.sensitivity);
    if (wanted_.address) {
        differs(ProfileField::Address, *device.address, *wanted_.address);
    }
    if (task_ != ProfileTask::Apply) {
        return;
    }
    const bool jitter = change(ProfileField::Debounce) || change(ProfileField::Mode);
    const bool sensitivity = change(ProfileField::Sensitivity) != nullptr;
    const bool address = change(ProfileField::Address) != nullptr;
    if (jitter) {
        plan_.push_back(ProfileStep::WriteJitter);
    }
    if (sensitivity) {
        plan_.push_back(ProfileStep::WriteSensitivity);
    }
    if (address) {
        plan_.push_back(ProfileStep::WriteAddress);  // last: the other writes use the old one
    }
    // Read-backs follow all the writes, so after an address change they are sent to the new
    // address, and VerifyJitter also checks that the setting outlasted the later writes.
    if (verify_) {
        if (jitter) {
            plan_.push_back(ProfileStep::VerifyJitter);
        }
        if (sensitivity) {
            plan_.push_back(ProfileStep::VerifySensitivity);
        }
        if (address) {
            plan_.push_back(ProfileStep::VerifyAddress);
        }
    }
}

void ProfileSession::next() {
    // An apply that found no differences arrives here right after its reads and ends as Done with
    // no writes.
    if (plan_.empty()) {
        end(task_ == ProfileTask::Compare && !outcome_.changes.empty() ? ProfileStatus::Differs
                                                                       : ProfileStatus::Done);
        return;
    }
    step_ = plan_.front();
    plan_.erase(plan_.begin());
}

void ProfileSession::Failed(ProfileStatus status) {
    // The first ending stands: a failure reported afterwards cannot replace its status.
    if (!Ended()) {
        end(status);
    }
}

void ProfileSession::end(ProfileStatus status) {
    outcome_.status = status;
    // Filled in for every ending; after Done or Differs it is merely the last step that ran.
    outcome_.failedStep = step_;
}

// The pointer refers into the vector, so it holds only until the vector grows. That happens in
// afterReads, before any write is answered.
ProfileChange* ProfileSession::change(ProfileField field) {
    for (ProfileChange& c : outcome_.changes) {
        if (c.field == field) {
            return &c;
        }
    }
    return nullptr;
}

DeviceProfile ProfileSession::Profile() const {
    DeviceProfile profile;
    profile.settings = outcome_.device;
    // A compare or apply may have read the address for its own use, so it is dropped unless the
    // constructor was told to include it.
    if (!withAddress_) {
        profile.settings.address.reset();
    }
    return profile;
}
