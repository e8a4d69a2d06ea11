// Transmission, answer time-out and the receiver of the main window.
#include <QRadioButton>
#include <utility>

#include "ErrorDisplay.h"
#include "Frame.h"
#include "LineSession.h"
#include "PortStatus.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"
#include "TrafficLog.h"
#include "ValueText.h"

namespace {

// tr: TConfigUtilFrm
const char* const kDoorClosedText =
    QT_TRANSLATE_NOOP("TConfigUtilFrm", "Статус: Дверь закрыта, запрещено измененин счетчика");
const char* const kDoorOpenText =
    QT_TRANSLATE_NOOP("TConfigUtilFrm", "Статус: Дверь открыта, разрешено изменение счетчика");

// The description up to a zero byte, as it is.
QString Description(const ByteString& bytes) {
    return QString::fromStdString(
        DescriptionText(bytes, DescriptionTrim::None, DescriptionControls::Keep));
}

}  // namespace

LineSession::Id TConfigUtilFrm::WriteToPort(const ByteString& frame, const QString& cause,
                                            int timeoutMs, LineSession::Done done) {
    LineSession::Request request;
    request.frame = frame;
    request.cause = cause;
    // The window takes any valid answer, as it always has.
    request.rule = LineSession::Rule::AnyAnswer;
    request.timeoutMs = timeoutMs;
    request.done = std::move(done);
    return line_->Ask(this, std::move(request));
}

void TConfigUtilFrm::connectLine() {
    connect(line_, &LineSession::requestSent, trafficLog_,
            [this](const ByteString& frame, const QString& cause) { ViewLogs(frame, cause); });
    connect(line_, &LineSession::notSent, trafficLog_,
            [this](const ByteString& frame, const QString& cause) {
                // Nothing sent and no box: the answer timer reports the silence, the status
                // says why. The request's row, then the status it met.
                ViewLogs(frame, cause);
                Traffic()->AddNotSent(portStatus->TextWithoutNote());
                portStatus->NoteNotSent();
            });
    connect(line_, &LineSession::writeFailed, trafficLog_,
            [this](const QString& message) { Traffic()->AddWriteFailure(message); });
    connect(line_, &LineSession::readFailed, trafficLog_,
            [this](const QString& message) { Traffic()->AddReadFailure(message); });
    connect(line_, &LineSession::bytesReceived, trafficLog_,
            [this](const ByteString& bytes) { Traffic()->AddReceived(bytes); });
    connect(line_, &LineSession::receiverRun, trafficLog_,
            [this](const ReceiverRun& run) { Traffic()->AddReceiverRun(run); });
    connect(line_, &LineSession::answerAccepted, this, [this](const Answer& answer) {
        Guarded(this, [this, &answer] { Read_Incoming_Packets(answer); });
    });
    connect(line_, &LineSession::garbleSeen, this, [this] {
        // On a bus every device answers the broadcast address: their answers garble each other.
        if (ByteAt(line_->LastRequest(), 1) == BroadcastAddress) {
            Guarded(this, [this] { noteGarbledBroadcast(); });
        }
    });
    // While a window beside the design has the line, polling pauses; it resumes afterwards.
    connect(line_, &LineSession::borrowedChanged, this, [this](bool borrowed) {
        if (borrowed) {
            pollingPaused_ = PollingTimer->isActive();
            PollingTimer->stop();
        } else if (pollingPaused_) {
            pollingPaused_ = false;
            if (!portReleased_) {
                PollingTimer->start();
            }
        }
    });
    // A write error of a request that waited for its turn is shown as any handler's error.
    line_->SetErrorHandler([this](std::exception_ptr error) {
        Guarded(this, [&error] { std::rethrow_exception(error); });
    });
}

bool TConfigUtilFrm::LineBorrowed() const {
    return line_->Borrower() != nullptr;
}

void TConfigUtilFrm::buttonExchangeDone(const ExchangeOutcome& outcome) {
    buttonExchange_ = 0;
    buttonOutcome_ = outcome;
}

