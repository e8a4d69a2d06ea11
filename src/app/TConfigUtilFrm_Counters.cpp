// Counter presentation on the main window.
#include <QColor>

#include "TConfigUtilFrm.h"

namespace {

// Lit colour by the code of the counters answer: bright red for a plain read (code 1), dark grey
// otherwise (a read with reset).
QColor LitColour(std::int32_t code) {
    return code == 1 ? QColor(0xFF, 0x2B, 0x2B) : QColor(0x3B, 0x3B, 0x3B);
}

}  // namespace

void TConfigUtilFrm::SetCounter(std::uint8_t row, const std::string& text, std::int32_t code) {
    // Both rows take the colour of the latest answer, whichever row this call writes.
    digits_.SetLitColour(LitColour(code));
    digits_.WriteRow(row, text);
}
