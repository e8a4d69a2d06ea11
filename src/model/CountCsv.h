// Qt-free. The one column layout of a counting record: `counterctl watch --csv` and the counting
// check's file write the same header and the same fields, so one reader takes both.
//
//   time,in,out,door,manual_in,manual_out,events
//
// time: UTC, ISO 8601 with milliseconds; in, out: the device's counters as answered (empty on a
// row without an answer); door: "open", "closed" or "0xNN"; manual_in, manual_out: the hand
// tally (empty where nobody tallies); events: words separated by blanks (see CountEvent).
//
// A check of several devices at once (the doors of a vehicle) writes one file with the device's
// address as the second column (two hexadecimal digits; empty on a row of the whole check, such
// as its start and stop), and each row's hand tally is that device's:
//
//   time,address,in,out,door,manual_in,manual_out,events
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What happened at a row, beside an answer.
enum class CountEvent {
    Start,      // the check began
    Stop,       // the check ended (Stop, a new check, the window or the program closed)
    ManualIn,   // a "+1 in" press
    ManualOut,  // a "+1 out" press
    UndoIn,     // the last press, an "in", taken back
    UndoOut,    // the last press, an "out", taken back
    WrapIn,     // the in counter went past 65535 and on from 0
    WrapOut,
    ResetIn,  // the device's in counter went back (a read with reset, a restart)
    ResetOut,
    Gap,       // no answer for longer than the gap limit before this one
    PortLost,  // the adapter vanished
    PortBack,  // the adapter came back
    NoAnswer,  // a poll went unanswered (counterctl)
    Garbled,   // a poll's answer came garbled: bytes that made no valid answer (counterctl)
};

struct CountCsvRow {
    std::string time;
    std::optional<std::uint16_t> in;
    std::optional<std::uint16_t> out;
    std::optional<std::uint8_t> door;
    std::optional<long long> manualIn;
    std::optional<long long> manualOut;
    std::vector<CountEvent> events;
};

// The header line, with its line end; withAddress: the file of several devices.
std::string CountCsvHeader(bool withAddress = false);
// One row, with its line end.
std::string CountCsvLine(const CountCsvRow& row);
// One row of the file of several devices: the address column (empty: a row of the whole check).
std::string CountCsvLine(const CountCsvRow& row, std::optional<std::uint8_t> address);
// The word for an event in the events column ("wrap_in").
const char* CountEventWord(CountEvent event);
// The door column: "closed" for 0x00, "open" for 0x01, "0xNN" for anything else.
std::string DoorWord(std::uint8_t door);
// A CSV field, quoted when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& text);
