// Qt-free.
#include "CliOptions.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "IntConvert.h"
#include "Language.h"
#include "Receiver.h"
#include "Requests.h"
#include "TrCore.h"

namespace {

// Turns the words of a command line into a checked CliOptions or one error message.
// ParseCliOptions has ReadOptions run the handlers of CliOptionTable, which convert and store
// values as they are met, often before the command is known. Whatever depends on the command is
// therefore stored raw and settled afterwards, by the scope test, the positional arguments and
// then the cross-checks between options. The helpers share one convention: an empty string means
// success, any other text is the message for the user, and the first message ends the parse.
struct CommandEntry {
    Command command;
    const char* name;
};

// Read in both directions, by CommandNamed and CommandName, so a command without a row here can
// neither be typed nor named in a message. None has no row on purpose of the lookup: its name
// comes out empty.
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
    {Command::SaveProfile, "save-profile"},
    {Command::DiffProfile, "diff-profile"},
    {Command::FindBaud, "find-baud"},
    {Command::ResetAll, "reset-all"},
    {Command::AssignAddresses, "assign-addresses"},
    {Command::Check, "check"},
    {Command::Record, "record"},
    {Command::Records, "records"},
};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The test of from against the length refuses an empty text, and also a lone "-" when from is 1;
// all_of alone would accept both. The characters pass as unsigned char because the C character
// tests are undefined for negative values.
bool AllOf(const std::string& text, std::size_t from, int (*accept)(int)) {
    return from < text.size() && std::all_of(text.begin() + static_cast<long>(from), text.end(),
                                             [accept](unsigned char c) { return accept(c) != 0; });
}

// One or two hexadecimal digits, converted as the window converts its address field.
std::optional<std::uint8_t> HexByte(const std::string& text) {
    // The length is tested before the conversion, so AddressByte sees only one or two hexadecimal
    // digits. "5" and "05" give the same address; an empty text is refused by AllOf.
    if (text.size() > 2 || !AllOf(text, 0, isxdigit)) {
        return std::nullopt;
    }
    return AddressByte(text);
}

// A whole number in decimal; out of range and not a number are told apart.
std::string WholeNumber(const std::string& what, const std::string& text, long long lo,
                        long long hi, long long& out) {
    const std::string range = std::to_string(lo) + ".." + std::to_string(hi);
    // A leading minus is skipped for the digit test only, so "-5" is reported as out of range,
    // which is what is wrong with it, while "5x" and "+5" are reported as not whole numbers.
    const std::size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
    if (!AllOf(text, digitsFrom, isdigit)) {
        return TextArgs(TrCore("CliOptions", "%1 '%2' is not a whole number (%3)"),
                        {what, text, range});
    }
    // The text is known to be digits by now, so a missing value means that it does not fit 32
    // bits, as with 99999999999, and it shares the out-of-range message. The bounds a caller
    // passes must fit 32 bits as well, or the upper part of the range could not be reached.
    const std::optional<std::int32_t> value = TryStrToInt(text);
    if (!value || *value < lo || *value > hi) {
        return TextArgs(TrCore("CliOptions", "%1 '%2' is out of range %3"), {what, text, range});
    }
    // Written only on success; after an error the caller's variable still holds what it held
    // before.
    out = *value;
    return std::string();
}

std::string AddressValue(const std::string& what, const std::string& text, std::uint8_t& out) {
    const std::optional<std::uint8_t> value = HexByte(text);
    if (!value) {
        return TextArgs(
            TrCore("CliOptions", "%1 '%2' is not one or two hexadecimal digits (00..FF)"),
            {what, text});
    }
    // As with WholeNumber, the target changes only when the text was good, so a refused address
    // leaves the earlier value in place.
    out = *value;
    return std::string();
}

std::string ModeValue(const std::string& text, std::optional<std::uint8_t>& out) {
    // Unlike the address and number helpers, this assigns before it tests, so a refused mode also
    // clears one set earlier. The caller has to stop on the message.
    out = CountingModeOf(text);
    if (!out) {
        return TextArgs(TrCore("CliOptions", "counting mode '%1' is not 'door' or 'always'"),
                        {text});
    }
    return std::string();
}

std::string BaudValue(const std::string& text, std::optional<TBaudRate>& out) {
    // The list for the error message grows while the search runs, so it is complete only when no
    // speed matched, which is the one case that uses it. The comparison is between texts: "9600"
    // matches, "09600" does not.
    std::string list;
    for (int i = 0; i < kBaudRateCount; ++i) {
        const auto rate = static_cast<TBaudRate>(i);
        // Dereferenced without a test, so each index below kBaudRateCount must have a speed in
        // BaudRateValue. A new enumerator without one would break this loop for any --baud value
        // it has to pass.
        const std::string speed = std::to_string(*BaudRateValue(rate));
        if (speed == text) {
            out = rate;
            return std::string();
        }
        list += (i == 0 ? "" : ", ") + speed;
    }
    return TextArgs(TrCore("CliOptions", "baud rate '%1' is not one of %2"), {text, list});
}

