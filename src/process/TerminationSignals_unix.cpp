// The self-pipe pattern: the handler does nothing but write(2) the signal number into a socket
// pair; the socket notifier reads it on the object's thread and emits Received.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

#include "TerminationSignals.h"

namespace {

int g_sockets[2] = {-1, -1};  // [0] written by the handler, [1] read in the event loop
QSocketNotifier* g_notifier = nullptr;
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int signalNumber) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full socket drops the byte: an ending is pending anyway.
    [[maybe_unused]] const ssize_t n = ::write(g_sockets[0], &byte, 1);
    errno = saved;
}

void SetHandlers(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kSignals) {
        ::sigaction(signalNumber, &action, nullptr);
    }
}

}  // namespace

bool TerminationSignals::install() {
    if (g_sockets[0] >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_sockets) != 0) {
        return false;
    }
    g_notifier = new QSocketNotifier(g_sockets[1], QSocketNotifier::Read, this);
    connect(g_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        while (::read(g_sockets[1], &byte, 1) == 1) {
            emit Received(byte);
        }
    });
    SetHandlers(&OnSignal);
    return true;
}

void TerminationSignals::uninstall() {
    SetHandlers(SIG_DFL);
    delete g_notifier;
    g_notifier = nullptr;
    ::close(g_sockets[0]);
    ::close(g_sockets[1]);
    g_sockets[0] = g_sockets[1] = -1;
}
