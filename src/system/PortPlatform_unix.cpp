// Qt-free. The serial devices of Unix: errno values, /dev/ttyS names, canonical device paths,
// and a closer look at a device through its node and termios (the pseudo-terminal majors are
// Linux's; elsewhere a pseudo-terminal is taken for a serial line).
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "PortPlatform.h"
#include "TrCore.h"

namespace PortPlatform {

// The header's extern declarations give these constants external linkage; without them a const at
// namespace scope would be private to this source file.
const int kErrNoDevice = ENOENT;
const int kErrNotOpen = EBADF;
const int kErrBadSetting = EINVAL;
const int kErrAccess = EACCES;
const int kErrIo = EIO;
const int kErrTimeout = ETIMEDOUT;
// Same value as kErrBadSetting, so the number alone does not tell the two cases apart.
const int kErrUnsupported = EINVAL;
const int kErrBusy = EBUSY;

// CSTOPB is a single bit that chooses between one and two stop bits, with no room for a third
// value.
const bool kOneAndHalfStopBits = false;
const bool kDevicesAreFileNodes = true;

// The index is not range-checked here; 0 gives /dev/ttyS0 and 7 gives /dev/ttyS7.
std::string DefaultDeviceName(int index) {
    return "/dev/ttyS" + std::to_string(index);
}

// On success *error is left as it was; on failure it is written without a null check, so the
// caller must pass a valid pointer.
std::optional<std::string> OpenPath(const std::string& name, OsError* error) {
    char resolved[PATH_MAX];
    if (::realpath(name.c_str(), resolved) != nullptr) {
        return std::string(resolved);
    }
    // The probe supplies the error code. If it succeeds after all, for instance because the device
    // appeared in between, kErrNoDevice stands in: an OsError with code 0 and no note would count
    // as empty.
    const int probed = ProbeDeviceOpenError(name);
    *error = OsError("open", name, probed != 0 ? probed : kErrNoDevice);
    return std::nullopt;
}

// The steps of the opening are repeated on the device to get the exact errno; when they all
// succeed the refusal came from the device's lock file (Qt takes one next to TIOCEXCL), i.e.
// another user holds the device: EBUSY.
OsError OpenError(const std::string& path, bool qtPermission, OsError qtError) {
    const int probed = ProbeDeviceOpenError(path);
    if (probed != 0) {
        return OsError("open", path, probed);
    }
    // EBUSY also steers DiagnoseDevice to its search for the holder; a permission code would lead
    // it to the advice about groups.
    if (qtPermission) {
        return OsError("open", path, EBUSY);
    }
    return qtError;
}

int ProbeDeviceOpenError(const std::string& path) {
    // Without O_NONBLOCK the open could wait for the carrier signal of a serial line. O_CLOEXEC
    // keeps the short-lived descriptor out of programs started meanwhile.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Zero means success to the callers, so a failure must never return it; EIO fills in if
        // errno is empty.
        return errno != 0 ? errno : EIO;
    }
    termios attributes{};
    int result = 0;
    // A plain file opens without trouble and fails only here, with ENOTTY, which DiagnoseDevice
    // reports as not a serial port. The code is stored before close(), which may change errno.
    if (::tcgetattr(fd, &attributes) != 0) {
        result = errno != 0 ? errno : ENOTTY;
    }
    ::close(fd);
    return result;
}

