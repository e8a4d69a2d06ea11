// Qt-free.
#include "SimOptions.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "CounterBus.h"
#include "DigitScan.h"
#include "Language.h"
#include "OptionParser.h"
#include "PortTypes.h"
#include "Receiver.h"
#include "TrCore.h"
#include "ValueText.h"

namespace {

// A whole number in [lo, hi], decimal or 0x-hexadecimal.
std::optional<long long> Number(const std::string& text, long long lo, long long hi) {
    std::size_t pos = 0;
    unsigned base = 10;
    // Hexadecimal needs at least one character after the prefix: "0x1F" is scanned from position 2
    // and gives 31, while a bare "0x" stays with base 10. A leading zero alone changes nothing, so
    // "010" is ten, not octal.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        pos = 2;
    }
    // The upper limit is left to ScanDigits, and only lo is tested below. hi is passed as
    // unsigned, so a caller must not give a negative one.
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
    // The split is at the first comma, so a further comma lands in the second part. The parts
    // share one range; a caller that needs different limits for them has to check those itself.
    const auto first = Number(text.substr(0, comma), lo, hi);
    const auto second = Number(text.substr(comma + 1), lo, hi);
    if (!first || !second) {
        return false;
    }
    // The outputs are written only once both parts are good, so a refused text leaves a and b as
    // the caller set them.
    a = *first;
    b = *second;
    return true;
}

// "05,11,2A": one or two hexadecimal digits per device, none the broadcast FF. An address given
// twice puts two devices on it (a collision on the bus).
bool Addresses(const std::string& text, std::vector<std::uint8_t>& out) {
    // Collected apart from out, so that a bad part late in the text leaves the caller's earlier
    // list whole.
    std::vector<std::uint8_t> list;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        // When no comma is left, comma is npos, and as a length that means the rest of the text.
        // Otherwise the part is comma - from characters long: in "05,11,2A" the second part starts
        // at 3, the comma is at 5, and the length is 2.
        const std::string part =
            text.substr(from, comma == std::string::npos ? comma : comma - from);
        // The prefix makes Number read the digits as hexadecimal, so "11" is address 17. The
        // length is tested first, which refuses longer spellings such as "005". The limit 254
        // keeps out FF.
        const auto n = part.size() <= 2 ? Number("0x" + part, 0, 254) : std::nullopt;
        if (!n) {
            return false;
        }
        list.push_back(static_cast<std::uint8_t>(*n));
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    // Replaces the list instead of adding to it: a second --devices overrides the first.
    // Duplicates are kept, in the order written.
    out = list;
    return true;
}

// "V" for every device, or "AA=V,BB=V" (hexadecimal addresses as --devices takes them) for the
// devices at those addresses; each V a number that `value` accepts.
template <typename Accept>
bool PerAddressValue(const std::string& text, int& all,
                     std::vector<std::pair<std::uint8_t, int>>& at, Accept value) {
    // One '=' anywhere selects the per-address form for the whole text, so the forms cannot be
    // mixed in one value: in "11=400,50" the part "50" has no '=' and the text is refused. To set
    // both, the option is given twice, once in each form.
    if (text.find('=') == std::string::npos) {
        const auto v = value(text);
        if (v) {
            all = *v;
        }
        return v.has_value();
    }
    // Entries wait here until the whole text has been accepted, so a refused value adds nothing to
    // `at`.
    std::vector<std::pair<std::uint8_t, int>> list;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        const std::string part =
            text.substr(from, comma == std::string::npos ? comma : comma - from);
        const std::size_t eq = part.find('=');
        std::vector<std::uint8_t> address;
        // A part without '=' gives no value, and the test below then stops at !v before eq, which
        // would be npos, is used to cut out the address.
        const auto v = eq == std::string::npos ? std::nullopt : value(part.substr(eq + 1));
        if (!v || !Addresses(part.substr(0, eq), address)) {
            return false;
        }
        // The part holds no comma, so Addresses has filled the list with exactly one entry and
        // front() is valid. "11=400" adds the pair (0x11, 400).
        list.emplace_back(address.front(), *v);
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    // Added after the entries of earlier uses of the option, unlike `all`, which is overwritten.
    // The order matters: WithDelays lets the last entry for an address win.
    at.insert(at.end(), list.begin(), list.end());
    return true;
}

bool LateValue(const std::string& text, SimOptions& o) {
    return PerAddressValue(text, o.lateMs, o.lateAt,
                           [](const std::string& v) -> std::optional<int> {
                               // The limit is ten minutes in milliseconds, well inside the int
                               // that the value is narrowed to.
                               const auto ms = Number(v, 0, 600000);
                               return ms ? std::optional<int>(static_cast<int>(*ms)) : std::nullopt;
                           });
}

