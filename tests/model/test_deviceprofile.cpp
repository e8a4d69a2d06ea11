// The device profile format: a table of files and what reading each gives (the profile, or the
// error naming the field and why); then writing and reading back, and a newer version's members
// kept.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "DeviceProfile.h"
#include "ParamName.h"

namespace {

// Holds one valid profile as the base text, from which most rows of the table are made by changing
// a single fragment, so that each such row has one thing wrong. The table test reads a text and
// compares the whole error message, so the wording, the field's path and the line and column are
// all held fixed. The tests after it go the other way, writing a profile and reading it back. The
// line breaks and spacing of this text matter: the expected positions are counted in it.
const std::string kValid = R"({
  "format": "configutil-device-profile",
  "version": 1,
  "name": "Депо 3",
  "note": "slow door closers",
  "origin": {"description": "Датчик пассажиропотока", "address": "05", "date": "2026-12-16T11:08:17Z"},
  "settings": {"debounce": 20, "mode": "door", "sensitivity": 150}
})";

// kValid with `from` replaced by `to` (the first occurrence; the row fails when there is none).
std::string Edited(const std::string& from, const std::string& to) {
    std::string text = kValid;
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        // The message goes back in place of the file's text. It is no JSON, so reading it gives an
        // error that no row expects, and a fragment that no longer matches the base text cannot
        // pass unnoticed.
        return "edit not found: " + from;
    }
    return text.replace(at, from.size(), to);
}

struct FormatCase {
    const char* name;
    std::string text;
    // "" for a valid profile; else ProfileErrorText of the error.
    std::string error;
};
// GoogleTest finds this function through the type's namespace and uses it to print a failing row;
// without it the struct would be shown as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileFormatTable : public testing::TestWithParam<FormatCase> {};

TEST_P(ProfileFormatTable, ReadsOrNamesTheFieldAndWhy) {
    const FormatCase& c = GetParam();
    const ProfileRead read = ReadProfile(c.text);
    // A successful read is expected to give an empty error text, so valid and broken files go
    // through the same comparison.
    EXPECT_EQ(ProfileErrorText(read.error), c.error);
    // The profile must be there exactly when the error is empty; a partly read one is never handed
    // out.
    EXPECT_EQ(read.profile.has_value(), c.error.empty()) << "a profile only from a whole file";
}

