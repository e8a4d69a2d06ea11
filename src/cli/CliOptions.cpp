// Qt-free.
#include "CliOptions.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>

#include "IntConvert.h"
#include "Requests.h"

namespace {

struct CommandEntry {
    Command command;
    const char* name;
};

const CommandEntry kCommands[] = {
    {Command::Help, "help"},
    {Command::Info, "info"},
    {Command::Address, "address"},
    {Command::SetAddress, "set-address"},
    {Command::Counters, "counters"},
    {Command::Debounce, "debounce"},
    {Command::SetDebounce, "set-debounce"},
    {Command::Sensitivity, "sensitivity"},
    {Command::SetSensitivity, "set-sensitivity"},
    {Command::Ports, "ports"},
    {Command::Watch, "watch"},
    {Command::Scan, "scan"},
    {Command::Apply, "apply"},
};

// Options that belong to some commands only (the others belong to every command).
const std::map<std::string, std::set<Command>> kCommandOptions = {
    {"--reset", {Command::Counters}},
    {"--broadcast", {Command::SetAddress, Command::Apply}},
    {"--verify",
     {Command::SetAddress, Command::SetDebounce, Command::SetSensitivity, Command::Apply}},
    {"--mode", {Command::SetDebounce, Command::Apply}},
    {"--interval", {Command::Watch}},
    {"--count", {Command::Watch}},
    {"--csv", {Command::Watch}},
    {"--from", {Command::Scan}},
    {"--to", {Command::Scan}},
    {"--set-address", {Command::Apply}},
    {"--debounce", {Command::Apply}},
    {"--sensitivity", {Command::Apply}},
};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool AllOf(const std::string& text, std::size_t from, int (*accept)(int)) {
    return from < text.size() && std::all_of(text.begin() + static_cast<long>(from), text.end(),
                                             [accept](unsigned char c) { return accept(c) != 0; });
}

// One or two hexadecimal digits, converted as the window converts its address field.
std::optional<std::uint8_t> HexByte(const std::string& text) {
    if (text.size() > 2 || !AllOf(text, 0, isxdigit)) {
        return std::nullopt;
    }
    return AddressByte(text);
}

// A whole number in decimal; out of range and not a number are told apart.
std::string WholeNumber(const std::string& what, const std::string& text, long long lo,
                        long long hi, long long& out) {
    const std::string range = std::to_string(lo) + ".." + std::to_string(hi);
    const std::size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
    if (!AllOf(text, digitsFrom, isdigit)) {
        return what + " '" + text + "' is not a whole number (" + range + ")";
    }
    const std::optional<std::int32_t> value = TryStrToInt(text);
    if (!value || *value < lo || *value > hi) {
        return what + " '" + text + "' is out of range " + range;
    }
    out = *value;
    return std::string();
}

std::string AddressValue(const std::string& what, const std::string& text, std::uint8_t& out) {
    const std::optional<std::uint8_t> value = HexByte(text);
    if (!value) {
        return what + " '" + text + "' is not one or two hexadecimal digits (00..FF)";
    }
    out = *value;
    return std::string();
}

std::string ModeValue(const std::string& text, std::optional<std::uint8_t>& out) {
    if (text == "door") {
        out = kModeDoor;
    } else if (text == "always") {
        out = kModeAlways;
    } else {
        return "counting mode '" + text + "' is not 'door' or 'always'";
    }
    return std::string();
}

std::string BaudValue(const std::string& text, std::optional<TBaudRate>& out) {
    std::string list;
    for (int i = 0; i < kBaudRateCount; ++i) {
        const auto rate = static_cast<TBaudRate>(i);
        const std::string speed = std::to_string(*BaudRateValue(rate));
        if (speed == text) {
            out = rate;
            return std::string();
        }
        list += (i == 0 ? "" : ", ") + speed;
    }
    return "baud rate '" + text + "' is not one of " + list;
}

std::string DataBitsOption(const std::string& text, std::optional<TDataBits>& out) {
    long long bits = 0;
    std::string error = WholeNumber("data bits", text, 5, 8, bits);
    if (error.empty()) {
        out = static_cast<TDataBits>(bits - 5);  // 5 data bits is the first member
    }
    return error;
}

std::string ParityValue(const std::string& text, std::optional<TParityBits>& out) {
    static const char* const kNames[] = {"none", "odd", "even", "mark", "space"};
    for (int i = 0; i < kParityBitsCount; ++i) {
        if (Lower(text) == kNames[i]) {
            out = static_cast<TParityBits>(i);
            return std::string();
        }
    }
    return "parity '" + text + "' is not one of none, odd, even, mark, space";
}

std::string StopBitsValue(const std::string& text, std::optional<TStopBits>& out) {
    if (text == "1") {
        out = sbOneStopBit;
    } else if (text == "1.5") {
        out = sbOne5StopBits;
    } else if (text == "2") {
        out = sbTwoStopBits;
    } else {
        return "stop bits '" + text + "' is not one of 1, 1.5, 2";
    }
    return std::string();
}

using Handler = std::function<std::string(const std::string&)>;

// A whole number in [lo, hi] stored through `store`.
template <typename Store>
Handler Whole(const std::string& what, long long lo, long long hi, Store store) {
    return [what, lo, hi, store](const std::string& text) {
        long long value = 0;
        std::string error = WholeNumber(what, text, lo, hi, value);
        if (error.empty()) {
            store(value);
        }
        return error;
    };
}

template <typename T>
Handler Number(const std::string& what, long long lo, long long hi, T& target) {
    return Whole(what, lo, hi, [&target](long long v) { target = static_cast<T>(v); });
}

template <typename T>
Handler Number(const std::string& what, long long lo, long long hi, std::optional<T>& target) {
    return Whole(what, lo, hi, [&target](long long v) { target = static_cast<T>(v); });
}

// A text that must not be empty.
Handler Text(const std::string& emptyMessage, std::optional<std::string>& target) {
    return [emptyMessage, &target](const std::string& text) {
        if (text.empty()) {
            return emptyMessage;
        }
        target = text;
        return std::string();
    };
}

// The positional arguments of a command: what it needs, and the checks of each.
std::string TakePositionals(CliOptions& o, const std::vector<std::string>& words) {
    const auto need = [&words](std::size_t n, const std::string& what) -> std::string {
        if (words.size() < n) {
            return what;
        }
        if (words.size() > n) {
            return "unexpected argument '" + words[n] + "'";
        }
        return std::string();
    };
    switch (o.command) {
        case Command::Help:
            if (words.size() > 1) {
                return "unexpected argument '" + words[1] + "'";
            }
            if (!words.empty()) {
                o.helpFor = CommandNamed(words[0]);
                if (o.helpFor == Command::None || o.helpFor == Command::Help) {
                    return "unknown command '" + words[0] + "'";
                }
            }
            return std::string();
        case Command::SetAddress: {
            std::string error = need(1, "set-address needs the new address (NEW: 00..FF)");
            return error.empty() ? AddressValue("new address", words[0], o.newAddress) : error;
        }
        case Command::SetDebounce: {
            std::string error = need(1, "set-debounce needs the delay (DELAY: 0..255)");
            return error.empty() ? Number("debounce delay", 0, 255, o.delay)(words[0]) : error;
        }
        case Command::SetSensitivity: {
            std::string error = need(1, "set-sensitivity needs the value (VALUE: 0..255)");
            return error.empty() ? Number("sensitivity", 0, 255, o.sensitivity)(words[0]) : error;
        }
        default:
            return need(0, std::string());
    }
}

// A new address that would reach every device of a bus, or make a device answer only broadcasts.
std::string BroadcastCheck(const CliOptions& o) {
    const bool writesAddress =
        o.command == Command::SetAddress || (o.command == Command::Apply && o.applyAddress);
    if (!writesAddress || o.broadcast) {
        return std::string();
    }
    const std::uint8_t newAddress =
        o.command == Command::Apply && o.applyAddress ? *o.applyAddress : o.newAddress;
    if (newAddress == 0xFF) {
        return "FF is the broadcast address: a device given it answers only broadcasts; add "
               "--broadcast to write it anyway";
    }
    if (o.address == 0xFF) {
        return "the new address would go to the broadcast address FF, which every device on the "
               "line takes; give the device's --address, or --broadcast when it is alone on the "
               "line";
    }
    return std::string();
}

}  // namespace

