/*
 * Turns termination signals into Interrupted() in the event loop. OnSignal writes to the file-wide
 * gPipe, and the notifier drains the read end before it emits. The pipe and the signal handlers
 * belong to the whole process, so only one instance may exist at a time.
 */
#include "InterruptNotifier.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace {

int gPipe[2] = {-1, -1};

void OnSignal(int) {
    const int saved = errno;
    const char c = 1;
    if (::write(gPipe[1], &c, 1) < 0) {
        // The pipe is full: a wake-up is pending anyway.
    }
    // write() may change errno, which the interrupted code may be about to read.
    errno = saved;
}

}  // namespace

InterruptNotifier::InterruptNotifier(QObject* parent) : QObject(parent) {
    if (::pipe(gPipe) != 0) {
        return;
    }
    for (const int fd : gPipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char buf[16];
        // Draining merges signals that piled up into one emission; the non-blocking read ends the
        // loop.
        while (::read(gPipe[0], buf, sizeof buf) > 0) {
        }
        emit Interrupted();
    });
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        ::sigaction(sig, &sa, nullptr);
    }
}

InterruptNotifier::~InterruptNotifier() {
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    // The handlers go first, so that no signal writes to a closed descriptor.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        ::sigaction(sig, &sa, nullptr);
    }
    delete notifier_;
    notifier_ = nullptr;
    for (int& fd : gPipe) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}
