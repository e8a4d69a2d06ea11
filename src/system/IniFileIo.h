// Qt-free. The file access of the settings file, one file per platform (IniFileIo_unix.cpp,
// IniFileIo_win.cpp, chosen in CMake): reading a whole file and replacing one atomically.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "OsError.h"

namespace IniFileIo {

enum class ReadStatus { Ok, Missing, Unreadable };

// No settings file comes near this; a larger one is refused unread (a log that ended up in
// config.ini still fits).
constexpr std::uint64_t kMaxFileSize = std::uint64_t{64} << 20;

// The reasons of the program's own that refuse a file the system would let us read.
// tr: IniFileIo
namespace Text {
constexpr const char* kNotRegular = "not a regular file";
constexpr const char* kTooLarge = "larger than 64 MiB, not a settings file";
constexpr const char* kForeignLink = "a link of another user in a folder of a third, not followed";
}  // namespace Text

// Reads the whole file into out (empty unless Ok), sized once from the file's length with `room`
// spare bytes for an edit. A missing file or folder is Missing. Only a regular file is read: it is
// opened without waiting (a named pipe never blocks), and anything else (pipe, device, folder) or
// a file over kMaxFileSize is Unreadable. Unless Ok, *error (when given) gets the reason.
ReadStatus ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t room = 0,
                         OsError* error = nullptr);

// Writes contents to a new file in the same folder and renames it over the file at path, so a
// failed write leaves the old file untouched. A symbolic link is written through to its target,
// also to one that does not exist yet (created when its folder exists); the link itself is never
// replaced. A link is followed only when it belongs to the user running the program or to the
// owner of the folder that holds it (Unix). Only a regular file is replaced: a pipe, device,
// socket or folder at the path is refused (Text::kNotRegular). An existing file keeps its
// permissions, and one the user made read-only is not replaced, whoever runs the program.
// Returns false when any step fails, with the failing step and the system's reason in *error.
bool ReplaceFile(const std::filesystem::path& path, const std::string& contents, OsError* error);

// The line ending of a new file.
extern const char* const kNativeEol;

}  // namespace IniFileIo
