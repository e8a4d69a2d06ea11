// The console's endings through SetConsoleCtrlHandler. Windows runs the handler on a thread of its
// own; it hands the ending to the object's thread as a queued call and, for the endings after
// which Windows ends the process as soon as the handler returns (closing the console, log-off,
// shut-down), waits until the program has finished its ending (the object is destroyed at the
// end of main), at most as long as Windows grants.
//
// A program with windows gets the end of the session as window messages instead: every top-level
// window is asked WM_QUERYENDSESSION (Qt's platform plugin answers it, through commitDataRequest,
// with "yes") and then told WM_ENDSESSION, after whose return Windows ends the process at once;
// Qt only emits aboutToQuit and asks its loop to quit, which never runs again. So a native event
// filter takes WM_ENDSESSION (when the session really ends, not when another program refused the
// query) from Qt: it hands over SIGTERM directly, on the main thread, and lets the event loop run
// until the program has left its loops (QCoreApplication::exit) or the time Windows grants is
// over. The query itself ends nothing: another program may still refuse it.
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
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

// Windows ends a program that takes longer over WM_ENDSESSION than 5 s, offering the user to
// end it at once.
constexpr int kWaitForSessionEndingMs = 4500;

class SessionEndFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override {
        if (!eventType.startsWith("windows_")) {
            return false;
        }
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_ENDSESSION || msg->wParam == FALSE) {
            return false;  // the query, or a session that goes on after all (Qt's to handle)
        }
        TerminationSignals* receiver = g_receiver.load();
        if (receiver == nullptr || receiver->thread() != QThread::currentThread()) {
            return false;
        }
        // Taken from Qt for every window told (Qt would quit its loop with code 0 there): the
        // program leaves its loops through its own ending, with its own exit code.
        *result = 0;
        if (ended_) {
            return true;
        }
        ended_ = true;
        emit receiver->Received(SIGTERM);
        // A program that ended at once has left its loops already, and this one does not start.
        QEventLoop untilEnded;
        QTimer::singleShot(kWaitForSessionEndingMs, &untilEnded, &QEventLoop::quit);
        untilEnded.exec();
        return true;
    }

private:
    bool ended_ = false;
};

SessionEndFilter* g_sessionFilter = nullptr;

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
    if (QCoreApplication::instance() != nullptr) {
        g_sessionFilter = new SessionEndFilter;
        QCoreApplication::instance()->installNativeEventFilter(g_sessionFilter);
    }
    return true;
}

void TerminationSignals::uninstall() {
    if (g_sessionFilter != nullptr) {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(g_sessionFilter);
        }
        delete g_sessionFilter;
        g_sessionFilter = nullptr;
    }
    ::SetConsoleCtrlHandler(&OnConsoleEvent, FALSE);
    g_receiver = nullptr;
    ::SetEvent(g_finished);  // a waiting handler may return: the ending is done
    // The event stays open: a handler thread may still be about to wait on it.
}
