// Qt-free. One request's wait for its answer, fed the bytes as they come: the exchange rules the
// window's line session and counterctl's device link share, so a time-out, a late answer and a
// garble mean the same in both programs.
//
// Bytes that were waiting before the request went out belong to an earlier request (or are
// noise): complete answers among them are kept as others, never read as this request's answer.
// While waiting, every receive event runs the receiver once; a valid answer to another request
// (a late one) is passed over and the wait goes on; a valid answer of the right kind from the
// wrong device is a mismatch, kept, and the wait goes on; the expected answer ends the wait.
// Bytes that made no answer (a wrong CRC, a frame cut short) mark the outcome garbled: on a bus,
// two or more devices answering at once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AnswerCheck.h"
#include "ByteString.h"
#include "Receiver.h"

struct ExchangeOutcome {
    enum class Status { Answered, NoAnswer, Mismatch, PortLost, Interrupted };
    Status status = Status::NoAnswer;
    Answer answer;       // Answered: the matching answer
    std::string reason;  // Mismatch: why the last answer did not match
    // Valid answers that did not match (a late answer to an earlier request, another device).
    std::vector<Answer> others;
    // Bytes came that made no valid answer (a wrong CRC, or an answer cut short): on a bus, two
    // or more devices answering at once.
    bool garbled = false;
    int attempts = 0;
    // PortLost: the device vanished (unplugged), rather than the port closed by the program.
    bool deviceLost = false;
};

class AnswerWait {
public:
    // The wait for the answer to request (ExpectedAnswer names it).
    explicit AnswerWait(const ByteString& request);
    // The wait for request, ended by the first valid answer that `matches` accepts; the others
    // are passed over.
    AnswerWait(const ByteString& request, std::function<bool(const Answer&)> matches);
    // A wait that sends nothing (listening for late answers): every answer is another.
    static AnswerWait Listening();

    // Bytes that were waiting before the request went out.
    void TakeEarlier(const ByteString& bytes);
    // Bytes that came while waiting; true once the expected answer is in.
    bool Take(const ByteString& bytes);
    bool Done() const { return matched_.has_value(); }
    // The receiver's last run, for the traffic log.
    const ReceiverRun& LastRun() const { return receiver_.LastRun(); }
    // The answer the last Take accepted (expected or not); none when that run gave none.
    const std::optional<Answer>& LastAnswer() const { return lastAnswer_; }

    // How the wait ended: Answered once the answer is in; when the time ran out first, Mismatch
    // when anything came (a wrong answer, or bytes that made none), else NoAnswer.
    ExchangeOutcome Outcome() const;
    const AnswerExpectation& Expected() const { return expected_; }

private:
    AnswerWait() = default;

    AnswerExpectation expected_;
    std::function<bool(const Answer&)> matches_;
    bool listening_ = false;
    TReceiver receiver_;
    std::optional<Answer> matched_;
    std::optional<Answer> lastAnswer_;
    std::vector<Answer> others_;
    std::string reason_;
    bool garbled_ = false;
    bool bytesCame_ = false;
};
