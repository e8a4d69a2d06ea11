// counterctl's line to the device: the port layer the window uses (TComPort) and the window's
// receiver, one request and its answer at a time, every wait bounded by its time-out.
#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "AnswerWait.h"
#include "ByteString.h"
#include "PortSettings.h"
#include "Receiver.h"

class PortStatus;
class QEventLoop;
class TComPort;

class DeviceLink : public QObject {
    Q_OBJECT

public:
    explicit DeviceLink(QObject* parent = nullptr);
    ~DeviceLink() override;

    // Opens the device of settings.Port through settings.PortNames with the line settings, as the
    // window opens it. Raises EComPort.
    void Open(const TPortSettings& settings);
    // The device path the port opens (for messages).
    QString DevicePath() const;
    // Talks at this line speed from now on (the open port is set to it at once); bytes of the
    // old speed still waiting are dropped. Raises EComPort when the port refuses the speed.
    void SetBaudRate(TBaudRate rate);

    // Sends the request and waits up to timeoutMs for the answer ExpectedAnswer(request) names;
    // sends it again up to `retries` times when none came. A failing write raises EComPort; an
    // error raised while receiving is raised here.
    ExchangeOutcome Exchange(const ByteString& request, int timeoutMs, int retries);

    // Sends nothing and listens ms milliseconds: the valid answers that came (late answers to
    // earlier requests) in `others`, `garbled` when bytes came that made none. Status NoAnswer,
    // or PortLost / Interrupted.
    ExchangeOutcome Listen(int ms);

    // Waits ms milliseconds; false when interrupted or the device was lost meanwhile.
    bool Pause(int ms);

    // After a loss: waits until the device is back and the port open again, as the window waits
    // (PortStatus: the same path or by-id link appears again, then the port reopens with the same
    // settings). False when interrupted first.
    bool WaitForDevice();

    // Ends the current wait and every later one (Ctrl+C).
    void Interrupt();
    // While held, an interrupt is only noted and the exchanges go on, each within its time-out: a
    // device is not left half-written. Releasing the hold lets a noted interrupt take effect.
    void HoldInterrupts(bool hold);
    // Whether an interrupt came, held or not.
    bool InterruptNoted() const { return noted_ || interrupted_; }
    bool Interrupted() const { return interrupted_; }
    bool Lost() const { return lost_; }

private:
    // False, with the outcome's status set, when nothing may be sent: interrupted, or the port
    // lost or closed.
    bool usable(ExchangeOutcome& outcome) const;
    ExchangeOutcome attempt(const ByteString& request, int timeoutMs);
    // Sends request (none: only listens) and feeds what comes to answerWait for up to ms.
    ExchangeOutcome await(AnswerWait& answerWait, const ByteString* request, int ms);
    // Runs the event loop until quit or ms have passed; true when the time ran out.
    bool wait(QEventLoop& loop, int ms);

    TComPort* port_ = nullptr;      // child of this object
    PortStatus* status_ = nullptr;  // child of this object: reopens a lost device
    QEventLoop* waiting_ = nullptr;
    bool interrupted_ = false;
    bool held_ = false;
    bool noted_ = false;  // an interrupt that came while held
    bool lost_ = false;
    std::exception_ptr handlerError_;
};
