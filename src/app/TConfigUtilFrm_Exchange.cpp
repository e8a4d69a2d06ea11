// Transmission, answer time-out and the receiver of the main window.
#include <QRadioButton>

#include "ErrorDisplay.h"
#include "Frame.h"
#include "PortStatus.h"
#include "ProtocolState.h"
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

void TConfigUtilFrm::WriteToPort() {
    if (!ComPort->PortOpen()) {
        // Nothing sent and no box: the answer timer reports the silence, the status says why.
        // The status the request met; the row says itself that nothing was sent.
        Traffic()->AddNotSent(portStatus->TextWithoutNote());
        portStatus->NoteNotSent();
        return;
    }
    try {
        Transmitter().Start([this](const ByteString& bytes) { ComPort->WriteBytes(bytes); });
    } catch (const Exception& e) {
        Traffic()->AddWriteFailure(QString::fromStdString(e.MessageWithReason()));
        throw;
    }
}

void TConfigUtilFrm::ComPortTxEmpty() {
    Transmitter().TxEmpty([this](const ByteString& bytes) { ComPort->WriteBytes(bytes); });
}

void TConfigUtilFrm::ComPortRxChar(int count) {
    ByteString bytes;
    try {
        ComPort->ReadBytes(bytes, count);
    } catch (const Exception& e) {
        bytes.clear();  // a failed read counts as nothing received
        Traffic()->AddReadFailure(QString::fromStdString(e.MessageWithReason()));
    }
    Traffic()->AddReceived(bytes);
    if (lineBorrower_) {
        const auto borrower = lineBorrower_;  // it may give the line back while it runs
        borrower(bytes);
        return;
    }
    Receiver().Append(bytes);
    Read_Incoming_Packets();
}

void TConfigUtilFrm::Read_Incoming_Packets() {
    const std::optional<Answer> answer = Receiver().Read_Incoming_Packets();
    Traffic()->AddReceiverRun(Receiver().LastRun());
    const bool broadcast = ByteAt(Transmitter().OutData(), 1) == BroadcastAddress;
    if (!answer) {
        const bool dropped = Receiver().LastDrop() != DropReason::None;
        if (TimerAnswer->isActive() && (dropped || !Receiver().LastRun().Noise.empty())) {
            answerGarbled_ = true;  // something came while a request waited: not silence
        }
        // On a bus every device answers the broadcast address: their answers garble each other.
        if (broadcast && dropped) {
            noteGarbledBroadcast();
        }
        return;
    }
    if (!broadcast && !lineNote_.isEmpty()) {
        lineNote_.clear();  // an address was chosen and its device answers
        showPortStatus();
    }
    TimerAnswer->stop();
    answerGarbled_ = false;
    lastAnswer_.start();
    valuesDevice_ = ComPort->DeviceName(ComPort->Port());

    switch (answer->Kind()) {
        case AnswerKind::Counters: {
            const std::string in = DecimalText(answer->In);
            const std::string out = DecimalText(answer->Out);
            SetCounter(1, in, answer->Code);  // the answer's colour, stale or not before
            SetCounter(2, out, answer->Code);
            if (counterFrm_ != nullptr) {
                counterFrm_->SetStale(false);  // the first answer after a loss lights them again
                counterFrm_->SetCounter2(1, in);
                counterFrm_->SetCounter2(2, out);
            }
            if (answer->Door == kDoorClosed) {
                lbStatus01->setText(tr(kDoorClosedText));
                lbStatus01->adjustSize();
                markFresh(lbStatus01);
            } else if (answer->Door == kDoorOpen) {
                lbStatus01->setText(tr(kDoorOpenText));
                lbStatus01->adjustSize();
                markFresh(lbStatus01);
            }
            break;
        }
        case AnswerKind::Address:
            Addr_Edit->setText(QString::fromStdString(AddressText(answer->Address)));
            break;
        case AnswerKind::Jitter:
            ed_jitter->setText(QString::number(answer->JitterDelay));
            markFresh(ed_jitter);
            if (answer->JitterMode == kModeDoor) {
                rb_jitter1->setChecked(true);
            } else if (answer->JitterMode == kModeAlways) {
                rb_jitter2->setChecked(true);
            }
            break;
        case AnswerKind::Sensitivity:
            ed_sensitivity->setText(QString::number(SensitivityValue(answer->SensitivityByte)));
            markFresh(ed_sensitivity);
            break;
        case AnswerKind::DeviceInfo: {
            // A zero byte ends what a caption or label shows, closing parenthesis included. Qt
            // reads "[*]" in a title as the modified-state mark and "[*][*]" as a literal "[*]".
            QString caption = tr("Configuration Utility") + QStringLiteral(" (") +
                              Description(answer->Description + ")");
            caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
            setWindowTitle(caption);
            lb_deviceinfo->setText(tr("Описание устройства:") + QStringLiteral("  ") +
                                   Description(answer->Description));
            lb_deviceinfo->adjustSize();
            markFresh(lb_deviceinfo);
            break;
        }
    }
    emit AnswerAccepted(*answer);
}

// ---- values from a device no longer asked ----

void TConfigUtilFrm::markValuesStale() {
    const QColor grey = TCounterFrm::StaleColour();
    digits_.SetLitColour(grey);  // the next counters answer gives them its own colour again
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
    // Bytes came but made no answer (a frame still unfinished counts): the box says so; the
    // designed text is for silence.
    const bool garbled = answerGarbled_ || !Receiver().InData().empty();
    answerGarbled_ = false;
    if (garbled) {
        const QString address =
            QString::fromLatin1(AddressText(ByteAt(Transmitter().OutData(), 1)).c_str());
        MessageBoxes::Show(
            this, QMessageBox::Critical, tr("Ошибка связи"),
            tr("Ответ пришёл искажённым: на адресе %1 несколько устройств или помехи на линии.")
                .arg(address));
        return;
    }
    MessageBoxes::Show(this, QMessageBox::Critical, tr("Ошибка связи"),
                       tr("Устройство не отвечает на запрос."));
}
