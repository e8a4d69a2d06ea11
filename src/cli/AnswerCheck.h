// Qt-free. Whether an accepted answer is the answer to the request counterctl sent. The window
// applies any valid answer; a script needs to know that the right device answered the right
// question.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ByteString.h"
#include "Receiver.h"

struct AnswerExpectation {
    AnswerKind kind = AnswerKind::DeviceInfo;
    // The address the answer must come from; none for a request to the broadcast address.
    std::optional<std::uint8_t> sender;
    // A second acceptable sender: a device given a new address answers under it (or, refusing,
    // under its old one).
    std::optional<std::uint8_t> otherSender;
};

// What answers the request frame (11 A code ... CRC).
AnswerExpectation ExpectedAnswer(const ByteString& request);

// "" when the answer matches, else why not, e.g. "a counters answer where a sensitivity answer
// was expected" or "an answer from address 11 where 05 was asked".
std::string Mismatch(const Answer& answer, const AnswerExpectation& expected);

// Why the receiver dropped an answer: "an answer with a wrong CRC", ...; "" for None.
std::string DropText(DropReason reason);

// The kind's name in messages: "counters", "address", "debounce", "sensitivity", "description".
std::string KindName(AnswerKind kind);
