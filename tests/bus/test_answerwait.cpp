// The exchange rules both programs share: what a wait makes of the bytes that come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnswerWait.h"
#include "Frame.h"
#include "ParamName.h"
#include "Requests.h"

namespace {

ByteString Bytes(std::initializer_list<int> values) {
    ByteString s;
    for (const int v : values) {
        AppendByte(s, static_cast<std::uint8_t>(v));
    }
    return s;
}

ByteString CountersFrom(std::uint8_t sender, int in) {
    return BuildFrame(ResponseStart, sender, CmdReadCounters, Bytes({in, 0, 3, 0, 1}));
}

ByteString SensitivityFrom(std::uint8_t sender) {
    return BuildFrame(ResponseStart, sender, CmdReadSensitivity, Bytes({0x40}));
}

struct WaitCase {
    std::string name;
    ByteString request;
    ByteString earlier;              // waiting before the request went out
    std::vector<ByteString> pieces;  // as they came
    ExchangeOutcome::Status status;
    int others;
    bool garbled;
    int answerIn;  // Answered: the counters' "in" of the answer taken
};

class AnswerWaitTable : public ::testing::TestWithParam<WaitCase> {};

TEST_P(AnswerWaitTable, Outcome) {
    const WaitCase& c = GetParam();
    AnswerWait wait(c.request);
    wait.TakeEarlier(c.earlier);
    bool done = false;
    for (const ByteString& piece : c.pieces) {
        done = wait.Take(piece) || done;
    }
    const ExchangeOutcome outcome = wait.Outcome();
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(done, c.status == ExchangeOutcome::Status::Answered);
    EXPECT_EQ(static_cast<int>(outcome.others.size()), c.others);
    EXPECT_EQ(outcome.garbled, c.garbled);
    if (c.status == ExchangeOutcome::Status::Answered) {
        EXPECT_EQ(outcome.answer.In, c.answerIn);
    } else if (c.status == ExchangeOutcome::Status::Mismatch) {
        EXPECT_FALSE(outcome.reason.empty());
    }
}

const ByteString kAsk05 = ReadCounters(0x05, false);
const ByteString kGood = CountersFrom(0x05, 7);

INSTANTIATE_TEST_SUITE_P(
    Rules, AnswerWaitTable,
    ::testing::Values(
        WaitCase{
            "AnswerWhole", kAsk05, {}, {kGood}, ExchangeOutcome::Status::Answered, 0, false, 7},
        WaitCase{"AnswerInPieces",
                 kAsk05,
                 {},
                 {kGood.substr(0, 3), kGood.substr(3)},
                 ExchangeOutcome::Status::Answered,
                 0,
                 false,
                 7},
        WaitCase{"Silence", kAsk05, {}, {}, ExchangeOutcome::Status::NoAnswer, 0, false, 0},
        // A late answer to an earlier request is passed over; the wait goes on to the right one.
        WaitCase{"LateAnswerPassedOver",
                 kAsk05,
                 {},
                 {SensitivityFrom(0x05), kGood},
                 ExchangeOutcome::Status::Answered,
                 1,
                 false,
                 7},
        WaitCase{"LateAnswerOnly",
                 kAsk05,
                 {},
                 {SensitivityFrom(0x05)},
                 ExchangeOutcome::Status::NoAnswer,
                 1,
                 false,
                 0},
        // What waited before the request answers an earlier one, never this one.
        WaitCase{"EarlierBytesNotTaken",
                 kAsk05,
                 CountersFrom(0x05, 99),
                 {kGood},
                 ExchangeOutcome::Status::Answered,
                 1,
                 false,
                 7},
        WaitCase{"EarlierOnly",
                 kAsk05,
                 CountersFrom(0x05, 99),
                 {},
                 ExchangeOutcome::Status::NoAnswer,
                 1,
                 false,
                 0},
        // The right kind from another device: a mismatch, kept among the others.
        WaitCase{"OtherDevice",
                 kAsk05,
                 {},
                 {CountersFrom(0x11, 7)},
                 ExchangeOutcome::Status::Mismatch,
                 1,
                 false,
                 0},
        // Two answers at once with a wrong CRC: a garble.
        WaitCase{"Garbled",
                 kAsk05,
                 {},
                 {Bytes({0x1E, 0x05, 0x01, 0x07, 0x00, 0x03, 0x00, 0x01, 0x00})},
                 ExchangeOutcome::Status::Mismatch,
                 0,
                 true,
                 0},
        WaitCase{"CutShort",
                 kAsk05,
                 {},
                 {kGood.substr(0, 5)},
                 ExchangeOutcome::Status::Mismatch,
                 0,
                 true,
                 0},
        // A broadcast request takes an answer from any device.
        WaitCase{"BroadcastAnyDevice",
                 ReadAddressRequest(),
                 {},
                 {BuildFrame(ResponseStart, 0x2A, CmdReadAddress, Bytes({0x2A}))},
                 ExchangeOutcome::Status::Answered,
                 0,
                 false,
                 0}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

TEST(AnswerWaitListening, EveryAnswerIsAnotherAndTwoInOnePieceAreBothKept) {
    AnswerWait wait = AnswerWait::Listening();
    EXPECT_FALSE(wait.Take(CountersFrom(0x05, 1) + SensitivityFrom(0x06)));
    const ExchangeOutcome outcome = wait.Outcome();
    EXPECT_EQ(outcome.status, ExchangeOutcome::Status::NoAnswer);
    EXPECT_FALSE(outcome.garbled);
    ASSERT_EQ(outcome.others.size(), 1u);  // one receiver run: the valid run of frames is one
    EXPECT_EQ(outcome.others[0].Sender, 0x05);
}

TEST(AnswerWaitListening, AnUnfinishedFrameIsAGarble) {
    AnswerWait wait = AnswerWait::Listening();
    wait.Take(CountersFrom(0x05, 1).substr(0, 4));
    EXPECT_TRUE(wait.Outcome().garbled);
}

// A matcher of the asker's own (the window's buttons take any valid answer; a profile step its
// own): the first answer it accepts ends the wait, the others are passed over.
TEST(AnswerWaitMatcher, FirstAcceptedAnswerEndsTheWait) {
    AnswerWait any(kAsk05, [](const Answer&) { return true; });
    EXPECT_TRUE(any.Take(SensitivityFrom(0x11)));
    EXPECT_EQ(any.Outcome().answer.Sender, 0x11);

    AnswerWait own(kAsk05, [](const Answer& a) { return a.Kind() == AnswerKind::Counters; });
    EXPECT_FALSE(own.Take(SensitivityFrom(0x05)));
    EXPECT_EQ(own.Outcome().status, ExchangeOutcome::Status::NoAnswer);
    EXPECT_TRUE(own.Take(kGood));
    const ExchangeOutcome outcome = own.Outcome();
    EXPECT_EQ(outcome.status, ExchangeOutcome::Status::Answered);
    EXPECT_EQ(outcome.others.size(), 1u);
}

}  // namespace
