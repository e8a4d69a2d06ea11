// Qt-free.
#include "DeviceProfile.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Receiver.h"
#include "TrCore.h"

namespace {

// Reads a device profile from JSON text, writes one back as text and words the errors of both the
// file and its content. ReadProfile checks the size, parses, and hands the tree to Read, whose
// helpers check one member at a time and throw at the first problem; ReadProfile catches that, so
// the caller gets the error as a value. The profile keeps the whole parsed document, and
// ProfileText sets the known members into a copy of it, so members that were read but not
// understood survive a rewrite. Errors carry the dotted path of the field, which ProfileErrorText
// puts into its message.
struct Failure {
    ProfileError error;
};

[[noreturn]] void Fail(ProfileError error) {
    throw Failure{std::move(error)};
}

// "settings" and "mode" give "settings.mode"; a member of the root keeps its bare name.
// ProfileErrorText recognises a setting by the "settings." prefix, so the separator must stay the
// same in both places.
std::string Path(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "." + name;
}

// What a value is, for "a whole number is expected, found text".
// Shown to the user, so in the user's language (JSON's own words stay as they are).
std::string Found(const JsonValue& v) {
    switch (v.type) {
        case JsonValue::Type::Null:
            return "null";
        case JsonValue::Type::Bool:
            return v.boolean ? "true" : "false";
        case JsonValue::Type::Number:
            return TextArgs(TrCore("DeviceProfile", "number %1"), {v.text});
        case JsonValue::Type::String:
            return TrCore("DeviceProfile", "text");
        case JsonValue::Type::Array:
            return TrCore("DeviceProfile", "a list");
        case JsonValue::Type::Object:
            return TrCore("DeviceProfile", "an object");
    }
    return std::string();
}

// Object, Text and Integer go on to use the value right after calling this, which is correct only
// because it never returns.
[[noreturn]] void WrongType(const std::string& field, ProfileType expected, const JsonValue& v) {
    ProfileError e;
    e.problem = ProfileProblem::WrongType;
    e.field = field;
    e.expected = expected;
    e.found = Found(v);
    Fail(e);
}

// Checks presence only; the caller passes the result on to Object, Text or Integer, which check
// the type.
const JsonValue& Required(const JsonValue& object, const std::string& parent,
                          const std::string& name) {
    const JsonValue* v = object.Member(name);
    if (v == nullptr) {
        ProfileError e;
        e.problem = ProfileProblem::Missing;
        e.field = Path(parent, name);
        Fail(e);
    }
    return *v;
}

const JsonValue& Object(const JsonValue& v, const std::string& field) {
    if (v.type != JsonValue::Type::Object) {
        WrongType(field, ProfileType::Object, v);
    }
    return v;
}

std::string Text(const JsonValue& v, const std::string& field) {
    if (v.type != JsonValue::Type::String) {
        WrongType(field, ProfileType::Text, v);
    }
    return v.text;
}

// Only an absent member counts as no value. One that is there with another type, null included,
// ends the read with WrongType.
std::optional<std::string> OptionalText(const JsonValue& object, const std::string& parent,
                                        const std::string& name) {
    const JsonValue* v = object.Member(name);
    if (v == nullptr) {
        return std::nullopt;
    }
    return Text(*v, Path(parent, name));
}

// A whole number within min..max, written without fraction or exponent.
int Integer(const JsonValue& v, const std::string& field, long long min, long long max) {
    // The spelling decides, not the value: 5.0 and 1e2 are refused as the wrong type although both
    // are whole.
    if (v.type != JsonValue::Type::Number || v.text.find_first_of(".eE") != std::string::npos) {
        WrongType(field, ProfileType::Integer, v);
    }
    // A JSON number starts with a minus or a digit, so what is left after the sign is digits only.
    const bool negative = v.text[0] == '-';
    const std::string digits = v.text.substr(negative ? 1 : 0);
    long long value = 0;
    // Any 18 digits fit into a long long, so the loop below cannot overflow. A longer number is
    // not computed at all; JSON allows no leading zeros, so it is far outside the ranges used
    // here.
    bool huge = digits.size() > 18;
    for (std::size_t i = 0; !huge && i < digits.size(); ++i) {
        value = value * 10 + (digits[i] - '0');
    }
    if (negative) {
        value = -value;
    }
    // huge has to be tested as well, because value is still 0 then and would pass a range such as
    // 0..255.
    if (huge || value < min || value > max) {
        ProfileError e;
        e.problem = ProfileProblem::OutOfRange;
        e.field = field;
        e.found = v.text;
        e.min = min;
        e.max = max;
        Fail(e);
    }
    // The narrowing loses nothing as long as callers pass limits that fit an int; those here are
    // at most 1000000.
    return static_cast<int>(value);
}

[[noreturn]] void NotAllowed(const std::string& field, const std::string& found,
                             const std::string& allowed) {
    ProfileError e;
    e.problem = ProfileProblem::NotAllowed;
    e.field = field;
    e.found = found;
    e.allowed = allowed;
    Fail(e);
}

// Takes both cases and returns -1 for anything else, which Address relies on to refuse a bad
// digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Two hexadecimal digits naming one device: 00..FE (FF asks every device of a bus).
std::uint8_t Address(const JsonValue& v, const std::string& field) {
    const std::string text = Text(v, field);
    // A text of the wrong length gets -1 without its characters being touched, so the one test
    // below refuses bad length and bad digits alike. "1A" gives 1 * 16 + 10 = 26; "ff" gives 255
    // and is refused.
    const int hi = text.size() == 2 ? HexDigit(text[0]) : -1;
    const int lo = text.size() == 2 ? HexDigit(text[1]) : -1;
    if (hi < 0 || lo < 0 || hi * 16 + lo == 0xFF) {
        NotAllowed(field, text, "00..FE");
    }
    return static_cast<std::uint8_t>(hi * 16 + lo);
}

// These lists decide what OnlyKnown lets through, so a member that Read learns to take must be
// added here too, or profiles carrying it are refused. Their order is the order shown in the error
// message, and it settles ties in NearestName.
const std::vector<std::string> kDocumentMembers = {"format", "version", "name",
                                                   "note",   "origin",  "settings"};
const std::vector<std::string> kOriginMembers = {"description", "address", "date"};
const std::vector<std::string> kSettingsMembers = {"debounce", "mode", "sensitivity", "address"};

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) {
        text += (text.empty() ? "" : ", ") + n;
    }
    return text;
}

