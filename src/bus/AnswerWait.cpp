// Qt-free.
#include "AnswerWait.h"

#include <utility>

#include "TrCore.h"

// Collects the bytes that arrive after one request and decides whether its answer has come. Take()
// feeds each chunk to receiver_, puts the match in matched_ and the remaining answers in others_,
// and records trouble in garbled_ and reason_; Outcome() turns that state into a result. An answer
// is judged by ExpectedAnswer() or by the caller's matches_, while a listening wait only collects.
// No time is kept here: the caller decides when to stop.
AnswerWait::AnswerWait(const ByteString& request) : expected_(ExpectedAnswer(request)) {}

AnswerWait::AnswerWait(const ByteString& request, std::function<bool(const Answer&)> matches)
    : expected_(ExpectedAnswer(request)), matches_(std::move(matches)) {}

AnswerWait AnswerWait::Listening() {
    AnswerWait wait;
    wait.listening_ = true;
    return wait;
}

// Uses a receiver of its own, so an unfinished tail of the earlier bytes cannot run into the
// answer collected in receiver_.
void AnswerWait::TakeEarlier(const ByteString& bytes) {
    // One byte at a time: several complete answers may be waiting, and each run takes one.
    TReceiver receiver;
    for (const char byte : bytes) {
        receiver.Append(ByteString(1, byte));
        if (const std::optional<Answer> answer = receiver.Read_Incoming_Packets()) {
            others_.push_back(*answer);
        }
    }
}

bool AnswerWait::Take(const ByteString& bytes) {
    lastAnswer_.reset();
    if (matched_) {
        return true;  // what follows the answer is the next request's business
    }
    bytesCame_ = bytesCame_ || !bytes.empty();
    receiver_.Append(bytes);
    if (listening_) {
        // Several answers may have come at once: one run of the receiver takes one.
        for (std::size_t runs = 0; runs <= bytes.size(); ++runs) {
            const std::optional<Answer> answer = receiver_.Read_Incoming_Packets();
            const bool dropped = receiver_.LastDrop() != DropReason::None;
            garbled_ = garbled_ || dropped;
            if (answer) {
                lastAnswer_ = answer;
                others_.push_back(*answer);
            } else if (!dropped) {
                // A drop does not end the loop, since a complete answer may follow the dropped
                // bytes; a run with neither does.
                break;
            }
        }
        return false;
    }
    const std::optional<Answer> answer = receiver_.Read_Incoming_Packets();
    lastAnswer_ = answer;
    if (receiver_.LastDrop() != DropReason::None) {
        reason_ = DropText(receiver_.LastDrop());
        garbled_ = true;
    }
    if (!answer) {
        return false;
    }
    if (matches_) {
        if (matches_(*answer)) {
            matched_ = answer;
            return true;
        }
        others_.push_back(*answer);  // not this wait's: the time decides
        bytesCame_ = false;
        return false;
    }
    if (AnswersAnotherRequest(*answer, expected_)) {
        others_.push_back(*answer);  // late, for an earlier request: wait on
        // These bytes are accounted for. If the flag stayed set, a late answer followed by silence
        // would be reported as Mismatch instead of NoAnswer.
        bytesCame_ = false;
        return false;
    }
    // Kinds already agree at this point, so only the sender can be wrong.
    const std::string why = Mismatch(*answer, expected_);
    if (why.empty()) {
        matched_ = answer;
        return true;
    }
    // The wait goes on, as the right device may still answer; if it does not, this reason makes
    // Outcome() report Mismatch.
    reason_ = why;
    others_.push_back(*answer);
    return false;
}

ExchangeOutcome AnswerWait::Outcome() const {
    ExchangeOutcome outcome;
    outcome.others = others_;
    outcome.garbled = garbled_;
    outcome.reason = reason_;
    // Tested first, so a match wins over earlier trouble, though garbled and reason still tell of
    // it.
    if (matched_) {
        outcome.status = ExchangeOutcome::Status::Answered;
        outcome.answer = *matched_;
        return outcome;
    }
    if (listening_) {
        outcome.status = ExchangeOutcome::Status::NoAnswer;
        outcome.garbled = garbled_ || !receiver_.InData().empty();
        return outcome;
    }
    if (!reason_.empty() || bytesCame_) {
        outcome.status = ExchangeOutcome::Status::Mismatch;
        if (!receiver_.InData().empty()) {
            outcome.garbled = true;  // the start of an answer that never ended
        }
        if (outcome.reason.empty()) {
            outcome.reason = TrCore("DeviceLink", "an incomplete or garbled answer");
        }
        return outcome;
    }
    outcome.status = ExchangeOutcome::Status::NoAnswer;
    return outcome;
}
