// The counting check's arithmetic and the counting record's line layout.
#include <gtest/gtest.h>
#include <array>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "CountCheck.h"
#include "CountCsv.h"
#include "CountersAnswer.h"
#include "ParamName.h"

namespace {

// Checks the counting figures from one 16-bit counter step up to the doors of a whole vehicle,
// then the order of the polls and the text of a recorded row. Most groups are a struct of inputs
// and expected results, a fixture that takes the struct as its parameter, and a table whose rows
// are named by RowName(). The tests of a running check build their own CountCheck, feed it answers
// and hand presses in rising time, and read the totals afterwards, so no state passes from one
// test to another.
struct StepCase {
    std::string name;
    std::uint16_t prev;
    std::uint16_t cur;
    long long delta;
    StepKind kind;
};

class CountStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(CountStepTest, CountsAcrossWrapAndReset) {
    const StepCase& c = GetParam();
    // Step is called on the class, without a running check, so the result depends on the two
    // readings alone.
    const CountStep step = CountCheck::Step(c.prev, c.cur);
    EXPECT_EQ(step.delta, c.delta);
    EXPECT_EQ(step.kind, c.kind);
}

// A counter that fell has either wrapped or restarted, and the distance through 65535 decides
// which. From 65530 to 5 it is 65536 - 65530 + 5 = 11, a wrap. The widest wrap is 1000 steps:
// 65535 to 999. One step more, 65535 to 1000, is a reset, and a reset's delta is the new reading
// itself, as the device is taken to have counted from 0. Both border rows give delta 1000, so only
// the kind tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Steps, CountStepTest,
    ::testing::Values(StepCase{"unchanged", 7, 7, 0, StepKind::Plain},
                      StepCase{"up", 7, 10, 3, StepKind::Plain},
                      StepCase{"wrap_65535_to_0", 65535, 0, 1, StepKind::Wrap},
                      StepCase{"wrap_65530_to_5", 65530, 5, 11, StepKind::Wrap},
                      StepCase{"wrap_widest", 65535, 999, 1000, StepKind::Wrap},
                      StepCase{"reset_past_widest_wrap", 65535, 1000, 1000, StepKind::Reset},
                      StepCase{"reset_to_0", 502, 0, 0, StepKind::Reset},
                      StepCase{"reset_then_counted", 40000, 3, 3, StepKind::Reset}),
    RowName());

// One poll's answer: the time in milliseconds, the two counters as the device sends them (running
// totals, not steps) and the door byte.
struct Answer4 {
    std::int64_t ms;
    std::uint16_t in;
    std::uint16_t out;
    std::uint8_t door;
};

// The in and out figures cover the whole sequence, but lastEvents covers the last answer only.
// That is why reset_by_device expects no events: its reset came with the answer before the last.
struct SequenceCase {
    std::string name;
    std::vector<Answer4> answers;
    std::int64_t lostAtMs;  // -1: no loss; else NoteLost before the last answer
    long long in;
    long long out;
    std::vector<CountEvent> lastEvents;  // what the last answer brought
    std::vector<CheckGap> gaps;
};

class CountSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(CountSequenceTest, CountsSinceTheFirstAnswer) {
    const SequenceCase& c = GetParam();
    CountCheck check;
    std::vector<CountEvent> events;
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
        const Answer4& a = c.answers[i];
        // The loss is noted just before the last answer, so that this answer has to close the gap.
        // A row with a loss needs at least two answers, because the next check reads the one
        // before.
        if (i + 1 == c.answers.size() && c.lostAtMs >= 0) {
            check.NoteLost(c.lostAtMs);
            // The open gap starts at the last answer heard, not at the moment of the loss: lost at
            // 400 after an answer at 300, it runs from 300.
            EXPECT_EQ(check.OpenGapFrom(), c.answers[i - 1].ms);
        }
        // The list is replaced on each round, so after the loop it holds what the last answer
        // brought.
        events = check.AddAnswer(a.ms, a.in, a.out, a.door);
    }
    EXPECT_EQ(check.SensorIn(), c.in);
    EXPECT_EQ(check.SensorOut(), c.out);
    EXPECT_EQ(events, c.lastEvents);
    ASSERT_EQ(check.Gaps().size(), c.gaps.size());
    for (std::size_t i = 0; i < c.gaps.size(); ++i) {
        EXPECT_EQ(check.Gaps()[i].fromMs, c.gaps[i].fromMs);
        EXPECT_EQ(check.Gaps()[i].toMs, c.gaps[i].toMs);
    }
    // An answer closes whatever gap was open; only a loss with no answer after it would leave one.
    EXPECT_FALSE(check.OpenGapFrom());
    // Each answer leaves one sample, the base answer and those with a reset included.
    EXPECT_EQ(check.Samples().size(), c.answers.size());
}

