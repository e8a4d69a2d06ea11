// Counter presentation on the main window (SetCounter), alone and next to the polling window.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <memory>

#include "AppSetup.h"
#include "ErrorDisplay.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"
#include "TDigit.h"

namespace {

// The number holds red in its lowest byte and blue in its highest: 2829311 is 0x2B2BFF, so red is
// FF while green and blue are 2B. Reading it as RRGGBB would swap red and blue.
const QColor kBrightRed(0xFF, 0x2B, 0x2B);  // colour number 2829311
const QColor kDarkGrey(0x3B, 0x3B, 0x3B);   // colour number 3881787

const CounterRows::Row& Row(const TConfigUtilFrm& w, bool incoming) {
    return incoming ? w.Digits().In() : w.Digits().Out();
}

// The five Values of a row as text; character code 0 shows as '?'.
QString Shown(const std::array<TDigit*, 5>& row) {
    // A digit that refused its character has Value 0. Mapping that to '?' keeps it apart from a
    // blank, which holds a real space, and keeps the text at five characters for the comparison.
    QString text;
    for (const TDigit* d : row) {
        text += d->Value() == '\0' ? QLatin1Char('?') : QLatin1Char(d->Value());
    }
    return text;
}

// The counts only grow from the digit's creation, so callers compare the sums before and after a
// step rather than use one sum by itself.
int Repaints(const std::array<TDigit*, 5>& row) {
    int total = 0;
    for (const TDigit* d : row) {
        total += d->RepaintCount();
    }
    return total;
}

// "<row>:<text>:<code>"
void Call(TConfigUtilFrm& w, const QString& call) {
    // Empty parts are kept: "2::1" splits into "2", "" and "1", which is how a row of the table
    // passes empty text. The text itself can't contain a colon.
    const QStringList parts = call.split(QLatin1Char(':'));
    // A failure here leaves only Call(). The calling test is marked as failed but carries on with
    // its next statement.
    QVERIFY2(parts.size() == 3, qPrintable(call));
    w.SetCounter(static_cast<std::uint8_t>(parts[0].toInt()), parts[1].toStdString(),
                 parts[2].toInt());
}

}  // namespace

// Qt Test runs init() before and cleanup() after each test function and each data row, so every
// case starts with a newly built window. The directory and the list of message boxes last for the
// whole run.
class TestCountersMain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void setCounter_data();
    void setCounter();
    void secondCallChangesNoColour();
    void bothWindowsAsTheReceiverCallsThem();
    void screenshot();

private:
    QTemporaryDir dir_;
    std::unique_ptr<TConfigUtilFrm> window_;
    // Filled by the interceptor and not cleared between cases, so one unexpected box also fails
    // the setCounter rows that run after it.
    QStringList boxes_;
};

void TestCountersMain::initTestCase() {
    SetUpApplication();
    QVERIFY(dir_.isValid());
    // The lambda keeps a pointer to this object, so cleanupTestCase() has to take the interceptor
    // out again before the object is destroyed.
    MessageBoxes::SetInterceptor([this](const MessageBoxes::Request& r) {
        boxes_ << r.caption + QLatin1String(": ") + r.text;
    });
}

void TestCountersMain::init() {
    window_ =
        std::make_unique<TConfigUtilFrm>(nullptr, dir_.filePath(QStringLiteral("config.ini")));
    // The tests dereference the digits without checking them. A failure in init() makes Qt Test
    // skip the test function, so a null digit is reported here instead of crashing there.
    for (bool incoming : {true, false}) {
        for (const TDigit* d : Row(*window_, incoming)) {
            QVERIFY2(d != nullptr, "the main window has not created its ten digits");
        }
    }
}

void TestCountersMain::cleanup() {
    window_.reset();
}

void TestCountersMain::cleanupTestCase() {
    MessageBoxes::SetInterceptor(nullptr);
}

