// Qt-free.
#include "AddressChange.h"

#include <algorithm>

#include "Frame.h"
#include "Requests.h"

namespace {

bool Broadcast(std::uint8_t address) {
    return address == BroadcastAddress;
}

// Whether one of the answers is of this kind and (when given) from this sender.
bool Heard(const std::vector<Answer>& answers, AnswerKind kind,
           std::optional<std::uint8_t> sender) {
    return std::any_of(answers.begin(), answers.end(), [&](const Answer& a) {
        return a.Kind() == kind && (!sender || a.Sender == *sender);
    });
}

}  // namespace

AddressChange::AddressChange(std::uint8_t from, std::uint8_t to, bool verify, Mode mode)
    : verify_(verify),
      mode_(mode),
      step_(Broadcast(from) ? AddressStep::ReadOldAddress : AddressStep::ReadOld) {
    outcome_.from = from;
    outcome_.to = to;
    outcome_.failedStep = step_;
}

ByteString AddressChange::Request() const {
    if (Ended()) {
        return ByteString();
    }
    switch (step_) {
        case AddressStep::ReadOldAddress:
            return ReadAddressRequest(outcome_.from);
        case AddressStep::ReadOld:
            return DeviceInfoRequest(outcome_.from);
        case AddressStep::CheckNew:
        case AddressStep::VerifyAlone:
            return DeviceInfoRequest(outcome_.to);
        case AddressStep::Write:
            return WriteAddress(outcome_.to, outcome_.from);
        case AddressStep::VerifyAddress:
            return ReadAddressRequest(outcome_.to);
    }
    return ByteString();
}

int AddressChange::WaitMs(int answerMs) const {
    return step_ == AddressStep::CheckNew ? std::max(kFreeWaitMs, 2 * answerMs) : answerMs;
}

bool AddressChange::Expects(const Answer& answer) const {
    const std::uint8_t from = outcome_.from;
    const std::uint8_t to = outcome_.to;
    switch (step_) {
        case AddressStep::ReadOldAddress:
            return answer.Kind() == AnswerKind::Address;
        case AddressStep::ReadOld:
            return answer.Kind() == AnswerKind::DeviceInfo &&
                   (Broadcast(from) || answer.Sender == from);
        case AddressStep::CheckNew:
        case AddressStep::VerifyAlone:
            return answer.Kind() == AnswerKind::DeviceInfo && answer.Sender == to;
        case AddressStep::Write:
            // A device that took the address answers under it; one that refused, under its old.
            return answer.Kind() == AnswerKind::Address &&
                   (Broadcast(from) || answer.Sender == to || answer.Sender == from);
        case AddressStep::VerifyAddress:
            return answer.Kind() == AnswerKind::Address && answer.Sender == to;
    }
    return false;
}

void AddressChange::Told(const AddressReply& reply) {
    if (Ended()) {
        return;
    }
    AddressReply r = reply;
    if (r.answer && !Expects(*r.answer)) {
        r.others.push_back(*r.answer);  // not this step's: an answer passed over
        r.answer.reset();
    }
    switch (step_) {
        case AddressStep::ReadOldAddress:
        case AddressStep::ReadOld:
            readOld(r);
            break;
        case AddressStep::CheckNew:
            checkNew(r);
            break;
        case AddressStep::Write:
            write(r);
            break;
        case AddressStep::VerifyAddress:
        case AddressStep::VerifyAlone:
            verify(r);
            break;
    }
}

void AddressChange::Failed(AddressStatus status) {
    if (!Ended()) {
        end(status);
    }
}

