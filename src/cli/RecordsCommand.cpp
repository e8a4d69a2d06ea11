/*
 * Picks the records database for a command and lists, exports, pushes or renders the vehicle
 * records in it. RunRecords branches first to Push or Sheet and otherwise lists: the options
 * become a RecordFilter, and the vehicles found go through CsvRows, VehicleJson or VehicleText.
 * Results go to out, while messages and the closing count go to err, so that the output can be
 * piped. A store has to be opened before it is queried, and its Error() supplies the message when
 * a query fails.
 */
#include "RecordsCommand.h"

#include <QFileInfo>

#include "CliText.h"
#include "CountCsv.h"
#include "ExitCodes.h"
#include "IniFile.h"
#include "RecordTarget.h"
#include "ResultRecord.h"
#include "TrCore.h"

namespace {

std::string S(const QString& text) {
    return text.toStdString();
}

// The mask keeps the result at two digits whatever the int holds: 5 gives "05", 300 (0x12C) gives
// "2C".
std::string Hex2(int address) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", address & 0xFF);
    return text;
}

TIniFile SettingsFile(const QString& configPath) {
    return TIniFile(QFileInfo(configPath).filesystemFilePath());
}

// "95.5": a figure with at most two decimals, no trailing zeros.
std::string Percent(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    // "100.00" loses its decimals down to "100." and then the point; the point stops the loop
    // before it reaches the zeros of 100.
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

// An absent value becomes null, so a reader can tell it from 0. Fractions go through Percent
// because std::to_string would print six decimals: 95.500000 instead of 95.5.
template <typename T>
std::string JsonNumber(const std::optional<T>& value) {
    if (!value) {
        return "null";
    }
    if constexpr (std::is_floating_point_v<T>) {
        return Percent(*value);
    } else {
        return std::to_string(*value);
    }
}

std::string JsonText(const QString& text) {
    return JsonString(S(text));
}

// An empty text becomes null here, while JsonText writes it as an empty string. VehicleJson
// chooses per field, so switching a field from one to the other changes the format for its
// readers.
std::string JsonTextOrNull(const QString& text) {
    return text.isEmpty() ? "null" : JsonText(text);
}

void Say(std::FILE* err, const std::string& message) {
    std::fputs(MessageLine(message).c_str(), err);
}

}  // namespace

// The option counts as soon as it is given, whatever its text; the settings file is consulted only
// without it.
QString RecordsDbFor(const CliOptions& options, const QString& configPath) {
    if (options.db) {
        return QString::fromStdString(*options.db);
    }
    return RecordsLocation(SettingsFile(configPath));
}

QString RecordsTechnicianFor(const CliOptions& options, const QString& configPath) {
    if (options.technician) {
        return QString::fromStdString(*options.technician);
    }
    return RecordsTechnician(SettingsFile(configPath));
}

// Both pointers must be valid. *unreachable is overwritten on success and failure alike, so a
// caller can find a server's message there even with kExitOk, when the local file was opened
// instead; *error is left alone on success.
int OpenStoreForRecord(RecordStore& store, const QString& location, std::string* unreachable,
                       std::string* error) {
    QString server;
    QString why;
    const bool opened = OpenRecordTarget(store, location, &server, &why);
    *unreachable = S(server);
    if (!opened) {
        *error = S(why);
        return kExitRecords;
    }
    return kExitOk;
}