std::string DataBitsOption(const std::string& text, std::optional<TDataBits>& out) {
    long long bits = 0;
    // The range 5..8 is what keeps the cast below inside the enumeration: 8 becomes index 3, and
    // nothing outside 0..3 can arise.
    std::string error = WholeNumber(TrCore("CliOptions", "data bits"), text, 5, 8, bits);
    if (error.empty()) {
        out = static_cast<TDataBits>(bits - 5);  // 5 data bits is the first member
    }
    return error;
}

std::string ParityValue(const std::string& text, std::optional<TParityBits>& out) {
    // The position of a name is cast straight to TParityBits, so the names must stand in the order
    // of the enumerators, and there must be at least kParityBitsCount of them for the loop to stay
    // inside the array.
    static const char* const kNames[] = {"none", "odd", "even", "mark", "space"};
    for (int i = 0; i < kParityBitsCount; ++i) {
        if (Lower(text) == kNames[i]) {
            out = static_cast<TParityBits>(i);
            return std::string();
        }
    }
    return TextArgs(TrCore("CliOptions", "parity '%1' is not one of none, odd, even, mark, space"),
                    {text});
}

std::string StopBitsValue(const std::string& text, std::optional<TStopBits>& out) {
    // Compared as text, with no conversion to a number, so "2.0" is refused although it equals 2.
    if (text == "1") {
        out = sbOneStopBit;
    } else if (text == "1.5") {
        out = sbOne5StopBits;
    } else if (text == "2") {
        out = sbTwoStopBits;
    } else {
        return TextArgs(TrCore("CliOptions", "stop bits '%1' is not one of 1, 1.5, 2"), {text});
    }
    return std::string();
}

// record --door 05=front: the device at an address and the door it serves.
std::string DoorValue(const std::string& text,
                      std::vector<std::pair<std::uint8_t, std::string>>& doors) {
    const std::size_t eq = text.find('=');
    std::uint8_t address = 0;
    // The split is at the first equals sign, so a position may contain further ones: "05=a=b"
    // gives the position "a=b". An empty position is refused here; an empty address, as in
    // "=front", goes on to AddressValue, which refuses it.
    if (eq == std::string::npos || eq + 1 == text.size()) {
        return TextArgs(TrCore("CliOptions", "--door '%1' is not ADDR=POSITION (05=front)"),
                        {text});
    }
    std::string error = AddressValue("--door", text.substr(0, eq), address);
    if (!error.empty()) {
        return error;
    }
    if (address == 0xFF) {
        return TrCore("CliOptions", "--door FF: the broadcast address is no device's address");
    }
    // Compares the converted bytes, so "5=front" and "05=rear" clash although their texts differ.
    for (const auto& door : doors) {
        if (door.first == address) {
            return TextArgs(TrCore("CliOptions", "--door %1 is given twice"),
                            {AddressText(address)});
        }
    }
    doors.emplace_back(address, text.substr(eq + 1));
    return std::string();
}

// records --since: a UTC date (2026-12-01) or date and time (2026-12-01T08:00:00Z).
std::string SinceValue(const std::string& text, std::optional<std::string>& since) {
    // Checks the length for each character, so a text that is too short gives false and is not
    // read past its end.
    const auto digits = [&text](std::size_t from, std::size_t n) {
        for (std::size_t i = from; i < from + n; ++i) {
            if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) {
                return false;
            }
        }
        return true;
    };
    // Tests the shape by position, not the calendar: four digits, a dash, two digits, a dash, two
    // digits. The length test comes first because the dashes are read by index.
    const bool date = text.size() >= 10 && digits(0, 4) && text[4] == '-' && digits(5, 2) &&
                      text[7] == '-' && digits(8, 2);
    // Either the text ends with the date, or a time follows with at least hours and minutes. The
    // shortest such text is 17 characters, as in 2026-12-01T08:00Z; what stands from the
    // seventeenth on is not looked at, and the whole text is stored as given.
    const bool time = text.size() == 10 || (text.size() >= 17 && text[10] == 'T' && digits(11, 2) &&
                                            text[13] == ':' && digits(14, 2));
    if (!date || !time) {
        return TextArgs(TrCore("CliOptions",
                               "--since '%1' is no UTC date (2026-12-01) or date and time "
                               "(2026-12-01T08:00:00Z)"),
                        {text});
    }
    since = text;
    return std::string();
}

// A whole number in [lo, hi] stored in `target`.
template <typename T>
std::string Number(const std::string& what, long long lo, long long hi, const std::string& text,
                   T& target) {
    long long value = 0;
    std::string error = WholeNumber(what, text, lo, hi, value);
    if (error.empty()) {
        // The cast loses nothing as long as lo and hi fit T; the callers see to that, for example
        // with 0..255 for a byte.
        target = static_cast<T>(value);
    }
    return error;
}

