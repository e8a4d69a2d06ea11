// Qt-free. The numbers of a counting check: the device's answers turned into passengers counted
// since the check began (across a counter's wrap from 65535 to 0, a reset by the device and
// gaps without answers), the hand tally beside them, and the accuracy of the one against the
// other. Times are milliseconds since the check began, given by the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CountCsv.h"
#include "Frame.h"
#include "Receiver.h"

// One answer of the device.
struct CheckSample {
    std::int64_t ms = 0;
    std::uint16_t rawIn = 0;  // the counters as answered
    std::uint16_t rawOut = 0;
    std::uint8_t door = 0;  // 0x00 closed, 0x01 open, as answered
    long long in = 0;       // passengers counted since the first answer
    long long out = 0;
};

// How one counter got from one answer to the next.
enum class StepKind { Plain, Wrap, Reset };
struct CountStep {
    long long delta = 0;
    StepKind kind = StepKind::Plain;
};

// A wrap, a reset or a press of the tally, where the chart marks it.
struct CheckMark {
    std::int64_t ms = 0;
    CountEvent event = CountEvent::WrapIn;
    long long value = 0;  // the count (sensor or hand) after it
};

// A stretch of answers with the door open: from the first open answer to the first closed one
// (or the last answer, while it is still open).
struct CheckDoorRun {
    std::int64_t fromMs = 0;
    std::int64_t toMs = 0;
};

// A stretch without answers: from the last answer before it to the first after it.
struct CheckGap {
    std::int64_t fromMs = 0;
    std::int64_t toMs = 0;
};

// The error of the sensor against the hand count and the field's figure, 100 % minus that (not
// below 0 %). One direction: |sensor - manual| / manual. Both directions: (|in - manual in| +
// |out - manual out|) / (manual in + manual out), so a direction counted short cannot hide one
// counted over. With no hand count the error has no base: a sensor that counted nothing either is
// exact (0 %, 100 %), one that counted something has no figure yet. Before the device's first
// answer there is nothing to judge: no data (answered = false), never 100 %.
struct CheckAccuracy {
    long long sensor = 0;
    long long manual = 0;
    long long missed = 0;  // the passengers the sensor got wrong, summed over the directions
    bool answered = true;  // the device answered at least once
    bool defined = false;  // error and accuracy have a figure
    double errorPercent = 0.0;
    double accuracyPercent = 0.0;
};

// One direction.
CheckAccuracy Accuracy(long long sensor, long long manual);
// Both directions together, each compared with its own hand count.
CheckAccuracy AccuracyBoth(long long sensorIn, long long manualIn, long long sensorOut,
                           long long manualOut);

// A vehicle's doors together: each door's sensor against its own hand count, the passengers
// counted wrong summed over the doors (in: Σ|in − manual in| / Σ manual in; both: the errors of
// both directions of every door over all hand counts), so a door counting over cannot hide another
// counting short. No figure (answered = false) while a door has not answered yet.
struct VehicleAccuracy {
    CheckAccuracy in;
    CheckAccuracy out;
    CheckAccuracy both;
};
class CountCheck;
VehicleAccuracy AccuracyOfVehicle(const std::vector<const CountCheck*>& doors);

// Figures of the whole check for its report.
struct CheckTotals {
    std::size_t answers = 0;
    std::size_t gaps = 0;    // stretches without answers
    std::int64_t gapMs = 0;  // their length together
    int wraps = 0;           // counters that went past 65535, both directions
    int resets = 0;          // counters the device set back, both directions
};

// What the check asks the device.
enum class CheckAsk { Description, Jitter, Sensitivity, Counters };

// The device's settings as the check found them at its start: the first answer of each.
struct CheckSettings {
    std::string description;  // as a trimmed label shows it; empty: not read (or blank)
    std::optional<std::uint8_t> debounce;
    std::optional<std::uint8_t> mode;
    std::optional<int> sensitivity;  // the value, not the inverted byte the device sends
};

