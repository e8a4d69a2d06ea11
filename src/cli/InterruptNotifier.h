// Ctrl+C (SIGINT), SIGTERM and SIGHUP as a Qt signal, through a self-pipe read by a socket
// notifier: the signal handler only writes one byte, and everything else runs in the event loop.
#pragma once

#include <QObject>

class QSocketNotifier;

class InterruptNotifier : public QObject {
    Q_OBJECT

public:
    explicit InterruptNotifier(QObject* parent = nullptr);
    ~InterruptNotifier() override;

    // Whether the handlers are in place (a pipe could be made).
    bool Active() const { return notifier_ != nullptr; }

signals:
    void Interrupted();

private:
    QSocketNotifier* notifier_ = nullptr;
};