// stat follows links, so a link whose target has vanished counts as a missing node.
bool DeviceNodeExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool DescriptorHungUp(std::intptr_t fd) {
    // The timeout of 0 makes poll return at once. The hang-up and error bits are reported without
    // being asked for; POLLNVAL also makes an already closed descriptor count as gone.
    pollfd watch{static_cast<int>(fd), POLLIN, 0};
    if (::poll(&watch, 1, 0) < 0) {
        return false;
    }
    return (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool IsPseudoTerminal(std::intptr_t fd) {
    struct stat info {};
    // st_rdev holds a device number only for device nodes, hence the test for a character device
    // before the major is read.
    if (::fstat(static_cast<int>(fd), &info) != 0 || !S_ISCHR(info.st_mode)) {
        return false;
    }
    // Unix98 slaves (/dev/pts/N) use majors 136..143, the old BSD slaves (/dev/ttyp0) major 3.
    const unsigned int deviceMajor = major(info.st_rdev);
    return (deviceMajor >= 136 && deviceMajor <= 143) || deviceMajor == 3;
}

int CheckLineSettings(std::intptr_t fd, const LineExpectation& expected) {
    termios t{};
    if (::tcgetattr(static_cast<int>(fd), &t) != 0) {
        return errno != 0 ? errno : EIO;
    }
    // Both flow control directions must match xonXoff: a driver that kept IXON but dropped IXOFF
    // fails the check.
    bool held = ((t.c_cflag & CSTOPB) != 0) == expected.twoStopBits &&
                ((t.c_cflag & CRTSCTS) != 0) == expected.rtsCts &&
                ((t.c_iflag & IXON) != 0) == expected.xonXoff &&
                ((t.c_iflag & IXOFF) != 0) == expected.xonXoff;
    if (expected.checkFraming) {
        static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
        // The range test comes first and guards the array index: 8 data bits read kSizes[3], which
        // is CS8, while 9 fails without touching the array. CSIZE is a field of several bits, so
        // it is compared as a whole.
        const bool sizeOk = expected.dataBits >= 5 && expected.dataBits <= 8 &&
                            (t.c_cflag & CSIZE) == kSizes[expected.dataBits - 5];
#ifdef CMSPAR
        constexpr tcflag_t kParityBits = PARENB | PARODD | CMSPAR;
#else
        constexpr tcflag_t kParityBits = PARENB | PARODD;
#endif
        tcflag_t parity = 0;
        switch (expected.parity) {
            case 'O':
                parity = PARENB | PARODD;
                break;
            case 'E':
                parity = PARENB;
                break;
#ifdef CMSPAR
            case 'M':
                // CMSPAR makes the parity bit constant, and PARODD then selects its level: set for
                // mark, clear for space.
                parity = PARENB | PARODD | CMSPAR;
                break;
            case 'S':
                parity = PARENB | CMSPAR;
                break;
#endif
            // 'N' ends here with parity still 0, which the comparison below treats as no parity.
            default:
                break;
        }
        held = held && sizeOk;
        // Without parity the odd/mark bits mean nothing; only PARENB must be clear.
        held =
            held && (parity == 0 ? (t.c_cflag & PARENB) == 0 : (t.c_cflag & kParityBits) == parity);
    }
    return held ? 0 : kErrBadSetting;
}

// The duplicate shares the open device with the original, so the device stays open until both are
// closed. Each successful call needs its own ReleaseDescriptor, which accepts the -1 of a failed
// one.
int HoldDescriptor(std::intptr_t fd) {
    return fd >= 0 ? ::fcntl(static_cast<int>(fd), F_DUPFD_CLOEXEC, 0) : -1;
}

void ReleaseDescriptor(int heldFd) {
    if (heldFd >= 0) {
        ::close(heldFd);
    }
}

// The order of the checks decides the answer: what the path itself shows comes before the error
// code, so a plain file that also refuses access is reported as not serial rather than as a matter
// of permissions.
std::optional<PortProblem> DiagnoseDevice(const std::string& path, int osError) {
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    struct stat linkInfo {};
    // lstat looks at the link itself, so it succeeds where stat failed on the missing target.
    const bool danglingLink = !exists && ::lstat(path.c_str(), &linkInfo) == 0;
    if (danglingLink) {
        return PortProblem{PortState::NoDevice,
                           TextArgs(TrCore("PortProblem",
                                           "устройство не найдено: ссылка %1 никуда "
                                           "не указывает (адаптер не подключён?)"),
                                    {path})};
    }
    if (!exists || osError == ENOENT || osError == ENODEV || osError == ENXIO) {
        return PortProblem{PortState::NoDevice, TrCore("PortProblem", "устройство не найдено")};
    }
    if (!S_ISCHR(info.st_mode) || osError == ENOTTY) {
        return PortProblem{PortState::NotSerial,
                           TextArgs(TrCore("PortProblem",
                                           "это не последовательный порт: %1 не "
                                           "символьное устройство терминала"),
                                    {path})};
    }
    if (osError == EACCES || osError == EPERM) {
        std::string group = DeviceGroup(path);
        // Joining root is no sensible advice, and an unknown group cannot be named, so both fall
        // back to dialout, the usual group for serial ports on many Linux systems.
        if (group.empty() || group == "root") {
            group = "dialout";
        }
        return PortProblem{PortState::NoAccess,
                           TextArgs(TrCore("PortProblem",
                                           "нет доступа: добавьте пользователя в "
                                           "группу %1 (sudo usermod -aG %1 $USER) и "
                                           "войдите снова"),
                                    {group})};
    }
    if (osError == EBUSY) {
        const DeviceHolder holder = FindDeviceHolder(path);
        // This must precede the pid test, because a stale lock usually carries a pid too and would
        // otherwise be shown as a running holder.
        if (holder.staleLock) {
            return PortProblem{PortState::Busy,
                               TextArgs(TrCore("PortProblem",
                                               "устаревший файл блокировки %1 от "
                                               "завершённого процесса: удалите его"),
                                        {holder.lockFile})};
        }
        // With pid 812 and the name minicom the text ends in "812 (minicom)"; without a name the
        // brackets are left out.
        if (holder.pid != 0) {
            return PortProblem{PortState::Busy,
                               TextArgs(TrCore("PortProblem", "занято процессом %1"),
                                        {std::to_string(holder.pid)}) +
                                   (holder.name.empty() ? "" : " (" + holder.name + ")")};
        }
        return PortProblem{PortState::Busy, TrCore("PortProblem", "занято другой программой")};
    }
    // Reached by other codes, such as EIO, on an existing character device; the caller then has
    // only the code to go by.
    return std::nullopt;
}

}  // namespace PortPlatform
