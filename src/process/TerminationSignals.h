// Endings a program cannot refuse, as a Qt signal on the thread that made the object: SIGTERM,
// SIGINT and SIGHUP on POSIX; Ctrl+C, Ctrl+Break and the closing of the console, the log-off and
// the shut-down on Windows (for a program with windows, the end of the session: WM_ENDSESSION).
// The platform's handler does nothing but hand the ending over (one byte into a socket pair read
// by a socket notifier; a queued call from the console's handler thread; a direct one from the
// window message, which then lets the event loop run until the program has left it), so everything
// the program does about it runs in its event loop, modal loops included. An ending through exit()
// (Qt's X11 platform exits this way when the X connection is lost) runs the at-exit action, so a
// port and its lock file are still released. One object at a time per process.
#pragma once

#include <QObject>
#include <functional>

class TerminationSignals : public QObject {
    Q_OBJECT

public:
    // Installs the handlers; the destructor restores the default ones.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Whether the handlers are in place (the platform's wake-up could be made, and no other
    // object of this class holds them).
    bool Active() const { return active_; }

    // What to do when the process ends through exit() while the action is set; nullptr clears it
    // (before the objects it uses go away).
    static void SetAtExit(std::function<void()> action);

signals:
    // The ending's signal number: SIGTERM, SIGINT or SIGHUP; on Windows SIGINT for Ctrl+C,
    // SIGBREAK for Ctrl+Break and SIGTERM for the console's closing, the log-off and the
    // shut-down (the end of the session).
    void Received(int signalNumber);

private:
    // The platform's half (TerminationSignals_unix.cpp, TerminationSignals_win.cpp).
    bool install();
    void uninstall();

    bool active_ = false;
};
