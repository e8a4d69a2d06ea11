// Request buttons and polling mode of the main window.
#include <QThread>

#include <utility>

#include "LineSession.h"
#include "Requests.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"
#include "TrafficLog.h"

namespace {

// Field texts as the builders see them. UTF-8 keeps a pasted non-ASCII text intact in the
// conversion error's message; only ASCII digits ever convert.
RequestFields CurrentFields(const TConfigUtilFrm& w) {
    RequestFields f;
    f.Addr_Edit = w.Addr_Edit->text().toStdString();
    f.ed_jitter = w.ed_jitter->text().toStdString();
    f.ed_sensitivity = w.ed_sensitivity->text().toStdString();
    f.rb_schetch2 = w.rb_schetch2->isChecked();
    f.rb_jitter2 = w.rb_jitter2->isChecked();
    return f;
}

void SetIfChanged(QLineEdit* edit, const std::string& text) {
    const QString value = QString::fromStdString(text);
    if (edit->text() != value) {
        edit->setText(value);
    }
}

// The corrections a builder made stay in the fields, also when a later conversion failed.
void StoreCorrections(TConfigUtilFrm& w, const RequestFields& f) {
    SetIfChanged(w.Addr_Edit, f.Addr_Edit);
    SetIfChanged(w.ed_jitter, f.ed_jitter);
    SetIfChanged(w.ed_sensitivity, f.ed_sensitivity);
}

// Starting a running timer does not restart its interval.
void EnableTimer(QTimer* timer) {
    if (!timer->isActive()) {
        timer->start();
    }
}

// The steps every request button runs: end polling, correct and convert the fields into a frame
// (a failing conversion ends the request here: no frame, no timer, nothing sent), start the
// answer timer and send (the line records the frame in the log as it leaves).
template <typename Build>
void SendRequest(TConfigUtilFrm& w, const QPushButton* button, Build build) {
    w.PollEnd();
    RequestFields fields = CurrentFields(w);
    ByteString frame;
    try {
        frame = build(fields);
    } catch (...) {
        StoreCorrections(w, fields);
        throw;
    }
    StoreCorrections(w, fields);
    EnableTimer(w.TimerAnswer);
    w.SendButtonRequest(frame, TConfigUtilFrm::tr("кнопка «%1»").arg(button->text()));
}

}  // namespace

void TConfigUtilFrm::bt_pollClick() {
    SendRequest(*this, bt_poll, [](RequestFields&) { return DeviceInfoRequest(); });
}

void TConfigUtilFrm::rb_addr_readClick() {
    SendRequest(*this, rb_addr_read, [](RequestFields&) { return ReadAddressRequest(); });
}

void TConfigUtilFrm::sendAddressWrite() {
    SendRequest(*this, rb_addr_write, [](RequestFields& f) { return WriteAddressRequest(f); });
}

void TConfigUtilFrm::Button4Click() {
    SendRequest(*this, Button4, [](RequestFields& f) { return ReadCountersRequest(f); });
}

void TConfigUtilFrm::Button5Click() {
    SendRequest(*this, Button5, [](RequestFields& f) { return ReadJitterRequest(f); });
}

void TConfigUtilFrm::Button6Click() {
    SendRequest(*this, Button6, WriteJitterRequest);
}

void TConfigUtilFrm::rb_sensitivity_readClick() {
    SendRequest(*this, rb_sensitivity_read,
                [](RequestFields& f) { return ReadSensitivityRequest(f); });
}

void TConfigUtilFrm::rb_sensitivity_writeClick() {
    SendRequest(*this, rb_sensitivity_write, WriteSensitivityRequest);
}

void TConfigUtilFrm::Button2Click() {
    EnableTimer(PollingTimer);  // the first request goes out one interval later
    if (counterFrm_ == nullptr && counterMaker_) {
        // The first polling: the window is made now, showing what it would have shown.
        counterFrm_ = counterMaker_();
        if (counterFrm_ != nullptr) {
            if (lastCounters_) {
                counterFrm_->SetCounter2(1, lastCounters_->first);
                counterFrm_->SetCounter2(2, lastCounters_->second);
            }
            counterFrm_->SetStale(countersStale_);
        }
    }
    if (counterFrm_ != nullptr) {
        counterFrm_->show();
        counterFrm_->raise();
        counterFrm_->activateWindow();
    }
}

void TConfigUtilFrm::SendButtonRequest(const ByteString& frame, const QString& cause) {
    // A second click within the first one's wait: the first one's wait on the line ends, the
    // answer timer goes on (it is not restarted).
    if (buttonExchange_ != 0) {
        line_->End(std::exchange(buttonExchange_, 0));
    }
    buttonOutcome_.reset();
    // The line waits as long as the answer timer does, so a silent device never holds the line
    // longer than the box takes to come.
    const LineSession::Id id =
        WriteToPort(frame, cause, TimerAnswer->interval(),
                    [this](const ExchangeOutcome& outcome) { buttonExchangeDone(outcome); });
    if (line_->Pending(id)) {
        buttonExchange_ = id;
    }
}

void TConfigUtilFrm::PollingTimerTimer() {
    try {
        const ByteString frame = PollingRequest(CurrentFields(*this));
        // The previous tick's request still unanswered: it gives way to this one.
        if (pollExchange_ != 0) {
            line_->End(std::exchange(pollExchange_, 0));
        }
        const LineSession::Id id = WriteToPort(frame, tr("опрос"), PollingTimer->interval());
        pollExchange_ = line_->Pending(id) ? id : 0;
    } catch (...) {
        // A tick that cannot build or send its request ends polling, so the error box appears
        // once instead of every 300 ms.
        PollingTimer->stop();
        if (counterFrm_ != nullptr) {
            counterFrm_->CloseForm();
        }
        throw;
    }
}

void TConfigUtilFrm::PollEnd() {
    if (PollingTimer->isActive()) {
        PollingTimer->stop();
        // Gives the device time to finish the answer to the last polling request.
        QThread::msleep(100);
    }
    if (pollExchange_ != 0) {
        line_->End(std::exchange(pollExchange_, 0));  // the next request need not wait for it
    }
    if (counterFrm_ != nullptr) {
        counterFrm_->CloseForm();
    }
}