std::string VehicleText(const VehicleRecord& v) {
    std::string text =
        TextArgs(TrCore("RecordsCommand", "vehicle %1  %2  %3  %4 devices, %5 checks  id %6"),
                 {S(v.fleetNumber), S(v.recordedUtc), S(v.technician),
                  std::to_string(v.devices.size()), std::to_string(v.checks.size()), S(v.id)});
    if (!v.note.isEmpty()) {
        text += "  " + TextArgs(TrCore("RecordsCommand", "note: %1"), {S(v.note)});
    }
    // PlainText runs on the finished line before its "\n" is added: run later, it would escape the
    // line end as well. Covering the whole line keeps a control character in a note or a name from
    // reaching the terminal.
    text = PlainText(text) + "\n";
    for (const VehicleDevice& d : v.devices) {
        std::string line = "  " + Hex2(d.address) + "  " +
                           (d.position.isEmpty() ? std::string("-") : S(d.position)) + "  " +
                           S(d.description);
        if (d.debounce) {
            line += "  " + TextArgs(TrCore("RecordsCommand", "debounce %1"),
                                    {std::to_string(*d.debounce)});
        }
        if (!d.mode.isEmpty()) {
            line += "  " + TextArgs(TrCore("RecordsCommand", "mode %1"), {ShownWord(S(d.mode))});
        }
        if (d.sensitivity) {
            line += "  " + TextArgs(TrCore("RecordsCommand", "sensitivity %1"),
                                    {std::to_string(*d.sensitivity)});
        }
        if (d.baud) {
            line +=
                "  " + TextArgs(TrCore("RecordsCommand", "%1 bit/s"), {std::to_string(*d.baud)});
        }
        if (!d.profileName.isEmpty()) {
            line += "  " + TextArgs(TrCore("RecordsCommand", "profile %1"), {S(d.profileName)});
        }
        text += PlainText(line) + "\n";
    }
    for (const VehicleCheck& c : v.checks) {
        // The address is optional and has to be tested before Hex2 reads it; address 10 adds "
        // (0A)" to the door.
        const std::string door = S(c.door) + (c.address ? " (" + Hex2(*c.address) + ")" : "");
        // The duration is cut to whole seconds, not rounded: 90500 ms and 90999 ms both show as 90
        // s.
        text +=
            PlainText(TextArgs(TrCore("RecordsCommand",
                                      "  check %1: in %2 of %3, out %4 of %5, accuracy %6, %7 s"),
                               {door, std::to_string(c.sensorIn), std::to_string(c.manualIn),
                                std::to_string(c.sensorOut), std::to_string(c.manualOut),
                                c.accuracyPercent ? Percent(*c.accuracyPercent) + " %" : "—",
                                std::to_string(c.durationMs / 1000)})) +
            "\n";
    }
    return text;
}

// The object is put together by hand, so a text added here must pass through JsonText or
// JsonString to be escaped. Addresses are quoted because a hex form such as 0A is no JSON number.
std::string VehicleJson(const VehicleRecord& v) {
    std::string json =
        "{\"id\":" + JsonText(v.id) + ",\"fleet_number\":" + JsonText(v.fleetNumber) +
        ",\"technician\":" + JsonText(v.technician) + ",\"note\":" + JsonText(v.note) +
        ",\"recorded_utc\":" + JsonText(v.recordedUtc) + ",\"devices\":[";
    for (std::size_t i = 0; i < v.devices.size(); ++i) {
        const VehicleDevice& d = v.devices[i];
        json += std::string(i == 0 ? "" : ",") + "{\"id\":" + JsonText(d.id) +
                ",\"position\":" + JsonText(d.position) +
                ",\"address\":" + JsonString(Hex2(d.address)) +
                ",\"description\":" + JsonText(d.description) + ",\"baud\":" + JsonNumber(d.baud) +
                ",\"debounce\":" + JsonNumber(d.debounce) + ",\"mode\":" + JsonTextOrNull(d.mode) +
                ",\"sensitivity\":" + JsonNumber(d.sensitivity) +
                ",\"profile_name\":" + JsonTextOrNull(d.profileName) +
                ",\"profile_hash\":" + JsonTextOrNull(d.profileHash) +
                ",\"technician\":" + JsonText(d.technician) + ",\"note\":" + JsonText(d.note) +
                ",\"recorded_utc\":" + JsonText(d.recordedUtc) + "}";
    }
    json += "],\"checks\":[";
    for (std::size_t i = 0; i < v.checks.size(); ++i) {
        const VehicleCheck& c = v.checks[i];
        json += std::string(i == 0 ? "" : ",") + "{\"id\":" + JsonText(c.id) +
                ",\"device_id\":" + JsonTextOrNull(c.deviceId) + ",\"door\":" + JsonText(c.door) +
                ",\"address\":" + (c.address ? JsonString(Hex2(*c.address)) : "null") +
                ",\"sensor_in\":" + std::to_string(c.sensorIn) +
                ",\"sensor_out\":" + std::to_string(c.sensorOut) +
                ",\"manual_in\":" + std::to_string(c.manualIn) +
                ",\"manual_out\":" + std::to_string(c.manualOut) +
                ",\"accuracy_percent\":" + JsonNumber(c.accuracyPercent) +
                ",\"duration_ms\":" + std::to_string(c.durationMs) +
                ",\"csv_name\":" + JsonTextOrNull(c.csvName) +
                ",\"technician\":" + JsonText(c.technician) +
                ",\"recorded_utc\":" + JsonText(c.recordedUtc) + "}";
    }
    return json + "]}\n";
}