void AddressChange::readOld(const AddressReply& r) {
    const bool addressRead = step_ == AddressStep::ReadOldAddress;
    const AnswerKind kind = addressRead ? AnswerKind::Address : AnswerKind::DeviceInfo;
    const std::optional<std::uint8_t> sender =
        Broadcast(outcome_.from) ? std::nullopt : std::optional<std::uint8_t>(outcome_.from);
    // Garbled, or a second answer of the same kind after the first (a slower device): more than
    // one device would take the new address.
    if (r.garbled || Heard(r.others, kind, sender)) {
        end(AddressStatus::OldShared);
        return;
    }
    if (addressRead) {
        (r.answer ? oldAddressHeard_ : oldAddressSilent_) = true;
        go(AddressStep::ReadOld);
        return;
    }
    if (!r.answer) {
        if (!Broadcast(outcome_.from)) {
            end(AddressStatus::OldSilent);
        } else if (oldAddressHeard_) {
            end(AddressStatus::NoAnswer);  // one read answered, the other did not
        } else {
            go(AddressStep::CheckNew);  // nobody answers at all: the write is tried as it is
        }
        return;
    }
    if (oldAddressSilent_) {
        outcome_.old = r.answer;
        outcome_.failedStep = AddressStep::ReadOldAddress;
        outcome_.status = AddressStatus::NoAnswer;
        return;
    }
    outcome_.old = r.answer;
    // A lone device at FF that already has the new address answers the check itself.
    const bool itself = r.answer->Sender == outcome_.to;
    go(outcome_.to == outcome_.from || itself ? AddressStep::Write : AddressStep::CheckNew);
}

void AddressChange::checkNew(const AddressReply& r) {
    if (r.answer) {
        outcome_.taker = r.answer;
        end(AddressStatus::NewTaken);
        return;
    }
    if (r.garbled) {
        end(AddressStatus::NewShared);
        return;
    }
    // A description from the old address now is a second device there, slower than the first.
    const std::optional<std::uint8_t> oldSender =
        outcome_.old ? std::optional<std::uint8_t>(outcome_.old->Sender) : std::nullopt;
    if (oldSender && oldSender != outcome_.to &&
        Heard(r.others, AnswerKind::DeviceInfo, oldSender)) {
        end(AddressStatus::OldShared);
        return;
    }
    // Anything else that came, late or from another address, may be the device at the new
    // address: the address is not known to be free.
    if (!r.others.empty()) {
        const auto at = std::find_if(r.others.begin(), r.others.end(),
                                     [this](const Answer& a) { return a.Sender == outcome_.to; });
        outcome_.taker = at != r.others.end() ? *at : r.others.front();
        end(AddressStatus::NewTaken);
        return;
    }
    go(AddressStep::Write);
}

void AddressChange::write(const AddressReply& r) {
    if (!r.answer) {
        end(r.garbled ? AddressStatus::Garbled : AddressStatus::NoAnswer);
        return;
    }
    outcome_.answered = r.answer->Address;
    if (r.answer->Address != outcome_.to) {
        end(AddressStatus::NotTaken);
        return;
    }
    outcome_.written = true;
    if (!verify_) {
        outcome_.status = AddressStatus::Done;
        return;
    }
    go(AddressStep::VerifyAddress);
}

void AddressChange::verify(const AddressReply& r) {
    const AnswerKind kind =
        step_ == AddressStep::VerifyAddress ? AnswerKind::Address : AnswerKind::DeviceInfo;
    if (r.garbled || Heard(r.others, kind, outcome_.to)) {
        end(AddressStatus::VerifyShared);
        return;
    }
    if (!r.answer) {
        end(AddressStatus::NoAnswer);
        return;
    }
    if (step_ == AddressStep::VerifyAddress) {
        outcome_.answered = r.answer->Address;
        if (r.answer->Address != outcome_.to) {
            end(AddressStatus::VerifyFailed);
            return;
        }
        go(AddressStep::VerifyAlone);
        return;
    }
    outcome_.status = AddressStatus::Done;
}

void AddressChange::go(AddressStep step) {
    if (step == AddressStep::Write && mode_ == Mode::Check) {
        outcome_.status = AddressStatus::Done;
        return;
    }
    step_ = step;
    outcome_.failedStep = step;
}

void AddressChange::end(AddressStatus status) {
    outcome_.failedStep = step_;
    outcome_.status = status;
}
