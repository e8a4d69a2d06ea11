// The polling window: layout, frame, placement, closing, and SetCounter2.
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <array>
#include <stdexcept>

#include "AppSetup.h"
#include "CounterRows.h"
#include "TCounterFrm.h"
#include "TDigit.h"

namespace {

const CounterRows::Row& Row(const TCounterFrm& form, bool incoming) {
    return incoming ? form.Digits().In() : form.Digits().Out();
}

// The five Values of a row as text; character code 0 shows as '?'.
QString Shown(const TCounterFrm& form, bool incoming) {
    QString text;
    for (const TDigit* d : Row(form, incoming)) {
        text += d->Value() == '\0' ? QLatin1Char('?') : QLatin1Char(d->Value());
    }
    return text;
}

int TotalRepaints(const TCounterFrm& form) {
    int total = 0;
    for (bool incoming : {true, false}) {
        for (const TDigit* d : Row(form, incoming)) {
            total += d->RepaintCount();
        }
    }
    return total;
}

}  // namespace

class TestCounterFrm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(); }
    void windowFrameAndLook();
    void labels();
    void digits_data();
    void digits();
    void rowsAreFoundByNameBelowTheWindow();
    void rowsNeedAllTenDigits();
    void setCounter2_data();
    void setCounter2();
    void centredOver_data();
    void centredOver();
    void firstShowCentresLaterShowsKeepPosition();
    void closingHidesAndEmitsClosed();
    void screenshot();
};

