// Qt-free. A device profile: the settings a sensor keeps (debounce delay, counting mode,
// sensitivity, and the bus address only when asked for), with an optional name and note and where
// the settings came from, as a small JSON document:
//
//   {
//     "format": "configutil-device-profile",
//     "version": 1,
//     "name": "Depot 3",
//     "note": "doors with slow closers",
//     "origin": {"description": "...", "address": "05", "date": "2026-12-16T11:08:17Z"},
//     "settings": {"debounce": 20, "mode": "door", "sensitivity": 150, "address": "07"}
//   }
//
// Reading is strict: a file that is no JSON, is another program's document, lacks a setting, has
// a value of the wrong type or outside its range gives an error naming the field and why, and no
// profile at all; nothing is clamped. A member this version does not define is refused with the
// nearest name it knows (a misspelt "sensitivty" must not leave the sensitivity unset unnoticed),
// unless the document says it is of a newer version: then such members are kept, written back
// unchanged and otherwise ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Json.h"
#include "ValueText.h"

constexpr const char* kProfileFormat = "configutil-device-profile";
constexpr int kProfileVersion = 1;
// A profile is a few hundred bytes; anything much larger is no profile.
constexpr std::size_t kProfileMaxBytes = 64 * 1024;

struct ProfileSettings {
    int debounce = 0;                     // 0..255
    std::uint8_t mode = kModeDoor;        // kModeDoor or kModeAlways
    int sensitivity = 0;                  // 0..255
    std::optional<std::uint8_t> address;  // 00..FE, only when asked for

    bool operator==(const ProfileSettings& o) const {
        return debounce == o.debounce && mode == o.mode && sensitivity == o.sensitivity &&
               address == o.address;
    }
};

struct DeviceProfile {
    int version = kProfileVersion;
    std::optional<std::string> name;
    std::optional<std::string> note;
    // Where the settings came from: the device's description, its address, when (ISO 8601, UTC).
    std::optional<std::string> originDescription;
    std::optional<std::string> originAddress;
    std::optional<std::string> originDate;
    ProfileSettings settings;
    // The document as read, with the members this version does not know; ProfileText writes the
    // known members over it.
    JsonValue document;
};

enum class ProfileProblem {
    None,
    FileMissing,     // no such file
    FileUnreadable,  // a folder, no permission, a read error
    TooLarge,        // longer than kProfileMaxBytes
    NotJson,         // json says why and where
    NotProfile,      // JSON, but not this program's profile ("format" missing or another)
    Missing,         // a required field is not there
    WrongType,       // a field of another type
    OutOfRange,      // a number outside min..max
    NotAllowed,      // a text that is none of the allowed values
    Unknown,         // a member this version does not define, in a document of this version
};

// The type a field must have.
enum class ProfileType { Object, Integer, Text };

struct ProfileError {
    ProfileProblem problem = ProfileProblem::None;
    std::string field;                           // "settings.sensitivity"
    ProfileType expected = ProfileType::Object;  // WrongType
    // WrongType: what was found ("text", "number 20.5", "true", ...); OutOfRange, NotAllowed: the
    // value as written; NotProfile: the "format" found, if any.
    std::string found;
    long long min = 0;  // OutOfRange
    long long max = 0;
    std::string allowed;  // NotAllowed: the allowed values ("\"door\", \"always\"", "00..FE");
                          // Unknown: the names known where it stands ("debounce, mode, ...")
    std::string nearest;  // Unknown: the known name it most likely means; empty: none is close
    JsonParse json;       // NotJson
};

struct ProfileRead {
    std::optional<DeviceProfile> profile;  // set exactly when error.problem is None
    ProfileError error;
};

// Reads a profile document.
ProfileRead ReadProfile(const std::string& text);
// The profile as a JSON document ending with a newline.
std::string ProfileText(const DeviceProfile& profile);

// The error in counterctl's words, e.g. "settings.sensitivity: 300 is outside 0..255".
std::string ProfileErrorText(const ProfileError& error);

// The known name closest to name (by edits: a letter left out, added, changed or two swapped,
// ignoring case), or "" when none is close enough to be meant.
std::string NearestName(const std::string& name, const std::vector<std::string>& known);
