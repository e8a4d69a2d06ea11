// Qt-free.
#include "SimOptions.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "CounterBus.h"
#include "DigitScan.h"

namespace {

// A whole number in [lo, hi], decimal or 0x-hexadecimal.
std::optional<long long> Number(const std::string& text, long long lo, long long hi) {
    std::size_t pos = 0;
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        pos = 2;
    }
    const std::optional<std::uint64_t> value =
        ScanDigits(std::string_view(text).substr(pos), base, static_cast<std::uint64_t>(hi));
    if (!value || static_cast<long long>(*value) < lo) {
        return std::nullopt;
    }
    return static_cast<long long>(*value);
}

// "A,B" with both parts numbers in [lo, hi].
bool Pair(const std::string& text, long long lo, long long hi, long long& a, long long& b) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    const auto first = Number(text.substr(0, comma), lo, hi);
    const auto second = Number(text.substr(comma + 1), lo, hi);
    if (!first || !second) {
        return false;
    }
    a = *first;
    b = *second;
    return true;
}

// "05,11,2A": one or two hexadecimal digits per device, all different, none the broadcast FF.
bool Addresses(const std::string& text, std::vector<std::uint8_t>& out) {
    std::vector<std::uint8_t> list;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        const std::string part =
            text.substr(from, comma == std::string::npos ? comma : comma - from);
        const auto n = part.size() <= 2 ? Number("0x" + part, 0, 254) : std::nullopt;
        if (!n) {
            return false;
        }
        for (const std::uint8_t known : list) {
            if (known == *n) {
                return false;
            }
        }
        list.push_back(static_cast<std::uint8_t>(*n));
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    out = list;
    return true;
}

}  // namespace

std::vector<DeviceConfig> SimDevices(const SimOptions& options) {
    if (options.devices.empty()) {
        return {options.device};
    }
    return BusDevices(options.device, options.devices);
}

std::string SimUsage() {
    return "Usage: countersim [options]\n"
           "\n"
           "A simulated passenger counter on a pseudo-terminal. Prints the device path of the\n"
           "pseudo-terminal on the first line of standard output, then answers requests on it\n"
           "until SIGINT or SIGTERM. Programs may open and close the device any number of times.\n"
           "\n"
           "Device:\n"
           "  --address N          bus address, 0..255 (decimal or 0x..); default 5. The device\n"
           "                       answers its own address and the broadcast address 255\n"
           "  --counters IN,OUT    start values of the two counters, 0..65535; default 0,0\n"
           "  --no-motion          nobody passes: the counters change only by a reset\n"
           "  --door open|closed   keep the door open or closed\n"
           "  --door OPEN,CLOSED   door cycle in ms, starting closed; default 3000,5000\n"
           "  --jitter D,M         debounce delay and counting mode, 0..255; default 10,0\n"
           "  --sensitivity S      sensitivity threshold 0..255 (sent as 255-S); default 100\n"
           "  --seed N             seed of the passenger traffic (same seed, same traffic)\n"
           "  --devices A,B,...    several devices on one line (RS-485 bus), at these hexadecimal\n"
           "                       addresses (00..FE, e.g. 05,11,2A); each has its own "
           "description\n"
           "                       and counters, the other device options apply to all. A\n"
           "                       broadcast request answered by more than one device garbles the\n"
           "                       line: the answers merge bit by bit (AND), as colliding drivers\n"
           "                       do\n"
           "  --ignore-writes      settings locked: write requests are answered with the values\n"
           "                       the device keeps"
           "\n"
           "Line behaviour, for tests:\n"
           "  --late MS            answer MS milliseconds after the request\n"
           "  --silent             never answer\n"
           "  --bad-crc            answer with a wrong CRC byte\n"
           "  --noise N            send N random bytes, never 0x1E, before each answer\n"
           "  --raw-noise N        send N random bytes of any value before each answer\n"
           "  --split N            send each answer in N pieces\n"
           "  --gap MS             pause between the pieces of --split; default 20\n"
           "  --vanish-after N     close the pseudo-terminal and end after N answers\n"
           "  --max-seconds S      end after S seconds\n"
           "\n"
           "Other:\n"
           "  --link PATH          create a symbolic link PATH to the device (an old link there\n"
           "                       is replaced, any other file is left alone); removed at the end\n"
           "  --verbose            log requests and answers on standard error\n"
           "  --help               this text\n"
           "  --version            print the version and exit\n"
           "\n"
           "Requests: 11 addr code [payload] crc; answers: 1E addr code payload crc "
           "(CRC-8/MAXIM).\n"
           "Exit status: 0 at a normal end, 1 when the pseudo-terminal or the link cannot be "
           "made,\n"
           "2 for a bad command line.\n";
}

