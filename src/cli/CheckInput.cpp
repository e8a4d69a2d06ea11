// Qt-free.
#include "CheckInput.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>

#include "CountCheck.h"
#include "Receiver.h"
#include "TrCore.h"

namespace {

// Reads the hand tally line by line and turns the finished counts into a report. ReadTallyLine
// splits a line into words and resolves the door against the address list, giving an index that
// starts at zero. CheckReport builds one record per door and adds the vehicle's record last, and
// CheckReportJson depends on that position to tell the two apart.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// "1..3: 06, 07, 08"
std::string DoorsText(const std::vector<std::uint8_t>& addresses) {
    std::string list;
    for (const std::uint8_t a : addresses) {
        list += (list.empty() ? "" : ", ") + AddressText(a);
    }
    return "1.." + std::to_string(addresses.size()) + ": " + list;
}

// Tries the word as an address before trying it as a door number. With the addresses 06, 07 and
// 10, the word "10" gives index 2, while "2" gives index 1, the door at 07.
std::optional<std::size_t> DoorNamed(const std::string& word,
                                     const std::vector<std::uint8_t>& addresses) {
    if (word.size() == 2) {
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            if (Lower(AddressText(addresses[i])) == Lower(word)) {
                return i;
            }
        }
    }
    // Nine digits fit any unsigned long, so stoul cannot throw. Refusing a leading zero keeps
    // "08", when it is none of the addresses, from being taken as door 8.
    if (word.empty() || word.size() > 9 || word[0] == '0' ||
        !std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return std::nullopt;
    }
    const std::size_t number = std::stoul(word);
    if (number < 1 || number > addresses.size()) {
        return std::nullopt;
    }
    return number - 1;
}

std::optional<double> Figure(const CheckAccuracy& a, bool accuracy) {
    if (!a.defined) {
        return std::nullopt;
    }
    return accuracy ? a.accuracyPercent : a.errorPercent;
}

// Doors and vehicle both go through here, so their records carry the same keys in the same order.
void AddFigures(ResultRecord& r, const CheckAccuracy& in, const CheckAccuracy& out,
                const CheckAccuracy& both) {
    r.Number("in", in.sensor)
        .Number("out", out.sensor)
        .Number("manual_in", in.manual)
        .Number("manual_out", out.manual)
        .Percent("error_in", Figure(in, false))
        .Percent("error_out", Figure(out, false))
        .Percent("error_both", Figure(both, false))
        .Percent("accuracy_in", Figure(in, true))
        .Percent("accuracy_out", Figure(out, true))
        .Percent("accuracy_both", Figure(both, true));
}

}  // namespace

TallyLine ReadTallyLine(const std::string& line, const std::vector<std::uint8_t>& addresses) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) {
        w.push_back(word);
    }
    TallyLine t;
    if (w.empty()) {
        return t;
    }
    if (w.size() == 1 && Lower(w[0]) == "undo") {
        t.kind = TallyLine::Kind::Undo;
        return t;
    }
    const auto bad = [&](const std::string& why) {
        t.kind = TallyLine::Kind::Bad;
        t.error = why;
        return t;
    };
    // Any line without exactly two words leaves the direction empty and so falls into the error
    // below, as does "undo" with a word after it.
    const std::string direction = w.size() == 2 ? Lower(w[1]) : std::string();
    if (direction != "in" && direction != "out") {
        return bad(TextArgs(
            TrCore("CheckInput", "'%1' is not '<door> in', '<door> out' or 'undo' (doors %2)"),
            {line, DoorsText(addresses)}));
    }
    const std::optional<std::size_t> door = DoorNamed(w[0], addresses);
    if (!door) {
        return bad(TextArgs(TrCore("CheckInput", "'%1': there is no door %2 (doors %3)"),
                            {line, w[0], DoorsText(addresses)}));
    }
    t.kind = direction == "in" ? TallyLine::Kind::In : TallyLine::Kind::Out;
    t.door = *door;
    return t;
}

// The two lists run in parallel: addresses must be at least as long as doors, and each pointer
// must be non-null, since both are used without a check.
std::vector<ResultRecord> CheckReport(const std::vector<const CountCheck*>& doors,
                                      const std::vector<std::uint8_t>& addresses) {
    std::vector<ResultRecord> report;
    for (std::size_t i = 0; i < doors.size(); ++i) {
        const CountCheck& d = *doors[i];
        ResultRecord r;
        r.Number("door", static_cast<long long>(i + 1)).Text("address", AddressText(addresses[i]));
        AddFigures(r, d.AccuracyIn(), d.AccuracyOut(), d.AccuracyBoth());
        r.Number("answers", static_cast<long long>(d.Samples().size()));
        report.push_back(r);
    }
    const VehicleAccuracy v = AccuracyOfVehicle(doors);
    ResultRecord vehicle;
    vehicle.Number("doors", static_cast<long long>(doors.size()));
    AddFigures(vehicle, v.in, v.out, v.both);
    report.push_back(vehicle);
    return report;
}

std::string CheckReportJson(const std::vector<ResultRecord>& report) {
    const auto object = [](const ResultRecord& r) {
        std::string json = r.Json();
        // Needs Json() to end with its line end; without one this would cut the closing brace.
        json.pop_back();  // the line end
        return json;
    };
    std::string out = "{\"doors\":[";
    // Stops before the last record, which is the vehicle's. Written as i + 1 because size() - 1
    // would wrap round on an empty report, which here gives an empty door list and a null vehicle.
    for (std::size_t i = 0; i + 1 < report.size(); ++i) {
        out += (i == 0 ? "" : ",") + object(report[i]);
    }
    out += "],\"vehicle\":" + (report.empty() ? std::string("null") : object(report.back()));
    return out + "}\n";
}

std::string CheckReportText(const std::vector<ResultRecord>& report) {
    std::string out;
    for (const ResultRecord& r : report) {
        out += (out.empty() ? "" : "\n") + r.Human();
    }
    return out;
}
