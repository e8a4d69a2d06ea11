// The polling window: the two counters in large seven-segment digits.
#pragma once

#include <QDialog>
#include <QLabel>
#include <cstdint>
#include <string>

class TDigit;

class TCounterFrm : public QDialog {
    Q_OBJECT

public:
    // owner: the main window (the polling window closes with it and is centred over it).
    explicit TCounterFrm(QWidget* owner = nullptr);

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

    // OnClose: the window is only hidden; emits Closed so the owner can stop polling.
    void FormClose();

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};
