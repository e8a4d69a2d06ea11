// Qt-free.
#include "CountCsv.h"

#include <cstdio>
#include <iterator>

#include "ValueText.h"

namespace {

// Turns counting rows into lines of CSV text. The header and the row writer each spell out the
// column order, so a column added to one must be added to the other. The row writer with an
// address builds the plain line first and then splices the address in behind the time. Event words
// come from a single table, searched from the top.
struct EventWord {
    CountEvent event;
    const char* word;
};

const EventWord kEventWords[] = {
    {CountEvent::Start, "start"},
    {CountEvent::Stop, "stop"},
    {CountEvent::ManualIn, "manual_in"},
    {CountEvent::ManualOut, "manual_out"},
    {CountEvent::UndoIn, "undo_in"},
    {CountEvent::UndoOut, "undo_out"},
    {CountEvent::WrapIn, "wrap_in"},
    {CountEvent::WrapOut, "wrap_out"},
    {CountEvent::ResetIn, "reset_in"},
    {CountEvent::ResetOut, "reset_out"},
    {CountEvent::Gap, "gap"},
    {CountEvent::PortLost, "port_lost"},
    {CountEvent::PortBack, "port_back"},
    {CountEvent::NoAnswer, "no_answer"},
    {CountEvent::Garbled, "garbled"},
};

// No value gives an empty field, which a reader can tell apart from a counted 0.
template <typename T>
std::string Optional(const std::optional<T>& value) {
    return value ? std::to_string(*value) : std::string();
}

}  // namespace

std::string CountCsvHeader(bool withAddress) {
    return withAddress ? "time,address,in,out,door,manual_in,manual_out,events\n"
                       : "time,in,out,door,manual_in,manual_out,events\n";
}

const char* CountEventWord(CountEvent event) {
    for (const EventWord& e : kEventWords) {
        if (e.event == event) {
            return e.word;
        }
    }
    return "?";
}

std::string DoorWord(std::uint8_t door) {
    const std::string word = DoorStateWord(door);
    if (!word.empty()) {
        return word;
    }
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", door);
    return text;
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    // A quote inside the text is doubled: a"b becomes "a""b".
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string CountCsvLine(const CountCsvRow& row) {
    std::string events;
    for (const CountEvent e : row.events) {
        events += (events.empty() ? "" : " ") + std::string(CountEventWord(e));
    }
    return CsvField(row.time) + "," + Optional(row.in) + "," + Optional(row.out) + "," +
           (row.door ? DoorWord(*row.door) : std::string()) + "," + Optional(row.manualIn) + "," +
           Optional(row.manualOut) + "," + events + "\n";
}

std::string CountCsvLine(const CountCsvRow& row, std::optional<std::uint8_t> address) {
    // Stays empty without an address; the column is still written, so the row keeps its eight
    // fields.
    char hex[4] = "";
    if (address) {
        std::snprintf(hex, sizeof hex, "%02X", *address);
    }
    const std::string line = CountCsvLine(row);
    // The search starts behind the time field, which may hold commas of its own when quoted. The
    // comma found is used twice: "t,5,..." with address 10 becomes "t," + "0A" + ",5,...".
    const std::size_t comma = line.find(',', CsvField(row.time).size());
    return line.substr(0, comma + 1) + hex + line.substr(comma);
}
