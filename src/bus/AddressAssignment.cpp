// Qt-free.
#include "AddressAssignment.h"

#include <utility>

#include "Frame.h"
#include "Requests.h"

// Hands out free addresses to devices that all answer at one factory address, one device at a
// time. While change_ is empty, requests ask the factory address for its description; a clean
// answer lets move() create an AddressChange, and Request(), WaitMs(), Expects() and Told() then
// forward to it until it ends and moved() acts on its outcome. The caller repeats Request(),
// Told() and the wait given by PauseMs() until finished_ is set. Notes pile up meanwhile until
// TakeNotes() empties them.
AddressAssignment::AddressAssignment(std::uint8_t factory, std::uint8_t first,
                                     const std::vector<std::uint8_t>& taken, int count)
    : factory_(factory), candidate_(first), count_(count), taken_(taken.begin(), taken.end()) {
    waitForDevice(true);
}

ByteString AddressAssignment::Request() const {
    if (finished_) {
        return ByteString();
    }
    return change_ ? change_->Request() : DeviceInfoRequest(factory_);
}

int AddressAssignment::WaitMs(int answerMs) const {
    return change_ ? change_->WaitMs(answerMs) : answerMs;
}

bool AddressAssignment::Expects(const Answer& answer) const {
    if (finished_) {
        return false;
    }
    if (change_) {
        return change_->Expects(answer);
    }
    return answer.Sender == factory_ && answer.Kind() == AnswerKind::DeviceInfo;
}

void AddressAssignment::Told(const AddressReply& reply) {
    if (finished_) {
        return;
    }
    // Each reply decides its own pause; a kPollMs left from an earlier poll would otherwise delay
    // every step of the move.
    pauseMs_ = 0;
    if (change_) {
        change_->Told(reply);
        if (change_->Ended()) {
            moved();
        }
        return;
    }
    // A description that came along with garbled bytes does not count: a second device may be on
    // the line, so the factory address is polled again.
    if (reply.answer && !reply.garbled) {
        sharedSaid_ = false;
        description_ = reply.answer->Description;
        move();
        return;
    }
    if (reply.garbled) {
        if (!sharedSaid_) {
            note(AssignEvent::Shared);
            sharedSaid_ = true;
        }
    } else {
        // Silence ends the collision, so the next garbled answer is noted again.
        sharedSaid_ = false;
    }
    pauseMs_ = kPollMs;
}

void AddressAssignment::Failed(AddressStatus status) {
    if (finished_) {
        return;
    }
    if (change_) {
        change_->Failed(status);
    }
    finish(status);
}

void AddressAssignment::Cancel() {
    if (!finished_) {
        change_.reset();
        finish(AddressStatus::Interrupted);
    }
}

std::vector<AssignNote> AddressAssignment::TakeNotes() {
    return std::exchange(notes_, {});
}

std::optional<std::uint8_t> AddressAssignment::NextAddress() const {
    // The scan starts at candidate_, so addresses below the first one are never offered. With
    // candidate_ 05, 05 and 06 taken and factory 07, the result is 08.
    for (int a = candidate_; a <= BusScan::kLast; ++a) {
        const auto address = static_cast<std::uint8_t>(a);
        if (address != factory_ && taken_.count(address) == 0) {
            return address;
        }
    }
    return std::nullopt;
}

void AddressAssignment::note(AssignEvent event, std::uint8_t address, ByteString description,
                             AddressStatus status) {
    notes_.push_back(AssignNote{event, address, std::move(description), status});
}

void AddressAssignment::waitForDevice(bool sayIt) {
    change_.reset();
    if (sayIt) {
        note(AssignEvent::Waiting);
    }
}

void AddressAssignment::move() {
    const std::optional<std::uint8_t> to = NextAddress();
    if (!to) {
        note(AssignEvent::NoAddressLeft);
        finish(AddressStatus::NewTaken);
        return;
    }
    // Not advanced past *to: only taken_ rules an address out, so a move that ends with OldSilent
    // or OldShared offers the same address again.
    candidate_ = *to;
    change_.emplace(factory_, *to, true);
}

void AddressAssignment::moved() {
    // Copied, because Outcome() returns a reference into change_, which the next line destroys.
    const AddressOutcome out = change_->Outcome();
    change_.reset();
    switch (out.status) {
        case AddressStatus::Done: {
            taken_.insert(out.to);
            BusDevice d;
            d.address = out.to;
            d.result = BusResult::Found;
            d.description = description_;
            assigned_.push_back(d);
            note(AssignEvent::Assigned, out.to, description_);
            // With count_ 2 the first device leaves the size at 1 and the wait goes on; the second
            // finishes. With count_ 0 this never ends the run.
            if (count_ > 0 && static_cast<int>(assigned_.size()) >= count_) {
                finish(AddressStatus::Done);
                return;
            }
            waitForDevice(true);
            return;
        }
        case AddressStatus::NewTaken:
        case AddressStatus::NewShared:
            // The device is still at the factory address: the next address at once.
            taken_.insert(out.to);
            note(AssignEvent::Taken, out.to);
            move();
            return;
        case AddressStatus::OldShared:
            note(AssignEvent::Shared);
            // The polls that follow will probably be garbled too; the flag keeps Told() from
            // noting the same collision twice.
            sharedSaid_ = true;
            pauseMs_ = kPollMs;
            waitForDevice(false);
            return;
        case AddressStatus::OldSilent:
            pauseMs_ = kPollMs;  // gone before it was moved: wait for it again
            waitForDevice(false);
            return;
        case AddressStatus::PortLost:
        case AddressStatus::Interrupted:
            finish(out.status);
            return;
        default:
            // The write or its read-back failed: where the device is now is not known, so the
            // address meant is not handed out again; the factory address is asked again.
            taken_.insert(out.to);
            note(AssignEvent::Failed, out.to, {}, out.status);
            pauseMs_ = kPollMs;
            waitForDevice(false);
            return;
    }
}

void AddressAssignment::finish(AddressStatus status) {
    finished_ = true;
    endStatus_ = status;
    // Drops a pause set earlier, so the caller has nothing to wait for after the end.
    pauseMs_ = 0;
}
