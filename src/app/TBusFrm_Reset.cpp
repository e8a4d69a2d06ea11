// The bus window's "Сбросить счётчики всех": after a question, each device the last scan found
// alone is read with reset at its own address, one after another, while the line is borrowed.
#include <QLabel>
#include <QPushButton>

#include "BusWidgets.h"
#include "ErrorDisplay.h"
#include "LineSession.h"
#include "Requests.h"
#include "TBusFrm.h"
#include "ValueText.h"

namespace {

// Zeroes the counters of the found devices one request at a time, keeping the values they held.
// ResetAllCounters copies the addresses into toReset_ after the user agrees, and resetStep takes
// them from the front, its callback calling it again until the list is empty. Answers go into
// scan_ and are counted in resetDone_, while addresses that gave none collect in resetSilent_.
// endReset builds its summary from these, whether the run was completed or cut short.
QString Hex(std::uint8_t value) {
    return HexAddress(value);
}

}  // namespace

void TBusFrm::ResetAllCounters() {
    const std::vector<std::uint8_t> found = FoundAddresses();
    if (Busy() || scanning_ || found.empty()) {
        return;
    }
    QStringList addresses;
    for (const std::uint8_t a : found) {
        addresses << Hex(a);
    }
    // Collisions are named in the question but never queued, so the user learns beforehand which
    // addresses keep their counts.
    const std::vector<std::uint8_t> shared = CollisionAddresses();
    QString text = tr("Счётчики устройств %1 будут прочитаны и обнулены; прежние значения "
                      "останутся только в этом списке.")
                       .arg(addresses.join(QStringLiteral(", ")));
    if (!shared.empty()) {
        QStringList skipped;
        for (const std::uint8_t a : shared) {
            skipped << Hex(a);
        }
        text +=
            QLatin1Char(' ') + tr("Адреса, где отвечают несколько устройств (%1), пропускаются.")
                                   .arg(skipped.join(QStringLiteral(", ")));
    }
    if (!MessageBoxes::Ask(this, tr("Сбросить счётчики всех"), text, tr("Сбросить"))) {
        return;
    }
    // Asked for only after the confirmation, so the line is not held while the question is open.
    if (!borrowLine()) {
        return;
    }
    toReset_ = found;
    resetSilent_.clear();
    resetDone_ = 0;
    resetting_ = true;
    updateButtons();
    resetStep();
}

void TBusFrm::resetStep() {
    if (toReset_.empty()) {
        endReset(QString());
        return;
    }
    const std::uint8_t address = toReset_.front();
    showStatus(tr("Сброс счётчиков: устройство %1.").arg(Hex(address)), false);
    try {
        // The argument true asks for a read with reset; live polling sends the same request with
        // false. The answer therefore carries the last values the device held.
        exchange(
            ReadCounters(address, true), tr("сброс счётчиков устройства %1").arg(Hex(address)),
            kAnswerMs,
            [address](const Answer& a) {
                return a.Sender == address && a.Kind() == AnswerKind::Counters;
            },
            [this, address](const Outcome& o) {
                if (o.notSent) {
                    endReset(o.deviceLost ? tr("Сброс счётчиков прерван: устройство отключено от "
                                               "компьютера.")
                                          : tr("Сброс счётчиков прерван: порт закрыт."));
                    return;
                }
                // Removed whether or not an answer came, so each device is asked once and a silent
                // one cannot stall the rest.
                toReset_.erase(toReset_.begin());
                if (o.answer) {
                    // Stores the values from before the reset in the scan, and showScan then puts
                    // them in the list.
                    scan_.Counted(*o.answer);
                    ++resetDone_;
                    showScan();
                } else {
                    // Silent means that no matching answer came within kAnswerMs.
                    resetSilent_.push_back(address);
                }
                resetStep();
            });
    } catch (...) {
        // Ends the run first, so that the line is returned and the summary shown even though the
        // error is passed on.
        endReset(tr("Сброс счётчиков прерван: ошибка записи в порт."));
        throw;
    }
}

void TBusFrm::endReset(const QString& reason) {
    dropExchange();
    resetting_ = false;
    toReset_.clear();
    returnLine();
    // With three devices found and one silent this reads 2 of 3, and the silent address is named
    // after it. The total is the number found, so a run cut short after two of five reads 2 of 5.
    QString text = tr("Счётчики сброшены: %1 из %2 устройств; в списке — значения до сброса.")
                       .arg(resetDone_)
                       .arg(FoundAddresses().size());
    if (!resetSilent_.empty()) {
        QStringList silent;
        for (const std::uint8_t a : resetSilent_) {
            silent << Hex(a);
        }
        text += QLatin1Char(' ') + tr("Не ответили: %1.").arg(silent.join(QStringLiteral(", ")));
    }
    // A silent device makes the result a problem even when the run reached its end.
    showStatus(reason.isEmpty() ? text : reason + QLatin1Char(' ') + text,
               !reason.isEmpty() || !resetSilent_.empty());
    updateButtons();
    emit resetAllFinished();
}
