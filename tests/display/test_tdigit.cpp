// The seven-segment digit widget: property write semantics, painting, transparency, mouse moves.
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QWidget>
#include <QtTest>
#include <memory>
#include <vector>

#include "DigitGeometry.h"
#include "TDigit.h"

namespace {

// The value of a pixel that nothing was drawn on in RenderAlone(), so comparing with it shows
// where the digit left the image untouched.
const QRgb kTransparent = qRgba(0, 0, 0, 0);

// The digit alone, drawn on a transparent image: what it paints and nothing else.
QImage RenderAlone(TDigit& digit) {
    QImage image(digit.size(), QImage::Format_ARGB32);
    // A new QImage has undefined contents, so without this fill untouched pixels could hold any
    // value.
    image.fill(Qt::transparent);
    digit.render(&image);
    return image;
}

// A pixel well inside a segment: the mean of its corners.
QPoint Inside(const TDigit& digit, TBar bar) {
    // Uses the digit's present size and shift, so it has to be called after resize() and
    // SetShift(), or the point belongs to another figure.
    const SegmentPolygon p = SegmentPoints(digit.width(), digit.height(), digit.Shift(), bar);
    int x = 0;
    int y = 0;
    for (const PixelPoint& pt : p) {
        x += pt.x;
        y += pt.y;
    }
    // Integer division drops the fraction. For brUp at 18 x 30 with shift 2 the sums are 56 and
    // 10, which gives (9, 1), just below the outline on row 0.
    return QPoint(x / 6, y / 6);
}

// Counts the paint events that actually reach the widget.
class CountingDigit : public TDigit {
public:
    using TDigit::TDigit;
    // Counts events delivered by Qt, unlike RepaintCount(), which is the digit's own count and
    // also rises for a digit that was never shown.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        // The base class does the drawing; without this call the digit would stay empty on the
        // screen.
        TDigit::paintEvent(event);
    }
};

// Qt passes a mouse event that a child ignores on to its parent, so a count above zero means the
// digit let a move through.
class MoveCountingParent : public QWidget {
public:
    int moves = 0;

protected:
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

// Applies one write of a script: "v<c>" Value, "x<hh>" Value by byte, "b<hh>" Bars,
// "s<n>" Shift, "<object>=<rrggbb>" colour of one of the digit's own pen/brush objects.
void Apply(TDigit& digit, const QString& op) {
    // The first letter selects the kind of write, and the object names all start with "o". A new
    // name starting with v, x, b or s would be taken for one of the short forms.
    if (op.startsWith(QLatin1String("v"))) {
        // Takes the character right after the "v", which may be a space, as in "v ". At least one
        // character has to follow. A comma can't be written this way because writes() splits the
        // script at commas; "x2C" would do it.
        digit.SetValue(op.mid(1).toLatin1().at(0));
    } else if (op.startsWith(QLatin1String("x"))) {
        // Above 0x7F the cast gives a negative char where char is signed. The digit has to handle
        // 0xC8 as a byte value all the same.
        digit.SetValue(static_cast<char>(op.mid(1).toInt(nullptr, 16)));
    } else if (op.startsWith(QLatin1String("b"))) {
        digit.SetBars(static_cast<TBars>(op.mid(1).toInt(nullptr, 16)));
    } else if (op.startsWith(QLatin1String("s"))) {
        digit.SetShift(op.mid(1).toInt());
    } else {
        const QStringList parts = op.split(QLatin1Char('='));
        // A failed check returns from Apply() only. The test is recorded as failed, but the
        // remaining writes of the script are still applied.
        QVERIFY2(parts.size() == 2, qPrintable(op));
        const QColor colour(QLatin1Char('#') + parts[1]);
        TGraphicsObject* object = parts[0] == QLatin1String("onpen")      ? digit.OnPen()
                                  : parts[0] == QLatin1String("offpen")   ? digit.OffPen()
                                  : parts[0] == QLatin1String("onbrush")  ? digit.OnBrush()
                                  : parts[0] == QLatin1String("offbrush") ? digit.OffBrush()
                                                                          : nullptr;
        QVERIFY2(object != nullptr, qPrintable(op));
        object->SetColor(colour);
    }
}

}  // namespace

// The class has no data members: each test builds its own digits, so the tests don't depend on the
// order in which they run.
class TestTDigit : public QObject {
    Q_OBJECT

private slots:
    void newControl();
    void writes_data();
    void writes();
    void replacingPenAndBrushObjects();
    void repaintIsImmediate();
    void paintsSevenSegmentsAndNothingElse_data();
    void paintsSevenSegmentsAndNothingElse();
    void overlappingNeighboursBothShow();
    void extremeShiftPaintsWithoutHarm();
    void mouseMoveCallsHandlerOnly();
};