// In reset_by_device the in counter goes 500, 502, 0, 3, which counts 2 + 0 + 3 = 5, so what was
// counted before the reset is kept. Silence makes a gap only when longer than 1000 ms: exactly
// 1000 does not, 300 to 2300 does. A noted loss makes one at any length, as 300 to 700 shows. When
// several things happen at one answer, the in event comes before the out event and the gap is
// last; the comparison is of ordered lists, so this order matters.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CountSequenceTest,
    ::testing::Values(
        SequenceCase{"first_answer_is_the_base", {{0, 120, 80, 1}}, -1, 0, 0, {}, {}},
        SequenceCase{"plain", {{0, 120, 80, 1}, {300, 123, 81, 1}}, -1, 3, 1, {}, {}},
        SequenceCase{"wrap_in",
                     {{0, 65534, 10, 1}, {300, 65535, 10, 1}, {600, 2, 11, 1}},
                     -1,
                     4,
                     1,
                     {CountEvent::WrapIn},
                     {}},
        SequenceCase{"wrap_both",
                     {{0, 65535, 65535, 1}, {300, 0, 1, 1}},
                     -1,
                     1,
                     2,
                     {CountEvent::WrapIn, CountEvent::WrapOut},
                     {}},
        SequenceCase{"reset_by_device",
                     {{0, 500, 400, 1}, {300, 502, 401, 1}, {600, 0, 0, 0}, {900, 3, 1, 1}},
                     -1,
                     5,
                     2,
                     {},
                     {}},
        SequenceCase{"reset_marked",
                     {{0, 500, 400, 1}, {300, 1, 0, 0}},
                     -1,
                     1,
                     0,
                     {CountEvent::ResetIn, CountEvent::ResetOut},
                     {}},
        SequenceCase{"gap_by_silence",
                     {{0, 0, 0, 1}, {300, 1, 0, 1}, {2300, 5, 2, 1}},
                     -1,
                     5,
                     2,
                     {CountEvent::Gap},
                     {{300, 2300}}},
        SequenceCase{"no_gap_at_the_limit", {{0, 0, 0, 1}, {1000, 1, 0, 1}}, -1, 1, 0, {}, {}},
        SequenceCase{"gap_by_loss_however_short",
                     {{0, 0, 0, 1}, {300, 2, 0, 1}, {700, 3, 0, 1}},
                     400,
                     3,
                     0,
                     {CountEvent::Gap},
                     {{300, 700}}},
        SequenceCase{"device_restarted_during_a_gap",
                     {{0, 9000, 8000, 1}, {300, 9001, 8000, 1}, {60000, 4, 2, 0}},
                     1000,
                     5,
                     2,
                     {CountEvent::ResetIn, CountEvent::ResetOut, CountEvent::Gap},
                     {{300, 60000}}}),
    RowName());

// When defined is false, the error and accuracy of the row are placeholders and are not compared.
struct AccuracyCase {
    std::string name;
    long long sensor;
    long long manual;
    bool defined;
    double error;
    double accuracy;
};

class AccuracyTest : public ::testing::TestWithParam<AccuracyCase> {};

TEST_P(AccuracyTest, ErrorAgainstTheHandCount) {
    const AccuracyCase& c = GetParam();
    const CheckAccuracy a = Accuracy(c.sensor, c.manual);
    EXPECT_EQ(a.defined, c.defined);
    if (c.defined) {
        EXPECT_DOUBLE_EQ(a.errorPercent, c.error);
        EXPECT_DOUBLE_EQ(a.accuracyPercent, c.accuracy);
    }
}

