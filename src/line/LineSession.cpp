/*
 * Runs exchanges over one serial port, one at a time, and hands each outcome to its asker. Ask
 * either starts an exchange at once or queues it; received bytes go to the wait of the current
 * exchange, or to an idle receiver when there is none, and the exchange ends by its answer, the
 * timer, End or the loss of the port. Each ending but the last schedules a pump from the event
 * loop, which starts the next exchange allowed to leave. Signals and done handlers may call back
 * into the session, so state is cleared before a done runs and ids are compared again after
 * signals.
 */
#include "LineSession.h"

#include <utility>

#include "Errors.h"
#include "TComPort.h"

LineSession::LineSession(QObject* parent) : QObject(parent), port_(new TComPort(this)) {
    timer_.setSingleShot(true);
    // Qt's default coarse timer may be off by 5 percent, which is 10 ms in a wait of 200 ms; a
    // precise one keeps to the millisecond.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &LineSession::onWaitOver);
    connect(port_, &TComPort::OnRxChar, this, &LineSession::onRxChar);
    connect(port_, &TComPort::OnTxEmpty, this, &LineSession::onTxEmpty);
    connect(port_, &TComPort::DeviceLost, this, [this] { onPortGone(true); });
    connect(port_, &TComPort::Closed, this, [this] { onPortGone(false); });
    // A new opening is a new line: what waited in the receiver belongs to the old one.
    connect(port_, &TComPort::Opened, this, [this] { idle_ = TReceiver(); });
}

LineSession::~LineSession() {
    timer_.stop();
    // The port (a child) goes after this body; nothing of ours may run from its signals then.
    disconnect(port_, nullptr, this, nullptr);
}

LineSession::Id LineSession::Ask(QObject* asker, Request request) {
    Exchange exchange;
    exchange.id = nextId_++;
    exchange.asker = asker;
    exchange.request = std::move(request);
    const Id id = exchange.id;
    watch(asker);
    // All four conditions are needed: an exchange already queued must not be overtaken, and inside
    // a receive event or a wait's end even a free line has to wait for the handler to return.
    if (!current_ && queue_.empty() && !inEvent_ && mayGo(exchange)) {
        start(std::move(exchange));  // a write error is the caller's, as a direct write's
        return id;
    }
    queue_.push_back(std::move(exchange));
    schedulePump();
    return id;
}

std::optional<ExchangeOutcome> LineSession::End(Id id) {
    if (current_ && current_->id == id) {
        // The outcome has to be taken before wait_ is reset, as it is read from there.
        ExchangeOutcome outcome = wait_->Outcome();
        timer_.stop();
        current_.reset();
        wait_.reset();
        schedulePump();
        return outcome;
    }
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->id == id) {
            queue_.erase(it);
            // It never left the queue, so a fresh outcome tells that nothing was sent or received
            // for it.
            return ExchangeOutcome();
        }
    }
    return std::nullopt;
}

void LineSession::watch(QObject* asker) {
    // One connection per asker is enough, however many exchanges it asks; the set prevents a
    // second one. The entry goes when the asker dies, so a new object at the same address is
    // watched again.
    if (asker != nullptr && !watched_.contains(asker)) {
        watched_.insert(asker);
        connect(asker, &QObject::destroyed, this, [this, asker] {
            watched_.remove(asker);
            forget(asker);
        });
    }
}

void LineSession::EndAll(QObject* asker) {
    forget(asker);
}

void LineSession::forget(QObject* asker) {
    for (auto it = queue_.begin(); it != queue_.end();) {
        // When this runs from destroyed, the QPointer is already null and no longer equals asker,
        // so the null test is what finds a dead asker's exchanges.
        it = (it->asker == asker || it->asker.isNull()) ? queue_.erase(it) : std::next(it);
    }
    if (current_ && (current_->asker == asker || current_->asker.isNull())) {
        End(current_->id);
    }
    // A borrower going away gives the line back (its pointer is already null by then).
    if (lent_ && (borrower_.isNull() || borrower_ == asker)) {
        GiveBack(asker);
    }
}

bool LineSession::Pending(Id id) const {
    if (current_ && current_->id == id) {
        return true;
    }
    for (const Exchange& e : queue_) {
        if (e.id == id) {
            return true;
        }
    }
    return false;
}

int LineSession::Queued() const {
    return static_cast<int>(queue_.size()) + (current_ ? 1 : 0);
}

bool LineSession::Borrow(QObject* borrower) {
    if (!port_->PortOpen() || (!borrower_.isNull() && borrower_ != borrower)) {
        return false;
    }
    const bool wasLent = lent_;  // also when its borrower has gone without giving it back
    watch(borrower);
    borrower_ = borrower;
    lent_ = true;
    if (!wasLent) {
        emit borrowedChanged(true);
    }
    return true;
}

