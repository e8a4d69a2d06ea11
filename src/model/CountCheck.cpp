// Qt-free.
#include "CountCheck.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "ValueText.h"

namespace {

// The figures of `missed` passengers wrong out of `manual` counted by hand.
CheckAccuracy Figures(long long sensor, long long manual, long long missed) {
    CheckAccuracy a;
    a.sensor = sensor;
    a.manual = manual;
    a.missed = missed;
    // A share of zero passengers cannot be computed. Zero missed counts as 100 percent; a sensor
    // that counted someone when the hand count is 0 leaves the figures undefined.
    if (manual == 0) {
        a.defined = missed == 0;
        a.accuracyPercent = a.defined ? 100.0 : 0.0;
        return a;
    }
    a.defined = true;
    a.errorPercent = 100.0 * static_cast<double>(missed) / static_cast<double>(manual);
    // With 50 by hand and 2 missed the error is 4 percent and the accuracy 96. With 10 by hand and
    // 20 missed the error stays at 200 percent, while the accuracy stops at 0.
    a.accuracyPercent = std::max(0.0, 100.0 - a.errorPercent);
    return a;
}

// Before the first answer: the hand count alone, no figures.
CheckAccuracy NoData(CheckAccuracy a) {
    a.answered = false;
    a.defined = false;
    a.errorPercent = 0.0;
    a.accuracyPercent = 0.0;
    return a;
}

}  // namespace

CheckAccuracy Accuracy(long long sensor, long long manual) {
    return Figures(sensor, manual, std::llabs(sensor - manual));
}

CheckAccuracy AccuracyBoth(long long sensorIn, long long manualIn, long long sensorOut,
                           long long manualOut) {
    // Misses are added per direction, so they cannot cancel out. Sensor 12 in and 8 out against 10
    // and 10 by hand gives 20 on both sides, yet 4 are missed and the accuracy is 80 percent.
    return Figures(sensorIn + sensorOut, manualIn + manualOut,
                   std::llabs(sensorIn - manualIn) + std::llabs(sensorOut - manualOut));
}

VehicleAccuracy AccuracyOfVehicle(const std::vector<const CountCheck*>& doors) {
    long long sensor[2] = {0, 0};
    long long manual[2] = {0, 0};
    long long missed[2] = {0, 0};
    bool answered = !doors.empty();
    for (const CountCheck* door : doors) {
        const CheckAccuracy in = door->AccuracyIn();
        const CheckAccuracy out = door->AccuracyOut();
        // The vehicle has figures only when each door has had an answer, and with no doors it has
        // none. In and out of a door rest on the same samples, so one flag is enough.
        answered = answered && in.answered;
        for (const auto& [i, a] : {std::pair{0, in}, std::pair{1, out}}) {
            sensor[i] += a.sensor;
            manual[i] += a.manual;
            // Misses are summed door by door for the same reason: one door 2 over and another 2
            // under make 4 missed, not 0.
            missed[i] += a.missed;
        }
    }
    VehicleAccuracy v{Figures(sensor[0], manual[0], missed[0]),
                      Figures(sensor[1], manual[1], missed[1]),
                      Figures(sensor[0] + sensor[1], manual[0] + manual[1], missed[0] + missed[1])};
    if (!answered) {
        v = {NoData(v.in), NoData(v.out), NoData(v.both)};
    }
    return v;
}

CheckAccuracy CountCheck::AccuracyIn() const {
    const CheckAccuracy a = Accuracy(SensorIn(), manualIn_);
    return samples_.empty() ? NoData(a) : a;
}

CheckAccuracy CountCheck::AccuracyOut() const {
    const CheckAccuracy a = Accuracy(SensorOut(), manualOut_);
    return samples_.empty() ? NoData(a) : a;
}

CheckAccuracy CountCheck::AccuracyBoth() const {
    // The :: is needed: the bare name would find this member function, which takes no arguments.
    const CheckAccuracy a = ::AccuracyBoth(SensorIn(), manualIn_, SensorOut(), manualOut_);
    return samples_.empty() ? NoData(a) : a;
}