// The error is the difference as a share of the hand count: 9 against 10 and 11 against 10 both
// give 10 %. Accuracy is 100 less the error but stops at 0, so 30 against 10 has an error of 200 %
// and an accuracy of 0. With no hand count there is nothing to divide by: 0 against 0 is taken as
// exact, 5 against 0 has no figure.
INSTANTIATE_TEST_SUITE_P(
    Figures, AccuracyTest,
    ::testing::Values(AccuracyCase{"nothing_counted_either_way", 0, 0, true, 0.0, 100.0},
                      AccuracyCase{"sensor_counted_no_hand_count", 5, 0, false, 0.0, 0.0},
                      AccuracyCase{"exact", 40, 40, true, 0.0, 100.0},
                      AccuracyCase{"sensor_short", 9, 10, true, 10.0, 90.0},
                      AccuracyCase{"sensor_over", 11, 10, true, 10.0, 90.0},
                      AccuracyCase{"sensor_silent", 0, 10, true, 100.0, 0.0},
                      AccuracyCase{"error_over_100_is_0_accuracy", 30, 10, true, 200.0, 0.0}),
    RowName());

struct BothCase {
    std::string name;
    long long sensorIn;
    long long manualIn;
    long long sensorOut;
    long long manualOut;
    bool defined;
    double error;
    double accuracy;
};

class AccuracyBothTest : public ::testing::TestWithParam<BothCase> {};

TEST_P(AccuracyBothTest, ErrorsOfTheDirectionsAddUp) {
    const BothCase& c = GetParam();
    const CheckAccuracy a = AccuracyBoth(c.sensorIn, c.manualIn, c.sensorOut, c.manualOut);
    // The totals are plain sums of the directions, while the error is not worked out from them.
    EXPECT_EQ(a.sensor, c.sensorIn + c.sensorOut);
    EXPECT_EQ(a.manual, c.manualIn + c.manualOut);
    EXPECT_EQ(a.defined, c.defined);
    if (c.defined) {
        // A tolerance is used because a share such as 500 / 37 has no exact binary form and its
        // last digits depend on the order of the operations.
        EXPECT_NEAR(a.errorPercent, c.error, 1e-9);
        EXPECT_NEAR(a.accuracyPercent, c.accuracy, 1e-9);
    }
}

// The two directions' differences are added without their signs and divided by the whole hand
// count. In 10 against 5 and out 0 against 5 give (5 + 5) / 10 = 100 % error, although both sums
// are 10. One direction without a hand count still adds its error: 3 against 0 beside 5 against 5
// is 3 / 5 = 60 %. The figure is missing only when the hand count of both directions is 0 and the
// sensor counted something.
INSTANTIATE_TEST_SUITE_P(
    Figures, AccuracyBothTest,
    ::testing::Values(
        // In 22 of 24 (91.7 %), out 16 of 13 (76.9 %): 5 wrong of 37, not the sums' 97.3 %.
        BothCase{"errors_in_opposite_directions", 22, 24, 16, 13, true, 100.0 * 5 / 37,
                 100.0 - 100.0 * 5 / 37},
        BothCase{"opposite_errors_cancel_in_the_sums", 10, 5, 0, 5, true, 100.0, 0.0},
        BothCase{"same_direction_errors", 9, 10, 9, 10, true, 10.0, 90.0},
        BothCase{"exact", 7, 7, 3, 3, true, 0.0, 100.0},
        BothCase{"only_one_direction_by_hand", 0, 0, 4, 5, true, 20.0, 80.0},
        BothCase{"other_direction_counted_without_hand", 3, 0, 5, 5, true, 60.0, 40.0},
        BothCase{"nothing_anywhere", 0, 0, 0, 0, true, 0.0, 100.0},
        BothCase{"no_hand_count_sensor_counted", 1, 0, 1, 0, false, 0.0, 0.0},
        BothCase{"error_over_100_is_0_accuracy", 30, 5, 0, 5, true, 300.0, 0.0}),
    RowName());

// Before the device's first answer every row is without a figure, whatever the tally holds.
TEST(CountCheckAccuracy, NoAnswerNoFigure) {
    CountCheck check;
    for (const CheckAccuracy& a : {check.AccuracyIn(), check.AccuracyOut(), check.AccuracyBoth()}) {
        EXPECT_FALSE(a.answered);
        EXPECT_FALSE(a.defined);
    }
    // Presses are accepted before the device has answered and kept in the tally, but they do not
    // bring a figure by themselves.
    check.AddManual(true, 100);
    check.AddManual(false, 200);
    for (const CheckAccuracy& a : {check.AccuracyIn(), check.AccuracyOut(), check.AccuracyBoth()}) {
        EXPECT_FALSE(a.answered);
        EXPECT_FALSE(a.defined);
        EXPECT_EQ(a.accuracyPercent, 0.0);
    }
    EXPECT_EQ(check.AccuracyBoth().manual, 2);
    check.AddAnswer(300, 5, 5, 1);  // the first answer is the base: 0 counted
    EXPECT_TRUE(check.AccuracyBoth().answered);
    // Sensor 0 against hand 2 is an error of 100 %, so an accuracy of 0 is now a real result; a
    // moment ago the same 0.0 stood for no figure, and only the two flags tell these apart.
    EXPECT_TRUE(check.AccuracyBoth().defined);
    EXPECT_DOUBLE_EQ(check.AccuracyBoth().accuracyPercent, 0.0);
    // Both counters go from 5 to 6, one passenger each way, which matches the one press each way.
    check.AddAnswer(600, 6, 6, 1);
    EXPECT_DOUBLE_EQ(check.AccuracyBoth().accuracyPercent, 100.0);
}

