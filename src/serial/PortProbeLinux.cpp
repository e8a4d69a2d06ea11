// Qt-free, Linux only (the pseudo-terminal majors are Linux's).
#include "PortProbe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

// Asks the kernel about a serial device, by path around an opening and by descriptor while a port
// is open. ProbeDeviceOpenError and CheckLineSettings return 0 or an errno value; the yes/no
// checks answer false when the call behind them fails. The checks leave a descriptor passed to
// them open, while one obtained from HoldDescriptor is separate and has to be given back through
// ReleaseDescriptor.
int ProbeDeviceOpenError(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno != 0 ? errno : EIO;
    }
    termios attributes{};
    int result = 0;
    if (::tcgetattr(fd, &attributes) != 0) {
        // Taken before close(), which may overwrite errno. A regular file opens without trouble
        // but fails here with ENOTTY.
        result = errno != 0 ? errno : ENOTTY;
    }
    ::close(fd);
    return result;
}

bool DeviceNodeExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool DescriptorHungUp(std::intptr_t fd) {
    pollfd watch{static_cast<int>(fd), POLLIN, 0};
    // Timeout 0 returns at once. The kernel reports POLLHUP, POLLERR and POLLNVAL without being
    // asked for them, so a descriptor that is already closed counts as hung up too.
    if (::poll(&watch, 1, 0) < 0) {
        return false;
    }
    return (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool IsPseudoTerminal(std::intptr_t fd) {
    struct stat info {};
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
    bool held = ((t.c_cflag & CSTOPB) != 0) == expected.twoStopBits &&
                ((t.c_cflag & CRTSCTS) != 0) == expected.rtsCts &&
                ((t.c_iflag & IXON) != 0) == expected.xonXoff &&
                ((t.c_iflag & IXOFF) != 0) == expected.xonXoff;
    if (expected.checkFraming) {
        static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
        // The range test has to come first because it guards the index: 8 data bits read
        // kSizes[3], which is CS8, while 9 never reaches the array.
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
                parity = PARENB | PARODD | CMSPAR;
                break;
            case 'S':
                parity = PARENB | CMSPAR;
                break;
#endif
            // 'N' and any other letter leave parity at 0, which asks for PARENB to be clear.
            default:
                break;
        }
        held = held && sizeOk;
        // Without parity the odd/mark bits mean nothing; only PARENB must be clear.
        held =
            held && (parity == 0 ? (t.c_cflag & PARENB) == 0 : (t.c_cflag & kParityBits) == parity);
    }
    return held ? 0 : EINVAL;
}

int HoldDescriptor(std::intptr_t fd) {
    // The duplicate shares the open file description, so the device stays open after the original
    // descriptor is closed.
    return fd >= 0 ? ::fcntl(static_cast<int>(fd), F_DUPFD_CLOEXEC, 0) : -1;
}

void ReleaseDescriptor(int heldFd) {
    if (heldFd >= 0) {
        ::close(heldFd);
    }
}