// One of the line speeds a port offers (110 .. 115200 bit/s).
bool BaudValue(const std::string& text, SimOptions& o) {
    return PerAddressValue(text, o.baud, o.baudAt, [](const std::string& v) -> std::optional<int> {
        // The lower limit 1 refuses 0, which inside the program stands for any speed; that is had
        // by leaving the option out.
        const auto rate = Number(v, 1, 115200);
        // Being in range is not enough, the rate must equal an entry of the port's table. The loop
        // condition also tests rate, so text that is no number skips the loop and is refused.
        for (int i = 0; rate && i < kBaudRateCount; ++i) {
            if (BaudRateValue(static_cast<TBaudRate>(i)) == *rate) {
                return static_cast<int>(*rate);
            }
        }
        return std::nullopt;
    });
}

// Each device's delay and speed: its address's in --late ADDR=MS and --baud ADDR=RATE, else the
// one for all.
std::vector<DeviceConfig> WithDelays(std::vector<DeviceConfig> devices, const SimOptions& options) {
    for (DeviceConfig& d : devices) {
        // The common value goes in first and overwrites whatever the device settings held; a
        // matching address then replaces it.
        d.lateMs = options.lateMs;
        // There is no early exit, so the last match counts: after "--late 11=400 --late 11=50" the
        // device at 0x11 waits 50 ms. Two devices sharing an address both get the value.
        for (const auto& [address, ms] : options.lateAt) {
            if (address == d.address) {
                d.lateMs = ms;
            }
        }
        d.baud = options.baud;
        for (const auto& [address, rate] : options.baudAt) {
            if (address == d.address) {
                d.baud = rate;
            }
        }
    }
    return devices;
}

}  // namespace

std::vector<DeviceConfig> SimDevices(const SimOptions& options) {
    // Without --devices the line has the single device, at its --address.
    if (options.devices.empty()) {
        return WithDelays({options.device}, options);
    }
    // The list of devices has to exist before the delays and speeds are handed out, since those
    // are matched by each device's address.
    return WithDelays(BusDevices(options.device, options.devices), options);
}

// The ranges and defaults in this text are written by hand. A change to a row of SimOptionTable or
// to a default in SimOptions or DeviceConfig has to be repeated here.
std::string SimUsage() {
    return TrCore(
        "SimOptions",
        "Usage: countersim [options]\n"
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
        "                       do. An address given twice (05,11,11) puts two devices with\n"
        "                       different descriptions on it: every answer to it collides\n"
        "  --ignore-writes      settings locked: write requests are answered with the values\n"
        "                       the device keeps"
        "\n"
        "Line behaviour, for tests:\n"
        "  --late MS            answer MS milliseconds after the request\n"
        "  --late A=MS,B=MS     only the devices at these hexadecimal addresses answer late,\n"
        "                       each after its own delay (e.g. 11=400: the device at 11 answers\n"
        "                       400 ms late); --late MS as well sets the delay of the others\n"
        "  --baud RATE          the device talks at this line speed only (110 .. 115200): a\n"
        "                       request sent at another speed reaches it as garbage, and its\n"
        "                       answer reads as garbage there; default: any speed\n"
        "  --baud A=RATE,...    the line speed of the devices at these hexadecimal addresses\n"
        "  --silent             never answer\n"
        "  --bad-crc            answer with a wrong CRC byte\n"
        "  --noise N            send N random bytes, never 0x1E, before each answer\n"
        "  --raw-noise N        send N random bytes of any value before each answer\n"
        "  --split N            send each answer in N pieces\n"
        "  --gap MS             pause between the pieces of --split; default 20\n"
        "  --vanish-after N     close the pseudo-terminal and end after N answers\n"
        "  --max-seconds S      end after S seconds\n"
        "  --connect-on-usr1    SIGUSR1 connects one more device to the line, as the first\n"
        "                       one at the start (a new sensor: same address and settings;\n"
        "                       its description ends in its number, 2, 3, ...)\n"
        "  --disconnect-on-usr2 SIGUSR2 takes the last device of the line off it (a sensor\n"
        "                       unplugged; the port stays open)\n"
        "\n"
        "Other:\n"
        "  --link PATH          create a symbolic link PATH to the device (an old link there\n"
        "                       is replaced, any other file is left alone); removed at the end\n"
        "  --verbose            log requests and answers on standard error\n"
        "  --lang ru|en         the language of messages and help; default: the locale\n"
        "                       (Russian for a Russian one, English otherwise)\n"
        "  --help               this text\n"
        "  --version            print the version and exit\n"
        "\n"
        "Requests: 11 addr code [payload] crc; answers: 1E addr code payload crc "
        "(CRC-8/MAXIM).\n"
        "Exit status: 0 at a normal end, 1 when the pseudo-terminal or the link cannot be "
        "made,\n"
        "2 for a bad command line.\n");
}