TEST(CountCheckTally, PressesUndoAndBoth) {
    CountCheck check;
    check.AddAnswer(0, 10, 10, 1);
    check.AddManual(true, 100);
    check.AddManual(true, 200);
    check.AddManual(false, 300);
    check.AddAnswer(400, 65535, 11, 1);  // jump up by 65525: counted as it stands
    check.AddAnswer(700, 1, 12, 1);      // wrap mark after the presses
    EXPECT_EQ(check.ManualIn(), 2);
    EXPECT_EQ(check.ManualOut(), 1);

    // Undo takes back the newest press first, whichever direction it was, and passes over marks of
    // the device: the wrap at 700 is later than the press at 300 and is not touched.
    EXPECT_EQ(check.Undo(), CountEvent::UndoOut);
    EXPECT_EQ(check.Undo(), CountEvent::UndoIn);
    EXPECT_EQ(check.ManualIn(), 1);
    EXPECT_EQ(check.ManualOut(), 0);
    // The wrap mark stays, the two presses taken back are gone from the chart's marks.
    ASSERT_EQ(check.Marks().size(), 2u);
    // This is the press made at 100, the oldest of the three.
    EXPECT_EQ(check.Marks()[0].event, CountEvent::ManualIn);
    EXPECT_EQ(check.Marks()[1].event, CountEvent::WrapIn);

    EXPECT_EQ(check.Undo(), CountEvent::UndoIn);
    EXPECT_EQ(check.Undo(), std::nullopt);  // nothing left to take back
    EXPECT_EQ(check.ManualIn(), 0);

    // Both directions together: sensor 65527 + 2, hand 0 + 0 -> no figure.
    EXPECT_FALSE(check.AccuracyBoth().defined);
    check.AddManual(false, 800);
    // The out counter went 10, 11, 12, so the sensor has 2 against the one new press: |2 - 1| / 1
    // = 100 %.
    EXPECT_EQ(check.AccuracyOut().sensor, 2);
    EXPECT_DOUBLE_EQ(check.AccuracyOut().errorPercent, 100.0);
}

// The report's figures of the whole check: answers, gaps and their length, wraps and resets of
// both directions.
TEST(CountCheckTotals, AnswersGapsWrapsAndResets) {
    // The argument is the longest silence in milliseconds that is not yet a gap, given here so
    // that the totals do not hang on the default.
    CountCheck check(1000);
    EXPECT_EQ(check.Totals().answers, 0u);
    check.AddAnswer(0, 65530, 100, 1);
    check.AddAnswer(300, 4, 101, 1);  // in wraps
    check.AddAnswer(2300, 5, 0, 0);   // a gap of 2 s; out reset by the device
    check.NoteLost(2500);
    check.AddAnswer(4000, 65535, 2, 0);  // a gap of 1.7 s since the loss; in jumps up
    check.AddAnswer(4300, 1, 65535, 0);  // in wraps
    check.AddAnswer(4600, 2, 3, 0);      // out wraps
    const CheckTotals t = check.Totals();
    EXPECT_EQ(t.answers, 6u);
    EXPECT_EQ(t.gaps, 2u);
    // The second gap runs from the last answer before the loss, 4000 - 2300 = 1700; measured from
    // the loss at 2500 it would be 1500.
    EXPECT_EQ(t.gapMs, 2000 + 1700);
    // Wraps of both directions go into one number: in at 300 and 4300, out at 4600. The jumps up
    // to 65535 are plain steps and add nothing.
    EXPECT_EQ(t.wraps, 3);
    EXPECT_EQ(t.resets, 1);
}