void LineSession::GiveBack(QObject* borrower) {
    if (!lent_ || (!borrower_.isNull() && borrower_ != borrower)) {
        return;
    }
    borrower_ = nullptr;
    lent_ = false;
    emit borrowedChanged(false);
    schedulePump();
}

bool LineSession::Available(const QObject* asker) const {
    return port_->PortOpen() && (borrower_.isNull() || borrower_ == asker);
}

bool LineSession::mayGo(const Exchange& exchange) const {
    // With the port closed an exchange "goes" at once: it ends as not sent.
    return borrower_.isNull() || borrower_ == exchange.asker || !port_->PortOpen();
}

void LineSession::schedulePump() {
    if (pumpScheduled_) {
        return;
    }
    pumpScheduled_ = true;
    // Out of the receive event (or the asker's handler) before the next request leaves.
    QTimer::singleShot(0, this, [this] {
        // Cleared before pump runs, so that an exchange which ends or is queued during the pump
        // can schedule another one.
        pumpScheduled_ = false;
        pump();
    });
}

void LineSession::pump() {
    // Usually one exchange is started and the loop stops. It goes round again when start left no
    // current exchange, because the port was closed or the write failed, so one failure does not
    // hold up the rest.
    while (!current_) {
        auto it = queue_.begin();
        // Exchanges that may not go keep their places. With A, B, A queued and the line lent to B,
        // B's leaves first and both of A's stay in order.
        while (it != queue_.end() && !mayGo(*it)) {
            ++it;
        }
        if (it == queue_.end()) {
            return;
        }
        Exchange exchange = std::move(*it);
        // Taken out before start, whose signals can reach handlers that change the queue and would
        // make the iterator invalid.
        queue_.erase(it);
        try {
            start(std::move(exchange));
        } catch (...) {
            if (errorHandler_) {
                errorHandler_(std::current_exception());
            }
        }
    }
}

void LineSession::start(Exchange exchange) {
    const Request& r = exchange.request;
    if (!r.frame.empty() && !port_->PortOpen()) {
        // Nothing sent: the asker hears it from the event loop, as from a time-out.
        emit notSent(r.frame, r.cause);
        ExchangeOutcome outcome;
        outcome.status = ExchangeOutcome::Status::PortLost;
        // The asker is captured as a QPointer, so if it dies before the event loop gets here its
        // done is not run. The exchange is no longer in the queue or current by then, so End and
        // Pending do not find it.
        QTimer::singleShot(0, this, [this, done = r.done, asker = exchange.asker, outcome] {
            if (!asker.isNull()) {
                deliver(done, outcome);
            }
        });
        return;
    }
    if (r.frame.empty()) {
        // With no frame there is no request to match an answer against; the wait only listens
        // until its time runs out or the asker ends it.
        wait_.emplace(AnswerWait::Listening());
    } else if (r.matches) {
        wait_.emplace(r.frame, r.matches);
    } else if (r.rule == Rule::AnyAnswer) {
        wait_.emplace(r.frame, [](const Answer&) { return true; });
    } else {
        wait_.emplace(r.frame);
    }
    // What waited in the receiver answers an earlier request (or is noise): never this one's.
    wait_->TakeEarlier(idle_.InData());
    idle_ = TReceiver();
    // Copies, because r is lost with the move below and a handler of requestSent may end the
    // exchange while the frame is still to be written.
    const ByteString frame = r.frame;
    const QString cause = r.cause;
    current_ = std::move(exchange);  // r refers to the moved-from exchange from here on
    const Id id = current_->id;
    if (!frame.empty()) {
        emit requestSent(frame, cause);
        try {
            write(frame);
        } catch (...) {
            // A handler of requestSent or writeFailed may have ended this exchange already; the id
            // keeps a different one from being cleared in its place.
            if (current_ && current_->id == id) {
                current_.reset();
                wait_.reset();
                schedulePump();
            }
            // Goes to the caller of Ask for a direct start, or to the catch in pump for a queued
            // one.
            throw;
        }
    }
    // The time counts from the return of the write, not from the request being queued. A negative
    // timeout starts no timer, and the exchange then stays until an answer, End or the port's
    // loss.
    if (current_ && current_->id == id && current_->request.timeoutMs >= 0) {
        timer_.start(current_->request.timeoutMs);
    }
}

void LineSession::write(const ByteString& frame) {
    transmitter_.SetOutData(frame);
    try {
        transmitter_.Start([this](const ByteString& bytes) { port_->WriteBytes(bytes); });
    } catch (const Exception& e) {
        emit writeFailed(QString::fromStdString(e.MessageWithReason()));
        throw;
    }
}