void TestTDigit::newControl() {
    TDigit digit;
    QCOMPARE(digit.size(), QSize(18, 30));
    QCOMPARE(digit.Shift(), 2);
    // A new digit has Value 0, not a space, though both show no lit segment. That is why writing a
    // space later can count as a change.
    QCOMPARE(digit.Value(), '\0');
    QCOMPARE(digit.Bars(), TBars(0));
    QCOMPARE(digit.OnPen()->Color(), QColor(0, 0, 0));
    QCOMPARE(digit.OffPen()->Color(), QColor(0x80, 0x80, 0x80));
    QCOMPARE(digit.OnBrush()->Color(), QColor(0x80, 0x80, 0x80));
    QCOMPARE(digit.OffBrush()->Color(), QColor(0xC0, 0xC0, 0xC0));
    // Setting up the defaults must not count as a repaint, otherwise every expected count in
    // writes_data() would be off.
    QCOMPARE(digit.RepaintCount(), 0);
    QVERIFY(digit.hasMouseTracking());
    QVERIFY(!digit.autoFillBackground());
    // An opaque widget would have to paint its whole area. The digit paints its segments only, so
    // Qt must draw the parent behind it first.
    QVERIFY(!digit.testAttribute(Qt::WA_OpaquePaintEvent));

    // Seven unlit segments: silver fill inside each.
    const QImage image = RenderAlone(digit);
    // The bars are numbered from 0 to kBarCount - 1, so the loop counter can be cast to TBar.
    for (int n = 0; n < kBarCount; ++n) {
        const QPoint p = Inside(digit, static_cast<TBar>(n));
        QCOMPARE(QColor(image.pixel(p)), QColor(0xC0, 0xC0, 0xC0));
    }
}

// Each row gives a script and the state after its last write. A write counts one repaint if it
// changes something and none if it sets what is already there.
void TestTDigit::writes_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("bars");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("repaints");

    QTest::newRow("nothing written") << "" << 0 << 0 << 0;
    QTest::newRow("8 lights all seven") << "v8" << 0x7F << int('8') << 1;
    // "8" lights all seven segments and repaints once. "G" is not in the character table: Value
    // falls to 0, which is the second repaint, but Bars keeps 0x7F.
    QTest::newRow("G after 8 keeps the figure, Value 0") << "v8,vG" << 0x7F << 0 << 2;
    // Value is 0 after the refused "G", so the second "8" is a change again although the segments
    // stay the same.
    QTest::newRow("8 again after G repaints") << "v8,vG,v8" << 0x7F << int('8') << 3;
    QTest::newRow("G on a new control repaints, Bars stay") << "vG" << 0 << 0 << 1;
    QTest::newRow("byte 0xC8 is refused") << "v8,xC8" << 0x7F << 0 << 2;
    QTest::newRow("Value 0 on a new control is no change") << "x00" << 0 << 0 << 0;
    // Writing a different Bars set clears Value, since the segments no longer come from a
    // character. The next row writes the set that is already there, so Value survives.
    QTest::newRow("Bars after Value clears Value") << "v8,b01" << 0x01 << 0 << 2;
    QTest::newRow("same Bars keeps Value") << "v8,b7F" << 0x7F << int('8') << 1;
    QTest::newRow("empty Bars on a new control is no change") << "b00" << 0 << 0 << 0;
    QTest::newRow("space clears the segments") << "v8,v " << 0 << int(' ') << 2;
    // "8" counts one, the empty Bars set counts two and also clears Value, and the space counts
    // three: Value goes from 0 to ' ' while Bars stays 0.
    QTest::newRow("space after empty Bars repaints, same set") << "v8,b00,v " << 0 << int(' ') << 3;
    QTest::newRow("C") << "vC" << 0x53 << int('C') << 1;
    QTest::newRow("(") << "v(" << 0x53 << int('(') << 1;
    QTest::newRow("[") << "v[" << 0x53 << int('[') << 1;
    // Both characters light 0x53. The change of Value alone is enough for the second repaint.
    QTest::newRow("C then ( repaints, same set") << "vC,v(" << 0x53 << int('(') << 2;
    QTest::newRow("c differs from C") << "vc" << 0x58 << int('c') << 1;
    QTest::newRow("same Value twice") << "v7,v7" << 0x25 << int('7') << 1;
    QTest::newRow("same Bars twice") << "b05,b05" << 0x05 << 0 << 1;
    QTest::newRow("same Shift twice") << "s20,s20" << 0 << 0 << 1;
    QTest::newRow("Shift already 2") << "s2" << 0 << 0 << 0;
    QTest::newRow("negative Shift accepted") << "s-7" << 0 << 0 << 1;
    QTest::newRow("same colour twice") << "onbrush=ff2b2b,onbrush=ff2b2b" << 0 << 0 << 1;
    QTest::newRow("colour already there") << "onpen=000000,offbrush=c0c0c0" << 0 << 0 << 0;
    // Four writes to four different objects, none with its default colour, so the digit has to
    // react to each of its own pens and brushes.
    QTest::newRow("each own object repaints")
        << "onpen=ff0000,offpen=ffffff,onbrush=ff0000,offbrush=e1e1e1" << 0 << 0 << 4;
}