const FormatCase kFormatCases[] = {
    {"valid", kValid, ""},
    {"valid_minimal",
     R"({"format":"configutil-device-profile","version":1,"settings":{"debounce":0,"mode":"always","sensitivity":255}})",
     ""},
    {"valid_with_address",
     Edited(R"("sensitivity": 150})", R"("sensitivity": 150, "address": "0a"})"), ""},
    {"valid_byte_order_mark", "\xEF\xBB\xBF" + kValid, ""},
    // Each required field missing.
    {"missing_format", Edited(R"("format": "configutil-device-profile",)", ""),
     "not a device profile: no \"format\": \"configutil-device-profile\""},
    {"missing_version", Edited(R"("version": 1,)", ""), "version: missing"},
    {"missing_settings",
     Edited(R"(,
  "settings": {"debounce": 20, "mode": "door", "sensitivity": 150})",
            ""),
     "settings: missing"},
    {"missing_debounce", Edited(R"("debounce": 20, )", ""), "settings.debounce: missing"},
    {"missing_mode", Edited(R"("mode": "door", )", ""), "settings.mode: missing"},
    {"missing_sensitivity", Edited(R"(, "sensitivity": 150)", ""), "settings.sensitivity: missing"},
    // Out of range: refused, never clamped.
    {"debounce_256", Edited("\"debounce\": 20", "\"debounce\": 256"),
     "settings.debounce: 256 is outside 0..255"},
    {"debounce_negative", Edited("\"debounce\": 20", "\"debounce\": -1"),
     "settings.debounce: -1 is outside 0..255"},
    {"sensitivity_300", Edited("150", "300"), "settings.sensitivity: 300 is outside 0..255"},
    {"sensitivity_huge", Edited("150", "123456789012345678901234567890"),
     "settings.sensitivity: 123456789012345678901234567890 is outside 0..255"},
    {"version_0", Edited(R"("version": 1)", R"("version": 0)"), "version: 0 is outside 1..1000000"},
    {"mode_unknown", Edited(R"("door")", R"("sometimes")"),
     "settings.mode: \"sometimes\" is not one of \"door\", \"always\""},
    {"address_broadcast",
     Edited(R"("sensitivity": 150})", R"("sensitivity": 150, "address": "FF"})"),
     "settings.address: \"FF\" is not one of 00..FE"},
    {"address_three_digits",
     Edited(R"("sensitivity": 150})", R"("sensitivity": 150, "address": "105"})"),
     "settings.address: \"105\" is not one of 00..FE"},
    // Wrong types.
    {"debounce_text", Edited("\"debounce\": 20", "\"debounce\": \"20\""),
     "settings.debounce: a whole number is expected, found text"},
    {"debounce_fraction", Edited("\"debounce\": 20", "\"debounce\": 20.5"),
     "settings.debounce: a whole number is expected, found number 20.5"},
    {"debounce_exponent", Edited("\"debounce\": 20", "\"debounce\": 2e1"),
     "settings.debounce: a whole number is expected, found number 2e1"},
    {"sensitivity_null", Edited("150", "null"),
     "settings.sensitivity: a whole number is expected, found null"},
    {"mode_number", Edited(R"("door")", "0"), "settings.mode: a text is expected, found number 0"},
    {"settings_list", Edited(R"({"debounce": 20, "mode": "door", "sensitivity": 150})", "[20]"),
     "settings: an object is expected, found a list"},
    {"name_number", Edited(R"("Депо 3")", "3"), "name: a text is expected, found number 3"},
    {"origin_text",
     Edited(
         R"({"description": "Датчик пассажиропотока", "address": "05", "date": "2026-12-16T11:08:17Z"})",
         R"("yesterday")"),
     "origin: an object is expected, found text"},
    {"version_text", Edited(R"("version": 1)", R"("version": "1")"),
     "version: a whole number is expected, found text"},
    // Members this version does not define: refused with the name most likely meant.
    {"setting_misspelt", Edited(R"("sensitivity": 150)", R"("sensitivty": 90)"),
     "settings.sensitivty: unknown setting, did you mean sensitivity?"},
    {"setting_misspelt_beside_the_right_one",
     Edited(R"("sensitivity": 150})", R"("sensitivity": 150, "sensitivty": 90})"),
     "settings.sensitivty: unknown setting, did you mean sensitivity?"},
    {"setting_letters_swapped", Edited(R"("mode")", R"("mdoe")"),
     "settings.mdoe: unknown setting, did you mean mode?"},
    {"setting_capitalised", Edited(R"("debounce")", R"("Debounce")"),
     "settings.Debounce: unknown setting, did you mean debounce?"},
    {"setting_unlike_any", Edited(R"("sensitivity": 150})", R"("sensitivity": 150, "colour": 3})"),
     "settings.colour: unknown setting (known: debounce, mode, sensitivity, address)"},
    {"document_member_misspelt", Edited(R"("note")", R"("nots")"),
     "nots: unknown field, did you mean note?"},
    {"origin_member_misspelt", Edited(R"("date")", R"("data")"),
     "origin.data: unknown field, did you mean date?"},

    {"other_format", Edited("configutil-device-profile", "some-other-tool"),
     "not a device profile: \"format\" is \"some-other-tool\", not \"configutil-device-profile\""},
    {"json_list", "[1, 2, 3]",
     "not a device profile: no \"format\": \"configutil-device-profile\""},
    {"package_json", R"({"name": "left-pad", "version": "1.3.0"})",
     "not a device profile: no \"format\": \"configutil-device-profile\""},
    // Broken files.
    {"truncated", kValid.substr(0, kValid.size() / 2),
     "not a JSON document: the file ends in the middle of a value (cut off?) at line 6, column "
     "35"},
    {"truncated_in_word", R"({"format": tr)",
     "not a JSON document: the file ends in the middle of a value (cut off?) at line 1, column 12"},
    {"empty", "  \n", "not a JSON document: the file is empty"},
    {"not_json", "[MAIN PARAMETERS]\nComPort=0\n",
     "not a JSON document: unexpected character 'M' at line 1, column 2"},
    {"trailing_comma", Edited(R"("sensitivity": 150})", R"("sensitivity": 150,})"),
     "not a JSON document: unexpected character '}' at line 7, column 67"},
    {"twice_named", Edited(R"("version": 1,)", R"("version": 1, "version": 2,)"),
     "not a JSON document: a field named twice 'version' at line 3, column 17"},
    {"two_documents", kValid + kValid,
     "not a JSON document: more text after the document '{' at line 8, column 2"},
    {"latin1_bytes", Edited("Депо 3", "D\xE9p\xF4t"),
     "not a JSON document: bytes that are not UTF-8 '\\xE9' at line 4, column 13"},
    {"control_in_text", Edited("slow door", "slow\tdoor"),
     "not a JSON document: a control character or a bad escape in a text '\\x09' at line 5, "
     "column 16"},
    {"leading_zero", Edited("\"debounce\": 20", "\"debounce\": 020"),
     "not a JSON document: a malformed number at line 7, column 29"},
    {"too_deep", std::string(100, '[') + std::string(100, ']'),
     "not a JSON document: values nested too deep at line 1, column 65"},
    {"too_large", std::string(kProfileMaxBytes + 1, ' '),
     "not a device profile: 65537 bytes, a profile has at most 65536"},
};