// Only the code and the sender are filled in; the caller sets the fields that belong to that code.
Answer SettingAnswer(std::uint8_t code, std::uint8_t sender) {
    Answer a;
    a.Code = code;
    a.Sender = sender;
    return a;
}

// What each poll asks: the three settings once each, in this order, each again until its request
// went out, then the counters on every poll.
TEST(CheckAskingOrder, SettingsOnceThenCounters) {
    CheckAsking asking(0x05);
    const bool sent[] = {false, true, true, false, false, true, true, false, true};
    const CheckAsk expected[] = {
        CheckAsk::Description, CheckAsk::Description, CheckAsk::Jitter,
        CheckAsk::Sensitivity, CheckAsk::Sensitivity, CheckAsk::Sensitivity,
        CheckAsk::Counters,    CheckAsk::Counters,    CheckAsk::Counters};
    // Next() only says what is due and may be asked repeatedly; Sent() moves on. Polls 3 and 4 are
    // not sent, so the sensitivity is due again at poll 5 and the counters start at poll 6. Sent()
    // on the counters changes nothing, as there is no step after them. Both arrays need one entry
    // for each poll.
    for (std::size_t i = 0; i < std::size(sent); ++i) {
        EXPECT_EQ(asking.Next(), expected[i]) << "poll " << i;
        if (sent[i]) {
            asking.Sent();
        }
    }
}

struct SenderCase {
    std::string name;
    std::uint8_t checked;
    std::uint8_t sender;
    bool belongs;
};

class CheckSenderTest : public ::testing::TestWithParam<SenderCase> {};

TEST_P(CheckSenderTest, OnlyTheCheckedDeviceUnlessBroadcast) {
    const SenderCase& c = GetParam();
    EXPECT_EQ(CheckAsking(c.checked).Belongs(CountersAnswer(c.sender, 1, 2)), c.belongs);
}

// 0xFF means broadcast only as the checked address. As a sender it is compared like any other, so
// a check of device 00 does not take an answer from FF.
INSTANTIATE_TEST_SUITE_P(Senders, CheckSenderTest,
                         ::testing::Values(SenderCase{"same_device", 0x05, 0x05, true},
                                           SenderCase{"another_device", 0x05, 0x06, false},
                                           SenderCase{"broadcast_one_reaches", 0xFF, 0x2A, true},
                                           SenderCase{"broadcast_any_sender", 0xFF, 0x00, true},
                                           SenderCase{"device_00_not_ff", 0x00, 0xFF, false}),
                         RowName());

// The first answer of each setting is the one the report shows; the sensitivity is the value,
// not the inverted byte; the description is trimmed, and a blank one is replaced by a later one.
TEST(CheckAskingSettings, FirstAnswerOfEachKept) {
    CheckAsking asking(0x05);
    EXPECT_TRUE(asking.Settings().description.empty());
    EXPECT_FALSE(asking.Settings().debounce);
    EXPECT_FALSE(asking.Settings().sensitivity);

    Answer blank = SettingAnswer(0x2F, 0x05);
    // The description field is 35 bytes padded with spaces, and the test texts below are padded to
    // the same length.
    blank.Description = ByteString(35, ' ');
    asking.TakeSetting(blank);
    EXPECT_TRUE(asking.Settings().description.empty());
    Answer info = SettingAnswer(0x2F, 0x05);
    // 9 bytes and 26 spaces make 35. The text has a plain space in front and 0xA0 behind, and
    // trimming has to take both.
    info.Description = ByteString(" \xD1\xF7\xE5\xF2\xF7\xE8\xEA\xA0", 9) + ByteString(26, ' ');
    asking.TakeSetting(info);
    EXPECT_EQ(asking.Settings().description, "Счетчик");
    info.Description = ByteString("Other") + ByteString(30, ' ');
    asking.TakeSetting(info);
    EXPECT_EQ(asking.Settings().description, "Счетчик");

    Answer jitter = SettingAnswer(0x21, 0x05);
    jitter.JitterDelay = 20;
    jitter.JitterMode = 0x07;
    asking.TakeSetting(jitter);
    // Delay and mode come in one answer and are kept together, so neither value of this second
    // answer may replace the first.
    jitter.JitterDelay = 30;
    jitter.JitterMode = 0x01;
    asking.TakeSetting(jitter);
    EXPECT_EQ(asking.Settings().debounce, std::optional<std::uint8_t>(20));
    EXPECT_EQ(asking.Settings().mode, std::optional<std::uint8_t>(0x07));

    Answer sensitivity = SettingAnswer(0x23, 0x05);
    sensitivity.SensitivityByte = 0x69;  // 255 - 105 = 150
    asking.TakeSetting(sensitivity);
    // Taken as a newer value, this byte would give 255 - 0 = 255 instead of 150.
    sensitivity.SensitivityByte = 0x00;
    asking.TakeSetting(sensitivity);
    EXPECT_EQ(asking.Settings().sensitivity, std::optional<int>(150));

    // Counters and address answers carry no setting of the report.
    asking.TakeSetting(CountersAnswer(0x05, 1, 2));
    asking.TakeSetting(SettingAnswer(0x11, 0x05));
    EXPECT_EQ(asking.Settings().sensitivity, std::optional<int>(150));
}