// Refuses the first member of object that is not among known.
void OnlyKnown(const JsonValue& object, const std::string& parent,
               const std::vector<std::string>& known) {
    if (object.type != JsonValue::Type::Object) {
        return;  // the type is refused where the member is read
    }
    for (const auto& member : object.members) {
        bool isKnown = false;
        for (const std::string& k : known) {
            isKnown = isKnown || member.first == k;
        }
        if (!isKnown) {
            ProfileError e;
            e.problem = ProfileProblem::Unknown;
            e.field = Path(parent, member.first);
            e.allowed = Joined(known);
            e.nearest = NearestName(member.first, known);
            Fail(e);
        }
    }
}

// The order of the checks decides which error the user sees, since the first one ends the read:
// format, then version, then unknown members, then the values themselves.
DeviceProfile Read(const JsonValue& root) {
    // Prepared once for both refusals below. found stays empty when there is no format member, and
    // ProfileErrorText picks its wording by that.
    ProfileError foreign;
    foreign.problem = ProfileProblem::NotProfile;
    foreign.field = "format";
    const JsonValue* format = root.Member("format");
    if (root.type != JsonValue::Type::Object || format == nullptr) {
        Fail(foreign);
    }
    if (format->type != JsonValue::Type::String || format->text != kProfileFormat) {
        // A text is reported as it stands, anything else by its kind, such as "null" or "a list".
        foreign.found = format->type == JsonValue::Type::String ? format->text : Found(*format);
        Fail(foreign);
    }

    DeviceProfile p;
    // Kept whole, unknown members included, as the base ProfileText writes into.
    p.document = root;
    // A newer version may add members; what this version knows must still read as it reads.
    p.version = Integer(Required(root, "", "version"), "version", 1, 1000000);
    if (p.version <= kProfileVersion) {
        // Checked before the required members, so a misspelt one is named as such rather than
        // as missing.
        OnlyKnown(root, "", kDocumentMembers);
        if (const JsonValue* origin = root.Member("origin")) {
            OnlyKnown(*origin, "origin", kOriginMembers);
        }
        if (const JsonValue* settings = root.Member("settings")) {
            OnlyKnown(*settings, "settings", kSettingsMembers);
        }
    }
    p.name = OptionalText(root, "", "name");
    p.note = OptionalText(root, "", "note");
    if (const JsonValue* origin = root.Member("origin")) {
        // Called for its check alone. OnlyKnown passes over an origin that is not an object, and a
        // newer version skips OnlyKnown altogether, so the type is refused here.
        Object(*origin, "origin");
        p.originDescription = OptionalText(*origin, "origin", "description");
        p.originAddress = OptionalText(*origin, "origin", "address");
        p.originDate = OptionalText(*origin, "origin", "date");
    }
    const JsonValue& settings = Object(Required(root, "", "settings"), "settings");
    p.settings.debounce =
        Integer(Required(settings, "settings", "debounce"), "settings.debounce", 0, 255);
    const std::string mode = Text(Required(settings, "settings", "mode"), "settings.mode");
    // An unknown word ends in NotAllowed, which throws, so the read never goes on with a mode that
    // was not set. The words listed in the message are written by hand and have to match those
    // CountingModeOf takes.
    if (const std::optional<std::uint8_t> m = CountingModeOf(mode)) {
        p.settings.mode = *m;
    } else {
        NotAllowed("settings.mode", mode, "\"door\", \"always\"");
    }
    p.settings.sensitivity =
        Integer(Required(settings, "settings", "sensitivity"), "settings.sensitivity", 0, 255);
    // The address is optional; without one p.settings.address is left unset, and ProfileText then
    // writes no address member.
    if (const JsonValue* address = settings.Member("address")) {
        p.settings.address = Address(*address, "settings.address");
    }
    return p;
}