void TestTDigit::writes() {
    QFETCH(QString, script);
    QFETCH(int, bars);
    QFETCH(int, value);
    QFETCH(int, repaints);

    TDigit digit;
    // Without SkipEmptyParts the empty script would split into one empty write, which Apply()
    // would report as malformed.
    for (const QString& op : script.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        Apply(digit, op);
    }
    QCOMPARE(int(digit.Bars()), bars);
    // The cast to unsigned char keeps a byte above 0x7F from turning negative before it is
    // compared with the int in the table.
    QCOMPARE(int(static_cast<unsigned char>(digit.Value())), value);
    QCOMPARE(digit.RepaintCount(), repaints);
}

void TestTDigit::replacingPenAndBrushObjects() {
    TDigit digit;
    // "1" lights brRightUp, so the pixel sampled there shows the colour of whichever on brush is
    // in use.
    digit.SetValue('1');
    const QColor lit(0x12, 0x34, 0x56);
    TPen* own = digit.OnBrush();
    auto foreign = std::make_unique<TBrush>(lit);
    const int before = digit.RepaintCount();

    digit.SetOnBrush(own);  // the object already there
    // Setting the same object again is no change, just like setting the same colour again.
    QCOMPARE(digit.RepaintCount(), before);
    digit.SetOnBrush(foreign.get());
    QCOMPARE(digit.RepaintCount(), before + 1);
    QCOMPARE(digit.OnBrush(), foreign.get());
    digit.SetOnBrush(foreign.get());
    QCOMPARE(digit.RepaintCount(), before + 1);
    digit.SetOnBrush(nullptr);  // ignored
    // A null pointer leaves the current brush in place, so OnBrush() never becomes null here.
    QCOMPARE(digit.OnBrush(), foreign.get());

    // Drawn with the referred-to object; not subscribed to it, nor to the own object it replaced.
    QCOMPARE(QColor(RenderAlone(digit).pixel(Inside(digit, brRightUp))), lit);
    foreign->SetColor(Qt::blue);
    own->SetColor(Qt::green);
    // Neither colour write repaints: the digit doesn't follow the foreign brush, and its own brush
    // isn't in use. Drawing through RenderAlone() doesn't raise the count either. The new blue
    // only appears at the next drawing.
    QCOMPARE(digit.RepaintCount(), before + 1);
    QCOMPARE(QColor(RenderAlone(digit).pixel(Inside(digit, brRightUp))), QColor(Qt::blue));

    // The referred-to object goes away: the digit falls back to its own object.
    foreign.reset();
    QCOMPARE(digit.OnBrush(), own);
    QCOMPARE(QColor(RenderAlone(digit).pixel(Inside(digit, brRightUp))), QColor(Qt::green));
    own->SetColor(Qt::red);
    // Destroying the foreign brush and this write raise the count by one together: the digit's own
    // brush is in use again, so its colour changes count once more.
    QCOMPARE(digit.RepaintCount(), before + 2);
}

void TestTDigit::repaintIsImmediate() {
    QWidget window;
    window.resize(60, 60);
    // Owned by the window, which deletes it at the end of the test.
    auto* digit = new CountingDigit(&window);
    window.show();
    // A hidden widget gets no immediate paint events, so the window has to be on the screen before
    // the counting starts.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Delivers paints that are still pending from showing the window, so that they don't get
    // counted as the result of the first write.
    QCoreApplication::processEvents();

    const int before = digit->paints;
    digit->SetValue('8');  // no event processing in between: the paint happens inside the write
    QCOMPARE(digit->paints, before + 1);
    digit->OnPen()->SetColor(Qt::red);
    QCOMPARE(digit->paints, before + 2);
    digit->SetValue('8');
    // An unchanged Value must not reach the screen either, so the number of paint events stays as
    // it was.
    QCOMPARE(digit->paints, before + 2);
}

