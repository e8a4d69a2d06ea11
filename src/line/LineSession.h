// The serial line as one thing every window asks. The session owns the port, the transmit buffer
// and its continuation, and the receiver; a window never writes to the port itself. It asks for an
// exchange (a request, which answer ends the wait, how long to wait) and is told its outcome;
// exchanges of several windows take turns in the order they were asked, so two windows asking at
// once never have two requests on the line.
//
// Rules:
// - One exchange on the line at a time. The next one leaves after the current one has ended (its
//   answer came, its time ran out, or its asker ended it) and after the receive event that ended
//   it has returned.
// - Answers are matched by AnswerWait's rules (counterctl's device link uses the same): what came
//   before a request went out is never its answer; a valid answer to another request (a late one)
//   is passed over; bytes that make no answer make the outcome garbled.
// - Every valid answer the session's receivers accept is also announced (answerAccepted), whoever
//   asked, unless the exchange asks to keep its answers to itself: the main window shows every
//   answer, as it always has.
// - A window may borrow the line (the bus window's scan): while borrowed, only the borrower's
//   exchanges leave; the others wait in the queue until the line is given back.
// - The port closed or lost: every exchange waiting or on the line ends with PortLost, and nothing
//   is sent to a closed port.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <optional>

#include "AnswerWait.h"
#include "ByteString.h"
#include "Receiver.h"
#include "Transmitter.h"

class TComPort;

class LineSession : public QObject {
    Q_OBJECT

public:
    using Id = quint64;
    using Done = std::function<void(const ExchangeOutcome&)>;
    using Matches = std::function<bool(const Answer&)>;

    // Which answer ends an exchange.
    enum class Rule {
        Expected,   // the answer ExpectedAnswer(request) names (AnswerWait's rules)
        AnyAnswer,  // any valid answer (the main window's buttons and polling)
    };

    struct Request {
        ByteString frame;  // empty: send nothing, only listen for timeoutMs
        QString cause;     // for the traffic log: what sent it
        Rule rule = Rule::Expected;
        Matches matches;     // when set: the answer that ends the wait (overrides rule)
        int timeoutMs = -1;  // -1: untimed, the asker ends it (End)
        // false: the answers go to the asker alone (the bus window's questions, the reading
        // before a broadcast write), the main window does not show them.
        bool announce = true;
        Done done;  // the outcome; not called when the asker ends it or goes away
    };

    explicit LineSession(QObject* parent = nullptr);
    ~LineSession() override;

    TComPort* Port() const { return port_; }

    // Queues an exchange for asker (its exchanges end unanswered when it is destroyed). Sent at
    // once when the line is free, so a write error of that send is raised here; later sends report
    // one through the error handler. With the port closed: nothing is sent, notSent is emitted and
    // done runs (PortLost) from the event loop. Returns the exchange's id.
    Id Ask(QObject* asker, Request request);
    // Ends an exchange (waiting or on the line) without its done; returns how far it got (its
    // outcome as if its time had run out), nothing when it had already ended.
    std::optional<ExchangeOutcome> End(Id id);
    // Ends every exchange of the asker without their done.
    void EndAll(QObject* asker);
    // Whether the exchange is waiting or on the line.
    bool Pending(Id id) const;
    // Exchanges waiting or on the line.
    int Queued() const;

    // Lends the line to borrower: false when the port is closed or another has borrowed it.
    bool Borrow(QObject* borrower);
    void GiveBack(QObject* borrower);
    QObject* Borrower() const { return borrower_; }
    // Whether asker's exchange would leave now or after those queued: the port open and the line
    // not lent to another.
    bool Available(const QObject* asker) const;

    // The last request that went out (its address byte tells a broadcast).
    const ByteString& LastRequest() const { return transmitter_.OutData(); }
    // The receiver of bytes that come while no exchange waits (for a garble's unfinished frame).
    const TReceiver& IdleReceiver() const { return idle_; }
    const TTransmitter& Transmitter() const { return transmitter_; }
    // Writes a frame through the transmit continuation without an exchange (a frame longer than
    // the port's transmit queue leaves in pieces). Raises the port's write error.
    void WriteFrame(const ByteString& frame);

    // Where a write error of a queued send goes (the window shows it as any other error).
    void SetErrorHandler(std::function<void(std::exception_ptr)> handler) {
        errorHandler_ = std::move(handler);
    }

signals:
    // The traffic log's hook, in the order things happened.
    void requestSent(const ByteString& frame, const QString& cause);
    void notSent(const ByteString& frame, const QString& cause);
    void writeFailed(const QString& message);
    void bytesReceived(const ByteString& bytes);
    void readFailed(const QString& message);
    void receiverRun(const ReceiverRun& run);
    // Every valid answer accepted, whoever asked (or nobody).
    void answerAccepted(const Answer& answer);
    // A receiver run dropped bytes from a start byte on (two answers over each other, noise);
    // not for an exchange that keeps its answers to itself.
    void garbleSeen();
    // The line was lent (true) or given back (false).
    void borrowedChanged(bool borrowed);

private:
    struct Exchange {
        Id id = 0;
        QPointer<QObject> asker;
        Request request;
    };

    void onRxChar(int count);
    void onTxEmpty();
    void onWaitOver();
    void onPortGone(bool deviceLost);
    // Sends the next exchange that may go, if the line is free.
    void pump();
    void schedulePump();
    void start(Exchange exchange);
    void finish(const ExchangeOutcome& outcome);
    // Runs an asker's done; an error it raises goes to the error handler.
    void deliver(const Done& done, const ExchangeOutcome& outcome);
    void forget(QObject* asker);
    // Its going away ends its exchanges and gives back the line it borrowed.
    void watch(QObject* asker);
    bool mayGo(const Exchange& exchange) const;
    void write(const ByteString& frame);

    TComPort* port_ = nullptr;  // child of this session
    TTransmitter transmitter_;
    TReceiver idle_;
    std::deque<Exchange> queue_;
    std::optional<Exchange> current_;
    std::optional<AnswerWait> wait_;
    QTimer timer_;
    bool pumpScheduled_ = false;
    bool inEvent_ = false;  // in a receive event or a wait's end: new exchanges queue
    QPointer<QObject> borrower_;
    bool lent_ = false;  // borrowed (borrowedChanged(true) said so) and not given back yet
    Id nextId_ = 1;
    QSet<QObject*> watched_;  // askers whose going away ends their exchanges
    std::function<void(std::exception_ptr)> errorHandler_;
};