namespace {

// tr: countersim
const char* const kBadValue = "bad value";

// Whether a value was taken: "" or the reason (worded by ErrorText with the option and value).
std::string Taken(bool taken) {
    return taken ? NoProblem() : kBadValue;
}

// A whole number in [lo, hi] stored in `target`.
template <typename T>
std::string NumberInto(const std::string& text, long long lo, long long hi, T& target) {
    const auto n = Number(text, lo, hi);
    // On refused text the target keeps its earlier value. The cast does not check anything, so lo
    // and hi must lie within what T can hold, as 0..255 does for the one-byte settings.
    if (n) {
        target = static_cast<T>(*n);
    }
    return Taken(n.has_value());
}

// The two words are tried before the number pair. Nothing is stored in dev unless the value is
// accepted.
std::string DoorValue(DeviceConfig& dev, const std::string& v) {
    const bool open = v == DoorStateWord(kDoorOpen);
    if (open || v == DoorStateWord(kDoorClosed)) {
        // A fixed door is a cycle with one phase of zero length: "open" gives 1 ms open and 0
        // closed, "closed" the reverse. The other phase is 1 rather than 0 so that the cycle still
        // has a length.
        dev.doorOpenMs = open ? 1 : 0;
        dev.doorClosedMs = open ? 0 : 1;
        return NoProblem();
    }
    long long a = 0, b = 0;
    // Each phase may last up to 24 hours, which fits an int. Either may be 0 for a fixed door, but
    // not both, as that cycle would have no length. The open time comes first although the cycle
    // begins closed: "3000,5000" is closed for 5 s, then open for 3 s.
    if (!Pair(v, 0, 86400000, a, b) || (a == 0 && b == 0)) {
        return kBadValue;
    }
    dev.doorOpenMs = static_cast<int>(a);
    dev.doorClosedMs = static_cast<int>(b);
    return NoProblem();
}

// Every option, one row each; the help is SimUsage's.
const std::vector<Option<SimOptions>>& SimOptionTable() {
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid. The handlers capture nothing and write straight into the SimOptions they are
    // given; each returns the empty text or the reason for refusal.
    static const std::vector<Option<SimOptions>> kTable = {
        {"--address", nullptr, "N", nullptr,
         [](SimOptions& o, const std::string& v) {
             // Unlike --devices, this accepts 255, and reads decimal unless the value starts with
             // 0x: "11" is address 11 here but 17 in --devices.
             return NumberInto(v, 0, 255, o.device.address);
         }},
        {"--counters", nullptr, "IN,OUT", nullptr,
         [](SimOptions& o, const std::string& v) {
             // Pair fills long long variables, so the values pass through these locals; the range
             // 0..65535 makes the narrowing to 16 bits below lossless.
             long long a = 0, b = 0;
             if (!Pair(v, 0, 65535, a, b)) {
                 return Taken(false);
             }
             o.device.in = static_cast<std::uint16_t>(a);
             o.device.out = static_cast<std::uint16_t>(b);
             return NoProblem();
         }},
        {"--door", nullptr, "open|closed|OPEN,CLOSED", nullptr,
         [](SimOptions& o, const std::string& v) { return DoorValue(o.device, v); }},
        {"--jitter", nullptr, "D,M", nullptr,
         [](SimOptions& o, const std::string& v) {
             long long a = 0, b = 0;
             if (!Pair(v, 0, 255, a, b)) {
                 return Taken(false);
             }
             o.device.jitter = static_cast<std::uint8_t>(a);
             o.device.mode = static_cast<std::uint8_t>(b);
             return NoProblem();
         }},
        {"--sensitivity", nullptr, "S", nullptr,
         [](SimOptions& o, const std::string& v) {
             return NumberInto(v, 0, 255, o.device.sensitivity);
         }},
        {"--seed", nullptr, "N", nullptr,
         [](SimOptions& o, const std::string& v) {
             // The upper limit is the largest 32-bit value, so the seed is stored without loss.
             return NumberInto(v, 0, 0xFFFFFFFFll, o.device.seed);
         }},
        {"--devices", nullptr, "A,B,...", nullptr,
         [](SimOptions& o, const std::string& v) { return Taken(Addresses(v, o.devices)); }},
        {"--link", nullptr, "PATH", nullptr,
         [](SimOptions& o, const std::string& v) {
             // Stored before the test, so a refused value is left in the field; the returned text
             // alone tells whether it was taken. --lang works the same way.
             o.link = v;
             return Taken(!v.empty());
         }},
        {"--late", nullptr, "MS|A=MS,...", nullptr,
         [](SimOptions& o, const std::string& v) { return Taken(LateValue(v, o)); }},
        {"--baud", nullptr, "RATE|A=RATE,...", nullptr,
         [](SimOptions& o, const std::string& v) { return Taken(BaudValue(v, o)); }},
        {"--noise", nullptr, "N", nullptr,
         [](SimOptions& o, const std::string& v) { return NumberInto(v, 0, 65536, o.noise); }},
        {"--raw-noise", nullptr, "N", nullptr,
         [](SimOptions& o, const std::string& v) { return NumberInto(v, 0, 65536, o.rawNoise); }},
        {"--split", nullptr, "N", nullptr,
         [](SimOptions& o, const std::string& v) { return NumberInto(v, 1, 1024, o.split); }},
        {"--gap", nullptr, "MS", nullptr,
         [](SimOptions& o, const std::string& v) { return NumberInto(v, 0, 60000, o.gapMs); }},
        {"--vanish-after", nullptr, "N", nullptr,
         [](SimOptions& o, const std::string& v) {
             // Starts at 1 because 0 in the field means never; leaving the option out gives that.
             // --max-seconds follows the same rule.
             return NumberInto(v, 1, 1000000000, o.vanishAfter);
         }},
        {"--max-seconds", nullptr, "S", nullptr,
         [](SimOptions& o, const std::string& v) {
             return NumberInto(v, 1, 1000000000, o.maxSeconds);
         }},
        {"--no-motion", nullptr, nullptr, nullptr,
         [](SimOptions& o, const std::string&) {
             o.device.motion = false;
             return NoProblem();
         }},
        {"--silent", nullptr, nullptr, nullptr, SetFlag<&SimOptions::silent>},
        {"--bad-crc", nullptr, nullptr, nullptr, SetFlag<&SimOptions::badCrc>},
        {"--verbose", nullptr, nullptr, nullptr, SetFlag<&SimOptions::verbose>},
        {"--connect-on-usr1", nullptr, nullptr, nullptr, SetFlag<&SimOptions::connectOnUsr1>},
        {"--disconnect-on-usr2", nullptr, nullptr, nullptr, SetFlag<&SimOptions::disconnectOnUsr2>},
        {"--lang", nullptr, "ru|en", nullptr,
         [](SimOptions& o, const std::string& v) {
             // The word is kept as text, and ParseLanguage is used here only to check it.
             o.language = v;
             return Taken(ParseLanguage(v).has_value());
         }},
        {"--help", "-h", nullptr, nullptr, SetFlag<&SimOptions::help>},
        {"--version", nullptr, nullptr, nullptr, SetFlag<&SimOptions::version>},
        {"--ignore-writes", nullptr, nullptr, nullptr,
         [](SimOptions& o, const std::string&) {
             o.device.ignoreWrites = true;
             return NoProblem();
         }},
    };
    return kTable;
}

// Words the problems that have a text of this program's own and passes the rest to
// OptionErrorText. The reason a handler returned is not shown: a bad value is described by the
// option and the value the user gave.
std::string ErrorText(const OptionError& error) {
    switch (error.problem) {
        case OptionProblem::UnknownOption:
        case OptionProblem::BadArgument:
            // What the user wrote, shown as \xNN where it is no printable text.
            return TextArgs(TrCore("SimOptions", "unknown option %1"), {PlainText(error.written)});
        case OptionProblem::BadValue:
            return TextArgs(TrCore("SimOptions", "bad value for %1: '%2'"),
                            {error.option, PlainText(error.value)});
        default:
            return OptionErrorText(error);
    }
}

}  // namespace

