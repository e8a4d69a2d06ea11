// Qt-free.
#include "AnswerCheck.h"

#include <algorithm>

#include "Frame.h"

// Works out from a request frame which answer it should bring, and compares received answers with
// that. ExpectedAnswer fills the expectation that Mismatch and AnswersAnotherRequest then test
// against. The remaining functions put kinds, dropped answers and passed-over answers into words,
// sharing KindName so that messages use the same terms. Nothing is kept between calls.
AnswerExpectation ExpectedAnswer(const ByteString& request) {
    AnswerExpectation e;
    // A blank answer carrying the request's command code lets Kind() do the mapping from code to
    // kind, so the mapping is not repeated here.
    Answer probe;
    probe.Code = ByteAt(request, 2);
    e.kind = probe.Kind();
    e.code = probe.Code;
    const std::uint8_t to = ByteAt(request, 1);
    if (probe.Code == CmdWriteAddress) {
        e.sender = ByteAt(request, 3);
        if (to != BroadcastAddress) {
            // For a request to 05 that writes 07, the sender becomes 07 and the other sender 05,
            // and Mismatch accepts either.
            e.otherSender = to;
        } else {
            e.sender.reset();  // any device may have taken it
        }
    } else if (to != BroadcastAddress) {
        e.sender = to;
    }
    return e;
}

bool AnswersAnotherRequest(const Answer& answer, const AnswerExpectation& expected) {
    return answer.Kind() != expected.kind ||
           (expected.kind != AnswerKind::Counters && answer.Code != expected.code);
}

std::string PassedOverText(const std::vector<Answer>& others) {
    std::vector<std::string> kinds;
    for (const Answer& a : others) {
        const std::string kind = KindName(a.Kind());
        // Each kind is named once, in the order first met, however many answers of it were passed
        // over.
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
            kinds.push_back(kind);
        }
    }
    if (kinds.empty()) {
        return std::string();
    }
    if (kinds.size() == 1) {
        return "; passed over a late " + kinds[0] + " answer";
    }
    std::string list;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Three kinds read "counters, address and debounce": the last is joined by "and", those
        // between by a comma.
        list += (i == 0 ? "" : i + 1 == kinds.size() ? " and " : ", ") + kinds[i];
    }
    return "; passed over late " + list + " answers";
}

std::string Mismatch(const Answer& answer, const AnswerExpectation& expected) {
    // The kind is tested before the sender, so an answer wrong in both is reported by its kind.
    if (answer.Kind() != expected.kind) {
        return "a " + KindName(answer.Kind()) + " answer where a " + KindName(expected.kind) +
               " answer was expected";
    }
    if (expected.sender && answer.Sender != *expected.sender &&
        !(expected.otherSender && answer.Sender == *expected.otherSender)) {
        return "an answer from address " + AddressText(answer.Sender) + " where " +
               AddressText(*expected.sender) + " was asked";
    }
    return std::string();
}

std::string DropText(DropReason reason) {
    switch (reason) {
        case DropReason::BadCrc:
            return "an answer with a wrong CRC";
        case DropReason::UnknownCode:
            return "an answer with an unknown command code";
        case DropReason::TooLong:
            return "more than 250 bytes without a valid answer";
        case DropReason::None:
            break;
    }
    return std::string();
}

std::string KindName(AnswerKind kind) {
    switch (kind) {
        case AnswerKind::Counters:
            return "counters";
        case AnswerKind::Address:
            return "address";
        case AnswerKind::Jitter:
            return "debounce";
        case AnswerKind::Sensitivity:
            return "sensitivity";
        case AnswerKind::DeviceInfo:
            break;
    }
    return "description";
}