std::string CommandName(Command command) {
    for (const CommandEntry& e : kCommands) {
        if (e.command == command) {
            return e.name;
        }
    }
    return std::string();
}

Command CommandNamed(const std::string& name) {
    for (const CommandEntry& e : kCommands) {
        if (name == e.name) {
            return e.command;
        }
    }
    return Command::None;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine result;
    CliOptions& o = result.options;
    bool csv = false;
    const std::map<std::string, Handler> withValue = {
        {"--port", Text("the port is empty (give a device path or COM1..COM8)", o.port)},
        {"--baud", [&o](const std::string& v) { return BaudValue(v, o.baudRate); }},
        {"--data-bits", [&o](const std::string& v) { return DataBitsOption(v, o.dataBits); }},
        {"--parity", [&o](const std::string& v) { return ParityValue(v, o.parity); }},
        {"--stop-bits", [&o](const std::string& v) { return StopBitsValue(v, o.stopBits); }},
        {"--address", [&o](const std::string& v) { return AddressValue("address", v, o.address); }},
        {"--timeout", Number("time-out (ms)", 1, 60000, o.timeoutMs)},
        {"--retries", Number("retries", 0, 10, o.retries)},
        {"--config", Text("the settings file name is empty", o.config)},
        {"--mode", [&o](const std::string& v) { return ModeValue(v, o.mode); }},
        {"--interval", Number("interval (ms)", 10, 3600000, o.intervalMs)},
        {"--count", Number("count", 1, 1000000000, o.count)},
        {"--from", [&o](const std::string& v) { return AddressValue("--from", v, o.from); }},
        {"--to", [&o](const std::string& v) { return AddressValue("--to", v, o.to); }},
        {"--set-address",
         [&o](const std::string& v) {
             std::uint8_t a = 0;
             std::string error = AddressValue("new address", v, a);
             if (error.empty()) {
                 o.applyAddress = a;
             }
             return error;
         }},
        {"--debounce", Number("debounce delay", 0, 255, o.applyDebounce)},
        {"--sensitivity", Number("sensitivity", 0, 255, o.applySensitivity)},
    };
    const std::map<std::string, bool*> flags = {
        {"--json", &o.json},   {"--help", &o.help},     {"--version", &o.version},
        {"--reset", &o.reset}, {"--verify", &o.verify}, {"--broadcast", &o.broadcast},
        {"--csv", &csv},
    };

    std::vector<std::string> words;
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (name == "-h") {
            name = "--help";
        } else if (name == "-V") {
            name = "--version";
        }
        // A word, or a negative number given as a value (refused later with its range).
        if (name.size() < 2 || name[0] != '-' ||
            std::isdigit(static_cast<unsigned char>(name[1]))) {
            if (o.command == Command::None) {
                o.command = CommandNamed(name);
                if (o.command == Command::None) {
                    result.error = "unknown command '" + name + "'";
                    return result;
                }
            } else {
                words.push_back(name);
            }
            continue;
        }
        std::optional<std::string> value;
        const std::size_t eq = name.find('=');
        if (eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (const auto f = flags.find(name); f != flags.end()) {
            if (value) {
                result.error = "option " + name + " takes no value";
                return result;
            }
            *f->second = true;
            seen.push_back(name);
            continue;
        }
        const auto h = withValue.find(name);
        if (h == withValue.end()) {
            result.error = "unknown option '" + args[i] + "'";
            return result;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                result.error = "option " + name + " needs a value";
                return result;
            }
            value = args[++i];
        }
        result.error = h->second(*value);
        if (!result.error.empty()) {
            return result;
        }
        seen.push_back(name);
    }

    if (o.help || o.version) {
        o.helpFor = o.command == Command::Help ? Command::None : o.command;
        return result;  // nothing else matters
    }
    if (o.command == Command::None) {
        result.error = "no command given";
        return result;
    }
    for (const std::string& name : seen) {
        const auto only = kCommandOptions.find(name);
        if (only != kCommandOptions.end() && only->second.count(o.command) == 0) {
            result.error = "option " + name + " does not belong to the command '" +
                           CommandName(o.command) + "'";
            return result;
        }
    }
    result.error = TakePositionals(o, words);
    if (!result.error.empty()) {
        return result;
    }
    if (csv && o.json) {
        result.error = "--csv and --json exclude each other";
        return result;
    }
    o.watchFormat = csv ? WatchFormat::Csv : o.json ? WatchFormat::Json : WatchFormat::Lines;
    if (o.command == Command::Scan && o.from > o.to) {
        result.error = "the scan range is empty: --from is above --to";
        return result;
    }
    if (o.command == Command::Apply && !o.applyAddress && !o.applyDebounce && !o.mode &&
        !o.applySensitivity) {
        result.error =
            "apply needs at least one of --set-address, --debounce, --mode, --sensitivity";
        return result;
    }
    result.error = BroadcastCheck(o);
    return result;
}