// Sets a member in place, or adds it at the end.
void Set(JsonValue& object, const std::string& name, JsonValue value) {
    for (auto& member : object.members) {
        if (member.first == name) {
            // Replacing the value where it stands keeps the members in the order the document had.
            member.second = std::move(value);
            return;
        }
    }
    object.members.emplace_back(name, std::move(value));
}

void Remove(JsonValue& object, const std::string& name) {
    for (auto it = object.members.begin(); it != object.members.end(); ++it) {
        if (it->first == name) {
            // erase invalidates the iterator, so the loop must be left at once. A name that is not
            // there changes nothing.
            object.members.erase(it);
            return;
        }
    }
}

// Removing matters as much as setting: the object may come from the document read earlier and
// still hold a value the profile has since dropped.
void SetOptional(JsonValue& object, const std::string& name,
                 const std::optional<std::string>& value) {
    if (value) {
        Set(object, name, JsonValue::String(*value));
    } else {
        Remove(object, name);
    }
}

// Returns a copy, so the caller has to Set the edited object back into its parent. A member that
// is missing or of another type starts as an empty object.
JsonValue ObjectOr(const JsonValue* existing) {
    return existing != nullptr && existing->type == JsonValue::Type::Object ? *existing
                                                                            : JsonValue::Object();
}

}  // namespace

// Every refusal comes back in result.error; a Failure thrown by the helpers does not leave this
// function.
ProfileRead ReadProfile(const std::string& text) {
    ProfileRead result;
    // Tested before parsing, so an oversized text costs no parse. A text of exactly
    // kProfileMaxBytes is still taken, and the size goes into found for the message.
    if (text.size() > kProfileMaxBytes) {
        result.error.problem = ProfileProblem::TooLarge;
        result.error.found = std::to_string(text.size());
        return result;
    }
    const JsonParse json = ParseJson(text);
    if (json.problem != JsonProblem::None) {
        result.error.problem = ProfileProblem::NotJson;
        // The whole parse result is kept because the message needs its problem, detail, line and
        // column.
        result.error.json = json;
        return result;
    }
    try {
        // Assigned only once Read has returned, so a refused document leaves no half-filled
        // profile behind.
        result.profile = Read(json.value);
    } catch (const Failure& f) {
        result.error = f.error;
    }
    return result;
}