// Options are written into out as they are read and are not taken back on an error, so out may be
// partly changed when the result is not empty. Defaults are whatever out holds on entry.
std::string ParseSimOptions(const std::vector<std::string>& args, SimOptions& out) {
    const OptionsRead read = ReadOptions(args, SimOptionTable(), out,
                                         [](SimOptions&, const std::string&) { return kBadValue; });
    if (read.error) {
        return ErrorText(read.error);
    }
    // A delay or a speed for an address where no device is would silently do nothing.
    const auto there = [&out](std::uint8_t address) {
        // This can only be judged once all the options are read, since --devices or --address may
        // follow --late on the command line. With --devices given, the --address value no longer
        // counts: "--address 7 --devices 05,11 --late 07=100" is refused.
        return out.devices.empty() ? address == out.device.address
                                   : std::find(out.devices.begin(), out.devices.end(), address) !=
                                         out.devices.end();
    };
    // The first address without a device ends the parsing, and --late is checked before --baud, so
    // one error is reported at a time.
    for (const auto& [address, ms] : out.lateAt) {
        if (!there(address)) {
            return TextArgs(TrCore("SimOptions", "--late names address %1, where no device is"),
                            {AddressText(address)});
        }
    }
    for (const auto& [address, rate] : out.baudAt) {
        if (!there(address)) {
            return TextArgs(TrCore("SimOptions", "--baud names address %1, where no device is"),
                            {AddressText(address)});
        }
    }
    return NoProblem();
}