TEST(CountCheckTime, FirstSampleAtFindsTheStartOfAView) {
    CountCheck check;
    // The samples lie at 0, 300 and so on to 2700, so a sample's index is its time divided by 300.
    // The search gives the first sample not earlier than the time asked: 300 finds index 1 itself,
    // 301 goes on to 2, and a time past the end gives 10, one past the last index, which must not
    // be used to read a sample.
    for (int i = 0; i < 10; ++i) {
        check.AddAnswer(i * 300, 0, 0, 0);
    }
    EXPECT_EQ(check.FirstSampleAt(-5), 0u);
    EXPECT_EQ(check.FirstSampleAt(300), 1u);
    EXPECT_EQ(check.FirstSampleAt(301), 2u);
    EXPECT_EQ(check.FirstSampleAt(99999), 10u);
}

struct CsvCase {
    std::string name;
    CountCsvRow row;
    std::string line;
};

class CountCsvTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CountCsvTest, OneLayoutForEveryRow) {
    EXPECT_EQ(CountCsvLine(GetParam().row), GetParam().line);
}

// A value that is absent leaves its column empty, while a 0 is written as 0, so a tally of nothing
// differs from no tally. The door byte is a word for 0 and 1 and hexadecimal for others. Several
// events share the last column with a space between them, which keeps the number of commas the
// same. A text with a comma in it is put in quotes.
INSTANTIATE_TEST_SUITE_P(
    Rows, CountCsvTest,
    ::testing::Values(
        CsvCase{"answer_only",
                {"2026-12-16T11:20:00.123Z", 12, 9, 0x01, {}, {}, {}},
                "2026-12-16T11:20:00.123Z,12,9,open,,,\n"},
        CsvCase{"answer_with_tally_and_events",
                {"t", 0, 65535, 0x00, 4, 3, {CountEvent::WrapIn, CountEvent::Gap}},
                "t,0,65535,closed,4,3,wrap_in gap\n"},
        CsvCase{"unknown_door_byte", {"t", 1, 2, 0x7F, {}, {}, {}}, "t,1,2,0x7F,,,\n"},
        CsvCase{"press_without_answer",
                {"t", {}, {}, {}, 1, 0, {CountEvent::ManualIn}},
                "t,,,,1,0,manual_in\n"},
        CsvCase{"counterctl_missed_poll",
                {"t", {}, {}, {}, {}, {}, {CountEvent::NoAnswer}},
                "t,,,,,,no_answer\n"},
        CsvCase{"quoted_time_text", {"a,b", {}, {}, {}, {}, {}, {}}, "\"a,b\",,,,,,\n"}),
    RowName());

TEST(CountCsvHeader, NamesTheSevenColumns) {
    EXPECT_EQ(CountCsvHeader(), "time,in,out,door,manual_in,manual_out,events\n");
}

// The file of several doors: the address second, empty on a row of the whole check; the file of
// one device never shows it.
TEST(CountCsvAddress, SecondColumnOnlyInTheFileOfSeveralDevices) {
    EXPECT_EQ(CountCsvHeader(true), "time,address,in,out,door,manual_in,manual_out,events\n");
    const CountCsvRow answer{"a,b", 12, 9, 0x01, 3, 2, {}};
    // The address is two hexadecimal digits without the 0x that an unknown door byte gets.
    EXPECT_EQ(CountCsvLine(answer, std::uint8_t{0x0A}), "\"a,b\",0A,12,9,open,3,2,\n");
    EXPECT_EQ(CountCsvLine(answer), "\"a,b\",12,9,open,3,2,\n");
    const CountCsvRow start{"t", {}, {}, {}, {}, {}, {CountEvent::Start}};
    // An address given as nullopt still writes its empty column; leaving the argument out, as
    // above, writes no such column. Mixing the two calls in one file would shift the columns.
    EXPECT_EQ(CountCsvLine(start, std::nullopt), "t,,,,,,,start\n");
}