// Starts from a copy of the document the profile was read from, or from an empty object for a
// profile built in code, and overwrites the members known here.
std::string ProfileText(const DeviceProfile& profile) {
    JsonValue root =
        profile.document.type == JsonValue::Type::Object ? profile.document : JsonValue::Object();
    Set(root, "format", JsonValue::String(kProfileFormat));
    // Writes the profile's own version, not kProfileVersion, so a newer document that was read
    // keeps its number together with its extra members.
    Set(root, "version", JsonValue::Number(profile.version));
    SetOptional(root, "name", profile.name);
    SetOptional(root, "note", profile.note);
    // One of the three is enough to keep the origin. With none of them the whole member goes,
    // along with any unknown members inside it.
    if (profile.originDescription || profile.originAddress || profile.originDate) {
        JsonValue origin = ObjectOr(root.Member("origin"));
        SetOptional(origin, "description", profile.originDescription);
        SetOptional(origin, "address", profile.originAddress);
        SetOptional(origin, "date", profile.originDate);
        Set(root, "origin", origin);
    } else {
        Remove(root, "origin");
    }
    // As with origin, edited as a copy and set back at the end, so unknown settings stay in place.
    JsonValue settings = ObjectOr(root.Member("settings"));
    Set(settings, "debounce", JsonValue::Number(profile.settings.debounce));
    Set(settings, "mode", JsonValue::String(CountingModeWord(profile.settings.mode)));
    Set(settings, "sensitivity", JsonValue::Number(profile.settings.sensitivity));
    if (profile.settings.address) {
        Set(settings, "address", JsonValue::String(AddressText(*profile.settings.address)));
    } else {
        Remove(settings, "address");
    }
    Set(root, "settings", settings);
    return JsonText(root) + "\n";
}

// Compares without regard to case but returns the name in its known spelling, or an empty text
// when nothing is close enough; ProfileErrorText then lists the known names instead.
std::string NearestName(const std::string& name, const std::vector<std::string>& known) {
    const auto lower = [](std::string s) {
        for (char& c : s) {
            // Only A to Z are folded, independent of the locale; the bytes of other characters
            // stay as they are.
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return s;
    };
    const std::string a = lower(name);
    // Edits with adjacent swaps (optimal string alignment distance).
    const auto distance = [&a](const std::string& b) {
        // d[i][j] is the number of edits that turn the first i characters of a into the first j of
        // b, so the answer stands in the last cell.
        std::vector<std::vector<std::size_t>> d(a.size() + 1,
                                                std::vector<std::size_t>(b.size() + 1));
        // Against an empty text each character costs one edit, which fills the first column and
        // the first row. The cells after them build on these.
        for (std::size_t i = 0; i <= a.size(); ++i) {
            d[i][0] = i;
        }
        for (std::size_t j = 0; j <= b.size(); ++j) {
            d[0][j] = j;
        }
        for (std::size_t i = 1; i <= a.size(); ++i) {
            for (std::size_t j = 1; j <= b.size(); ++j) {
                const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
                // The cheapest of dropping a character of a, inserting one of b, or replacing one,
                // which is free when the two are equal.
                d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
                // Two neighbours swapped count as one edit: "mdoe" is 1 away from "mode", where
                // two replacements would make it 2.
                if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                    d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
                }
            }
        }
        return d[a.size()][b.size()];
    };
    std::string best;
    std::size_t bestDistance = 0;
    for (const std::string& k : known) {
        const std::size_t dist = distance(lower(k));
        // Up to a third of the known name changed (at least one edit), so "mod" means "mode"
        // but "colour" means nothing.
        const std::size_t limit = std::max<std::size_t>(1, k.size() / 3);
        // The limit is 1 for "mode" (4 / 3) and 3 for "sensitivity" (11 / 3). best.empty() lets
        // the first match in, as bestDistance starts at 0 and no distance is below that. A later
        // name must be strictly nearer, so "nome", one edit from both "name" and "note", gives
        // "name", which is listed first.
        if (dist <= limit && (best.empty() || dist < bestDistance)) {
            best = k;
            bestDistance = dist;
        }
    }
    return best;
}

