// Qt-free. Whether an accepted answer is the answer to the request counterctl sent. The window
// applies any valid answer; a script needs to know that the right device answered the right
// question.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ByteString.h"
#include "Receiver.h"

struct AnswerExpectation {
    AnswerKind kind = AnswerKind::DeviceInfo;
    std::uint8_t code = 0;  // the request's command code, which the device answers with
    // The address the answer must come from; none for a request to the broadcast address.
    std::optional<std::uint8_t> sender;
    // A second acceptable sender: a device given a new address answers under it (or, refusing,
    // under its old one).
    std::optional<std::uint8_t> otherSender;
};

// What answers the request frame (11 A code ... CRC).
AnswerExpectation ExpectedAnswer(const ByteString& request);

// A complete answer to another request: a late answer to an earlier request, passed over while
// waiting for the right one. Another kind, or the other code of a setting's read/write pair (a
// late read answer is no echo of a write); both counters codes answer a counters request.
bool AnswersAnotherRequest(const Answer& answer, const AnswerExpectation& expected);

// What a wait passed over, for a message: "; passed over a late description answer", or "; passed
// over late description and counters answers"; "" for none.
std::string PassedOverText(const std::vector<Answer>& others);

// "" when the answer matches, else why not, e.g. "a counters answer where a sensitivity answer
// was expected" or "an answer from address 11 where 05 was asked".
std::string Mismatch(const Answer& answer, const AnswerExpectation& expected);

// Why the receiver dropped an answer: "an answer with a wrong CRC", ...; "" for None.
std::string DropText(DropReason reason);

// The kind's name in messages: "counters", "address", "debounce", "sensitivity", "description".
std::string KindName(AnswerKind kind);