// The names become part of the test names, so they have to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, ProfileFormatTable, testing::ValuesIn(kFormatCases), RowName());

TEST(ProfileFormat, ReadsTheValuesOfAValidFile) {
    const ProfileRead read = ReadProfile(kValid);
    // ASSERT ends the test here when there is no profile; the next line would otherwise read an
    // empty optional.
    ASSERT_TRUE(read.profile) << ProfileErrorText(read.error);
    const DeviceProfile& p = *read.profile;
    EXPECT_EQ(p.version, 1);
    EXPECT_EQ(p.name, "Депо 3");
    EXPECT_EQ(p.note, "slow door closers");
    EXPECT_EQ(p.originDescription, "Датчик пассажиропотока");
    EXPECT_EQ(p.originAddress, "05");
    EXPECT_EQ(p.originDate, "2026-12-16T11:08:17Z");
    EXPECT_EQ(p.settings.debounce, 20);
    EXPECT_EQ(p.settings.mode, kModeDoor);
    EXPECT_EQ(p.settings.sensitivity, 150);
    // The address under "origin" only tells where the profile came from. It must not turn into an
    // address to be set, which comes from "settings" alone.
    EXPECT_FALSE(p.settings.address);
}

TEST(ProfileFormat, WrittenProfileReadsBackEqual) {
    DeviceProfile p;
    // Each of these characters has to be escaped by the writer. The same goes for the 0x01 in the
    // description below: a raw control character in a text is refused by the reader.
    p.name = "quote \" backslash \\ tab\t";
    p.originDescription = "Датчик\x01";
    p.originDate = "2026-12-16T11:08:17Z";
    // The numbers are the two ends of the range 0..255, and this time the optional address is
    // given.
    p.settings = {255, kModeAlways, 0, std::uint8_t{0x2A}};
    const std::string text = ProfileText(p);
    const ProfileRead read = ReadProfile(text);
    ASSERT_TRUE(read.profile) << ProfileErrorText(read.error) << "\n" << text;
    EXPECT_EQ(read.profile->settings, p.settings);
    EXPECT_EQ(read.profile->name, p.name);
    EXPECT_EQ(read.profile->originDescription, p.originDescription);
    // A note that was not set comes back as absent, not as an empty text.
    EXPECT_FALSE(read.profile->note);
    // The address is written with capital letters, although the reader also accepts "0a".
    EXPECT_NE(text.find("\"address\": \"2A\""), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
}

// A name that is no UTF-8 (given in another encoding) still makes a file that reads back.
TEST(ProfileFormat, BytesThatAreNoUtf8AreWrittenAsReplacementCharacters) {
    DeviceProfile p;
    // The last byte begins a two-byte character that never comes, so the text ends in the middle
    // of one.
    p.name = "D\xE9p\xF4t \xD0";
    // These three bytes have the form of UTF-8 but encode a surrogate, which UTF-8 does not allow.
    p.note = "ok \xED\xA0\x80";
    const std::string text = ProfileText(p);
    const ProfileRead read = ReadProfile(text);
    ASSERT_TRUE(read.profile) << ProfileErrorText(read.error) << "\n" << text;
    // Each bad byte becomes one U+FFFD, the bytes EF BF BD, and the good characters around it
    // stay. The name read back therefore differs from the one given, and the lost bytes cannot be
    // recovered.
    EXPECT_EQ(read.profile->name, "D\xEF\xBF\xBDp\xEF\xBF\xBDt \xEF\xBF\xBD");
    // The surrogate counts as three bad bytes, not as one bad character, hence three replacements.
    EXPECT_EQ(read.profile->note, "ok \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(ProfileFormat, NewerVersionReadsAndKeepsItsOwnMembers) {
    // Version 2 brings two members the reader does not know, one at the top and one within the
    // settings. In a version 1 file such names are refused as misspelt; here they are accepted.
    const std::string newer = R"({
  "format": "configutil-device-profile",
  "version": 2,
  "checksum": {"algorithm": "sha256", "value": "ab12"},
  "settings": {"debounce": 7, "mode": "always", "sensitivity": 9, "night-mode": [1, 2]}
})";
    const ProfileRead read = ReadProfile(newer);
    ASSERT_TRUE(read.profile) << ProfileErrorText(read.error);
    EXPECT_EQ(read.profile->version, 2);
    EXPECT_EQ(read.profile->settings, (ProfileSettings{7, kModeAlways, 9, std::nullopt}));

    // The copy carries the unknown members along with the known ones. A profile built anew from
    // the settings alone would lose them.
    DeviceProfile changed = *read.profile;
    changed.settings.sensitivity = 10;
    const std::string written = ProfileText(changed);
    // The unknown members are laid out afresh with two spaces for each level, so their content is
    // kept but not their original spacing.
    EXPECT_NE(written.find("\"checksum\": {\n    \"algorithm\": \"sha256\""), std::string::npos)
        << written;
    EXPECT_NE(written.find("\"night-mode\": [\n      1,\n      2\n    ]"), std::string::npos)
        << written;
    EXPECT_NE(written.find("\"sensitivity\": 10"), std::string::npos) << written;
    // The version stays at 2 after the change; written as 1, the file would be refused for the
    // members just kept.
    EXPECT_NE(written.find("\"version\": 2"), std::string::npos) << written;
}

TEST(ProfileNearestName, OnlyCloseNamesAreSuggested) {
    // The order here is that of the names listed in the "colour" row's message; the search itself
    // looks for the closest one.
    const std::vector<std::string> known = {"debounce", "mode", "sensitivity", "address"};
    // One letter missing is close enough. Letter case does not count, and "node" is one changed
    // letter from "mode".
    EXPECT_EQ(NearestName("sensitivty", known), "sensitivity");
    EXPECT_EQ(NearestName("SENSITIVITY", known), "sensitivity");
    EXPECT_EQ(NearestName("mod", known), "mode");
    EXPECT_EQ(NearestName("adress", known), "address");
    EXPECT_EQ(NearestName("node", known), "mode");
    // An empty result means no suggestion. A very short or empty name must not match just because
    // few edits separate it from a short known name.
    EXPECT_EQ(NearestName("x", known), "");
    EXPECT_EQ(NearestName("", known), "");
    EXPECT_EQ(NearestName("threshold", known), "");
}

}  // namespace
