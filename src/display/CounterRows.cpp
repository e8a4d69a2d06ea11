/*
 * Finds the ten digit widgets by object name once, at construction, and afterwards reaches them
 * through a table of two rows. Row 0 is the incoming one and row 1 the outgoing one. The table
 * borrows its pointers, so the window's digits must outlive its use.
 */
#include "CounterRows.h"

#include <QWidget>
#include <stdexcept>

#include "CounterText.h"
#include "TDigit.h"

CounterRows::CounterRows(const QWidget& window) {
    for (int r = 0; r < 2; ++r) {
        for (int n = 1; n <= kPositions; ++n) {
            const QString name = Name(r == 0, n);
            auto* digit = window.findChild<TDigit*>(name);
            if (digit == nullptr) {
                throw std::logic_error("no digit " + name.toStdString());
            }
            rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(n - 1)] = digit;
        }
    }
}

QString CounterRows::Name(bool incoming, int position) {
    return (incoming ? QStringLiteral("DigitIn") : QStringLiteral("DigitOut")) +
           QString::number(position);
}

TDigit* CounterRows::at(bool incoming, int position) const {
    // Position 0 or 6 makes std::array::at throw std::out_of_range, since 0 - 1 becomes a huge
    // index.
    return (incoming ? In() : Out()).at(static_cast<std::size_t>(position - 1));
}

std::array<TDigit*, 2 * CounterRows::kPositions> CounterRows::All() const {
    std::array<TDigit*, 2 * kPositions> all{};
    for (std::size_t i = 0; i < all.size(); ++i) {
        // With i = 7 this is row 1, index 2: DigitOut3.
        all[i] = rows_[i / kPositions][i % kPositions];
    }
    return all;
}

void CounterRows::WriteRow(std::uint8_t selector, const std::string& text) const {
    // CounterText returns exactly five characters, so counter[n] exists for each digit.
    const std::string counter = CounterText(text);
    const Row& digits = row(selector);
    for (std::size_t n = 0; n < digits.size(); ++n) {
        digits[n]->SetValue(counter[n]);
    }
}

void CounterRows::SetLitColour(const QColor& lit) const {
    for (std::size_t n = 0; n < kPositions; ++n) {
        for (TDigit* digit : {rows_[0][n], rows_[1][n]}) {
            digit->OnBrush()->SetColor(lit);
            digit->OnPen()->SetColor(lit);
        }
    }
}
