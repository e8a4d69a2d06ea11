// Qt-free.
#include "IniFile.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "DigitScan.h"
#include "IniFileIo.h"
#include "IniText.h"

namespace {

// ---- integers ----

std::optional<std::int32_t> ParseHex(std::string_view digits) {
    const std::optional<std::uint64_t> value = ScanDigits(digits, 16, 0xFFFFFFFFull);
    if (!value) {
        return std::nullopt;
    }
    // All 32 bits are the number's bits: "$FFFFFFFF" is -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Up to 2^31, the magnitude of the smallest value.
    const std::optional<std::uint64_t> magnitude =
        ScanDigits(text, 10, std::uint64_t{std::numeric_limits<std::int32_t>::max()} + 1);
    if (!magnitude) {
        return std::nullopt;
    }
    auto value = static_cast<std::int64_t>(*magnitude);
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// ---- edits ----

IniEdit EditFor(const std::string& contents, const std::string& section, const std::string& key,
                const std::string& value) {
    if (!IniNamesUsable(section, key, value)) {
        throw std::invalid_argument("settings file: unusable section, key or value");
    }
    return IniEditFor(contents, section, key, value, IniFileIo::kNativeEol);
}

// Applies the edit where the bytes lie; with room reserved by the reading, nothing is copied
// elsewhere, so a large file is held once.
void ApplyEdit(std::string& contents, const IniEdit& edit) {
    contents.replace(edit.offset, edit.removed, edit.inserted);
}

// Room kept behind a file's contents for the one edit a write makes.
constexpr std::size_t kEditRoom = 4096;

// ---- paths ----

// The path as UTF-8 text for messages (u8string() gives std::u8string from C++20 on).
std::string Utf8Of(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string AbsolutePath(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(path, ec);
    return Utf8Of(ec ? path : abs);
}

}  // namespace

std::optional<std::int32_t> IniStrToInt(const std::string& text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return ParseHex(std::string_view(text).substr(2));
    }
    if (!text.empty() && text[0] == '$') {
        return ParseHex(std::string_view(text).substr(1));
    }
    return ParseDecimal(text);
}

TIniFile::TIniFile(std::filesystem::path path)
    : path_(std::move(path)), fileName_(AbsolutePath(path_)) {}

std::optional<std::string> TIniFile::ValueIn(const std::string& contents,
                                             const std::string& section, const std::string& key) {
    const std::optional<std::string_view> value = IniValueIn(contents, section, key);
    return value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
}

std::string TIniFile::WithValue(const std::string& contents, const std::string& section,
                                const std::string& key, const std::string& value) {
    std::string updated = contents;
    ApplyEdit(updated, EditFor(updated, section, key, value));
    return updated;
}

std::optional<std::string> TIniFile::ReadValue(const std::string& section,
                                               const std::string& key) const {
    load();
    if (!contents_) {
        return std::nullopt;
    }
    // Each section is looked for once; the keys are then looked up from its header.
    auto found = std::find_if(sections_.begin(), sections_.end(),
                              [&section](const auto& s) { return s.first == section; });
    if (found == sections_.end()) {
        sections_.emplace_back(section, IniSectionAt(*contents_, section));
        found = sections_.end() - 1;
    }
    if (!found->second) {
        return std::nullopt;
    }
    const std::optional<std::string_view> value = IniValueAt(*contents_, *found->second, key);
    return value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
}

// The file is read once for all the reads of this object; a write reads it anew.
void TIniFile::load() const {
    if (loaded_) {
        return;
    }
    std::string contents;
    readError_ = OsError();
    status_ = IniFileIo::ReadWholeFile(path_, contents, 0, &readError_);
    if (status_ == IniFileIo::ReadStatus::Ok) {
        contents_ = std::move(contents);
    }
    loaded_ = true;
}

IniFileIo::ReadStatus TIniFile::Status(OsError* why) const {
    load();
    if (why != nullptr) {
        *why = readError_;
    }
    return status_;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    const std::optional<std::string> value = ReadValue(section, key);
    return value ? *value : defaultValue;
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                                   std::int32_t defaultValue) const {
    const std::optional<std::string> value = ReadValue(section, key);
    if (!value) {
        return defaultValue;
    }
    const std::optional<std::int32_t> number = IniStrToInt(*value);
    return number ? *number : defaultValue;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    // The file is read anew (it may have changed since it was read) and held once.
    loaded_ = false;
    contents_.reset();
    sections_.clear();
    std::string contents;
    OsError why;
    // A file that exists but cannot be read is not replaced: its contents would be lost.
    if (IniFileIo::ReadWholeFile(path_, contents, kEditRoom, &why) ==
        IniFileIo::ReadStatus::Unreadable) {
        failWrite(std::move(why));
    }
    ApplyEdit(contents, EditFor(contents, section, key, value));
    if (!IniFileIo::ReplaceFile(path_, contents, &why)) {
        failWrite(std::move(why));
    }
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key,
                            std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::failWrite(OsError why) const {
    throw EIniFileException("Unable to write to " + fileName_, std::move(why));
}