void TestTDigit::paintsSevenSegmentsAndNothingElse_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("shift");
    QTest::addColumn<char>("value");
    QTest::newRow("main window 1") << QSize(18, 30) << 2 << '1';
    QTest::newRow("main window 8") << QSize(18, 30) << 2 << '8';
    QTest::newRow("polling window 2") << QSize(80, 105) << 20 << '2';
    QTest::newRow("polling window blank") << QSize(80, 105) << 20 << ' ';
}

void TestTDigit::paintsSevenSegmentsAndNothingElse() {
    QFETCH(QSize, size);
    QFETCH(int, shift);
    QFETCH(char, value);

    // Four colours that differ from each other, so that every painted pixel can be traced to one
    // pen or brush.
    const QColor onPen(0xFF, 0x00, 0x00), onBrush(0x00, 0x00, 0xFF);
    const QColor offPen(0x00, 0xFF, 0x00), offBrush(0xE1, 0xE1, 0xE1);
    TDigit digit;
    digit.resize(size);
    digit.SetShift(shift);
    digit.OnPen()->SetColor(onPen);
    digit.OnBrush()->SetColor(onBrush);
    digit.OffPen()->SetColor(offPen);
    digit.OffBrush()->SetColor(offBrush);
    digit.SetValue(value);
    // The optional can be dereferenced because '1', '8', '2' and ' ' are all in the character
    // table.
    const TBars bars = *CharacterBars(static_cast<unsigned char>(value));
    const QImage image = RenderAlone(digit);

    // Lit segments in the on brush, unlit ones in the off brush.
    for (int n = 0; n < kBarCount; ++n) {
        const TBar bar = static_cast<TBar>(n);
        const bool lit = (bars & BarBit(bar)) != 0;
        QCOMPARE(QColor(image.pixel(Inside(digit, bar))), lit ? onBrush : offBrush);
    }
    // The top edge of brUp is outline: the pen of its state.
    const SegmentPolygon up = SegmentPoints(size.width(), size.height(), shift, brUp);
    // The first two corners of brUp are the ends of its top edge. At 18 x 30 they are x = 5 and x
    // = 14 on row 0, so the pixel tested is (9, 0).
    const QPoint topEdge((up[0].x + up[1].x) / 2, up[0].y);
    QCOMPARE(QColor(image.pixel(topEdge)), (bars & BarBit(brUp)) ? onPen : offPen);

    // No antialiasing and no background: every pixel is one of the four colours or untouched,
    // and the space between the segments stays untouched.
    const QList<QRgb> allowed = {onPen.rgb(), onBrush.rgb(), offPen.rgb(), offBrush.rgb(),
                                 kTransparent};
    int untouched = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            // A blended edge pixel would match none of the allowed values and fail here, with its
            // position and its value in hexadecimal.
            QVERIFY2(allowed.contains(px), qPrintable(QStringLiteral("pixel %1,%2 = %3")
                                                          .arg(x)
                                                          .arg(y)
                                                          .arg(px, 8, 16, QLatin1Char('0'))));
            untouched += px == kTransparent ? 1 : 0;
        }
    }
    // More than a quarter of the area has to stay free: over 135 of 540 pixels at 18 x 30, over
    // 2100 of 8400 at 80 x 105.
    QVERIFY(untouched > image.width() * image.height() / 4);
    QCOMPARE(image.pixel(0, image.height() - 1), kTransparent);  // bottom-left corner
    QCOMPARE(image.pixel(image.width() - 1, 0), kTransparent);   // top-right corner
    // Integer division gives (9, 7) at 18 x 30 and (40, 26) at 80 x 105, both between the upper
    // side bars and above the middle one.
    QCOMPARE(image.pixel(image.width() / 2, image.height() / 4), kTransparent);  // upper hole
}

