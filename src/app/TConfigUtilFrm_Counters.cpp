// Counter presentation on the main window.
#include <QColor>
#include <array>

#include "CounterText.h"
#include "TConfigUtilFrm.h"
#include "TDigit.h"

namespace {

using DigitMember = TDigit* TConfigUtilFrm::*;

// The ten digits by row (incoming, outgoing) and position (leftmost first).
constexpr std::array<std::array<DigitMember, 5>, 2> kDigits = {{
    {&TConfigUtilFrm::DigitIn1, &TConfigUtilFrm::DigitIn2, &TConfigUtilFrm::DigitIn3,
     &TConfigUtilFrm::DigitIn4, &TConfigUtilFrm::DigitIn5},
    {&TConfigUtilFrm::DigitOut1, &TConfigUtilFrm::DigitOut2, &TConfigUtilFrm::DigitOut3,
     &TConfigUtilFrm::DigitOut4, &TConfigUtilFrm::DigitOut5},
}};

// Lit colour by the code of the counters answer: bright red for a plain read (code 1), dark grey
// otherwise (a read with reset).
QColor LitColour(std::int32_t code) {
    return code == 1 ? QColor(0xFF, 0x2B, 0x2B) : QColor(0x3B, 0x3B, 0x3B);
}

}  // namespace

TDigit* TConfigUtilFrm::digit(bool incoming, int position) const {
    return this->*kDigits[incoming ? 0 : 1][static_cast<std::size_t>(position - 1)];
}

void TConfigUtilFrm::SetCounter(std::uint8_t row, const std::string& text, std::int32_t code) {
    const std::string counter = CounterText(text);
    const QColor lit = LitColour(code);
    // Both rows take the colour of the latest answer, whichever row this call writes.
    for (int n = 1; n <= 5; ++n) {
        TDigit* in = digit(true, n);
        in->OnBrush()->SetColor(lit);
        in->OnPen()->SetColor(lit);
        TDigit* out = digit(false, n);
        out->OnBrush()->SetColor(lit);
        out->OnPen()->SetColor(lit);
    }
    const bool incoming = row == 1;
    for (int n = 1; n <= 5; ++n) {
        digit(incoming, n)->SetValue(counter[static_cast<std::size_t>(n - 1)]);
    }
}