CountStep CountCheck::Step(std::uint16_t prev, std::uint16_t cur) {
    if (cur >= prev) {
        return {cur - prev, StepKind::Plain};
    }
    // From 65530 to 4 this gives 65536 - 65530 + 4 = 10, a wrap if kMaxWrapStep allows that many.
    // From 500 to 3 it gives 65039; above the limit, that is taken as a restart that has counted 3
    // since.
    const long long wrapped = 65536LL - prev + cur;
    if (wrapped <= kMaxWrapStep) {
        return {wrapped, StepKind::Wrap};
    }
    return {cur, StepKind::Reset};  // counted from 0 again
}

std::vector<CountEvent> CountCheck::AddAnswer(std::int64_t ms, std::uint16_t in, std::uint16_t out,
                                              std::uint8_t door) {
    std::vector<CountEvent> events;
    CheckSample s;
    s.ms = ms;
    s.rawIn = in;
    s.rawOut = out;
    s.door = door;
    // The first answer has nothing before it to compare with, so it makes no step, mark or gap,
    // even if a loss was noted earlier.
    if (!samples_.empty()) {
        // This reference points into samples_, so it may be used only before the push_back below,
        // which can move the elements.
        const CheckSample& prev = samples_.back();
        const CountStep stepIn = Step(prev.rawIn, in);
        const CountStep stepOut = Step(prev.rawOut, out);
        // Totals grow by steps and so run on past 65535, where the raw counter starts again.
        s.in = prev.in + stepIn.delta;
        s.out = prev.out + stepOut.delta;
        // The mark keeps the running total after the step. One answer can give several events, in
        // the order in, out, gap.
        const auto mark = [&](StepKind kind, CountEvent wrap, CountEvent reset, long long value) {
            if (kind != StepKind::Plain) {
                const CountEvent e = kind == StepKind::Wrap ? wrap : reset;
                events.push_back(e);
                marks_.push_back({ms, e, value});
            }
        };
        mark(stepIn.kind, CountEvent::WrapIn, CountEvent::ResetIn, s.in);
        mark(stepOut.kind, CountEvent::WrapOut, CountEvent::ResetOut, s.out);
        // A gap is either a noted loss or a silence longer than gapMs_, and it reaches from the
        // previous answer to this one.
        if (lost_ || ms - prev.ms > gapMs_) {
            events.push_back(CountEvent::Gap);
            gaps_.push_back({prev.ms, ms});
        }
    }
    const bool open = door == kDoorOpen;
    if (open && !doorOpen_) {
        // A run starts with no length and each later answer extends it, the closing one included:
        // open at 1000 and 2000, then closed at 3000, gives one run from 1000 to 3000.
        doorRuns_.push_back({ms, ms});
    } else if (doorOpen_) {
        doorRuns_.back().toMs = ms;  // open until this answer, whatever it says
    }
    doorOpen_ = open;
    lost_ = false;
    samples_.push_back(s);
    lastMs_ = std::max(lastMs_, ms);
    return events;
}

void CountCheck::NoteLost(std::int64_t ms) {
    lost_ = true;
    lastMs_ = std::max(lastMs_, ms);
}

std::optional<std::int64_t> CountCheck::OpenGapFrom() const {
    if (!lost_) {
        return std::nullopt;
    }
    // The gap is still open: it starts at the last answer, or at 0 if there was none, and enters
    // gaps_ only when the next answer comes.
    return samples_.empty() ? 0 : samples_.back().ms;
}

void CountCheck::AddManual(bool in, std::int64_t ms) {
    long long& count = in ? manualIn_ : manualOut_;
    ++count;
    // The size before the push is the index the new mark will get, so this has to come first.
    presses_.push_back(marks_.size());
    marks_.push_back({ms, in ? CountEvent::ManualIn : CountEvent::ManualOut, count});
    lastMs_ = std::max(lastMs_, ms);
}