// Chosen over the template above for optional targets because it is the more specialised match. It
// parses into a plain T first, so a refused text leaves the optional as it was, and a later test
// for presence still means that a good value was given.
template <typename T>
std::string Number(const std::string& what, long long lo, long long hi, const std::string& text,
                   std::optional<T>& target) {
    T value{};
    std::string error = Number(what, lo, hi, text, value);
    if (error.empty()) {
        target = value;
    }
    return error;
}

// A text that must not be empty.
std::string Text(const std::string& emptyMessage, const std::string& text,
                 std::optional<std::string>& target) {
    // The caller brings the whole message, already translated, because each option words it
    // differently. The message must not be empty itself, or the refusal would read as success.
    if (text.empty()) {
        return emptyMessage;
    }
    target = text;
    return std::string();
}

// The scope of an option that belongs to some commands only (the others belong to every command).
constexpr unsigned long long Only(std::initializer_list<Command> commands) {
    // One bit for each command, placed by the enumerator's value: value 3 sets bit 3, which is 8.
    // The values must stay below 64, the width of the mask.
    unsigned long long bits = 0;
    for (const Command c : commands) {
        bits |= 1ull << static_cast<unsigned>(c);
    }
    return bits;
}

bool InScope(unsigned long long scope, Command command) {
    // A scope of zero stands for every command, so an option meant for some commands needs a
    // non-empty Only list in the table.
    return scope == 0 || (scope & Only({command})) != 0;
}

// The positional arguments of a command: what it needs, and the checks of each.
std::string TakePositionals(CliOptions& o, const std::vector<std::string>& words) {
    // Wants exactly n words. With too few it returns the text passed in, with too many it names
    // the first one beyond n. After an empty result the caller may read words[0] to words[n - 1]
    // without a further test.
    const auto need = [&words](std::size_t n, const std::string& what) -> std::string {
        if (words.size() < n) {
            return what;
        }
        if (words.size() > n) {
            return TextArgs(TrCore("CliOptions", "unexpected argument '%1'"), {words[n]});
        }
        return std::string();
    };
    switch (o.command) {
        case Command::Help:
            if (words.size() > 1) {
                return TextArgs(TrCore("CliOptions", "unexpected argument '%1'"), {words[1]});
            }
            if (!words.empty()) {
                o.helpFor = CommandNamed(words[0]);
                // "help help" is refused in the same way as an unknown name, so after success
                // helpFor is either a command other than help or, with no word given, left as it
                // was.
                if (o.helpFor == Command::None || o.helpFor == Command::Help) {
                    return TextArgs(TrCore("CliOptions", "unknown command '%1'"), {words[0]});
                }
            }
            return std::string();
        case Command::SetAddress: {
            std::string error =
                need(1, TrCore("CliOptions", "set-address needs the new address (NEW: 00..FF)"));
            // words[0] exists here only because need(1) returned no error; the test has to stay
            // ahead of the conversion. The cases below follow the same pattern.
            return error.empty()
                       ? AddressValue(TrCore("CliOptions", "new address"), words[0], o.newAddress)
                       : error;
        }
        case Command::SetDebounce: {
            std::string error =
                need(1, TrCore("CliOptions", "set-debounce needs the delay (DELAY: 0..255)"));
            return error.empty()
                       ? Number(TrCore("CliOptions", "debounce delay"), 0, 255, words[0], o.delay)
                       : error;
        }
        case Command::SetSensitivity: {
            std::string error =
                need(1, TrCore("CliOptions", "set-sensitivity needs the value (VALUE: 0..255)"));
            return error.empty() ? Number(TrCore("CliOptions", "sensitivity"), 0, 255, words[0],
                                          o.sensitivity)
                                 : error;
        }
        case Command::SaveProfile:
        case Command::DiffProfile: {
            std::string error =
                need(1, TextArgs(TrCore("CliOptions", "%1 needs the profile file (FILE)"),
                                 {CommandName(o.command)}));
            if (error.empty()) {
                return Text(TrCore("CliOptions", "the profile file name is empty"), words[0],
                            o.profile);
            }
            return error;
        }
        case Command::Records:
            // Takes no word, "push" or "sheet". The message names the last word, which is the
            // surplus one in "records push now" and the unknown one in "records foo". RecordsCheck
            // reads the two flags set below, so it has to run after this.
            if (words.size() > 1 ||
                (words.size() == 1 && words[0] != "push" && words[0] != "sheet")) {
                return TextArgs(TrCore("CliOptions", "unexpected argument '%1'"), {words.back()});
            }
            o.push = words.size() == 1 && words[0] == "push";
            o.sheet = words.size() == 1 && words[0] == "sheet";
            return std::string();
        default:
            // No command line has fewer than zero words, so the empty text is not used as a
            // message and this only refuses surplus words.
            return need(0, std::string());
    }
}

