// The polling window: the two counters in large seven-segment digits.
#pragma once

#include <QDialog>
#include <QLabel>
#include <array>
#include <cstdint>
#include <string>

class TDigit;

class TCounterFrm : public QDialog {
    Q_OBJECT

public:
    // owner: the main window (the polling window closes with it and is centred over it).
    explicit TCounterFrm(QWidget* owner = nullptr);

    // Top-left corner for the first show: centred over the owner's frame, clamped to >= 0.
    static QPoint CentredOver(const QRect& ownerFrame, const QSize& frameSize);

    // Writes a counter text into a row: 1 = incoming, any other value = outgoing.
    void SetCounter2(std::uint8_t row, const std::string& text);

    QLabel* Label1 = nullptr;
    TDigit* DigitIn1 = nullptr;
    TDigit* DigitIn2 = nullptr;
    TDigit* DigitIn3 = nullptr;
    TDigit* DigitIn4 = nullptr;
    TDigit* DigitIn5 = nullptr;
    QLabel* Label2 = nullptr;
    TDigit* DigitOut1 = nullptr;
    TDigit* DigitOut2 = nullptr;
    TDigit* DigitOut3 = nullptr;
    TDigit* DigitOut4 = nullptr;
    TDigit* DigitOut5 = nullptr;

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
    TDigit* makeDigit(int left, int top, const char* name);

    std::array<std::array<TDigit*, 5>, 2> digits_{};  // [0] incoming, [1] outgoing; leftmost first
    bool placed_ = false;
};
