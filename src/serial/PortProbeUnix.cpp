// Qt-free, Unix only.
#include "PortProbeUnix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

// Asks the kernel about a serial device by path or open descriptor, treating a failed query as a
// missing node or as no hang-up.
int ProbeDeviceOpenError(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno != 0 ? errno : EIO;
    }
    termios attributes{};
    int result = 0;
    if (::tcgetattr(fd, &attributes) != 0) {
        // Kept before close(), which may overwrite errno.
        result = errno != 0 ? errno : ENOTTY;
    }
    ::close(fd);
    return result;
}

bool DeviceNodeExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool DescriptorHungUp(int fd) {
    pollfd watch{fd, POLLIN, 0};
    // Timeout 0 never waits; POLLHUP, POLLERR and POLLNVAL arrive unrequested.
    if (::poll(&watch, 1, 0) < 0) {
        return false;
    }
    return (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}
