// Qt-free. The file access of the settings file, one file per platform (IniFileIo_unix.cpp,
// IniFileIo_win.cpp, chosen in CMake): reading a whole file and replacing one atomically.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace IniFileIo {

enum class ReadStatus { Ok, Missing, Unreadable };

// Reads the whole file into out (empty unless Ok), sized once from the file's length with `room`
// spare bytes for an edit. A missing file or folder is Missing.
ReadStatus ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t room = 0);

// Writes contents to a new file in the same folder and renames it over the file at path, so a
// failed write leaves the old file untouched. A symbolic link is written through to its target,
// also to one that does not exist yet (created when its folder exists); the link itself is never
// replaced. An existing file keeps its permissions, and one the user made read-only is not
// replaced, whoever runs the program.
// Returns false when any step fails.
bool ReplaceFile(const std::filesystem::path& path, const std::string& contents);

// The line ending of a new file.
extern const char* const kNativeEol;

}  // namespace IniFileIo