// The check's side of the exchange with one device: what each poll asks (one reading of each
// setting first, for the report: description, debounce, sensitivity; then the counters), which
// answers belong to the check, and the settings they carried.
class CheckAsking {
public:
    explicit CheckAsking(std::uint8_t address = BroadcastAddress) : address_(address) {}

    // What the next poll asks.
    CheckAsk Next() const;
    // The poll's request went out: a setting is not asked again.
    void Sent();
    // An answer from the device checked; at the broadcast address FF any sender's.
    bool Belongs(const Answer& answer) const;
    // Keeps the setting a description, debounce or sensitivity answer carries, unless one came
    // before (a description only while none that shows anything came).
    void TakeSetting(const Answer& answer);
    const CheckSettings& Settings() const { return settings_; }

private:
    std::uint8_t address_;
    int asked_ = 0;  // settings asked so far
    CheckSettings settings_;
};

class CountCheck {
public:
    // No answer for longer than this (three missed polls and a bit) is a gap.
    static constexpr std::int64_t kGapMs = 1000;
    // A counter that goes down by wrapping may have passed at most this many people between two
    // answers; a larger jump down is the device starting again from 0.
    static constexpr long long kMaxWrapStep = 1000;

    explicit CountCheck(std::int64_t gapMs = kGapMs) : gapMs_(gapMs) {}

    // From prev to cur on a 16-bit counter.
    static CountStep Step(std::uint16_t prev, std::uint16_t cur);

    // An answer at ms; returns what it showed beside the counts (wrap, reset, gap), in that order.
    std::vector<CountEvent> AddAnswer(std::int64_t ms, std::uint16_t in, std::uint16_t out,
                                      std::uint8_t door);
    // The adapter vanished at ms: the gap runs from the last answer until the next one.
    void NoteLost(std::int64_t ms);
    // A press of the tally.
    void AddManual(bool in, std::int64_t ms);
    // Takes back the last press not yet taken back; returns UndoIn/UndoOut, or nothing.
    std::optional<CountEvent> Undo();

    long long SensorIn() const { return samples_.empty() ? 0 : samples_.back().in; }
    long long SensorOut() const { return samples_.empty() ? 0 : samples_.back().out; }
    long long ManualIn() const { return manualIn_; }
    long long ManualOut() const { return manualOut_; }
    // No figure (answered = false) until the device has answered.
    CheckAccuracy AccuracyIn() const;
    CheckAccuracy AccuracyOut() const;
    CheckAccuracy AccuracyBoth() const;

    const std::vector<CheckSample>& Samples() const { return samples_; }
    // Wraps, resets and the presses still standing, in time order.
    const std::vector<CheckMark>& Marks() const { return marks_; }
    const std::vector<CheckGap>& Gaps() const { return gaps_; }
    const std::vector<CheckDoorRun>& DoorRuns() const { return doorRuns_; }
    // The first door run that ends at or after ms.
    std::size_t FirstDoorRunAt(std::int64_t ms) const;
    // Since when no answer came after a loss, while the gap is still open.
    std::optional<std::int64_t> OpenGapFrom() const;
    // The first sample at or after ms.
    std::size_t FirstSampleAt(std::int64_t ms) const;
    // Time of the last thing recorded (answer, press, loss).
    std::int64_t LastMs() const { return lastMs_; }
    // Answers, gaps, wraps and resets of the whole check.
    CheckTotals Totals() const;

private:
    std::int64_t gapMs_;
    std::vector<CheckSample> samples_;
    std::vector<CheckMark> marks_;
    std::vector<CheckGap> gaps_;
    std::vector<CheckDoorRun> doorRuns_;
    bool doorOpen_ = false;             // the last answer had the door open
    std::vector<std::size_t> presses_;  // indexes into marks_ of the presses standing
    long long manualIn_ = 0;
    long long manualOut_ = 0;
    bool lost_ = false;
    std::int64_t lastMs_ = 0;
};
