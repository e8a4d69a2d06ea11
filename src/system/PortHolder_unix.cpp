// Qt-free, Unix: who holds a serial device (lock files, /proc).
#include <dirent.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "PortPlatform.h"

namespace PortPlatform {

namespace {

// The folders Qt Serial Port tries for lock files, in its order.
const char* const kLockFolders[] = {"/var/lock",         "/etc/locks", "/var/spool/locks",
                                    "/var/spool/uucp",   "/tmp",       "/var/tmp",
                                    "/var/lock/lockdev", "/run/lock"};

// realpath resolves every link and needs the target to exist, so a device that is gone gives an
// empty string, which the callers test for.
std::string CanonicalPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// Signal 0 delivers nothing and only asks whether the process can be signalled. EPERM means it
// exists but belongs to another user, so it counts as running. Zero and negative numbers are kept
// out because kill() takes them as process groups: kill(0, 0) would succeed for our own group.
bool ProcessRuns(long pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// The result is empty when the process has ended meanwhile, because getline then leaves the name
// untouched.
std::string CommandName(long pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// A process other than this one with the device open; 0 when none is found.
long FindOpener(const std::string& device) {
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) {
        return 0;
    }
    const long self = static_cast<long>(::getpid());
    long found = 0;
    while (dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        // Names such as "self" convert to 0 and are skipped; the check of *end also drops names
        // that merely begin with digits.
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0' || pid == self) {
            continue;
        }
        const std::string fdFolder = "/proc/" + std::string(entry->d_name) + "/fd";
        DIR* fds = ::opendir(fdFolder.c_str());
        // Descriptor folders of other users' processes are usually closed to us, and a process may
        // end during the scan; either way the search goes on with the next one.
        if (fds == nullptr) {
            continue;
        }
        while (dirent* fd = ::readdir(fds)) {
            char target[PATH_MAX];
            const std::string link = fdFolder + "/" + fd->d_name;
            const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
            // readlink adds no terminator, so the length n bounds the string. The entries "." and
            // ".." are no links and fail with -1. The comparison is exact, so the device must come
            // in as a canonical path.
            if (n > 0 && device == std::string(target, static_cast<size_t>(n))) {
                found = pid;
                break;
            }
        }
        ::closedir(fds);
        // The inner break leaves only the descriptor loop; this one ends the scan after that
        // folder is closed.
        if (found != 0) {
            break;
        }
    }
    ::closedir(proc);
    return found;
}

}  // namespace

std::string LockFilePath(const std::string& devicePath) {
    std::string device = CanonicalPath(devicePath);
    if (device.empty()) {
        device = devicePath;
    }
    // Worked through: /dev/pts/3 loses its first five characters, the slash left in "pts/3"
    // becomes an underscore, and the file is LCK..pts_3. A path outside /dev keeps its full
    // length, its leading slash also turned into an underscore.
    std::string name = device.rfind("/dev/", 0) == 0 ? device.substr(5) : device;
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    for (const char* folder : kLockFolders) {
        const std::string file = std::string(folder) + "/LCK.." + name;
        // A folder that cannot be written still counts when the lock file is already in it, so
        // another user's lock is found there.
        if (::access(folder, R_OK) == 0 &&
            (::access(file.c_str(), F_OK) == 0 || ::access(folder, W_OK) == 0)) {
            return file;
        }
    }
    return std::string();
}

DeviceHolder FindDeviceHolder(const std::string& devicePath) {
    DeviceHolder holder;
    const std::string lock = LockFilePath(devicePath);
    // LockFilePath also returns a path where a lock could be created, so the file's existence is
    // tested separately.
    if (!lock.empty() && ::access(lock.c_str(), F_OK) == 0) {
        holder.lockFile = lock;
        std::ifstream file(lock);
        long pid = 0;
        file >> pid;
        if (ProcessRuns(pid)) {
            holder.pid = pid;
            holder.name = CommandName(pid);
            return holder;
        }
        // The number of the ended process stays in pid, so callers must look at staleLock before
        // they take pid for a living holder. The /proc scan is not made in this case.
        holder.staleLock = true;
        holder.pid = pid;
        return holder;
    }
    const std::string device = CanonicalPath(devicePath);
    if (!device.empty()) {
        holder.pid = FindOpener(device);
        if (holder.pid != 0) {
            holder.name = CommandName(holder.pid);
        }
    }
    return holder;
}

std::string DeviceGroup(const std::string& devicePath) {
    struct stat info {};
    if (::stat(devicePath.c_str(), &info) != 0) {
        return std::string();
    }
    // getgrgid returns a pointer to storage that a later call may overwrite, so the name is copied
    // into a string at once. A group number without an entry gives an empty string.
    const group* g = ::getgrgid(info.st_gid);
    return g != nullptr ? std::string(g->gr_name) : std::string();
}

}  // namespace PortPlatform
