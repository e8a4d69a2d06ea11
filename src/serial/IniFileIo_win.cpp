// Qt-free. Settings file access on Windows: standard streams on wide paths, so a folder name in
// any language works; the file's attributes and links are taken in Windows' own terms.
#include <windows.h>
// windows.h maps ReplaceFile to ReplaceFileW; ours is IniFileIo::ReplaceFile.
#undef ReplaceFile

#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>

#include "IniFileIo.h"

namespace IniFileIo {

const char* const kNativeEol = "\r\n";

ReadStatus ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t room) {
    out.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return ec ? ReadStatus::Unreadable : ReadStatus::Missing;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ReadStatus::Unreadable;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec) {
        out.reserve(static_cast<std::size_t>(size) + room);
    }
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        out.append(buf, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        out.clear();
        return ReadStatus::Unreadable;
    }
    return ReadStatus::Ok;
}

namespace {

// The attributes a user sets by hand and a save keeps.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The file a write really goes to. A symbolic link (mklink) is followed to the file it names, so
// the link stays a link; a link whose file is missing gives an empty path (nothing is created in
// place of the link).
std::filesystem::path WriteTarget(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return path;
    }
    const HANDLE file =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::wstring target(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()),
                                          FILE_NAME_NORMALIZED);
    if (n >= target.size()) {
        target.resize(n);
        n = ::GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()),
                                        FILE_NAME_NORMALIZED);
    }
    ::CloseHandle(file);
    if (n == 0 || n >= target.size()) {
        return {};
    }
    target.resize(n);
    return target;
}

}  // namespace

bool ReplaceFile(const std::filesystem::path& link, const std::string& contents) {
    namespace fs = std::filesystem;
    const fs::path path = WriteTarget(link);
    if (path.empty()) {
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // A file the user marked read-only stays unwritten, although the folder would let an
    // administrator (or Wine) replace it.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return false;
    }
    std::error_code ec;
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(::GetCurrentProcessId());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        out.close();
        if (!out) {
            fs::remove(tmp, ec);
            return false;
        }
    }
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // The new file takes the old one's hidden and system attributes; the rename keeps them.
        ::SetFileAttributesW(tmp.c_str(), (attributes & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE);
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace IniFileIo
