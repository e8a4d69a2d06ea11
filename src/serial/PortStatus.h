// What the port is doing, for the menu-bar status, the settings dialog and the traffic log (the
// program prints the events it wants on standard error; this class prints nothing): the slot, its
// device, the line settings and the state, with the reason and remedy of the last failure. Follows
// every opening, closing, failure and loss of the port, and reopens a lost device by itself when
// its node (the same by-id link or path) appears again.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include "PortProblem.h"

class QTimer;
class TComPort;

// What happened to the port, for whoever keeps a record.
enum class PortEvent {
    Opened,      // an opening succeeded
    Closed,      // the port was closed on purpose
    OpenFailed,  // an opening failed, or the open line refused a setting; the text has the
                 // path, the OS error and the reason
    Lost,        // the open device vanished (unplug)
    Replugged,   // the lost device came back and the port reopened by itself
    NotSent,     // a request found the port closed and sent nothing
};

class PortStatus : public QObject {
    Q_OBJECT

public:
    // How often a lost device's node is looked for.
    static constexpr int kReplugIntervalMs = 250;

    explicit PortStatus(TComPort& port, QObject* parent = nullptr);

    PortState State() const { return state_; }
    // "COM1 · /dev/ttyUSB0 · 19200 8N2 · открыт", with " · запрос не отправлен" after a request
    // found the port closed.
    QString Text() const;
    // The same without that note: the status a request met.
    QString TextWithoutNote() const;
    // The device part of Text(): the open device, or what the slot names (a link shown by what it
    // points to).
    QString DeviceText() const;
    // The reason and remedy of the last failure or loss; empty while the port works.
    QString Reason() const { return reason_; }
    // The line settings in the usual short form: "19200 8N2".
    QString LineText() const;
    // Whether the device was lost and is being waited for.
    bool WaitingForDevice() const { return waiting_; }
    // Milliseconds since the loss, while waiting; 0 otherwise.
    qint64 MsSinceLoss() const { return waiting_ ? lostAt_.elapsed() : 0; }

    // A request found the port closed: the status says so, once until the port changes.
    void NoteNotSent();
    // The line settings may have changed (after the settings dialog).
    void Refresh();
    // The user let go of the port (or took it again): while released a lost device is not waited
    // for and the text says "освобождён".
    void SetReleased(bool released);
    bool Released() const { return released_; }

signals:
    void Changed();
    void Event(PortEvent kind, const QString& text);

private:
    // The state word ("открыт", "нет доступа", ...) in the program's language.
    QString stateWord() const;
    void onOpened();
    void onClosed();
    void onOpenFailed(const QString& path, int osError, const QString& osReason, bool lineSettings);
    void onSettingsRefused(int osError, const QString& osReason);
    void onDeviceLost();
    void tryReplug();
    void setState(PortState state, const QString& reason);
    void report(PortEvent kind, const QString& text);
    QString slotText() const;

    TComPort& port_;
    QTimer* replugTimer_ = nullptr;
    PortState state_ = PortState::Closed;
    QString reason_;
    bool waiting_ = false;     // lost, looking for the device to come back
    bool replugging_ = false;  // the replug timer's own opening attempt is running
    bool notSent_ = false;
    bool refused_ = false;  // the open line refused a setting; the close that follows keeps it
    bool released_ = false;
    QElapsedTimer lostAt_;
};
