// Endings the program cannot refuse. SIGTERM, SIGINT and SIGHUP are turned into a Qt signal on
// the GUI thread (the handler only writes the signal's number into a socket pair; a socket
// notifier reads it), so they end the program through the same path as "Выход". An ending
// through exit() (Qt's X11 platform exits this way when the X connection is lost) runs the
// at-exit action, so the port and its lock file are still released.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT

public:
    // Installs the handlers; the destructor restores the default ones.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // What to do when the process ends through exit() while the action is set; nullptr clears it
    // (before the objects it uses go away).
    static void SetAtExit(std::function<void()> action);

signals:
    void Received(int signalNumber);

private:
    void install();
    void uninstall();
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};
