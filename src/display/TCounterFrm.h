// The polling window: the two counters in large seven-segment digits.
#pragma once

#include <QColor>
#include <QDialog>
#include <QLabel>
#include <cstdint>
#include <string>

#include "CounterRows.h"

class TCounterFrm : public QDialog {
    Q_OBJECT

public:
    // owner: the main window (the polling window closes with it and is centred over it).
    explicit TCounterFrm(QWidget* owner = nullptr);

    // Top-left corner for the first show: centred over the owner's frame, clamped to >= 0.
    static QPoint CentredOver(const QRect& ownerFrame, const QSize& frameSize);

    // Writes a counter text into a row: 1 = incoming, any other value = outgoing.
    void SetCounter2(std::uint8_t row, const std::string& text);

    // Stale counters (the device is lost, the values are the last ones it gave) are drawn dim
    // grey instead of red, so they cannot be taken for live ones; the next answer lights them.
    void SetStale(bool stale);
    bool Stale() const { return stale_; }
    // The colour lit segments have while stale.
    static QColor StaleColour();

    // The ten large digits: DigitIn1..5 below Label1, DigitOut1..5 below Label2.
    const CounterRows& Digits() const { return digits_; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

    // The close HANDLER (OnClose of the design): runs on every closing, however it comes (close
    // box, Alt+F4, CloseForm). The window is only hidden; emits Closed so the owner stops polling.
    void FormClose();

    // The close COMMAND the program gives when it ends polling (PollEnd, a failed polling tick):
    // runs FormClose even when the window is already hidden (QWidget::close() sends no close
    // event to a hidden window whose native window is gone), then hides the window.
    void CloseForm();

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The first show centres the window over its owner; later shows keep the last position.
    void showEvent(QShowEvent* event) override;
    // Escape does not close the window (it has no cancel button); closing goes through FormClose.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void makeDigit(int left, int top, const QString& name);

    CounterRows digits_;
    bool placed_ = false;
    bool stale_ = false;
};