namespace {

// CsvRows must write these 16 columns in this order; a new column needs its field in both of that
// function's returns.
const char* const kCsvHeader =
    "vehicle_id,fleet_number,recorded_utc,technician,vehicle_note,device_id,position,address,"
    "description,baud,debounce,mode,sensitivity,profile_name,profile_hash,checks\n";

std::string CsvRows(const VehicleRecord& v) {
    const std::string vehicle = CsvField(S(v.id)) + "," + CsvField(S(v.fleetNumber)) + "," +
                                CsvField(S(v.recordedUtc)) + "," + CsvField(S(v.technician)) + "," +
                                CsvField(S(v.note)) + ",";
    if (v.devices.empty()) {
        // The vehicle part already ends in a comma, so ten more commas leave device_id to
        // profile_hash empty and put 0 under checks: 5 + 10 + 1 = 16 columns.
        return vehicle + ",,,,,,,,,,0\n";
    }
    const auto number = [](const std::optional<int>& n) {
        return n ? std::to_string(*n) : std::string();
    };
    std::string rows;
    for (const VehicleDevice& d : v.devices) {
        int checks = 0;
        for (const VehicleCheck& c : v.checks) {
            // A check belongs to a device by its device id or, when it carries none, by its
            // address. A check with neither matches no address, since an empty optional equals no
            // number. The bool adds 0 or 1.
            checks += c.deviceId == d.id || (c.deviceId.isEmpty() && c.address == d.address);
        }
        rows += vehicle + CsvField(S(d.id)) + "," + CsvField(S(d.position)) + "," +
                Hex2(d.address) + "," + CsvField(S(d.description)) + "," + number(d.baud) + "," +
                number(d.debounce) + "," + CsvField(S(d.mode)) + "," + number(d.sensitivity) + "," +
                CsvField(S(d.profileName)) + "," + CsvField(S(d.profileHash)) + "," +
                std::to_string(checks) + "\n";
    }
    return rows;
}

int Push(const CliOptions& o, const QString& configPath, std::FILE* out, std::FILE* err) {
    RecordStore from;
    if (!from.Open(RecordsDbFor(o, configPath))) {
        Say(err, S(from.Error()));
        return kExitRecords;
    }
    RecordStore to;
    const QString target = QString::fromStdString(*o.pushTo);
    // Opened directly and not through OpenStoreForRecord, whose fallback to the local file would
    // hide that the target was not reached.
    if (!to.Open(target)) {
        Say(err, TextArgs(TrCore("RecordsCommand", "nothing pushed: %1"), {S(to.Error())}));
        return kExitRecords;
    }
    // This is the two-argument Push for record stores, found through its argument types, not a
    // recursion.
    const PushResult r = Push(from, to);
    const ResultRecord record = ResultRecord()
                                    .Text("to", S(to.Location()))
                                    .Number("pushed", r.pushed)
                                    .Number("already_there", r.alreadyThere)
                                    .Number("failed", r.failed);
    std::fputs(o.json ? record.Json().c_str() : record.Human().c_str(), out);
    // The counts are already printed, so a partial push still shows what arrived. A first error
    // counts as a failure even when failed is 0.
    if (r.failed > 0 || !r.firstError.isEmpty()) {
        Say(err, TextArgs(TrCore("RecordsCommand",
                                 "%1 vehicles not pushed: %2; run records push again later"),
                          {std::to_string(r.failed), S(r.firstError)}));
        return kExitRecords;
    }
    return kExitOk;
}

// records sheet: the newest record of the fleet number (exactly it), or the record of the id.
int Sheet(const CliOptions& o, const QString& configPath, std::FILE* err,
          const SheetWriter& writeSheet) {
    RecordStore store;
    if (!store.Open(RecordsDbFor(o, configPath))) {
        Say(err, S(store.Error()));
        return kExitRecords;
    }
    std::optional<VehicleRecord> vehicle;
    if (o.recordId) {
        vehicle = store.Load(QString::fromStdString(*o.recordId));
        // Load gives nothing both for an unknown id and for a failure. An empty Error() marks the
        // unknown id; a failure falls through to the common check further down.
        if (!vehicle && store.Error().isEmpty()) {
            Say(err, TextArgs(TrCore("RecordsCommand", "no record %1 in %2"),
                              {*o.recordId, S(store.Location())}));
            return kExitRecords;
        }
    } else {
        const QString fleet = QString::fromStdString(*o.vehicle);
        RecordFilter filter;
        filter.fleetNumber = fleet;
        const std::optional<std::vector<VehicleRecord>> list = store.List(filter);
        if (list) {
            for (const VehicleRecord& v : *list) {
                // The filter alone is not relied on for an exact match, so the number is compared
                // again. The first hit is taken, which makes the choice of the newest record
                // depend on the order List returns.
                if (v.fleetNumber == fleet) {
                    vehicle = v;
                    break;
                }
            }
            if (!vehicle) {
                Say(err, TextArgs(TrCore("RecordsCommand", "no record of vehicle %1 in %2"),
                                  {*o.vehicle, S(store.Location())}));
                return kExitRecords;
            }
        }
    }
    if (!vehicle) {
        Say(err, S(store.Error()));
        return kExitRecords;
    }
    const QString path = QString::fromStdString(*o.pdf);
    QString error;
    // writeSheet is called without a test, so a caller of RunRecords that lets o.sheet through
    // must pass one despite the default argument.
    if (!writeSheet(*vehicle, path, &error)) {
        Say(err, S(error));
        return kExitOutput;
    }
    std::fprintf(err, "%s\n",
                 TextArgs(TrCore("RecordsCommand", "sheet of vehicle %1 (record %2) written to %3"),
                          {S(vehicle->fleetNumber), S(vehicle->id), *o.pdf})
                     .c_str());
    return kExitOk;
}

}  // namespace

