// Qt-free. The settings file in the Windows INI (profile) format, read and edited in place.
//
// Reading: section and key names match without regard to ASCII letter case; names and values
// lose the blanks and tabs around them; the first matching section and the first matching key in
// it win; lines starting with ';' or '#' and lines without '=' are no entries. A file that cannot
// be read counts as missing, so reading never fails; only a regular file is read (see IniFileIo.h),
// and why another could not be read is kept for whoever reports it.
//
// Writing one key is one write of the whole file: every other byte of the file (sections, keys,
// comments, blank lines, line endings) stays as it is; a present key gets its value replaced where
// it stands, a missing key is added at the end of its section, a missing section at the end of
// the file, a missing file is created. The new contents go to a temporary file in the same folder
// that is then renamed over the old one, so a failed write leaves the old file untouched; the file
// keeps its permissions, and a symbolic link is written through to its target.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Errors.h"
#include "IniFileIo.h"

// A settings file that cannot be written: "Unable to write to <full path>", with the system's
// error of the step that failed (Os()).
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// The integer rule of the settings file: a text longer than two characters beginning with "0x" or
// "0X" is hexadecimal; otherwise an optionally signed decimal number, or a hexadecimal one after a
// leading "$". Decimal values must lie in the signed 32-bit range; hexadecimal ones may use all 32
// bits (so "$FFFFFFFF" is -1). Anything else, the empty text included, gives nullopt.
std::optional<std::int32_t> IniStrToInt(const std::string& text);

class TIniFile {
public:
    // path: the file; it need not exist. From Qt, QFileInfo::filesystemFilePath() gives it in the
    // operating system's own terms (wide on Windows, UTF-8 bytes on Unix).
    explicit TIniFile(std::filesystem::path path);

    // The file's absolute path in UTF-8, as used in error messages.
    const std::string& FileName() const { return fileName_; }

    // The value of a key; nullopt when the file, the section or the key is missing. The file is
    // read at the first read and kept for the next ones while this object lives.
    std::optional<std::string> ReadValue(const std::string& section, const std::string& key) const;
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // The value read by IniStrToInt; defaultValue when missing or not an integer.
    std::int32_t ReadInteger(const std::string& section, const std::string& key,
                             std::int32_t defaultValue) const;
    // Whether the file was read, is missing or could not be read (reading it now if it was not
    // read yet); unless it was read, *why (when given) gets the reason.
    IniFileIo::ReadStatus Status(OsError* why = nullptr) const;

    // Writes one key (one write of the file). Raises EIniFileException when the file cannot be
    // written. Names and the value must read back as themselves (IniNamesUsable), else
    // std::invalid_argument.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);

    // The new file contents after setting one key in `contents` (no file is touched).
    static std::string WithValue(const std::string& contents, const std::string& section,
                                 const std::string& key, const std::string& value);
    // The value of a key in `contents`.
    static std::optional<std::string> ValueIn(const std::string& contents,
                                              const std::string& section, const std::string& key);

private:
    [[noreturn]] void failWrite(OsError why) const;
    void load() const;

    std::filesystem::path path_;
    std::string fileName_;
    // The file's contents for reading, loaded at the first read (nullopt: missing or unreadable).
    mutable bool loaded_ = false;
    mutable std::optional<std::string> contents_;
    mutable IniFileIo::ReadStatus status_ = IniFileIo::ReadStatus::Missing;
    mutable OsError readError_;
    // Where each section asked for so far has its header in contents_ (nullopt: none).
    mutable std::vector<std::pair<std::string, std::optional<std::size_t>>> sections_;
};