// What goes with apply: a profile, or single values; --all with a profile only.
std::string ApplyCheck(const CliOptions& o, bool addressGiven) {
    // The optionals are tested for presence, not for their value, so --debounce 0 counts as a
    // value to apply.
    const bool values = o.applyAddress || o.applyDebounce || o.mode || o.applySensitivity;
    if (o.command != Command::Apply) {
        return std::string();
    }
    // The first two tests leave exactly one source of settings, a profile or single values. The
    // --all test that follows can therefore rest on the profile alone.
    if (o.profile && values) {
        return TrCore("CliOptions",
                      "--profile excludes --set-address, --debounce, --mode and --sensitivity");
    }
    if (!o.profile && !values) {
        return TrCore("CliOptions",
                      "apply needs --profile FILE, or at least one of --set-address, "
                      "--debounce, --mode, --sensitivity");
    }
    if (o.all && !o.profile) {
        return TrCore("CliOptions", "--all needs --profile FILE");
    }
    if (o.all && addressGiven) {
        return TrCore(
            "CliOptions",
            "--all applies to every device the scan finds: --address does not go with it");
    }
    // Goes by the values and not by whether the options were given: --from 00 --to FE names the
    // full range and passes without --all, while any narrower range needs it.
    if (!o.all && (o.from != 0x00 || o.to != 0xFE)) {
        return TrCore("CliOptions", "--from and --to go with --all");
    }
    return std::string();
}

// A new address that would reach every device of a bus, or make a device answer only broadcasts.
std::string BroadcastCheck(const CliOptions& o) {
    // Only these two commands write an address, and apply does so only with --set-address. With
    // --broadcast the user has accepted both cases refused below.
    const bool writesAddress =
        o.command == Command::SetAddress || (o.command == Command::Apply && o.applyAddress);
    if (!writesAddress || o.broadcast) {
        return std::string();
    }
    // The two commands keep the new address in different fields: apply in an optional, set-address
    // in a plain byte filled from its positional argument.
    const std::uint8_t newAddress =
        o.command == Command::Apply && o.applyAddress ? *o.applyAddress : o.newAddress;
    if (newAddress == 0xFF) {
        return TrCore("CliOptions",
                      "FF is the broadcast address: a device given it answers only broadcasts; "
                      "add --broadcast to write it anyway");
    }
    // FF is also the address used when --address is left out, as the option's help says, so
    // "set-address 07" alone ends here and has to name the device or say --broadcast.
    if (o.address == 0xFF) {
        return TrCore("CliOptions",
                      "the new address would go to the broadcast address FF, which every device "
                      "on the line takes; give the device's --address, or --broadcast when it is "
                      "alone on the line");
    }
    return std::string();
}

// check's --address: the doors' addresses, each two hexadecimal digits of its own device (FF,
// which every device answers, names no door), none twice. Any other command takes one address.
std::string DoorAddresses(CliOptions& o, bool addressGiven) {
    if (o.command != Command::Check) {
        // The --address handler puts any text with a comma aside unchecked, since it may run
        // before the command is known. For commands other than check the refusal that was put off
        // is given here, in the wording of AddressValue.
        return o.addressList.empty() ? std::string()
                                     : TextArgs(TrCore("CliOptions",
                                                       "%1 '%2' is not one or two hexadecimal "
                                                       "digits (00..FF)"),
                                                {TrCore("CliOptions", "address"), o.addressList});
    }
    if (!addressGiven) {
        return TrCore("CliOptions",
                      "check needs the doors' addresses: --address 06,07,08 (one door: "
                      "--address 06)");
    }
    if (!o.addressList.empty()) {
        // Drops what an earlier single --address stored, so the list replaces it instead of adding
        // to it.
        o.addresses.clear();
        std::size_t from = 0;
        // Cuts the text at each comma. For "06,07" the first pass takes "06" and moves on to
        // position 3, and the second finds no comma, takes the rest and stops. A trailing comma,
        // as in "06,", leaves an empty last item, which is refused like the one in "06,,08".
        for (;;) {
            const std::size_t comma = o.addressList.find(',', from);
            const std::string item = o.addressList.substr(
                from, comma == std::string::npos ? std::string::npos : comma - from);
            if (item.empty()) {
                return TextArgs(TrCore("CliOptions", "the address list '%1' has an empty item"),
                                {o.addressList});
            }
            const std::optional<std::uint8_t> a = HexByte(item);
            if (!a) {
                return TextArgs(TrCore("CliOptions",
                                       "address '%1' of the list '%2' is not one or two "
                                       "hexadecimal digits (00..FE)"),
                                {item, o.addressList});
            }
            o.addresses.push_back(*a);
            if (comma == std::string::npos) {
                break;
            }
            from = comma + 1;
        }
    }
    // Runs for a single address too, which the option's handler stored in addresses, so check
    // refuses --address FF whether it stands alone or in a list.
    for (std::size_t i = 0; i < o.addresses.size(); ++i) {
        if (o.addresses[i] == 0xFF) {
            return TrCore("CliOptions",
                          "FF is the broadcast address, which every device answers: give each "
                          "door's own address (00..FE)");
        }
        // Compares each address with those before it, as bytes, so "6,06" is found to be the same
        // door given twice.
        for (std::size_t j = 0; j < i; ++j) {
            if (o.addresses[j] == o.addresses[i]) {
                return TextArgs(TrCore("CliOptions",
                                       "address %1 is given twice: each door has its own address"),
                                {AddressText(o.addresses[i])});
            }
        }
    }
    return std::string();
}

