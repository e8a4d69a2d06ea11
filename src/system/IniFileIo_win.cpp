// Qt-free. Settings file access on Windows: Win32 calls on wide paths, so a folder name in any
// language works, the system's own error (GetLastError) names every failure, and the replace keeps
// the old file's hidden and system attributes.
#include <windows.h>
// windows.h maps ReplaceFile to ReplaceFileW; ours is IniFileIo::ReplaceFile.
#undef ReplaceFile

#include <algorithm>
#include <string>
#include <utility>

#include "IniFileIo.h"

namespace IniFileIo {

const char* const kNativeEol = "\r\n";

namespace {

// The attributes a user sets by hand and a save keeps.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::string Utf8(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

ReadStatus Refuse(ReadStatus status, OsError reason, std::string& out, OsError* error) {
    out.clear();
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return status;
}

// Closes a handle when the scope ends.
class HandleCloser {
public:
    explicit HandleCloser(HANDLE handle) : handle_(handle) {}
    ~HandleCloser() { ::CloseHandle(handle_); }
    HandleCloser(const HandleCloser&) = delete;
    HandleCloser& operator=(const HandleCloser&) = delete;

private:
    HANDLE handle_;
};

// The file a write really goes to: symbolic links are followed one by one, also to a target that
// does not exist yet, so a link stays a link.
bool WriteTarget(const std::filesystem::path& path, std::filesystem::path& target, OsError* error) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) {
            return true;
        }
        std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec) {
            *error = OsError("read the link", Utf8(target), ec.value());
            return false;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    *error = OsError("follow the link", Utf8(path), ERROR_CANT_RESOLVE_FILENAME);
    return false;
}

bool WriteAll(HANDLE file, const std::string& data, const std::string& name, OsError* error) {
    std::size_t done = 0;
    while (done < data.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(file, data.data() + done, chunk, &written, nullptr)) {
            *error = OsError::Last("write", name);
            return false;
        }
        if (written == 0) {
            *error = OsError("write", name, ERROR_DISK_FULL);
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

ReadStatus ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t room,
                         OsError* error) {
    out.clear();
    const std::string name = Utf8(path);
    // Opening a pipe or a device does not wait here either: only disk files are read, and a
    // folder cannot be opened this way at all.
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        OsError reason = OsError::Last("open", name);
        const bool missing =
            reason.Code() == ERROR_FILE_NOT_FOUND || reason.Code() == ERROR_PATH_NOT_FOUND;
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (!missing && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            reason = OsError("read", name, 0, Text::kNotRegular);
        }
        return Refuse(missing ? ReadStatus::Missing : ReadStatus::Unreadable, std::move(reason),
                      out, error);
    }
    HandleCloser closer(file);
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        return Refuse(ReadStatus::Unreadable, OsError("read", name, 0, Text::kNotRegular), out,
                      error);
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size)) {
        return Refuse(ReadStatus::Unreadable, OsError::Last("read", name), out, error);
    }
    if (static_cast<std::uint64_t>(size.QuadPart) > kMaxFileSize) {
        return Refuse(ReadStatus::Unreadable, OsError("read", name, 0, Text::kTooLarge), out,
                      error);
    }
    out.reserve(static_cast<std::size_t>(size.QuadPart) + room);
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file, buf, sizeof buf, &n, nullptr)) {
            return Refuse(ReadStatus::Unreadable, OsError::Last("read", name), out, error);
        }
        if (n == 0) {
            break;
        }
        if (out.size() + n > kMaxFileSize) {
            return Refuse(ReadStatus::Unreadable, OsError("read", name, 0, Text::kTooLarge), out,
                          error);
        }
        out.append(buf, n);
    }
    return ReadStatus::Ok;
}

bool ReplaceFile(const std::filesystem::path& path, const std::string& contents, OsError* error) {
    OsError ignored;
    if (error == nullptr) {
        error = &ignored;
    }
    std::filesystem::path target;
    if (!WriteTarget(path, target, error)) {
        return false;
    }
    const std::string name = Utf8(target);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool hadFile = attributes != INVALID_FILE_ATTRIBUTES;
    // Only a file is replaced: a folder (or a device's name) at the path stays what it is.
    if (hadFile && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        *error = OsError("write", name, 0, Text::kNotRegular);
        return false;
    }
    // A file the user marked read-only stays unwritten, although the folder would allow a rename.
    if (hadFile && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        *error = OsError("write", name, ERROR_ACCESS_DENIED);
        return false;
    }

    std::filesystem::path tmp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        tmp = target;
        tmp += L".tmp" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
        file = ::CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            *error = OsError::Last("create a file in", Utf8(target.parent_path()));
            if (error->Code() != ERROR_FILE_EXISTS && error->Code() != ERROR_ALREADY_EXISTS) {
                return false;
            }
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool ok = WriteAll(file, contents, name, error);
    if (ok && !::FlushFileBuffers(file)) {
        *error = OsError::Last("write", name);
        ok = false;
    }
    ::CloseHandle(file);
    if (ok) {
        // The new file is moved into place in one step; a failure leaves the old file whole.
        // MoveFileExW rather than ReplaceFileW: a failing ReplaceFileW may leave a temporary of its
        // own beside the file (seen under Wine); the attributes are put back below.
        const BOOL replaced =
            ::MoveFileExW(tmp.c_str(), target.c_str(),
                          MOVEFILE_WRITE_THROUGH | (hadFile ? MOVEFILE_REPLACE_EXISTING : 0));
        if (!replaced) {
            *error = OsError::Last("replace", name);
            ok = false;
        } else {
            // The saved file keeps the hidden and system attributes the user gave the old one and
            // loses the temporary file's own hidden mark (a move does not carry them).
            ::SetFileAttributesW(target.c_str(),
                                 hadFile ? (attributes & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE
                                         : FILE_ATTRIBUTE_NORMAL);
        }
    }
    if (!ok) {
        ::DeleteFileW(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace IniFileIo