std::string ParseSimOptions(const std::vector<std::string>& args, SimOptions& out) {
    using Handler = std::function<bool(const std::string&)>;
    const auto intOpt = [](int& target, long long lo, long long hi) -> Handler {
        return [&target, lo, hi](const std::string& v) {
            const auto n = Number(v, lo, hi);
            if (n) {
                target = static_cast<int>(*n);
            }
            return n.has_value();
        };
    };
    DeviceConfig& dev = out.device;
    const std::map<std::string, Handler> withValue = {
        {"--address",
         [&dev](const std::string& v) {
             const auto n = Number(v, 0, 255);
             if (n) {
                 dev.address = static_cast<std::uint8_t>(*n);
             }
             return n.has_value();
         }},
        {"--counters",
         [&dev](const std::string& v) {
             long long a = 0, b = 0;
             if (!Pair(v, 0, 65535, a, b)) {
                 return false;
             }
             dev.in = static_cast<std::uint16_t>(a);
             dev.out = static_cast<std::uint16_t>(b);
             return true;
         }},
        {"--door",
         [&dev](const std::string& v) {
             if (v == "open" || v == "closed") {
                 dev.doorOpenMs = v == "open" ? 1 : 0;
                 dev.doorClosedMs = v == "open" ? 0 : 1;
                 return true;
             }
             long long a = 0, b = 0;
             if (!Pair(v, 0, 86400000, a, b) || (a == 0 && b == 0)) {
                 return false;
             }
             dev.doorOpenMs = static_cast<int>(a);
             dev.doorClosedMs = static_cast<int>(b);
             return true;
         }},
        {"--jitter",
         [&dev](const std::string& v) {
             long long a = 0, b = 0;
             if (!Pair(v, 0, 255, a, b)) {
                 return false;
             }
             dev.jitter = static_cast<std::uint8_t>(a);
             dev.mode = static_cast<std::uint8_t>(b);
             return true;
         }},
        {"--sensitivity",
         [&dev](const std::string& v) {
             const auto n = Number(v, 0, 255);
             if (n) {
                 dev.sensitivity = static_cast<std::uint8_t>(*n);
             }
             return n.has_value();
         }},
        {"--seed",
         [&dev](const std::string& v) {
             const auto n = Number(v, 0, 0xFFFFFFFFll);
             if (n) {
                 dev.seed = static_cast<std::uint32_t>(*n);
             }
             return n.has_value();
         }},
        {"--devices", [&out](const std::string& v) { return Addresses(v, out.devices); }},
        {"--link",
         [&out](const std::string& v) {
             out.link = v;
             return !v.empty();
         }},
        {"--late", intOpt(out.lateMs, 0, 600000)},
        {"--noise", intOpt(out.noise, 0, 65536)},
        {"--raw-noise", intOpt(out.rawNoise, 0, 65536)},
        {"--split", intOpt(out.split, 1, 1024)},
        {"--gap", intOpt(out.gapMs, 0, 60000)},
        {"--vanish-after", intOpt(out.vanishAfter, 1, 1000000000)},
        {"--max-seconds", intOpt(out.maxSeconds, 1, 1000000000)},
    };
    const std::map<std::string, bool*> flags = {
        {"--no-motion", nullptr},    {"--silent", &out.silent}, {"--bad-crc", &out.badCrc},
        {"--verbose", &out.verbose}, {"--help", &out.help},     {"--version", &out.version},
        {"--ignore-writes", &out.device.ignoreWrites},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        const std::size_t eq = name.find('=');
        if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "-h") {
            name = "--help";
        }
        if (const auto f = flags.find(name); f != flags.end()) {
            if (value) {
                return "option " + name + " takes no value";
            }
            if (f->second == nullptr) {
                dev.motion = false;
            } else {
                *f->second = true;
            }
            continue;
        }
        const auto h = withValue.find(name);
        if (h == withValue.end()) {
            return "unknown option " + args[i];
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                return "option " + name + " needs a value";
            }
            value = args[++i];
        }
        if (!h->second(*value)) {
            return "bad value for " + name + ": '" + *value + "'";
        }
    }
    return std::string();
}
