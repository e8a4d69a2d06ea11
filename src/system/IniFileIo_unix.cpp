// Qt-free. Settings file access on Unix: POSIX calls, so that the file's mode, owner and the
// durability of the rename are kept as for any file the user edits.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <utility>

#include "IniFileIo.h"

namespace IniFileIo {

const char* const kNativeEol = "\n";

namespace {

// The folder that holds path ("." for a bare name).
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? std::string("/")
                                      : path.substr(0, slash);
}

// The file a write really goes to: symbolic links are followed one by one, also to a target that
// does not exist yet, so a link stays a link. A link is followed only when it belongs to the user
// running the program or to the owner of its folder: one planted by somebody else in a shared
// folder (/tmp) would send the write to a file of the planter's choosing. The kernel's own guard
// against this never sees our links, since they are read here and not opened. nullopt for such a
// link, a loop or a chain too long to follow, with the reason in *error.
std::optional<std::string> WriteTarget(const std::string& path, OsError* error) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return current;
        }
        if (st.st_uid != ::geteuid()) {
            struct stat folder {};
            if (::stat(FolderOf(current).c_str(), &folder) != 0) {
                *error = OsError::Last("follow the link", current);
                return std::nullopt;
            }
            if (folder.st_uid != st.st_uid) {
                *error = OsError("follow the link", current, EACCES, Text::kForeignLink);
                return std::nullopt;
            }
        }
        std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) {
            *error = OsError::Last("read the link", current);
            return std::nullopt;
        }
        if (static_cast<std::size_t>(n) >= target.size()) {
            *error = OsError("read the link", current, ENAMETOOLONG);
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(n));
        if (target.empty() || target[0] != '/') {
            // A relative link points from the folder that holds it.
            const std::size_t slash = current.rfind('/');
            target = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) +
                     target;
        }
        current = std::move(target);
    }
    *error = OsError("follow the link", path, ELOOP);
    return std::nullopt;
}

// Writes all of data; a write that takes nothing without an error (no room) counts as ENOSPC.
bool WriteAll(int fd, const std::string& data, const std::string& path, OsError* error) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            *error = OsError::Last("write", path);
            return false;
        }
        if (n == 0) {
            *error = OsError("write", path, ENOSPC);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

ReadStatus Refuse(ReadStatus status, OsError reason, std::string& out, OsError* error) {
    out.clear();
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return status;
}

// Closes fd when the scope ends.
class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() { ::close(fd_); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int fd_;
};

}  // namespace

ReadStatus ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t room,
                         OsError* error) {
    out.clear();
    const std::string& name = path.native();
    // Non-blocking, so a named pipe with no writer does not hold the program at its start.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        OsError reason = OsError::Last("open", name);
        const bool missing = reason.Code() == ENOENT || reason.Code() == ENOTDIR;
        return Refuse(missing ? ReadStatus::Missing : ReadStatus::Unreadable, std::move(reason),
                      out, error);
    }
    FdCloser closer(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return Refuse(ReadStatus::Unreadable, OsError::Last("read", name), out, error);
    }
    if (!S_ISREG(st.st_mode)) {
        return Refuse(ReadStatus::Unreadable, OsError("read", name, 0, Text::kNotRegular), out,
                      error);
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxFileSize) {
        return Refuse(ReadStatus::Unreadable, OsError("read", name, 0, Text::kTooLarge), out,
                      error);
    }
    out.reserve(static_cast<std::size_t>(st.st_size) + room);
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            // A file that grows while it is read is held to the same limit.
            if (out.size() + static_cast<std::size_t>(n) > kMaxFileSize) {
                return Refuse(ReadStatus::Unreadable, OsError("read", name, 0, Text::kTooLarge),
                              out, error);
            }
            out.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            return Refuse(ReadStatus::Unreadable, OsError::Last("read", name), out, error);
        }
    }
    return ReadStatus::Ok;
}

bool ReplaceFile(const std::filesystem::path& path, const std::string& contents, OsError* error) {
    OsError ignored;
    if (error == nullptr) {
        error = &ignored;
    }
    const std::optional<std::string> link = WriteTarget(path.native(), error);
    if (!link) {
        return false;
    }
    const std::string& target = *link;
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

    struct stat old {};
    const bool hadFile = ::stat(target.c_str(), &old) == 0;
    // Only a file is replaced: a pipe, a device, a socket or a folder at the path stays what it is.
    if (hadFile && !S_ISREG(old.st_mode)) {
        *error = OsError("write", target, 0, Text::kNotRegular);
        return false;
    }
    // A file the user made read-only stays unwritten, although the folder would allow a rename.
    // access() lets root write anything, so the file's own bits decide too: a file its owner may
    // not write is read-only for everybody.
    if (hadFile) {
        if (::access(target.c_str(), W_OK) != 0) {
            *error = OsError::Last("write", target);
            return false;
        }
        if ((old.st_mode & S_IWUSR) == 0) {
            *error = OsError("write", target, EACCES);
            return false;
        }
    }

    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp =
            dir + "/." + base + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        // 0666 lets the umask decide the mode of a new file, as for any file the user creates.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            *error = OsError::Last("create a file in", dir);
            if (error->Code() != EEXIST) {
                return false;
            }
        }
    }
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    if (hadFile && ::fchmod(fd, old.st_mode & 07777) != 0) {
        *error = OsError::Last("set the mode of", tmp);
        ok = false;
    }
    if (ok && hadFile && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Only the owner's own files can be given back their owner; the file stays ours.
    }
    ok = ok && WriteAll(fd, contents, target, error);
    if (ok && ::fsync(fd) != 0) {
        *error = OsError::Last("write", target);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        *error = OsError::Last("write", target);
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        *error = OsError::Last("replace", target);
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable; failing to is no reason to report the write as failed.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace IniFileIo
