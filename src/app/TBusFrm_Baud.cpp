// The bus window's speed search: BaudSearch's steps over the line session, the port set to each
// speed in turn while the line is borrowed, and back to its own speed at the end.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "ErrorDisplay.h"
#include "Frame.h"
#include "LineSession.h"
#include "TBusFrm.h"
#include "TComPort.h"
#include "ValueText.h"

namespace {

// Tries line speeds one after another until a device answers, then offers the speed found.
// FindBaud borrows the line, remembers the port's own speed and calls baudStep, which sets one
// speed, sends one request and, from the result callback, notes the outcome in search_ and calls
// itself for the next speed. endBaud closes the search: it puts the old speed back, returns the
// line and words the result. foundRate_ carries a found speed over to KeepFoundBaud, which sets
// the port to it.
QString Rate(TBaudRate rate) {
    return QString::number(BaudRateValue(rate).value_or(0));
}

}  // namespace

void TBusFrm::FindBaud() {
    if (Busy() || scanning_) {
        return;
    }
    if (!borrowLine()) {
        return;
    }
    TComPort& port = *link_.line->Port();
    // Must be saved before baudStep first changes the port, because restoreRate has no other
    // source for the port's own speed.
    rateBefore_ = port.BaudRate();
    // Forgets the previous search's speed, so that KeepFoundBaud has nothing to apply if this
    // search finds none.
    foundRate_.reset();
    search_ = BaudSearch(BroadcastAddress, port.BaudRate());
    searchingBaud_ = true;
    Progress->setFormat(tr("%v из %m скоростей"));
    Progress->setRange(0, search_.Total());
    Progress->setTextVisible(true);
    updateButtons();
    baudStep();
}

void TBusFrm::baudStep() {
    if (search_.Finished()) {
        endBaud(QString());
        return;
    }
    // NextRate is dereferenced unchecked, so the Finished test above has to come first.
    const TBaudRate rate = *search_.NextRate();
    Progress->setValue(search_.Done());
    showStatus(tr("Поиск скорости: %1 бит/с.").arg(Rate(rate)), false);
    TComPort& port = *link_.line->Port();
    try {
        port.SetBaudRate(rate);
        // The wait is worked out anew for the speed being tried and the port's framing, not taken
        // from kAnswerMs.
        const int waitMs =
            BusScan::TimeoutMs(rate, port.DataBits(), port.ParityBits(), port.StopBits());
        exchange(
            search_.NextRequest(), tr("поиск скорости"), waitMs,
            [this](const Answer& a) { return search_.Answers(a); },
            [this](const Outcome& o) {
                if (o.notSent) {
                    endBaud(o.deviceLost
                                ? tr("Поиск скорости прерван: устройство отключено от компьютера.")
                                : tr("Поиск скорости прерван: порт закрыт."));
                    return;
                }
                // Exactly one of three results is noted per speed before the next step. A valid
                // answer that search_ did not accept counts as garbled rather than silent, since
                // something was heard at this speed.
                if (o.answer) {
                    search_.Answered(*o.answer);
                } else if (o.garbled || !o.others.empty()) {
                    search_.Garbled();
                } else {
                    search_.Silent();
                }
                baudStep();
            });
    } catch (...) {
        endBaud(tr("Поиск скорости прерван: ошибка порта."));
        throw;
    }
}

void TBusFrm::endBaud(const QString& reason) {
    dropExchange();
    search_.Cancel();  // nothing once it is finished
    searchingBaud_ = false;
    // The speed goes back before the line does, so whoever uses the line next finds the port as it
    // was. The texts below also rely on it when they read the port's speed.
    restoreRate();
    returnLine();
    Progress->setFormat(tr("%v из %m адресов"));
    showScan();  // the progress bar shows the last scan again
    if (!reason.isEmpty()) {
        showStatus(reason, true);
    } else if (search_.Found()) {
        foundRate_ = search_.FoundRate();
        const BusDevice& d = search_.Device();
        const QString device = QString::fromStdString(DescriptionText(
            d.description, DescriptionTrim::Whitespace, DescriptionControls::Replacement));
        // Compares with the restored speed. With the port at 19200 and an answer at 9600 this is
        // false, and the text names both numbers.
        const bool same = foundRate_ == link_.line->Port()->BaudRate();
        showStatus(same ? tr("Устройство %1 «%2» отвечает на скорости порта, %3 бит/с.")
                              .arg(QString::fromLatin1(AddressText(d.address).c_str()), device,
                                   Rate(*foundRate_))
                        : tr("Устройство %1 «%2» отвечает на скорости %3 бит/с; порт остался на "
                             "%4 бит/с.")
                              .arg(QString::fromLatin1(AddressText(d.address).c_str()), device,
                                   Rate(*foundRate_), Rate(link_.line->Port()->BaudRate())),
                   false);
    } else {
        QStringList garbled;
        for (const TBaudRate rate : search_.GarbledRates()) {
            garbled << Rate(rate);
        }
        showStatus(
            garbled.isEmpty()
                ? tr("Ни на одной из %1 скоростей устройство не ответило.").arg(search_.Done())
                : tr("Ни на одной из %1 скоростей не пришло верного ответа; на %2 бит/с "
                     "пришли байты без ответа (несколько устройств сразу?).")
                      .arg(search_.Done())
                      .arg(garbled.join(QStringLiteral(", "))),
            true);
    }
    updateButtons();
    emit baudSearchFinished();
}

void TBusFrm::restoreRate() {
    if (!rateBefore_) {
        return;
    }
    // rateBefore_ is emptied before the port is touched, so a second call does nothing, even if
    // SetBaudRate throws here.
    const TBaudRate rate = *std::exchange(rateBefore_, std::nullopt);
    link_.line->Port()->SetBaudRate(rate);
}

void TBusFrm::KeepFoundBaud() {
    if (Busy() || scanning_ || !foundRate_) {
        return;
    }
    const TBaudRate rate = *foundRate_;
    link_.line->Port()->SetBaudRate(rate);
    // The callback is optional, and calling an empty std::function would throw.
    if (link_.lineSettingsChanged) {
        link_.lineSettingsChanged();
    }
    showStatus(tr("Порт работает на %1 бит/с; скорость сохранится в настройках.").arg(Rate(rate)),
               false);
    updateButtons();
}