std::optional<CountEvent> CountCheck::Undo() {
    if (presses_.empty()) {
        return std::nullopt;
    }
    // Wraps and resets may stand after the press and move down by one when it is erased. Presses
    // index only press marks, and the remaining ones all lie before it.
    const std::size_t at = presses_.back();
    presses_.pop_back();
    const bool in = marks_[at].event == CountEvent::ManualIn;
    --(in ? manualIn_ : manualOut_);
    // The press is the newest one standing: the indexes of the others stay valid.
    marks_.erase(marks_.begin() + static_cast<std::ptrdiff_t>(at));
    return in ? CountEvent::UndoIn : CountEvent::UndoOut;
}

std::size_t CountCheck::FirstSampleAt(std::int64_t ms) const {
    // The binary search needs samples in order of time. AddAnswer appends them as they come, so
    // its callers must not go back in time. A time past the last sample gives the size, not a
    // valid index.
    const auto it = std::lower_bound(samples_.begin(), samples_.end(), ms,
                                     [](const CheckSample& s, std::int64_t t) { return s.ms < t; });
    return static_cast<std::size_t>(it - samples_.begin());
}

std::size_t CountCheck::FirstDoorRunAt(std::int64_t ms) const {
    // Compares the end of a run, not its start, so a run already under way is found: for 2000, the
    // run from 1000 to 3000.
    const auto it =
        std::lower_bound(doorRuns_.begin(), doorRuns_.end(), ms,
                         [](const CheckDoorRun& r, std::int64_t t) { return r.toMs < t; });
    return static_cast<std::size_t>(it - doorRuns_.begin());
}

CheckTotals CountCheck::Totals() const {
    CheckTotals t;
    t.answers = samples_.size();
    t.gaps = gaps_.size();
    for (const CheckGap& g : gaps_) {
        // Only closed gaps are in the list; one still open adds nothing here.
        t.gapMs += g.toMs - g.fromMs;
    }
    for (const CheckMark& m : marks_) {
        t.wraps += m.event == CountEvent::WrapIn || m.event == CountEvent::WrapOut;
        t.resets += m.event == CountEvent::ResetIn || m.event == CountEvent::ResetOut;
    }
    return t;
}

namespace {

constexpr CheckAsk kSettingAsks[] = {CheckAsk::Description, CheckAsk::Jitter,
                                     CheckAsk::Sensitivity};
constexpr int kSettingCount = static_cast<int>(std::size(kSettingAsks));

}  // namespace

CheckAsk CheckAsking::Next() const {
    // The settings are asked once each in the order of the table, then counters from there on.
    return asked_ < kSettingCount ? kSettingAsks[asked_] : CheckAsk::Counters;
}

void CheckAsking::Sent() {
    if (asked_ < kSettingCount) {
        // Moves on when the question is sent, not when it is answered, so a device that ignores
        // one setting does not hold up the counters.
        ++asked_;
    }
}

bool CheckAsking::Belongs(const Answer& answer) const {
    // Under the broadcast address the sender cannot be known beforehand, so an answer from any
    // device is taken.
    return address_ == BroadcastAddress || answer.Sender == address_;
}

void CheckAsking::TakeSetting(const Answer& answer) {
    switch (answer.Kind()) {
        case AnswerKind::DeviceInfo:
            // The first answer stands and later ones change nothing, but a description that came
            // out empty can still be filled by the next.
            if (settings_.description.empty()) {
                settings_.description =
                    DescriptionText(answer.Description, DescriptionTrim::Whitespace);
            }
            break;
        case AnswerKind::Jitter:
            if (!settings_.debounce) {
                settings_.debounce = answer.JitterDelay;
                // Stored together with the delay under one test, so both values come from the same
                // answer.
                settings_.mode = answer.JitterMode;
            }
            break;
        case AnswerKind::Sensitivity:
            if (!settings_.sensitivity) {
                settings_.sensitivity = SensitivityValue(answer.SensitivityByte);
            }
            break;
        case AnswerKind::Counters:
        case AnswerKind::Address:
            break;
    }
}