int RunRecords(const CliOptions& o, const QString& configPath, std::FILE* out, std::FILE* err,
               const SheetWriter& writeSheet) {
    if (o.push) {
        return Push(o, configPath, out, err);
    }
    if (o.sheet) {
        return Sheet(o, configPath, err, writeSheet);
    }
    RecordStore store;
    if (!store.Open(RecordsDbFor(o, configPath))) {
        Say(err, S(store.Error()));
        return kExitRecords;
    }
    RecordFilter filter;
    filter.fleetNumber = o.vehicle ? QString::fromStdString(*o.vehicle) : QString();
    filter.since = o.since ? QString::fromStdString(*o.since) : QString();
    // Taken from the option alone, not from RecordsTechnicianFor: its defaults would narrow the
    // list to one person's records.
    filter.technician = o.technician ? QString::fromStdString(*o.technician) : QString();
    const std::optional<std::vector<VehicleRecord>> list = store.List(filter);
    // An empty optional is a failed query. A list without vehicles goes on and ends in kExitOk
    // with a count of 0.
    if (!list) {
        Say(err, S(store.Error()));
        return kExitRecords;
    }
    // Printed outside the loop, so the header appears once, and also when no vehicle matches.
    if (o.csv) {
        std::fputs(kCsvHeader, out);
    }
    for (const VehicleRecord& v : *list) {
        // CSV wins over JSON if both options are set, in step with the header above.
        std::fputs((o.csv ? CsvRows(v) : o.json ? VehicleJson(v) : VehicleText(v)).c_str(), out);
    }
    std::fprintf(err, "%s\n",
                 TextArgs(TrCore("RecordsCommand", "records: %1 vehicles in %2"),
                          {std::to_string(list->size()), S(store.Location())})
                     .c_str());
    return kExitOk;
}
