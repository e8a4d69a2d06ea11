// Qt-free. The Qt-free side of `counterctl check`: what a line of the hand tally on standard
// input says, and the report of the check (each door, then the vehicle) as result records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ResultRecord.h"

class CountCheck;

// One line of standard input: "<door> in", "<door> out", "undo", or blank.
struct TallyLine {
    enum class Kind { Blank, In, Out, Undo, Bad };
    Kind kind = Kind::Blank;
    std::size_t door = 0;  // In, Out: the door's index into the addresses (door number - 1)
    std::string error;     // Bad: why the line means nothing
};

// The door is its number (1..n) or its address as two hexadecimal digits; a two-digit word that
// is one of the addresses names that door, any other whole number is a door's number. Words are
// separated by blanks or tabs; in, out and undo in any case.
TallyLine ReadTallyLine(const std::string& line, const std::vector<std::uint8_t>& addresses);

// The report: one record per door (number, address, the sensor's and the hand counts, error and
// accuracy in, out and both, answers), then the vehicle's record (the doors, the counts summed,
// its error and accuracy by AccuracyOfVehicle); no figure where there is none.
std::vector<ResultRecord> CheckReport(const std::vector<const CountCheck*>& doors,
                                      const std::vector<std::uint8_t>& addresses);
// The report as one JSON object: {"doors":[...],"vehicle":{...}}, with its line end.
std::string CheckReportJson(const std::vector<ResultRecord>& report);
// The report for people: each record's aligned lines, a blank line between them.
std::string CheckReportText(const std::vector<ResultRecord>& report);