void TConfigUtilFrm::Read_Incoming_Packets(const Answer& answer) {
    const bool broadcast = ByteAt(line_->LastRequest(), 1) == BroadcastAddress;
    if (!broadcast && !lineNote_.isEmpty()) {
        lineNote_.clear();  // an address was chosen and its device answers
        showPortStatus();
    }
    TimerAnswer->stop();  // any valid answer ends the wait
    lastAnswer_.start();
    valuesDevice_ = ComPort->DeviceName(ComPort->Port());

    switch (answer.Kind()) {
        case AnswerKind::Counters: {
            const std::string in = DecimalText(answer.In);
            const std::string out = DecimalText(answer.Out);
            SetCounter(1, in, answer.Code);  // the answer's colour, stale or not before
            SetCounter(2, out, answer.Code);
            lastCounters_ = std::pair{in, out};
            countersStale_ = false;
            if (counterFrm_ != nullptr) {
                counterFrm_->SetStale(false);  // the first answer after a loss lights them again
                counterFrm_->SetCounter2(1, in);
                counterFrm_->SetCounter2(2, out);
            }
            if (answer.Door == kDoorClosed) {
                lbStatus01->setText(tr(kDoorClosedText));
                lbStatus01->adjustSize();
                markFresh(lbStatus01);
            } else if (answer.Door == kDoorOpen) {
                lbStatus01->setText(tr(kDoorOpenText));
                lbStatus01->adjustSize();
                markFresh(lbStatus01);
            }
            break;
        }
        case AnswerKind::Address:
            Addr_Edit->setText(QString::fromStdString(AddressText(answer.Address)));
            break;
        case AnswerKind::Jitter:
            ed_jitter->setText(QString::number(answer.JitterDelay));
            markFresh(ed_jitter);
            if (answer.JitterMode == kModeDoor) {
                rb_jitter1->setChecked(true);
            } else if (answer.JitterMode == kModeAlways) {
                rb_jitter2->setChecked(true);
            }
            break;
        case AnswerKind::Sensitivity:
            ed_sensitivity->setText(QString::number(SensitivityValue(answer.SensitivityByte)));
            markFresh(ed_sensitivity);
            break;
        case AnswerKind::DeviceInfo: {
            // A zero byte ends what a caption or label shows, closing parenthesis included. Qt
            // reads "[*]" in a title as the modified-state mark and "[*][*]" as a literal "[*]".
            QString caption = tr("Configuration Utility") + QStringLiteral(" (") +
                              Description(answer.Description + ")");
            caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
            setWindowTitle(caption);
            lb_deviceinfo->setText(tr("Описание устройства:") + QStringLiteral("  ") +
                                   Description(answer.Description));
            lb_deviceinfo->adjustSize();
            markFresh(lb_deviceinfo);
            break;
        }
    }
    emit AnswerAccepted(answer);
}

// ---- values from a device no longer asked ----

void TConfigUtilFrm::markValuesStale() {
    const QColor grey = TCounterFrm::StaleColour();
    digits_.SetLitColour(grey);  // the next counters answer gives them its own colour again
    countersStale_ = true;
    if (counterFrm_ != nullptr) {
        counterFrm_->SetStale(true);
    }
    for (QWidget* widget :
         {static_cast<QWidget*>(lbStatus01), static_cast<QWidget*>(lb_deviceinfo),
          static_cast<QWidget*>(ed_jitter), static_cast<QWidget*>(ed_sensitivity)}) {
        if (!freshPalettes_.contains(widget)) {
            freshPalettes_.insert(widget, widget->palette());
        }
        QPalette stale = freshPalettes_.value(widget);
        stale.setColor(QPalette::WindowText, grey);
        stale.setColor(QPalette::Text, grey);
        widget->setPalette(stale);
    }
}

void TConfigUtilFrm::markFresh(QWidget* widget) {
    if (freshPalettes_.contains(widget)) {
        widget->setPalette(freshPalettes_.take(widget));
    }
}

void TConfigUtilFrm::noteDeviceOpened() {
    if (!valuesDevice_.isEmpty() && valuesDevice_ != ComPort->DeviceName(ComPort->Port())) {
        markValuesStale();
    }
}

void TConfigUtilFrm::TimerAnswerTimer() {
    TimerAnswer->stop();
    Traffic()->AddTimeout();
    // How the button's wait went: still on the line (or waiting its turn) it ends here.
    std::optional<ExchangeOutcome> outcome = buttonOutcome_;
    if (buttonExchange_ != 0) {
        outcome = line_->End(std::exchange(buttonExchange_, 0));
    }
    buttonOutcome_.reset();
    // Bytes came but made no answer (a frame still unfinished counts): the box says so; the
    // designed text is for silence.
    const bool garbled =
        (outcome && (outcome->garbled || outcome->status == ExchangeOutcome::Status::Mismatch)) ||
        !line_->IdleReceiver().InData().empty();
    if (garbled) {
        const QString address =
            QString::fromLatin1(AddressText(ByteAt(line_->LastRequest(), 1)).c_str());
        MessageBoxes::Show(
            this, QMessageBox::Critical, tr("Ошибка связи"),
            tr("Ответ пришёл искажённым: на адресе %1 несколько устройств или помехи на линии.")
                .arg(address));
        return;
    }
    MessageBoxes::Show(this, QMessageBox::Critical, tr("Ошибка связи"),
                       tr("Устройство не отвечает на запрос."));
}
