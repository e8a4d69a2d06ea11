// The console's endings through SetConsoleCtrlHandler. Windows runs the handler on a thread of its
// own; it hands the ending to the object's thread as a queued call and, for the endings after
// which Windows ends the process as soon as the handler returns (closing the console, log-off,
// shut-down), waits until the program has finished its ending (the object is destroyed at the
// end of main), at most as long as Windows grants. A program without a console (the
// window program) gets no console events: Windows ends its session through the window's close
// instead.
#include <windows.h>

#include <QMetaObject>
#include <atomic>
#include <csignal>

#include "TerminationSignals.h"

namespace {

std::atomic<TerminationSignals*> g_receiver{nullptr};
HANDLE g_finished = nullptr;  // manual-reset event, set when the ending is done
// Windows ends a process whose console is closed 5 s after the event at the latest.
constexpr DWORD kWaitForEndingMs = 4500;

int SignalNumberOf(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            return SIGINT;
        case CTRL_BREAK_EVENT:
            return SIGBREAK;
        default:
            return SIGTERM;  // CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT
    }
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    TerminationSignals* receiver = g_receiver.load();
    if (receiver == nullptr) {
        return FALSE;  // the default handling: the process ends
    }
    const int signalNumber = SignalNumberOf(event);
    QMetaObject::invokeMethod(
        receiver, [receiver, signalNumber] { emit receiver->Received(signalNumber); },
        Qt::QueuedConnection);
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        ::WaitForSingleObject(g_finished, kWaitForEndingMs);
    }
    return TRUE;
}

}  // namespace

bool TerminationSignals::install() {
    if (g_receiver.load() != nullptr) {
        return false;
    }
    g_finished = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (g_finished == nullptr) {
        return false;
    }
    g_receiver = this;
    if (!::SetConsoleCtrlHandler(&OnConsoleEvent, TRUE)) {
        g_receiver = nullptr;
        ::CloseHandle(g_finished);
        g_finished = nullptr;
        return false;
    }
    return true;
}

void TerminationSignals::uninstall() {
    ::SetConsoleCtrlHandler(&OnConsoleEvent, FALSE);
    g_receiver = nullptr;
    ::SetEvent(g_finished);  // a waiting handler may return: the ending is done
    // The event stays open: a handler thread may still be about to wait on it.
}
