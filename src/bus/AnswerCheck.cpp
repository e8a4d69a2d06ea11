// Qt-free.
#include "AnswerCheck.h"

#include <algorithm>

#include "Frame.h"
#include "TrCore.h"

// Works out from a request's bytes which kind, code and sender its answer must have, and judges
// answers against that. AnswersAnotherRequest() sorts out late answers by kind and code, and
// Mismatch() then words what is wrong with the kind or sender. The other functions turn
// passed-over answers, drop reasons and kinds into translated text for messages.
AnswerExpectation ExpectedAnswer(const ByteString& request) {
    AnswerExpectation e;
    Answer probe;
    // Putting the request's code into an Answer lets Kind() classify requests and answers by the
    // same mapping.
    probe.Code = ByteAt(request, 2);
    e.kind = probe.Kind();
    e.code = probe.Code;
    const std::uint8_t to = ByteAt(request, 1);
    if (probe.Code == CmdWriteAddress) {
        // The new address is the first data byte. A write to 05 that gives 07 yields sender 07 and
        // otherSender 05.
        e.sender = ByteAt(request, 3);
        if (to != BroadcastAddress) {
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
        // Each kind is listed once, in order of first arrival, so three late descriptions still
        // get the singular text.
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
            kinds.push_back(kind);
        }
    }
    if (kinds.empty()) {
        return std::string();
    }
    if (kinds.size() == 1) {
        return TextArgs(TrCore("AnswerCheck", "; passed over a late %1 answer"), {kinds[0]});
    }
    const std::string last = TrCore("AnswerCheck", " and ");
    std::string list;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Three kinds give "a, b and c": nothing before the first, a comma before the second, the
        // translated " and " before the last. At least two kinds are left here.
        list += (i == 0 ? "" : i + 1 == kinds.size() ? last : ", ") + kinds[i];
    }
    return TextArgs(TrCore("AnswerCheck", "; passed over late %1 answers"), {list});
}

// The code is not compared, so a wrong code of the right kind passes; AnswersAnotherRequest() has
// to be asked first. An empty expected.sender accepts every sender.
std::string Mismatch(const Answer& answer, const AnswerExpectation& expected) {
    if (answer.Kind() != expected.kind) {
        return TextArgs(TrCore("AnswerCheck", "a %1 answer where a %2 answer was expected"),
                        {KindName(answer.Kind()), KindName(expected.kind)});
    }
    if (expected.sender && answer.Sender != *expected.sender &&
        !(expected.otherSender && answer.Sender == *expected.otherSender)) {
        return TextArgs(TrCore("AnswerCheck", "an answer from address %1 where %2 was asked"),
                        {AddressText(answer.Sender), AddressText(*expected.sender)});
    }
    return std::string();
}

std::string DropText(DropReason reason) {
    switch (reason) {
        case DropReason::BadCrc:
            return TrCore("AnswerCheck", "an answer with a wrong CRC");
        case DropReason::UnknownCode:
            return TrCore("AnswerCheck", "an answer with an unknown command code");
        case DropReason::TooLong:
            return TrCore("AnswerCheck", "more than 250 bytes without a valid answer");
        case DropReason::None:
            break;
    }
    return std::string();
}

std::string KindName(AnswerKind kind) {
    switch (kind) {
        case AnswerKind::Counters:
            return TrCore("AnswerCheck", "counters");
        case AnswerKind::Address:
            return TrCore("AnswerCheck", "address");
        case AnswerKind::Jitter:
            return TrCore("AnswerCheck", "debounce");
        case AnswerKind::Sensitivity:
            return TrCore("AnswerCheck", "sensitivity");
        case AnswerKind::DeviceInfo:
            break;
    }
    return TrCore("AnswerCheck", "description");
}