void TestCountersMain::setCounter_data() {
    // calls: "<row>:<text>:<code>" applied in order to a new main window.
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QColor>("lit");

    QTest::newRow("0 and 65535, code 1") << QStringList{"1:0:1", "2:65535:1"} << "    0"
                                         << "65535" << kBrightRed;
    QTest::newRow("0 and 65535, code 2") << QStringList{"1:0:2", "2:65535:2"} << "    0"
                                         << "65535" << kDarkGrey;
    QTest::newRow("code 2 after code 1: figures stay, colour turns")
        << QStringList{"1:0:1", "2:65535:1", "1:0:2", "2:65535:2"} << "    0"
        << "65535" << kDarkGrey;
    // Only the last call decides the colour. The outgoing row was never written, yet its digits
    // are checked for the same colour.
    QTest::newRow("code 1 after code 2 turns back") << QStringList{"1:5:2", "1:5:1"} << "    5"
                                                    << "     " << kBrightRed;
    QTest::newRow("longer text keeps its first five") << QStringList{"1:123456:1"} << "12345"
                                                      << "     " << kBrightRed;
    QTest::newRow("empty text blanks the row") << QStringList{"2:12345:1", "2::1"} << "     "
                                               << "     " << kBrightRed;
    QTest::newRow("7 after 12345") << QStringList{"1:12345:1", "1:7:1"} << "    7"
                                   << "     " << kBrightRed;
    QTest::newRow("row 0 is outgoing") << QStringList{"0:42:1"} << "     "
                                       << "   42" << kBrightRed;
    QTest::newRow("row 2 is outgoing") << QStringList{"2:42:1"} << "     "
                                       << "   42" << kBrightRed;
    // 200 still fits the std::uint8_t of the row argument, so it arrives unchanged. Together with
    // rows 0 and 2 it shows that just row 1 selects the incoming digits.
    QTest::newRow("row 200 is outgoing") << QStringList{"200:42:1"} << "     "
                                         << "   42" << kBrightRed;
    QTest::newRow("code 0 is dark grey") << QStringList{"1:1:0"} << "    1"
                                         << "     " << kDarkGrey;
    QTest::newRow("code 3 is dark grey") << QStringList{"1:1:3"} << "    1"
                                         << "     " << kDarkGrey;
    QTest::newRow("code -1 is dark grey") << QStringList{"1:1:-1"} << "    1"
                                          << "     " << kDarkGrey;
}

void TestCountersMain::setCounter() {
    QFETCH(QStringList, calls);
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(QColor, lit);

    TConfigUtilFrm& w = *window_;
    // Read before the calls run, so that the loop below can tell whether any of them touched an
    // off colour. Positions in at() count from 1 at the left.
    const QColor offPen = w.Digits().at(true, 1)->OffPen()->Color();
    const QColor offBrush = w.Digits().at(true, 1)->OffBrush()->Color();
    for (const QString& call : calls) {
        Call(w, call);
    }
    QCOMPARE(Shown(Row(w, true)), in);
    QCOMPARE(Shown(Row(w, false)), out);
    // Both rows take the lit colour, whichever row was written; the off colours never change.
    for (bool incoming : {true, false}) {
        for (const TDigit* d : Row(w, incoming)) {
            QCOMPARE(d->OnBrush()->Color(), lit);
            QCOMPARE(d->OnPen()->Color(), lit);
            QCOMPARE(d->OffPen()->Color(), offPen);
            QCOMPARE(d->OffBrush()->Color(), offBrush);
        }
    }
    // Comparing with the earlier reading alone would accept any starting colour, so the colours
    // themselves are fixed here too.
    QCOMPARE(offPen, QColor(Qt::white));
    QCOMPARE(offBrush, QColor(0xC0, 0xC0, 0xC0));
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.join(QLatin1Char('\n'))));
}