void LineSession::WriteFrame(const ByteString& frame) {
    write(frame);
}

void LineSession::onTxEmpty() {
    // Lets the transmitter send the next piece of a frame that did not fit into the port's queue
    // at once.
    transmitter_.TxEmpty([this](const ByteString& bytes) { port_->WriteBytes(bytes); });
}

void LineSession::onRxChar(int count) {
    // Whatever is asked from here on leaves after this receive event has returned.
    const bool outer = !inEvent_;
    inEvent_ = true;
    // A destructor resets the flag on each return below and when a handler throws. Only the
    // outermost event does so: a nested one, from a handler that runs its own event loop, leaves
    // the flag set for the outer.
    struct Leave {
        LineSession* session;
        bool outer;
        ~Leave() {
            if (outer) {
                session->inEvent_ = false;
            }
        }
    } leave{this, outer};
    ByteString bytes;
    try {
        port_->ReadBytes(bytes, count);
    } catch (const Exception& e) {
        bytes.clear();  // a failed read counts as nothing received
        emit readFailed(QString::fromStdString(e.MessageWithReason()));
    }
    emit bytesReceived(bytes);
    if (!current_) {
        idle_.Append(bytes);
        // With nobody waiting, the bytes still run through a receiver, so a late or unasked answer
        // is announced. An unfinished frame stays in idle_ for the next bytes.
        const std::optional<Answer> answer = idle_.Read_Incoming_Packets();
        emit receiverRun(idle_.LastRun());
        if (idle_.LastDrop() != DropReason::None) {
            emit garbleSeen();
        }
        if (answer) {
            emit answerAccepted(*answer);
        }
        return;
    }
    const Id id = current_->id;
    const bool done = wait_->Take(bytes);
    emit receiverRun(wait_->LastRun());
    const ReceiverVerdict verdict = wait_->LastRun().Verdict;
    if (current_->request.announce &&
        (verdict == ReceiverVerdict::Overflow || verdict == ReceiverVerdict::UnknownCode ||
         verdict == ReceiverVerdict::BadCrc)) {
        emit garbleSeen();
    }
    if (wait_->LastAnswer() && current_->request.announce) {
        // A copy, since a handler that ends the exchange also resets wait_, where the answer is
        // kept.
        const Answer answer = *wait_->LastAnswer();
        emit answerAccepted(answer);  // may end the exchange (its asker's handler)
    }
    // Checked again because the handlers above may have ended this exchange; its done must not run
    // then, nor may another exchange be finished for it.
    if (done && current_ && current_->id == id) {
        finish(wait_->Outcome());
    }
}

void LineSession::onWaitOver() {
    if (current_) {
        const bool outer = !inEvent_;
        // Makes an Ask from within the done handler queue, as it would in a receive event, instead
        // of writing while this exchange is still being wound up.
        inEvent_ = true;
        finish(wait_->Outcome());
        if (outer) {
            inEvent_ = false;
        }
    }
}

void LineSession::finish(const ExchangeOutcome& outcome) {
    timer_.stop();
    // Moved out and cleared before done runs, so the handler finds the exchange already ended:
    // Pending gives false for its id and End gives nothing.
    Exchange ended = std::move(*current_);
    current_.reset();
    wait_.reset();
    schedulePump();
    if (!ended.asker.isNull()) {
        deliver(ended.request.done, outcome);
    }
}

void LineSession::deliver(const Done& done, const ExchangeOutcome& outcome) {
    if (!done) {
        return;
    }
    try {
        done(outcome);
    } catch (...) {
        // An asker's error is shown as any handler's; it never escapes into the event loop.
        if (errorHandler_) {
            errorHandler_(std::current_exception());
        }
    }
}

void LineSession::onPortGone(bool deviceLost) {
    timer_.stop();
    // Everything is moved to a local list before the first done runs. A handler may ask again or
    // end other exchanges without disturbing the loop, and what it asks anew is not ended here. A
    // loan of the line is left as it is: the borrower still has to give it back.
    std::deque<Exchange> ended;
    if (current_) {
        ended.push_back(std::move(*current_));
        current_.reset();
        wait_.reset();
    }
    for (Exchange& e : queue_) {
        ended.push_back(std::move(e));
    }
    queue_.clear();
    idle_ = TReceiver();
    ExchangeOutcome outcome;
    outcome.status = ExchangeOutcome::Status::PortLost;
    outcome.deviceLost = deviceLost;
    for (const Exchange& e : ended) {
        if (!e.asker.isNull()) {
            deliver(e.request.done, outcome);
        }
    }
}
