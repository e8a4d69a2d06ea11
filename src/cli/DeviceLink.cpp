/*
 * Carries one request at a time over a TComPort and turns its event-driven input into blocking
 * calls. Exchange and Listen both end in await, which feeds received bytes to an AnswerWait while
 * wait runs a local event loop bounded by a timer. waiting_ points at the loop now running, so a
 * lost device, an interrupt or a handler error can end it early. The flags lost_ and interrupted_
 * outlive the wait and decide the status reported and whether the next exchange may start.
 */
#include "DeviceLink.h"

#include <QEventLoop>
#include <QTimer>
#include <utility>

#include "ComPortSettings.h"
#include "PortStatus.h"
#include "TComPort.h"
#include "TrCore.h"

DeviceLink::DeviceLink(QObject* parent)
    : QObject(parent), port_(new TComPort(this)), status_(new PortStatus(*port_, this)) {
    // An error escaping a handler of ours ends the wait and is raised again by the exchange.
    port_->SetHandlerErrorHook([this](std::exception_ptr error) {
        handlerError_ = error;
        if (waiting_ != nullptr) {
            waiting_->quit();
        }
    });
    // Runs on the first opening and on each reopening after a loss, so exchanges are accepted
    // again without a further call.
    connect(port_, &TComPort::Opened, this, [this] { lost_ = false; });
    connect(port_, &TComPort::DeviceLost, this, [this] {
        lost_ = true;
        if (waiting_ != nullptr) {
            waiting_->quit();
        }
    });
}

DeviceLink::~DeviceLink() = default;

void DeviceLink::Open(const TPortSettings& settings) {
    ApplyPortSettings(*port_, settings);
    port_->SetPortOpen(true);
}

void DeviceLink::SetBaudRate(TBaudRate rate) {
    port_->SetBaudRate(rate);
    port_->TakeWaitingInput();
}

QString DeviceLink::DevicePath() const {
    return port_->DeviceName(port_->Port());
}

ExchangeOutcome DeviceLink::Exchange(const ByteString& request, int timeoutMs, int retries) {
    ExchangeOutcome outcome;
    std::vector<Answer> others;
    bool garbled = false;
    // retries counts the repeats after the first attempt: with 2, the request goes out at most
    // three times and attempts ends as 1, 2 or 3.
    for (int n = 0; n <= retries; ++n) {
        outcome = attempt(request, timeoutMs);
        outcome.attempts = n + 1;
        others.insert(others.end(), outcome.others.begin(), outcome.others.end());
        // Each attempt returns a fresh outcome, so late answers and the garbled mark are gathered
        // outside the loop and written back; otherwise a retry would drop what an earlier attempt
        // saw.
        outcome.others = others;
        garbled = garbled || outcome.garbled;
        outcome.garbled = garbled;
        // Only silence or a mismatched answer is worth repeating; an answer, a lost port or an
        // interrupt ends the loop at once.
        if (outcome.status != ExchangeOutcome::Status::NoAnswer &&
            outcome.status != ExchangeOutcome::Status::Mismatch) {
            break;
        }
    }
    return outcome;
}

bool DeviceLink::usable(ExchangeOutcome& outcome) const {
    if (interrupted_ || lost_ || !port_->PortOpen()) {
        outcome.status =
            interrupted_ ? ExchangeOutcome::Status::Interrupted : ExchangeOutcome::Status::PortLost;
        return false;
    }
    return true;
}

ExchangeOutcome DeviceLink::attempt(const ByteString& request, int timeoutMs) {
    AnswerWait answerWait(request);
    return await(answerWait, &request, timeoutMs);
}

ExchangeOutcome DeviceLink::Listen(int ms) {
    AnswerWait answerWait = AnswerWait::Listening();
    return await(answerWait, nullptr, ms);
}

ExchangeOutcome DeviceLink::await(AnswerWait& answerWait, const ByteString* request, int ms) {
    ExchangeOutcome outcome;
    if (!usable(outcome)) {
        return outcome;
    }
    QEventLoop loop;
    QObject scope;  // ends the connection below with this wait
    connect(port_, &TComPort::OnRxChar, &scope, [&](int count) {
        ByteString bytes;
        try {
            port_->ReadBytes(bytes, count);
        } catch (const EComPort&) {
            return;  // a failed read counts as nothing received, as in the window
        }
        if (answerWait.Take(bytes)) {
            loop.quit();
        }
    });
    // What came before the request answers an earlier one (or is noise): it is not read as this
    // request's answer, nor left to spoil it in the receiver's buffer. Complete answers in it are
    // kept among the others (scan still names a device that answered late).
    answerWait.TakeEarlier(port_->TakeWaitingInput());
    if (request != nullptr) {
        port_->WriteBytes(*request);
    }
    wait(loop, ms);
    if (handlerError_) {
        // The exchange clears the stored error before raising it, so the next wait does not raise
        // it a second time.
        std::rethrow_exception(std::exchange(handlerError_, nullptr));
    }
    outcome = answerWait.Outcome();
    // An answer that was complete before the loss or interrupt is still returned as Answered; the
    // flags replace the status only when none came.
    if (outcome.status != ExchangeOutcome::Status::Answered) {
        if (lost_ || !port_->PortOpen()) {
            outcome.status = ExchangeOutcome::Status::PortLost;
        } else if (interrupted_) {
            outcome.status = ExchangeOutcome::Status::Interrupted;
        }
    }
    return outcome;
}

bool DeviceLink::Pause(int ms) {
    if (interrupted_ || lost_) {
        return false;
    }
    QEventLoop loop;
    wait(loop, ms);
    return !interrupted_ && !lost_;
}

bool DeviceLink::wait(QEventLoop& loop, int ms) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    bool expired = false;
    connect(&timer, &QTimer::timeout, &loop, [&] {
        expired = true;
        loop.quit();
    });
    timer.start(ms);
    waiting_ = &loop;
    // quit has no effect on a loop that is not yet running, so an interrupt or loss already
    // flagged must be tested here, or the wait would last its full time.
    if (!interrupted_ && !lost_) {
        loop.exec();
    }
    waiting_ = nullptr;
    return expired;
}

bool DeviceLink::WaitForDevice() {
    // This wait has no timer, and an interrupt or handler error also ends the loop, so the port's
    // state is tested again after each wake-up.
    while (!interrupted_ && !port_->PortOpen()) {
        QEventLoop loop;
        QObject scope;  // ends the connection with this wait
        connect(port_, &TComPort::Opened, &scope, [&loop] { loop.quit(); });
        waiting_ = &loop;
        loop.exec();
        waiting_ = nullptr;
        if (handlerError_) {
            std::rethrow_exception(std::exchange(handlerError_, nullptr));
        }
    }
    return !interrupted_;
}

void DeviceLink::HoldInterrupts(bool hold) {
    held_ = hold;
    // held_ is already false here, so Interrupt takes effect instead of noting itself again.
    if (!held_ && std::exchange(noted_, false)) {
        Interrupt();
    }
}

void DeviceLink::Interrupt() {
    if (held_) {
        noted_ = true;
        return;
    }
    interrupted_ = true;
    if (waiting_ != nullptr) {
        waiting_->quit();
    }
}