std::string ProfileErrorText(const ProfileError& e) {
    // Indexed by the number of the JsonProblem, so the entries must follow the order of that
    // enumeration; the empty one stands for None. QT_TRANSLATE_NOOP only marks a text for
    // translation, and the lookup happens when TrCore gets the entry below.
    static const char* const kJsonProblems[] = {
        "",
        QT_TRANSLATE_NOOP("DeviceProfile", "the file is empty"),
        QT_TRANSLATE_NOOP("DeviceProfile", "the file ends in the middle of a value (cut off?)"),
        QT_TRANSLATE_NOOP("DeviceProfile", "unexpected character"),
        QT_TRANSLATE_NOOP("DeviceProfile", "a malformed number"),
        QT_TRANSLATE_NOOP("DeviceProfile", "a control character or a bad escape in a text"),
        QT_TRANSLATE_NOOP("DeviceProfile", "bytes that are not UTF-8"),
        QT_TRANSLATE_NOOP("DeviceProfile", "a field named twice"),
        QT_TRANSLATE_NOOP("DeviceProfile", "values nested too deep"),
        QT_TRANSLATE_NOOP("DeviceProfile", "more text after the document"),
    };
    // Indexed by ProfileType in the same way, and so bound to its order.
    static const char* const kTypes[] = {QT_TRANSLATE_NOOP("DeviceProfile", "an object"),
                                         QT_TRANSLATE_NOOP("DeviceProfile", "a whole number"),
                                         QT_TRANSLATE_NOOP("DeviceProfile", "a text")};
    switch (e.problem) {
        case ProfileProblem::None:
            return std::string();
        case ProfileProblem::FileMissing:
            return TrCore("DeviceProfile", "no such file");
        case ProfileProblem::FileUnreadable:
            return e.found.empty()
                       ? TrCore("DeviceProfile", "cannot be read")
                       : TextArgs(TrCore("DeviceProfile", "cannot be read: %1"), {e.found});
        case ProfileProblem::TooLarge:
            return TextArgs(
                TrCore("DeviceProfile", "not a device profile: %1 bytes, a profile has at most %2"),
                {e.found, std::to_string(kProfileMaxBytes)});
        case ProfileProblem::NotJson: {
            std::string problem =
                TrCore("DeviceProfile", kJsonProblems[static_cast<int>(e.json.problem)]);
            // The detail goes behind the translated problem in quotes and is not translated
            // itself.
            if (!e.json.detail.empty()) {
                problem += " '" + e.json.detail + "'";
            }
            // An empty document has no place to point at, so line and column are left out.
            if (e.json.problem == JsonProblem::Empty) {
                return TextArgs(TrCore("DeviceProfile", "not a JSON document: %1"), {problem});
            }
            return TextArgs(
                TrCore("DeviceProfile", "not a JSON document: %1 at line %2, column %3"),
                {problem, std::to_string(e.json.line), std::to_string(e.json.column)});
        }
        case ProfileProblem::NotProfile:
            // found is empty both when format is missing and when it is an empty text; the first
            // wording serves both.
            return e.found.empty()
                       ? TextArgs(
                             TrCore("DeviceProfile", "not a device profile: no \"format\": \"%1\""),
                             {kProfileFormat})
                       : TextArgs(TrCore("DeviceProfile",
                                         "not a device profile: \"format\" is %1, not \"%2\""),
                                  {JsonQuoted(e.found), kProfileFormat});
        case ProfileProblem::Missing:
            return TextArgs(TrCore("DeviceProfile", "%1: missing"), {e.field});
        case ProfileProblem::WrongType:
            return TextArgs(
                TrCore("DeviceProfile", "%1: %2 is expected, found %3"),
                {e.field, TrCore("DeviceProfile", kTypes[static_cast<int>(e.expected)]), e.found});
        case ProfileProblem::OutOfRange:
            return TextArgs(TrCore("DeviceProfile", "%1: %2 is outside %3..%4"),
                            {e.field, e.found, std::to_string(e.min), std::to_string(e.max)});
        case ProfileProblem::NotAllowed:
            return TextArgs(TrCore("DeviceProfile", "%1: %2 is not one of %3"),
                            {e.field, JsonQuoted(e.found), e.allowed});
        case ProfileProblem::Unknown: {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: "settings.mod" is a setting, while a misspelt "setings" at the root is a
            // field.
            const bool setting = e.field.rfind("settings.", 0) == 0;
            // A near name is offered alone; the full list of known names is shown only when
            // NearestName found none.
            if (!e.nearest.empty()) {
                return TextArgs(
                    setting ? TrCore("DeviceProfile", "%1: unknown setting, did you mean %2?")
                            : TrCore("DeviceProfile", "%1: unknown field, did you mean %2?"),
                    {e.field, e.nearest});
            }
            return TextArgs(setting ? TrCore("DeviceProfile", "%1: unknown setting (known: %2)")
                                    : TrCore("DeviceProfile", "%1: unknown field (known: %2)"),
                            {e.field, e.allowed});
        }
    }
    return std::string();
}