// Three doors: each door's own errors add up over the vehicle, so door 2 counting over cannot
// make up for door 3 counting short.
struct VehicleCase {
    std::string name;
    // Per door: sensor in, hand in, sensor out, hand out; a negative sensor in: never answered.
    std::vector<std::array<long long, 4>> doors;
    bool answered;
    bool defined;
    // The three figures are compared only when defined is true; otherwise they are fillers.
    double inAccuracy;
    double outAccuracy;
    double bothAccuracy;
};

class VehicleAccuracyTest : public ::testing::TestWithParam<VehicleCase> {};

TEST_P(VehicleAccuracyTest, DoorsErrorsAddUp) {
    const VehicleCase& c = GetParam();
    // All checks are created before the first address is taken: the list of doors holds pointers
    // into this vector, and growing it later could move the elements and leave them dangling.
    std::vector<CountCheck> checks(c.doors.size());
    std::vector<const CountCheck*> doors;
    for (std::size_t i = 0; i < c.doors.size(); ++i) {
        const auto& [sensorIn, manualIn, sensorOut, manualOut] = c.doors[i];
        CountCheck& check = checks[i];
        // A door marked with a negative count gets no answer, though its hand presses are still
        // entered.
        if (sensorIn >= 0) {
            // The first answer is only the base, so the wanted count is added to it in the second:
            // 12 in becomes a step from 100 to 112. The counts are small enough that no row wraps.
            check.AddAnswer(0, 100, 200, 0);
            check.AddAnswer(300, static_cast<std::uint16_t>(100 + sensorIn),
                            static_cast<std::uint16_t>(200 + sensorOut), 0);
        }
        for (long long k = 0; k < manualIn; ++k) {
            check.AddManual(true, 400);
        }
        for (long long k = 0; k < manualOut; ++k) {
            check.AddManual(false, 400);
        }
        doors.push_back(&check);
    }
    const VehicleAccuracy v = AccuracyOfVehicle(doors);
    // One door without an answer makes the whole vehicle unanswered, as does an empty list of
    // doors.
    EXPECT_EQ(v.both.answered, c.answered);
    EXPECT_EQ(v.both.defined, c.defined);
    if (c.defined) {
        EXPECT_NEAR(v.in.accuracyPercent, c.inAccuracy, 1e-9);
        EXPECT_NEAR(v.out.accuracyPercent, c.outAccuracy, 1e-9);
        EXPECT_NEAR(v.both.accuracyPercent, c.bothAccuracy, 1e-9);
    }
}

// In over_and_short_do_not_cancel the out errors are 0 + 0 + 1 over 15 by hand. Both directions
// together are 4 + 1 = 5 wrong over 30 + 15 = 45, an accuracy of 88.9 %. In
// a_silent_door_leaves_no_figure the first door alone is exact, yet no accuracy is given for the
// vehicle.
INSTANTIATE_TEST_SUITE_P(
    Doors, VehicleAccuracyTest,
    ::testing::Values(
        VehicleCase{"all_exact",
                    {{10, 10, 4, 4}, {7, 7, 2, 2}, {3, 3, 9, 9}},
                    true,
                    true,
                    100.0,
                    100.0,
                    100.0},
        // In: door 2 +2, door 3 -2 over 30 by hand: 4 wrong, 86.7 %, not the sums' 100 %.
        VehicleCase{"over_and_short_do_not_cancel",
                    {{10, 10, 5, 5}, {12, 10, 5, 5}, {8, 10, 4, 5}},
                    true,
                    true,
                    100.0 - 100.0 * 4 / 30,
                    100.0 - 100.0 * 1 / 15,
                    100.0 - 100.0 * 5 / 45},
        VehicleCase{"a_silent_door_leaves_no_figure",
                    {{10, 10, 5, 5}, {-1, 10, 0, 5}},
                    false,
                    false,
                    0,
                    0,
                    0},
        VehicleCase{"no_doors", {}, false, false, 0, 0, 0}),
    RowName());

}  // namespace