void TestCounterFrm::windowFrameAndLook() {
    QWidget owner;
    TCounterFrm form(&owner);
    QCOMPARE(form.objectName(), QStringLiteral("CounterFrm"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Режим поллинга"));
    QCOMPARE(form.parentWidget(), &owner);
    QVERIFY(form.isWindow());
    QVERIFY(!form.isModal());
    QVERIFY(!form.isVisible());  // created hidden
    QCOMPARE(form.size(), QSize(378, 299));
    QCOMPARE(form.minimumSize(), QSize(378, 299));
    QCOMPARE(form.maximumSize(), QSize(378, 299));

    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

    QVERIFY(form.autoFillBackground());
    QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(form.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(QFontInfo(form.font()).family(), QStringLiteral("Liberation Sans"));
    // A pixel between the digits is the window's white.
    QCOMPARE(QColor(form.grab().toImage().pixel(10, 150)), QColor(Qt::white));
}

void TestCounterFrm::labels() {
    TCounterFrm form;
    struct Expected {
        QLabel* label;
        const char* name;
        QString text;
        QRect geometry;
    };
    for (const Expected& e :
         {Expected{form.Label1, "Label1", QStringLiteral("Количество входящих"), {82, 1, 235, 24}},
          Expected{
              form.Label2, "Label2", QStringLiteral("Количество выходящих"), {75, 153, 253, 24}}}) {
        QVERIFY(e.label != nullptr);
        QCOMPARE(form.findChild<QLabel*>(QLatin1String(e.name)), e.label);
        QCOMPARE(e.label->text(), e.text);
        QCOMPARE(e.label->textFormat(), Qt::PlainText);
        QCOMPARE(e.label->geometry(), e.geometry);
        QCOMPARE(e.label->font().family(), QStringLiteral("Arial"));
        QCOMPARE(e.label->font().pixelSize(), 21);
        QVERIFY(e.label->font().bold());
        QCOMPARE(e.label->foregroundRole(), QPalette::WindowText);
    }
}

void TestCounterFrm::digits_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("incoming");
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("topLeft");
    const int lefts[5] = {24, 88, 152, 216, 280};
    for (int n = 1; n <= 5; ++n) {
        const QString in = QStringLiteral("DigitIn%1").arg(n);
        const QString out = QStringLiteral("DigitOut%1").arg(n);
        QTest::newRow(qPrintable(in)) << in << true << n << QPoint(lefts[n - 1], 32);
        QTest::newRow(qPrintable(out)) << out << false << n << QPoint(lefts[n - 1], 184);
    }
}

void TestCounterFrm::digits() {
    QFETCH(QString, name);
    QFETCH(bool, incoming);
    QFETCH(int, position);
    QFETCH(QPoint, topLeft);

    TCounterFrm form;
    TDigit* digit = Row(form, incoming)[static_cast<std::size_t>(position - 1)];
    QVERIFY(digit != nullptr);
    QCOMPARE(form.findChild<TDigit*>(name), digit);
    QCOMPARE(digit->geometry(), QRect(topLeft, QSize(80, 105)));
    QCOMPARE(digit->OnPen()->Color(), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(digit->OnBrush()->Color(), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(digit->OffPen()->Color(), QColor(0xFF, 0xFF, 0xFF));
    QCOMPARE(digit->OffBrush()->Color(), QColor(0xE1, 0xE1, 0xE1));  // colour number 14803425
    QCOMPARE(digit->Value(), ' ');
    QCOMPARE(digit->Bars(), TBars(0));
    QCOMPARE(digit->Shift(), 20);
}

// The rows take the digits by their names, wherever they stand below the window, in row and
// position order whatever the creation order.
void TestCounterFrm::rowsAreFoundByNameBelowTheWindow() {
    QWidget window;
    auto* panel = new QWidget(&window);
    for (int n = CounterRows::kPositions; n >= 1; --n) {
        for (const bool incoming : {false, true}) {
            (new TDigit(panel))->setObjectName(CounterRows::Name(incoming, n));
        }
    }
    const CounterRows rows(window);
    for (int n = 1; n <= CounterRows::kPositions; ++n) {
        QCOMPARE(rows.In()[std::size_t(n - 1)]->objectName(), QStringLiteral("DigitIn%1").arg(n));
        QCOMPARE(rows.Out()[std::size_t(n - 1)]->objectName(), QStringLiteral("DigitOut%1").arg(n));
    }
    QCOMPARE(rows.row(1), rows.In());
    QCOMPARE(rows.row(0), rows.Out());
    QCOMPARE(rows.row(2), rows.Out());
    QCOMPARE(rows.All()[5], rows.Out()[0]);
}

// A window built without one of its digits is a programming error, named at once.
void TestCounterFrm::rowsNeedAllTenDigits() {
    QWidget window;
    for (int n = 1; n <= CounterRows::kPositions; ++n) {
        (new TDigit(&window))->setObjectName(CounterRows::Name(true, n));
        if (n != 3) {
            (new TDigit(&window))->setObjectName(CounterRows::Name(false, n));
        }
    }
    try {
        CounterRows rows(window);
        QFAIL("a missing digit must be refused");
    } catch (const std::logic_error& e) {
        QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("no digit DigitOut3"));
    }
}

void TestCounterFrm::setCounter2_data() {
    // calls: "<row>:<text>" applied in order to a new window.
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("repaints");  // of all ten digits together

    QTest::newRow("0 in, 65535 out") << QStringList{"1:0", "2:65535"} << "    0"
                                     << "65535" << 6;
    QTest::newRow("longer text keeps its first five") << QStringList{"1:123456"} << "12345"
                                                      << "     " << 5;
    QTest::newRow("empty text blanks the row") << QStringList{"1:12345", "1:"} << "     "
                                               << "     " << 10;
    QTest::newRow("7 after 12345 writes every position") << QStringList{"1:12345", "1:7"} << "    7"
                                                         << "     " << 10;
    QTest::newRow("same counter twice repaints once") << QStringList{"2:1280", "2:1280"} << "     "
                                                      << " 1280" << 4;
    QTest::newRow("row 0 is outgoing") << QStringList{"0:42"} << "     "
                                       << "   42" << 2;
    QTest::newRow("row 2 is outgoing") << QStringList{"2:42"} << "     "
                                       << "   42" << 2;
    QTest::newRow("row 255 is outgoing") << QStringList{"255:42"} << "     "
                                         << "   42" << 2;
    QTest::newRow("refused character shows as code 0, figure stays")
        << QStringList{"1:88888", "1:8888G"} << "8888?"
        << "     " << 6;
}

void TestCounterFrm::setCounter2() {
    QFETCH(QStringList, calls);
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(int, repaints);

    TCounterFrm form;
    const int before = TotalRepaints(form);
    for (const QString& call : calls) {
        const int colon = call.indexOf(QLatin1Char(':'));
        form.SetCounter2(static_cast<std::uint8_t>(call.left(colon).toInt()),
                         call.mid(colon + 1).toStdString());
    }
    QCOMPARE(Shown(form, true), in);
    QCOMPARE(Shown(form, false), out);
    QCOMPARE(TotalRepaints(form) - before, repaints);
    // The polling window's lit colour never changes.
    for (bool incoming : {true, false}) {
        for (const TDigit* d : Row(form, incoming)) {
            QCOMPARE(d->OnBrush()->Color(), QColor(0xFF, 0x00, 0x00));
            QCOMPARE(d->OnPen()->Color(), QColor(0xFF, 0x00, 0x00));
        }
    }
}

void TestCounterFrm::centredOver_data() {
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("centred") << QRect(100, 50, 800, 600) << QSize(378, 299) << QPoint(311, 200);
    QTest::newRow("odd difference truncates")
        << QRect(100, 50, 801, 600) << QSize(378, 298) << QPoint(311, 201);
    QTest::newRow("left clamped to 0")
        << QRect(0, 300, 200, 400) << QSize(378, 299) << QPoint(0, 350);
    QTest::newRow("top clamped to 0")
        << QRect(500, 10, 600, 100) << QSize(378, 299) << QPoint(611, 0);
    QTest::newRow("owner off the left edge")
        << QRect(-400, -300, 300, 200) << QSize(378, 299) << QPoint(0, 0);
}

void TestCounterFrm::centredOver() {
    QFETCH(QRect, owner);
    QFETCH(QSize, size);
    QFETCH(QPoint, expected);
    QCOMPARE(TCounterFrm::CentredOver(owner, size), expected);
}

void TestCounterFrm::firstShowCentresLaterShowsKeepPosition() {
    QWidget owner;
    owner.setGeometry(140, 90, 800, 600);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    TCounterFrm form(&owner);

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect ownerFrame = owner.frameGeometry();
    const QPoint centred(
        ownerFrame.left() + (ownerFrame.width() - form.frameGeometry().width()) / 2,
        ownerFrame.top() + (ownerFrame.height() - form.frameGeometry().height()) / 2);
    QCOMPARE(form.frameGeometry().topLeft(), centred);

    form.move(30, 40);
    QCoreApplication::processEvents();
    const QPoint moved = form.frameGeometry().topLeft();
    form.close();
    QVERIFY(!form.isVisible());
    owner.move(400, 300);  // the owner moving does not pull the window along
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.frameGeometry().topLeft(), moved);
}

void TestCounterFrm::closingHidesAndEmitsClosed() {
    QWidget owner;
    QPointer<TCounterFrm> form = new TCounterFrm(&owner);
    QSignalSpy closed(form.data(), &TCounterFrm::Closed);

    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.data()));
    QTest::keyClick(form.data(), Qt::Key_Escape);  // no cancel button: Escape does nothing
    QVERIFY(form->isVisible());
    QCOMPARE(closed.count(), 0);

    QVERIFY(form->close());
    QCOMPARE(closed.count(), 1);
    QVERIFY(!form->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!form.isNull());  // hidden, not destroyed

    // The program's close runs the close handler on the hidden window too, and on a shown one
    // exactly once.
    form->CloseForm();
    QCOMPARE(closed.count(), 2);
    QVERIFY(!form->isVisible());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.data()));
    form->CloseForm();
    QCOMPARE(closed.count(), 3);
    QVERIFY(!form->isVisible());
}

void TestCounterFrm::screenshot() {
    TCounterFrm form;
    form.SetCounter2(1, "1280");
    form.SetCounter2(2, "65535");
    const QImage image = form.grab().toImage();
    QCOMPARE(image.size(), QSize(378, 299));
    QVERIFY(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    QVERIFY(image.save(QStringLiteral(SCREENSHOT_DIR "/counters_polling.png")));

    // Lit red inside DigitOut1's "6" middle bar (the 80 x 105 middle bar is around 39, 49).
    QCOMPARE(QColor(image.pixel(24 + 39, 184 + 49)), QColor(Qt::red));
    // DigitIn1 is blank: its middle bar is unlit grey.
    QCOMPARE(QColor(image.pixel(24 + 39, 32 + 49)), QColor(0xE1, 0xE1, 0xE1));
}

QTEST_MAIN(TestCounterFrm)
#include "test_counterfrm.moc"
