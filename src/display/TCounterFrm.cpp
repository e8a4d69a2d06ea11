/*
 * Builds a fixed-size window with two headings and two rows of digits, and forwards counter texts
 * and the stale colouring to them through CounterRows. The digits must be created and named before
 * CounterRows is constructed, because it finds them by name and throws if one is absent. Closing a
 * visible window reaches FormClose through closeEvent, while CloseForm calls it directly for a
 * hidden one; either way Closed is emitted.
 */
#include "TCounterFrm.h"

#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QPalette>
#include <QShowEvent>

#include "TDigit.h"

namespace {

// The digits stand 64 pixels apart but are 80 wide, so neighbours overlap by 16 pixels; this
// relies on TDigit having no background of its own.
constexpr int kDigitLefts[5] = {24, 88, 152, 216, 280};
constexpr int kInTop = 32;
constexpr int kOutTop = 184;
constexpr int kDigitWidth = 80;
constexpr int kDigitHeight = 105;
constexpr int kDigitShift = 20;
const QColor kLit(0xFF, 0x00, 0x00);       // clRed
const QColor kOffPen(0xFF, 0xFF, 0xFF);    // clWhite
const QColor kOffBrush(0xE1, 0xE1, 0xE1);  // colour number 14803425
// Between the unlit segments' grey and black: the last values stay readable, plainly not live.
const QColor kStale(0x99, 0x99, 0x99);

QLabel* MakeHeading(QWidget* parent, const char* name, const QString& text, const QRect& rect) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(21);
    font.setBold(true);
    label->setFont(font);
    label->setForegroundRole(QPalette::WindowText);
    label->setGeometry(rect);
    return label;
}

}  // namespace

TCounterFrm::TCounterFrm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("CounterFrm"));
    setWindowTitle(tr("Режим поллинга"));
    // Fixed-size dialog frame: system menu and close button, no minimise, maximise or help.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    setFixedSize(378, 299);

    // The window was laid out for "MS Sans Serif" (SetUpApplication maps it to Liberation Sans).
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    setFont(windowFont);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Label1 = MakeHeading(this, "Label1", tr("Количество входящих"), QRect(82, 1, 235, 24));
    for (int n = 1; n <= CounterRows::kPositions; ++n) {
        makeDigit(kDigitLefts[n - 1], kInTop, CounterRows::Name(true, n));
    }
    Label2 = MakeHeading(this, "Label2", tr("Количество выходящих"), QRect(75, 153, 253, 24));
    for (int n = 1; n <= CounterRows::kPositions; ++n) {
        makeDigit(kDigitLefts[n - 1], kOutTop, CounterRows::Name(false, n));
    }
    digits_ = CounterRows(*this);
}

void TCounterFrm::makeDigit(int left, int top, const QString& name) {
    auto* digit = new TDigit(this);
    digit->setObjectName(name);
    digit->setGeometry(left, top, kDigitWidth, kDigitHeight);
    // These are the digit's own pen and brush objects; SetLitColour later recolours the same two
    // lit ones.
    digit->OnPen()->SetColor(kLit);
    digit->OnBrush()->SetColor(kLit);
    digit->OffPen()->SetColor(kOffPen);
    digit->OffBrush()->SetColor(kOffBrush);
    digit->SetValue(' ');
    digit->SetShift(kDigitShift);
}

void TCounterFrm::SetCounter2(std::uint8_t row, const std::string& text) {
    digits_.WriteRow(row, text);
}

void TCounterFrm::SetStale(bool stale) {
    // stale_ starts false, which matches the red given in makeDigit, so a first SetStale(false)
    // has nothing to do.
    if (stale == stale_) {
        return;
    }
    stale_ = stale;
    digits_.SetLitColour(stale ? kStale : kLit);
}

QColor TCounterFrm::StaleColour() {
    return kStale;
}

// An owner at left 50 and 200 wide with a frame 379 wide gives 50 + (-179 / 2) = 50 - 89 = -39,
// which becomes 0.
QPoint TCounterFrm::CentredOver(const QRect& ownerFrame, const QSize& frameSize) {
    // Integer halves truncate toward zero, as the owner-centred placement always did.
    const int left = ownerFrame.left() + (ownerFrame.width() - frameSize.width()) / 2;
    const int top = ownerFrame.top() + (ownerFrame.height() - frameSize.height()) / 2;
    return QPoint(left < 0 ? 0 : left, top < 0 ? 0 : top);
}

void TCounterFrm::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and must not move the window.
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        if (const QWidget* owner = parentWidget()) {
            move(CentredOver(owner->window()->frameGeometry(), frameGeometry().size()));
        }
    }
    QDialog::showEvent(event);
}

void TCounterFrm::keyPressEvent(QKeyEvent* event) {
    // QDialog would answer Escape with reject(), so the key is consumed here and not passed on.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCounterFrm::FormClose() {
    emit Closed();
}

void TCounterFrm::CloseForm() {
    // The two branches exclude each other so that FormClose is not run a second time after
    // closeEvent has run it.
    if (isVisible()) {
        close();  // closeEvent runs FormClose
    } else {
        FormClose();
    }
}

void TCounterFrm::closeEvent(QCloseEvent* event) {
    // Closed goes out before the base class handles the event, so directly connected slots run
    // before the window is hidden.
    FormClose();
    // Closing only hides the window; it lives until the program ends.
    QDialog::closeEvent(event);
}
