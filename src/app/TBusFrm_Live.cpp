// The bus window's live list: every device the last scan found alone polled in turn for its
// counters, rounds every kRoundMs while the line allows, the rows updated in place.
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "ErrorDisplay.h"
#include "LineSession.h"
#include "Requests.h"
#include "TBusFrm.h"
#include "ValueText.h"

namespace {

// Keeps the device list's counters current by polling in an endless chain. SetLivePolling copies
// the found addresses, borrows the line and starts liveStep, which asks one device and, from the
// result callback, has liveShow update its row before moving on to the next. After the last device
// liveStep either arms liveTimer_ for the next round or starts it at once. The flag live_ guards
// the chain: endLive clears it first, and the steps and callbacks that still run afterwards return
// without doing anything.
enum Column { AddressColumn, DescriptionColumn, InColumn, OutColumn, DoorColumn, ColumnCount };

}  // namespace

void TBusFrm::SetLivePolling(bool on) {
    // Repeating the current state is harmless: a second start does not restart the round, and a
    // stop while stopped does not write to the status line.
    if (on == live_) {
        return;
    }
    if (!on) {
        endLive(QString());
        return;
    }
    // An empty list is refused here because liveStep indexes liveDevices_ without checking that it
    // holds a device. The button is unchecked on refusal so that it does not show polling that
    // never began.
    if (pending_ != 0 || scanning_ || searchingBaud_ || resetting_ || FoundAddresses().empty()) {
        LiveButton->setChecked(false);
        return;
    }
    if (!borrowLine()) {
        LiveButton->setChecked(false);
        return;
    }
    if (liveTimer_ == nullptr) {
        // Made once and kept for later runs. It is single-shot because each round works out its
        // own pause.
        liveTimer_ = new QTimer(this);
        liveTimer_->setSingleShot(true);
        connect(liveTimer_, &QTimer::timeout, this,
                [this] { Guarded(this, [this] { liveStep(); }); });
    }
    liveDevices_ = FoundAddresses();
    liveNext_ = 0;
    liveSilent_.clear();
    slowSaid_ = false;
    live_ = true;
    liveClock_.start();
    // Round times are milliseconds on liveClock_, which has just been started, so the first round
    // begins at 0.
    roundStart_ = 0;
    showStatus(
        tr("Опрос всех устройств: %1, круг каждые %2 мс.").arg(liveDevices_.size()).arg(kRoundMs),
        false);
    updateButtons();
    liveStep();
}

void TBusFrm::liveStep() {
    if (!live_) {
        return;
    }
    if (liveNext_ >= liveDevices_.size()) {
        // A round is over: the next one at its time, or at once when the line is slower.
        const qint64 took = liveClock_.elapsed() - roundStart_;
        emit liveRoundFinished();
        // A slot connected to liveRoundFinished may have stopped the polling, in which case the
        // line is no longer borrowed and nothing more may be sent.
        if (!live_) {
            return;
        }
        liveNext_ = 0;
        // Said once per run, so a slow line does not rewrite the status at every round.
        if (took > kRoundMs && !slowSaid_) {
            slowSaid_ = true;
            showStatus(tr("Круг опроса %1 устройств занимает на этой линии %2 мс, дольше %3 мс: "
                          "устройства опрашиваются реже.")
                           .arg(liveDevices_.size())
                           .arg(took)
                           .arg(kRoundMs),
                       false);
        }
        // A round begun at 0 that took 180 ms gives a wait of 120, and the next start is set to
        // 300. One that took 450 ms gives -150: the next start becomes 450 and the first device is
        // asked at once, so lost time is not made up by later rounds.
        const qint64 wait = roundStart_ + kRoundMs - liveClock_.elapsed();
        roundStart_ = std::max(liveClock_.elapsed(), roundStart_ + kRoundMs);
        if (wait > 0) {
            liveTimer_->start(static_cast<int>(wait));
            return;
        }
    }
    const std::uint8_t address = liveDevices_[liveNext_];
    // Both sender and kind must match, so a late answer from the device asked before is not
    // credited to this one.
    exchange(
        ReadCounters(address, false),
        tr("опрос устройства %1").arg(QString::fromLatin1(AddressText(address).c_str())), kAnswerMs,
        [address](const Answer& a) {
            return a.Sender == address && a.Kind() == AnswerKind::Counters;
        },
        [this, address](const Outcome& o) {
            if (!live_) {
                return;
            }
            if (o.notSent) {
                endLive(o.deviceLost ? tr("Опрос прерван: устройство отключено от компьютера.")
                                     : tr("Опрос прерван: порт закрыт."));
                return;
            }
            liveShow(address, o.answer ? &*o.answer : nullptr);
            ++liveNext_;
            liveStep();
        });
}

void TBusFrm::liveShow(std::uint8_t address, const Answer* answer) {
    const auto silent = std::find(liveSilent_.begin(), liveSilent_.end(), address);
    if (answer != nullptr) {
        scan_.Counted(*answer);
        if (silent != liveSilent_.end()) {
            liveSilent_.erase(silent);
        }
    } else if (silent == liveSilent_.end()) {
        // Added only when not already listed, so a device silent for many rounds appears once.
        liveSilent_.push_back(address);
    }
    const bool grey = answer == nullptr;
    const QColor text =
        palette().color(grey ? QPalette::Disabled : QPalette::Active, QPalette::Text);
    for (int i = 0; i < DeviceList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = DeviceList->topLevelItem(i);
        if (item->data(AddressColumn, Qt::UserRole).toUInt() != address) {
            continue;
        }
        if (answer != nullptr) {
            item->setText(InColumn, QString::number(answer->In));
            item->setText(OutColumn, QString::number(answer->Out));
            item->setText(DoorColumn, answer->Door == kDoorOpen ? tr("открыта")
                                      : answer->Door == kDoorClosed
                                          ? tr("закрыта")
                                          : QString::fromLatin1(AddressText(answer->Door).c_str()));
        } else {
            // Only the door text is replaced; the In and Out cells keep the last counts received,
            // now greyed.
            item->setText(DoorColumn, tr("нет ответа"));
        }
        for (int c = 0; c < ColumnCount; ++c) {
            item->setForeground(c, text);
        }
    }
}

void TBusFrm::endLive(const QString& reason) {
    if (!live_) {
        return;
    }
    live_ = false;
    if (liveTimer_ != nullptr) {
        liveTimer_->stop();
    }
    dropExchange();
    returnLine();
    {
        // Unchecking the button here must not send its signals, since the stop is already under
        // way.
        const QSignalBlocker blocker(LiveButton);
        LiveButton->setChecked(false);
    }
    showStatus(reason.isEmpty() ? tr("Опрос всех устройств остановлен.") : reason,
               !reason.isEmpty());
    updateButtons();
}
