// Qt-free. counterctl's command line: `counterctl [options] COMMAND [args]`, options before or
// after the command. Parsing checks every value and its range and never clamps; the first problem
// ends it with a one-line message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "OptionParser.h"
#include "PortTypes.h"
#include "ValueText.h"

enum class Command {
    None,
    Help,  // `help [COMMAND]`
    Info,
    Address,
    SetAddress,
    Counters,
    Debounce,
    SetDebounce,
    Sensitivity,
    SetSensitivity,
    Ports,
    Watch,
    Scan,
    Apply,
    SaveProfile,
    DiffProfile,
    FindBaud,
    ResetAll,
    AssignAddresses,
    Check,
    Record,   // record --vehicle N: the bus into the commissioning records
    Records,  // records [push --to URL | sheet --pdf FILE]: list, copy to a server, or a sheet
};

enum class WatchFormat { Lines, Csv, Json };

struct CliOptions {
    Command command = Command::None;
    Command helpFor = Command::None;  // with --help or `help COMMAND`: the command asked about
    bool help = false;
    bool version = false;

    // Where and how to talk; unset values come from config.ini.
    std::optional<std::string> port;  // a device path or COMn
    std::optional<TBaudRate> baudRate;
    bool everyBaud = false;  // --baud all (scan): the bus at every line speed
    std::optional<TDataBits> dataBits;
    std::optional<TParityBits> parity;
    std::optional<TStopBits> stopBits;
    std::optional<std::string> config;
    std::string language;         // --lang ru|en; "" when not given
    std::uint8_t address = 0xFF;  // the device asked, as the window's address field
    // check: the doors' addresses in the order given (door 1 first), from --address A,B,...
    std::vector<std::uint8_t> addresses;
    std::string addressList;       // --address as written when it held a comma (read for check)
    std::optional<int> timeoutMs;  // default 300, scan: from the line speed
    int retries = 0;
    bool json = false;
    bool csv = false;  // watch --csv, check --csv (see watchFormat)

    // Command arguments.
    std::uint8_t newAddress = 0;       // set-address NEW
    bool broadcast = false;            // a write may go to, or set, the broadcast address
    bool reset = false;                // counters --reset
    int delay = 0;                     // set-debounce DELAY
    int sensitivity = 0;               // set-sensitivity VALUE
    std::optional<std::uint8_t> mode;  // --mode door|always
    bool verify = false;
    int intervalMs = 300;  // watch, check
    long long count = 0;   // watch: lines to print, check: rounds; 0 for until Ctrl+C
    WatchFormat watchFormat = WatchFormat::Lines;
    std::uint8_t from = 0x00;  // scan
    std::uint8_t to = 0xFE;
    bool fromGiven = false;       // --from was given (assign-addresses: else factory + 1)
    std::uint8_t factory = 0x05;  // assign-addresses --factory
    // apply: what to write, each optional
    std::optional<std::uint8_t> applyAddress;
    std::optional<int> applyDebounce;
    std::optional<int> applySensitivity;
    // Device profiles: the file of save-profile and diff-profile, apply --profile
    std::optional<std::string> profile;
    bool all = false;                        // apply --all: every device the scan finds
    bool withAddress = false;                // save-profile: the device's address too
    std::optional<std::string> profileName;  // save-profile --name
    std::optional<std::string> profileNote;  // save-profile --note, record --note
    bool save = false;                       // find-baud --save: keep the speed in config.ini
    bool watchAll = false;                   // watch --all: every device the scan finds
    // The commissioning records (record, records).
    std::optional<std::string> db;       // --db URL|FILE; else config.ini, else the local file
    std::optional<std::string> vehicle;  // --vehicle: record's fleet number, records' filter
    std::vector<std::pair<std::uint8_t, std::string>> doors;  // record --door ADDR=POS, in order
    std::optional<std::string> technician;                    // record: who; records: the filter
    std::optional<std::string> since;                         // records --since DATE
    bool push = false;                                        // records push
    std::optional<std::string> pushTo;                        // records push --to URL
    bool sheet = false;                   // records sheet: a vehicle's acceptance sheet
    std::optional<std::string> pdf;       // records sheet --pdf FILE
    std::optional<std::string> recordId;  // records sheet --id UUID
    std::optional<std::string> toText;    // --to as written: an address, or push's URL
};

struct ParsedCommandLine {
    CliOptions options;
    std::string error;  // non-empty: a usage error, the message without the program name
};

// Reads the arguments after the program's name.
ParsedCommandLine ParseCliOptions(const std::vector<std::string>& args);

// Every option of counterctl, one row each (see OptionParser.h). A row's scope names the commands
// it belongs to (bits of Command); the rows of scope 0 belong to every command and are listed by
// the program's help.
const std::vector<Option<CliOptions>>& CliOptionTable();

// The command's name on the command line ("set-address"); "" for None.
std::string CommandName(Command command);
// The command named so; None for an unknown name.
Command CommandNamed(const std::string& name);