// What goes with record and records.
std::string RecordsCheck(CliOptions& o) {
    if (o.command == Command::Record && !o.vehicle) {
        return TrCore("CliOptions", "record needs --vehicle N (the vehicle's fleet number)");
    }
    if (o.command != Command::Records) {
        return std::string();
    }
    // Tested before the sheet branch so that listing and push refuse these two options alike; only
    // a sheet can use them.
    if (!o.sheet && (o.pdf || o.recordId)) {
        return TrCore("CliOptions", "--pdf and --id go with records sheet");
    }
    if (o.sheet) {
        if (!o.pdf) {
            return TrCore("CliOptions", "records sheet needs --pdf FILE (the sheet's file)");
        }
        // Equal means both given or neither given; a sheet needs exactly one way to pick its
        // record.
        if (o.vehicle.has_value() == o.recordId.has_value()) {
            return TrCore("CliOptions",
                          "records sheet needs either --vehicle N (its newest record) or --id "
                          "UUID");
        }
        if (o.since || o.technician || o.csv || o.json || o.toText) {
            return TrCore("CliOptions",
                          "records sheet writes one vehicle: --since, --technician, --csv, --json "
                          "and --to do not go with it");
        }
    }
    if (o.push) {
        // The handler of --to stores its text without any test, so an empty URL has to be caught
        // here.
        if (!o.toText || o.toText->empty()) {
            return TrCore("CliOptions", "records push needs --to URL (the records server)");
        }
        if (o.vehicle || o.since || o.technician || o.csv) {
            return TrCore("CliOptions",
                          "records push copies every vehicle: --vehicle, --since, --technician "
                          "and --csv do not go with it");
        }
        // Copied only after the checks, so pushTo is set for a push and stays untouched for the
        // other forms of records.
        o.pushTo = o.toText;
    } else if (o.toText) {
        // The scope table lets --to through for records as a whole; a plain listing has no use for
        // it, and a sheet was refused above.
        return TrCore("CliOptions", "--to goes with records push");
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
    // None doubles as "no such command". ParseCliOptions and the help case both turn it into the
    // unknown-command message.
    return Command::None;
}

// The table is built on the first call and then shared. Its row numbers matter: ParseCliOptions
// gets the options seen as row indexes and looks up their scope and name here. Handlers run in the
// order of the command line and may not assume that o.command is set.
const std::vector<Option<CliOptions>>& CliOptionTable() {
    // tr: CliOptions (the help texts, translated by OptionHelp)
    static const std::vector<Option<CliOptions>> kTable = {
        {"--port", nullptr, "PATH|COMn",
         QT_TRANSLATE_NOOP("CliOptions",
                           "the serial device: a path such as /dev/ttyUSB0, or COM1..COM8\n"
                           "mapped through the \"PORT NAMES\" section of config.ini exactly\n"
                           "as configutil maps it (default /dev/ttyS0..7); default: the\n"
                           "port of config.ini"),
         [](CliOptions& o, const std::string& v) {
             return Text(
                 TrCore("CliOptions", "the port is empty (give a device path or COM1..COM8)"), v,
                 o.port);
         }},
        {"--baud", nullptr, "RATE",
         QT_TRANSLATE_NOOP("CliOptions",
                           "110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400,\n"
                           "56000, 57600 or 115200; default: config.ini, else 19200;\n"
                           "scan also takes all (the bus at every speed)"),
         [](CliOptions& o, const std::string& v) {
             // Leaves baudRate alone, since no single speed describes this case; everyBaud carries
             // the request instead.
             if (v == "all") {
                 o.everyBaud = true;  // scan only, checked after the command is known
                 return std::string();
             }
             return BaudValue(v, o.baudRate);
         }},
        {"--data-bits", nullptr, "N",
         QT_TRANSLATE_NOOP("CliOptions", "5..8; default: config.ini, else 8"),
         [](CliOptions& o, const std::string& v) { return DataBitsOption(v, o.dataBits); }},
        {"--parity", nullptr, "P",
         QT_TRANSLATE_NOOP("CliOptions",
                           "none, odd, even, mark or space; default: config.ini, else none"),
         [](CliOptions& o, const std::string& v) { return ParityValue(v, o.parity); }},
        {"--stop-bits", nullptr, "N",
         QT_TRANSLATE_NOOP("CliOptions", "1, 1.5 or 2; default: config.ini, else 2"),
         [](CliOptions& o, const std::string& v) { return StopBitsValue(v, o.stopBits); }},
        {"--address", nullptr, "HEX",
         QT_TRANSLATE_NOOP("CliOptions",
                           "the device asked, 00..FF; default FF (the broadcast address,\n"
                           "as the window's address field), which only a single device\n"
                           "on the line may be asked"),
         [](CliOptions& o, const std::string& v) {
             if (v.find(',') != std::string::npos) {
                 o.addressList = v;  // the doors of check, read once the command is known
                 return NoProblem();
             }
             // A single address given after a list takes the list's place, or DoorAddresses would
             // still use the list.
             o.addressList.clear();
             std::string error = AddressValue(TrCore("CliOptions", "address"), v, o.address);
             if (error.empty()) {
                 // Kept as a list of one as well, so check treats one door and several alike.
                 o.addresses = {o.address};
             }
             return error;
         }},
        {"--timeout", nullptr, "MS",
         QT_TRANSLATE_NOOP("CliOptions",
                           "how long to wait for each answer, 1..60000; default 300 (the\n"
                           "window's answer time-out), for scan see below"),
         [](CliOptions& o, const std::string& v) {
             return Number(TrCore("CliOptions", "time-out (ms)"), 1, 60000, v, o.timeoutMs);
         }},
        {"--retries", nullptr, "N",
         QT_TRANSLATE_NOOP("CliOptions",
                           "send a request again up to N times (0..10) when no matching\n"
                           "answer came; default 0"),
         [](CliOptions& o, const std::string& v) {
             return Number(TrCore("CliOptions", "retries"), 0, 10, v, o.retries);
         }},
        {"--json", nullptr, nullptr,
         QT_TRANSLATE_NOOP("CliOptions", "one JSON object per result on standard output"),
         SetFlag<&CliOptions::json>},
        {"--config", nullptr, "FILE",
         QT_TRANSLATE_NOOP("CliOptions",
                           "the settings file; default config.ini beside the program when\n"
                           "that folder is writable and not an installation (a portable\n"
                           "copy), else ~/.config/configutil/config.ini, as configutil"),
         [](CliOptions& o, const std::string& v) {
             return Text(TrCore("CliOptions", "the settings file name is empty"), v, o.config);
         }},
        {"--lang", nullptr, "ru|en",
         QT_TRANSLATE_NOOP("CliOptions",
                           "the language of messages and help: Russian or English;\n"
                           "default: the Language key of the COUNTERCTL section of\n"
                           "config.ini, else the locale (Russian for a Russian one,\n"
                           "English otherwise); JSON output never changes"),
         [](CliOptions& o, const std::string& v) {
             // The parsed result serves only as a test; the text itself is stored.
             if (!ParseLanguage(v)) {
                 return TextArgs(TrCore("CliOptions", "language '%1' is not ru or en"), {v});
             }
             o.language = v;
             return NoProblem();
         }},
        {"--help", "-h", nullptr,
         QT_TRANSLATE_NOOP("CliOptions", "this help; with a command, the command's help"),
         SetFlag<&CliOptions::help>},
        {"--version", "-V", nullptr, QT_TRANSLATE_NOOP("CliOptions", "the version"),
         SetFlag<&CliOptions::version>},
        // The options of some commands; their help is in the command's help text.
        {"--reset", nullptr, nullptr, nullptr, SetFlag<&CliOptions::reset>,
         Only({Command::Counters})},
        {"--profile", nullptr, "FILE", nullptr,
         [](CliOptions& o, const std::string& v) {
             return Text(TrCore("CliOptions", "the profile file name is empty"), v, o.profile);
         },
         Only({Command::Apply, Command::Record})},
        {"--all", nullptr, nullptr, nullptr,
         [](CliOptions& o, const std::string&) {
             // apply --all and watch --all: read apart once the command is known
             o.all = true;
             return NoProblem();
         },
         Only({Command::Apply, Command::Watch})},
        {"--with-address", nullptr, nullptr, nullptr, SetFlag<&CliOptions::withAddress>,
         Only({Command::SaveProfile})},
        {"--name", nullptr, "TEXT", nullptr,
         [](CliOptions& o, const std::string& v) {
             // Taken as it is: a name may be empty, unlike the file names that go through Text.
             o.profileName = v;
             return NoProblem();
         },
         Only({Command::SaveProfile})},
        {"--note", nullptr, "TEXT", nullptr,
         [](CliOptions& o, const std::string& v) {
             o.profileNote = v;
             return NoProblem();
         },
         Only({Command::SaveProfile, Command::Record})},
        {"--broadcast", nullptr, nullptr, nullptr, SetFlag<&CliOptions::broadcast>,
         Only({Command::SetAddress, Command::Apply})},
        {"--verify", nullptr, nullptr, nullptr, SetFlag<&CliOptions::verify>,
         Only(
             {Command::SetAddress, Command::SetDebounce, Command::SetSensitivity, Command::Apply})},
        {"--mode", nullptr, "door|always", nullptr,
         [](CliOptions& o, const std::string& v) { return ModeValue(v, o.mode); },
         Only({Command::SetDebounce, Command::Apply})},
        {"--interval", nullptr, "MS", nullptr,
         [](CliOptions& o, const std::string& v) {
             return Number(TrCore("CliOptions", "interval (ms)"), 10, 3600000, v, o.intervalMs);
         },
         Only({Command::Watch, Command::Check})},
        {"--count", nullptr, "N", nullptr,
         [](CliOptions& o, const std::string& v) {
             return Number(TrCore("CliOptions", "count"), 1, 1000000000, v, o.count);
         },
         Only({Command::Watch, Command::AssignAddresses, Command::Check})},
        {"--factory", nullptr, "HEX", nullptr,
         [](CliOptions& o, const std::string& v) {
             std::string error = AddressValue("--factory", v, o.factory);
             // FF passes as an address, so it needs its own test. Ruling it out also keeps the
             // factory + 1 in ParseCliOptions from wrapping round to 00.
             if (error.empty() && o.factory == 0xFF) {
                 error = TrCore("CliOptions",
                                "--factory FF: the broadcast address is no factory address");
             }
             return error;
         },
         Only({Command::AssignAddresses})},
        {"--csv", nullptr, nullptr, nullptr, SetFlag<&CliOptions::csv>,
         Only({Command::Watch, Command::Check, Command::Records})},
        {"--save", nullptr, nullptr, nullptr, SetFlag<&CliOptions::save>,
         Only({Command::FindBaud})},
        {"--from", nullptr, "HEX", nullptr,
         [](CliOptions& o, const std::string& v) {
             // The value alone cannot show whether --from was typed, and assign-addresses picks
             // its own start when it was not.
             o.fromGiven = true;
             return AddressValue("--from", v, o.from);
         },
         Only({Command::Scan, Command::Apply, Command::ResetAll, Command::AssignAddresses,
               Command::Watch, Command::Record})},
        {"--to", nullptr, "HEX", nullptr,
         [](CliOptions& o, const std::string& v) {
             // An address, or the database of records push: read once the command is known.
             o.toText = v;
             return NoProblem();
         },
         Only({Command::Scan, Command::Apply, Command::ResetAll, Command::Watch, Command::Record,
               Command::Records})},
        {"--db", nullptr, "URL|FILE", nullptr,
         [](CliOptions& o, const std::string& v) {
             return Text(TrCore("CliOptions",
                                "the records database is empty (give a "
                                "postgresql:// URL or an SQLite file)"),
                         v, o.db);
         },
         Only({Command::Record, Command::Records})},
        {"--vehicle", nullptr, "N", nullptr,
         [](CliOptions& o, const std::string& v) {
             return Text(TrCore("CliOptions", "the vehicle's fleet number is empty"), v, o.vehicle);
         },
         Only({Command::Record, Command::Records})},
        {"--door", nullptr, "ADDR=POS", nullptr,
         [](CliOptions& o, const std::string& v) { return DoorValue(v, o.doors); },
         Only({Command::Record})},
        {"--technician", nullptr, "NAME", nullptr,
         [](CliOptions& o, const std::string& v) {
             return Text(TrCore("CliOptions", "the technician's name is empty"), v, o.technician);
         },
         Only({Command::Record, Command::Records})},
        {"--pdf", nullptr, "FILE", nullptr,
         [](CliOptions& o, const std::string& v) {
             return Text(TrCore("CliOptions", "the sheet's file name is empty"), v, o.pdf);
         },
         Only({Command::Records})},
        {"--id", nullptr, "UUID", nullptr,
         [](CliOptions& o, const std::string& v) {
             return Text(TrCore("CliOptions", "the record's id is empty"), v, o.recordId);
         },
         Only({Command::Records})},
        {"--since", nullptr, "DATE", nullptr,
         [](CliOptions& o, const std::string& v) { return SinceValue(v, o.since); },
         Only({Command::Records})},
        {"--set-address", nullptr, "NEW", nullptr,
         [](CliOptions& o, const std::string& v) {
             std::uint8_t a = 0;
             // Converted into a local byte first, so applyAddress, whose presence alone makes
             // apply write an address, is set only by a good value.
             std::string error = AddressValue(TrCore("CliOptions", "new address"), v, a);
             if (error.empty()) {
                 o.applyAddress = a;
             }
             return error;
         },
         Only({Command::Apply})},
        {"--debounce", nullptr, "DELAY", nullptr,
         [](CliOptions& o, const std::string& v) {
             return Number(TrCore("CliOptions", "debounce delay"), 0, 255, v, o.applyDebounce);
         },
         Only({Command::Apply})},
        {"--sensitivity", nullptr, "VALUE", nullptr,
         [](CliOptions& o, const std::string& v) {
             return Number(TrCore("CliOptions", "sensitivity"), 0, 255, v, o.applySensitivity);
         },
         Only({Command::Apply})},
    };
    return kTable;
}

ParsedCommandLine ParseCliOptions(const std::vector<std::string>& args) {
    ParsedCommandLine result;
    CliOptions& o = result.options;
    std::vector<std::string> words;
    OptionSyntax syntax;
    syntax.dashNumberIsArgument =
        true;  // a negative number given as a value: refused with its range
    const OptionsRead read = ReadOptions(
        args, CliOptionTable(), o,
        [&words](CliOptions& options, const std::string& word) {
            // The first plain word is the command and the later ones are its arguments. They are
            // only collected here, because options may stand between them and their checks need
            // the whole line.
            if (options.command != Command::None) {
                words.push_back(word);
                return NoProblem();
            }
            options.command = CommandNamed(word);
            return options.command == Command::None
                       ? TextArgs(TrCore("CliOptions", "unknown command '%1'"), {word})
                       : NoProblem();
        },
        syntax);
    if (read.error) {
        result.error = OptionErrorText(read.error);
        return result;
    }

    if (o.help || o.version) {
        // Returns before the scope and argument checks, so "set-address --help" works without the
        // new address it would otherwise need. "help --help" gives the general help, as helpFor is
        // None then.
        o.helpFor = o.command == Command::Help ? Command::None : o.command;
        return result;  // nothing else matters
    }
    if (o.command == Command::None) {
        result.error = TrCore("CliOptions", "no command given");
        return result;
    }
    // Scopes can be tested only now, since an option may stand before its command, as in "--reset
    // counters". The message names the first option seen that does not fit.
    for (const std::size_t row : read.seen) {
        const Option<CliOptions>& option = CliOptionTable()[row];
        if (!InScope(option.scope, o.command)) {
            result.error =
                TextArgs(TrCore("CliOptions", "option %1 does not belong to the command '%2'"),
                         {option.name, CommandName(o.command)});
            return result;
        }
    }
    // For these commands --to is the upper address. It has to be converted before the range tests
    // below and before ApplyCheck, which all read o.to; records keeps the text for RecordsCheck.
    if (o.toText && o.command != Command::Records) {
        result.error = AddressValue("--to", *o.toText, o.to);
        if (!result.error.empty()) {
            return result;
        }
    }
    result.error = TakePositionals(o, words);
    if (!result.error.empty()) {
        return result;
    }
    result.error = RecordsCheck(o);
    if (!result.error.empty()) {
        return result;
    }
    if (o.csv && o.json) {
        result.error = TrCore("CliOptions", "--csv and --json exclude each other");
        return result;
    }
    // The two flags exclude each other by now, so the order of this choice does not matter. Lines
    // is what remains when neither is given.
    o.watchFormat = o.csv ? WatchFormat::Csv : o.json ? WatchFormat::Json : WatchFormat::Lines;
    if (o.command == Command::Watch) {
        // The table stores --all in one field for two commands. Moving it here leaves o.all
        // meaning apply's --all only, and gives the tests below a flag of watch's own.
        o.watchAll = o.all;
        o.all = false;
        // --from has a flag, but --to is recognised by its value, so --to FE alone does not count
        // as giving a range.
        bool rangeGiven = o.fromGiven || o.to != 0xFE;
        if (rangeGiven && !o.watchAll) {
            result.error = TrCore("CliOptions", "--from and --to go with watch --all");
            return result;
        }
    }
    if (o.everyBaud && o.command != Command::Scan) {
        result.error = TrCore("CliOptions", "--baud all belongs to the command 'scan' only");
        return result;
    }
    // Equal ends are allowed and mean one address. Watch is tested only with --all, since it scans
    // nothing otherwise.
    if ((o.command == Command::Scan || o.command == Command::Apply ||
         o.command == Command::ResetAll || o.watchAll) &&
        o.from > o.to) {
        result.error = TrCore("CliOptions", "the scan range is empty: --from is above --to");
        return result;
    }
    if (o.command == Command::AssignAddresses) {
        if (!o.fromGiven) {
            // Starts right after the factory address, which a new device still answers under:
            // factory 01 gives 02. Factory FE gives FF, which the next test refuses.
            o.from = static_cast<std::uint8_t>(o.factory + 1);
        }
        if (o.from > 0xFE) {
            result.error = TrCore("CliOptions", "assign-addresses: --from must be 00..FE");
            return result;
        }
    }
    // Looked up among the options seen, because a typed --address FF leaves the same value as no
    // --address at all, and the checks below treat the two differently.
    bool addressGiven = false;
    for (const std::size_t row : read.seen) {
        addressGiven = addressGiven || std::string(CliOptionTable()[row].name) == "--address";
    }
    // Comes before the other address checks, so a list given to a command that takes one address
    // is refused as such, and not by a later message about --all or broadcasts.
    result.error = DoorAddresses(o, addressGiven);
    if (!result.error.empty()) {
        return result;
    }
    if (o.watchAll && addressGiven) {
        result.error = TrCore("CliOptions",
                              "watch --all polls every device the scan finds: --address does not "
                              "go with it");
        return result;
    }
    result.error = ApplyCheck(o, addressGiven);
    if (!result.error.empty()) {
        return result;
    }
    // Runs last, so the advice to add --broadcast is given only for a command line that is valid
    // in all other respects.
    result.error = BroadcastCheck(o);
    return result;
}