void TestCountersMain::secondCallChangesNoColour() {
    TConfigUtilFrm& w = *window_;
    // This copies the five pointers, not the digits, so later Repaints() calls read the current
    // counts.
    const auto in = Row(w, true);
    const auto out = Row(w, false);

    // The first call of a code-2 answer turns all ten digits grey: one repaint per colour write
    // that changes something (brush and pen of each digit), plus the one changed figure.
    int inBefore = Repaints(in);
    int outBefore = Repaints(out);
    w.SetCounter(1, "3", 2);
    // "3" becomes "    3". The first four digits already hold a space, so only the last one adds a
    // figure repaint: 5 * 2 + 1 = 11.
    QCOMPARE(Repaints(in) - inBefore, 5 * 2 + 1);
    QCOMPARE(Repaints(out) - outBefore, 5 * 2);

    // The second call sets the same colour again: only the outgoing figures repaint.
    inBefore = Repaints(in);
    outBefore = Repaints(out);
    w.SetCounter(2, "65535", 2);
    QCOMPARE(Repaints(in) - inBefore, 0);
    // All five blanks become figures, one repaint each, and the unchanged colour adds none.
    QCOMPARE(Repaints(out) - outBefore, 5);
}

void TestCountersMain::bothWindowsAsTheReceiverCallsThem() {
    TConfigUtilFrm& w = *window_;
    // A local, so it is destroyed when the function returns, before cleanup() destroys the window
    // it was given.
    TCounterFrm poll(&w);
    // Code 2 comes second, so the main window has to turn from red to grey while the polling
    // window, whose setter takes no code, must not follow.
    for (std::int32_t code : {1, 2}) {
        w.SetCounter(1, "0", code);
        w.SetCounter(2, "65535", code);
        poll.SetCounter2(1, "0");
        poll.SetCounter2(2, "65535");
        const QColor lit = code == 1 ? kBrightRed : kDarkGrey;
        QCOMPARE(w.Digits().at(false, 3)->OnBrush()->Color(), lit);
        QCOMPARE(w.Digits().at(true, 5)->OnPen()->Color(), lit);
        QCOMPARE(Shown(Row(w, true)), QStringLiteral("    0"));
        QCOMPARE(Shown(Row(w, false)), QStringLiteral("65535"));
        // The polling window stays red.
        QCOMPARE(poll.Digits().at(true, 5)->Value(), '0');
        QCOMPARE(poll.Digits().at(false, 1)->Value(), '6');
        QCOMPARE(poll.Digits().at(false, 3)->OnBrush()->Color(), QColor(Qt::red));
        QCOMPARE(poll.Digits().at(true, 5)->OnPen()->Color(), QColor(Qt::red));
    }
}

void TestCountersMain::screenshot() {
    TConfigUtilFrm& w = *window_;
    w.SetCounter(1, "1280", 1);
    w.SetCounter(2, "65535", 1);
    // grab() draws the window into a pixmap without showing it first.
    const QImage image = w.grab().toImage();
    QVERIFY(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    QVERIFY(image.save(QStringLiteral(SCREENSHOT_DIR "/counters_main.png")));

    // Inside the middle bar (about 9, 14 of an 18 x 30 digit): lit in DigitOut1 ("6"), unlit
    // silver in DigitIn1 (blank), lit in DigitIn2 ("1" has no middle bar: unlit).
    const auto at = [&](TDigit* d) { return QColor(image.pixel(d->mapTo(&w, QPoint(9, 14)))); };
    QCOMPARE(at(w.Digits().at(false, 1)), kBrightRed);
    QCOMPARE(at(w.Digits().at(true, 1)), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(at(w.Digits().at(true, 2)), QColor(0xC0, 0xC0, 0xC0));
    // "1280" is shown as " 1280", so position 3 holds the "2", whose middle bar is lit.
    QCOMPARE(at(w.Digits().at(true, 3)), kBrightRed);
}

QTEST_MAIN(TestCountersMain)
#include "test_counters_main.moc"
