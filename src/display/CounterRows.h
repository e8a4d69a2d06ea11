// The two rows of five digits that show the counters, in either window: the incoming row
// DigitIn1..DigitIn5 and the outgoing row DigitOut1..DigitOut5, leftmost first.
#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <string>

class QWidget;
class TDigit;

class CounterRows {
public:
    static constexpr int kPositions = 5;
    using Row = std::array<TDigit*, kPositions>;

    CounterRows() = default;
    // Finds the ten digits among the children of `window` by their names; throws
    // std::logic_error when one is missing (a window built without its digits).
    explicit CounterRows(const QWidget& window);

    // "DigitIn1".."DigitIn5", "DigitOut1".."DigitOut5".
    static QString Name(bool incoming, int position);

    // Row selector as the counters answer gives it: 1 = incoming, any other value = outgoing.
    const Row& row(std::uint8_t selector) const { return rows_[selector == 1 ? 0 : 1]; }
    const Row& In() const { return rows_[0]; }
    const Row& Out() const { return rows_[1]; }
    // Position 1..5 of the incoming or outgoing row.
    TDigit* at(bool incoming, int position) const;
    // All ten digits in design order: DigitIn1..5, then DigitOut1..5.
    std::array<TDigit*, 2 * kPositions> All() const;

    // Writes a counter text (normalised to five characters) into the selected row.
    void WriteRow(std::uint8_t selector, const std::string& text) const;
    // Sets the lit colour (OnBrush, then OnPen) of both rows, position by position, incoming
    // digit before outgoing digit.
    void SetLitColour(const QColor& lit) const;

private:
    std::array<Row, 2> rows_{};
};