void TestTDigit::overlappingNeighboursBothShow() {
    // Two polling-window digits 64 px apart, 80 px wide: 16 px of overlap.
    QWidget parent;
    parent.resize(200, 120);
    // Gives the parent a solid white background, so that pixels neither digit draws on have a
    // known colour.
    parent.setAutoFillBackground(true);
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, Qt::white);
    parent.setPalette(pal);
    // The parent owns the digits; the vector only keeps the pointers for the write further down.
    std::vector<TDigit*> digits;
    for (int left : {10, 74}) {
        auto* d = new TDigit(&parent);
        d->setGeometry(left, 5, 80, 105);
        d->SetShift(20);
        d->OnBrush()->SetColor(Qt::red);
        d->OffBrush()->SetColor(QColor(0xE1, 0xE1, 0xE1));
        // "8" lights every segment, so any segment pixel tested below must be red and not the grey
        // of an unlit bar.
        d->SetValue('8');
        digits.push_back(d);
    }
    const QImage image = parent.grab().toImage();
    // The left digit's brRightUp reaches x = 68 at y = 20, inside the right digit's area (which
    // starts at local x = 64); the right digit draws nothing there.
    QCOMPARE(QColor(image.pixel(10 + 68, 5 + 20)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(10 + 70, 5 + 30)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(10 + 64, 5 + 60)), QColor(Qt::red));  // brRightDown likewise
    // The parent's background shows where neither draws, also inside the overlap.
    QCOMPARE(QColor(image.pixel(74 + 2, 5 + 50)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(10 + 40, 5 + 25)), QColor(Qt::white));

    // Repainting the right digit alone keeps the left one's segment in the overlap.
    digits[1]->SetValue('1');
    QCOMPARE(QColor(parent.grab().toImage().pixel(10 + 68, 5 + 20)), QColor(Qt::red));
}

void TestTDigit::extremeShiftPaintsWithoutHarm() {
    // 18 equals the default width, so the horizontal scale becomes zero; 1000 exceeds it and
    // mirrors the figure. With INT_MIN the difference 18 - shift is 2147483666, which doesn't fit
    // in an int.
    for (int shift : {INT_MAX, INT_MIN, 18, 1000, -1000}) {
        TDigit digit;
        digit.SetValue('8');
        digit.SetShift(shift);
        const QImage image = RenderAlone(digit);  // must return, whatever falls outside
        QCOMPARE(image.size(), QSize(18, 30));
    }
}

void TestTDigit::mouseMoveCallsHandlerOnly() {
    MoveCountingParent parent;
    parent.resize(100, 100);
    auto* digit = new TDigit(&parent);
    digit->move(10, 10);

    // Not assigned: nothing happens, and the move still stops at the digit.
    QMouseEvent plain(QEvent::MouseMove, QPointF(3, 4), QPointF(13, 14), QPointF(13, 14),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent() delivers the event before it returns, so an event on the stack is fine and the
    // result can be checked at once.
    QCoreApplication::sendEvent(digit, &plain);
    QCOMPARE(parent.moves, 0);

    struct Call {
        TDigit* sender;
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButtons buttons;
        int x;
        int y;
    };
    std::vector<Call> calls;
    // The handler refers to the local vector, which is destroyed before the parent and its digit
    // because it was declared later. No move may reach the digit after that.
    digit->OnMouseMove = [&calls](TDigit* sender, Qt::KeyboardModifiers modifiers,
                                  Qt::MouseButtons buttons, int x, int y) {
        calls.push_back({sender, modifiers, buttons, x, y});
    };
    // The positions are local, in the window and on the screen. The handler must get the local
    // one, (5, 17). A move has no button of its own, hence NoButton, while the held buttons come
    // in the next argument.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 17), QPointF(15, 27), QPointF(15, 27),
                     Qt::NoButton, Qt::LeftButton | Qt::RightButton,
                     Qt::ShiftModifier | Qt::ControlModifier);
    QCoreApplication::sendEvent(digit, &move);
    // A mismatch ends the test here, so calls[0] below is never read from an empty vector.
    QCOMPARE(calls.size(), std::size_t(1));
    QCOMPARE(calls[0].sender, digit);
    QCOMPARE(calls[0].modifiers, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(calls[0].buttons, Qt::LeftButton | Qt::RightButton);
    QCOMPARE(calls[0].x, 5);
    QCOMPARE(calls[0].y, 17);
    // The event must stop at the digit with a handler assigned too, just as it did without one.
    QCOMPARE(parent.moves, 0);
    QCOMPARE(digit->RepaintCount(), 0);

    // Without a button held too (mouse tracking is on).
    parent.show();
    // The simulated move goes through the window, so the window has to be on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTest::mouseMove(digit, QPoint(8, 9));
    QVERIFY(!calls.empty());
    // Looks at the last call instead of an exact number, because showing the window may bring
    // further moves before this one.
    QCOMPARE(calls.back().x, 8);
    QCOMPARE(calls.back().y, 9);
    QCOMPARE(calls.back().buttons, Qt::MouseButtons(Qt::NoButton));
}

QTEST_MAIN(TestTDigit)
#include "test_tdigit.moc"
