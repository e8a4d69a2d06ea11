// The request buttons and polling mode, observed where it matters: the bytes that reach the other
// end of the line, the fields the user sees, and the boxes shown.
#include <QtTest>

#include "AppSetup.h"
#include "Frame.h"
#include "WindowFixture.h"

namespace {

// Sets the window's fields, clicks a button found by its object name and compares the bytes
// arriving at the other end of the pseudo-terminal, along with the fields and boxes left behind.
// This struct carries the field values of one table row; Apply() copies them into the window, and
// ReadingFirst() supplies the frames that precede an address write. The later tests press Button2
// to start polling, which repeats the counters request on PollingTimer until a request button, a
// closed polling window or a failed conversion ends it. Their waits are chosen around two periods
// of 300 ms, the polling interval and the answer time-out.
struct FieldSetup {
    QString addr;
    QString jitter;
    QString sensitivity;
    bool reset = false;     // rb_schetch2
    bool countAll = false;  // rb_jitter2
};

// setText() does not run a validator, so values that could only be pasted, such as "-5", reach the
// handlers unchanged. The radio buttons are switched by checking the wanted one, which relies on
// the pair being exclusive to clear the other.
void Apply(TConfigUtilFrm& w, const FieldSetup& s) {
    w.Addr_Edit->setText(s.addr);
    w.ed_jitter->setText(s.jitter);
    w.ed_sensitivity->setText(s.sensitivity);
    (s.reset ? w.rb_schetch2 : w.rb_schetch1)->setChecked(true);
    (s.countAll ? w.rb_jitter2 : w.rb_jitter1)->setChecked(true);
}

// The name is the widget's object name, so a button renamed in the form makes this return null and
// its rows must be changed with it.
QPushButton* Button(TConfigUtilFrm& w, const QString& name) {
    return w.findChild<QPushButton*>(name);
}

// "Записать адрес" goes to FF: before it, FF is asked for the address and the description. Here
// nothing answers them, so the write follows after their waits. Empty for the other buttons.
QByteArray ReadingFirst(const QString& button) {
    // Two frames back to back: five bytes asking for the address and four asking for the
    // description.
    return button == QStringLiteral("rb_addr_write") ? Hex("11FF11004D11FF2F02") : QByteArray();
}

}  // namespace

// Lets a FieldSetup travel inside a QVariant, as test table columns do. It has to stand at global
// scope, after the struct and before the first addColumn<FieldSetup>().
Q_DECLARE_METATYPE(FieldSetup)

class TestRequests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(); }
    // Frames are a start byte 11, the address, a command and its data, some ending in a CRC. The
    // expected bytes are written out instead of computed, so an error in the program's own frame
    // building cannot hide in the expectation.
    void buttonsSendTheirFrames_data() {
        QTest::addColumn<FieldSetup>("setup");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("frame");
        // Sensitivity is sent as 255 minus the field, so the 0 here appears as FF in the write
        // frame.
        const FieldSetup design{"FF", "0", "0"};
        QTest::newRow("FF description") << design << "bt_poll" << Hex("11FF2F02");
        QTest::newRow("FF read address") << design << "rb_addr_read" << Hex("11FF11004D");
        QTest::newRow("FF write address") << design << "rb_addr_write" << Hex("11FF10FFBC");
        QTest::newRow("FF counters") << design << "Button4" << Hex("11FF013E");
        QTest::newRow("FF counters reset")
            << FieldSetup{"FF", "0", "0", true} << "Button4" << Hex("11FF02DC");
        QTest::newRow("FF read jitter") << design << "Button5" << Hex("11FF21000065");
        QTest::newRow("FF write jitter") << design << "Button6" << Hex("11FF200000CE");
        QTest::newRow("FF read sensitivity")
            << design << "rb_sensitivity_read" << Hex("11FF2300F1");
        QTest::newRow("FF write sensitivity")
            << design << "rb_sensitivity_write" << Hex("11FF22FF00");
        // With address 05 the description and address commands still go to FF; 05 then appears
        // only as the data of the address write. Counters, jitter and sensitivity go to 05 itself.
        // Jitter 10 is sent as 0A, and sensitivity 100 as 255 - 100 = 155, or 9B.
        const FieldSetup five{"05", "10", "100"};
        QTest::newRow("05 description") << five << "bt_poll" << Hex("11FF2F02");
        QTest::newRow("05 read address") << five << "rb_addr_read" << Hex("11FF11004D");
        QTest::newRow("05 write address") << five << "rb_addr_write" << Hex("11FF1005B6");
        QTest::newRow("05 counters") << five << "Button4" << Hex("11050140");
        QTest::newRow("05 counters reset")
            << FieldSetup{"05", "10", "100", true} << "Button4" << Hex("110502A2");
        QTest::newRow("05 read jitter") << five << "Button5" << Hex("11052100000F");
        QTest::newRow("05 write jitter") << five << "Button6" << Hex("1105200A0043");
        QTest::newRow("05 read sensitivity") << five << "rb_sensitivity_read" << Hex("1105230016");
        QTest::newRow("05 write sensitivity")
            << five << "rb_sensitivity_write" << Hex("1105229BE3");
    }
    void buttonsSendTheirFrames() {
        QFETCH(FieldSetup, setup);
        QFETCH(QString, button);
        QFETCH(QByteArray, frame);
        WindowFixture f;
        QVERIFY(f.window->ComPort->PortOpen());
        Apply(*f.window, setup);
        QPushButton* b = Button(*f.window, button);
        QVERIFY(b != nullptr);
        b->click();
        const QByteArray reading = ReadingFirst(button);
        // For rb_addr_write this waits for 9 + 5 = 14 bytes, which also fixes the order: both
        // readings come before the write. For the other buttons the first part is empty.
        QCOMPARE(f.pty.readWithEvents(reading.size() + frame.size()), reading + frame);
        QVERIFY(f.window->TimerAnswer->isActive());
        QTest::qWait(50);
        QCOMPARE(f.pty.drain(), QByteArray());  // exactly one frame
        QVERIFY(f.window->InputMemo->toPlainText().isEmpty());
        QVERIFY(f.window->OutMemo->toPlainText().isEmpty());
    }

    // Rows with a frame expect it to be sent, perhaps after the field was corrected; rows without
    // one expect an error box and an untouched form.
    void fieldCorrectionsAndConversionErrors_data() {
        QTest::addColumn<FieldSetup>("setup");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("frame");         // empty: nothing may be sent
        QTest::addColumn<QString>("error");            // the default error box's text, or empty
        QTest::addColumn<QStringList>("fieldsAfter");  // address, jitter, sensitivity
        // Values above 255 are cut to 255 and the field is rewritten to match, so the user sees
        // what was sent.
        QTest::newRow("jitter 300 becomes 255")
            << FieldSetup{"FF", "300", "0"} << "Button6" << Hex("11FF20FF00") << QString()
            << QStringList{"FF", "255", "0"};
        QTest::newRow("jitter empty becomes 0")
            << FieldSetup{"FF", "", "0"} << "Button6" << Hex("11FF200000CE") << QString()
            << QStringList{"FF", "0", "0"};
        QTest::newRow("sensitivity 255 sends 00")
            << FieldSetup{"FF", "0", "255"} << "rb_sensitivity_write" << Hex("11FF2200")
            << QString() << QStringList{"FF", "0", "255"};
        QTest::newRow("sensitivity 300 becomes 255")
            << FieldSetup{"FF", "0", "300"} << "rb_sensitivity_write" << Hex("11FF2200")
            << QString() << QStringList{"FF", "0", "255"};
        // Negative values are not corrected; only their low byte is sent. For jitter -5 that is
        // 256 - 5 = 251, or FB.
        QTest::newRow("pasted -5 jitter sends FB")
            << FieldSetup{"FF", "-5", "0"} << "Button6" << Hex("11FF20FB00") << QString()
            << QStringList{"FF", "-5", "0"};
        // Here the inversion comes first: 255 - (-5) = 260, or 0x104, whose low byte is 04.
        QTest::newRow("pasted -5 sensitivity sends 04")
            << FieldSetup{"FF", "0", "-5"} << "rb_sensitivity_write" << Hex("11FF2204") << QString()
            << QStringList{"FF", "0", "-5"};
        QTest::newRow("lower-case address")
            << FieldSetup{"a", "0", "0"} << "Button4" << Hex("110A01") << QString()
            << QStringList{"a", "0", "0"};
        // The address is converted with a "$" in front, so an empty field leaves the lone "$"
        // quoted in the error.
        QTest::newRow("empty address, read counters")
            << FieldSetup{"", "0", "0"} << "Button4" << QByteArray()
            << QStringLiteral("'$' is not a valid integer value.") << QStringList{"", "0", "0"};
        // The address write fills an empty field with FF and goes on, unlike the requests that
        // only use the address.
        QTest::newRow("empty address, write address")
            << FieldSetup{"", "0", "0"} << "rb_addr_write" << Hex("11FF10FFBC") << QString()
            << QStringList{"FF", "0", "0"};
        // The address is converted before the sensitivity is looked at: the error names "$", and
        // the empty sensitivity stays empty instead of being corrected.
        QTest::newRow("empty sensitivity and address")
            << FieldSetup{"", "0", ""} << "rb_sensitivity_write" << QByteArray()
            << QStringLiteral("'$' is not a valid integer value.") << QStringList{"", "0", "0"};
        // The number is too large to convert at all, so it ends in an error and is not cut to 255
        // the way 300 is.
        QTest::newRow("jitter beyond 32 bits")
            << FieldSetup{"FF", "99999999999", "0"} << "Button6" << QByteArray()
            << QStringLiteral("'99999999999' is not a valid integer value.")
            << QStringList{"FF", "99999999999", "0"};
    }
    void fieldCorrectionsAndConversionErrors() {
        QFETCH(FieldSetup, setup);
        QFETCH(QString, button);
        QFETCH(QByteArray, frame);
        QFETCH(QString, error);
        QFETCH(QStringList, fieldsAfter);
        WindowFixture f;
        QVERIFY(f.window->ComPort->PortOpen());
        Apply(*f.window, setup);
        Button(*f.window, button)->click();

        // A failed conversion must stop the handler before it writes or starts the timer;
        // otherwise a no-answer box would follow the error.
        if (frame.isEmpty()) {
            QTest::qWait(100);
            QCOMPARE(f.pty.drain(), QByteArray());
            QVERIFY(!f.window->TimerAnswer->isActive());
            QCOMPARE(f.boxes.size(), 1);
            QCOMPARE(f.boxes[0].text, error);
            QCOMPARE(f.boxes[0].caption, ApplicationTitle());
            QCOMPARE(f.boxes[0].icon, QMessageBox::Critical);
        } else {
            // Rows give the frame without its CRC where only the payload matters.
            const QByteArray reading = ReadingFirst(button);
            const QByteArray got = f.pty.readWithEvents(reading.size() + frame.size());
            QVERIFY2(got.startsWith(reading + frame), got.toHex(' ').constData());
            // Conversion errors carry the application title as their caption. Boxes with another
            // caption, such as the no-answer one, may appear without failing the row.
            for (const MessageBoxes::Request& box : f.boxes) {
                QVERIFY2(box.caption != ApplicationTitle(), qPrintable(box.text));
            }
        }
        // Checked on both paths, since a refused request must leave the user's text as it was
        // typed.
        QCOMPARE(f.window->Addr_Edit->text(), fieldsAfter[0]);
        QCOMPARE(f.window->ed_jitter->text(), fieldsAfter[1]);
        QCOMPARE(f.window->ed_sensitivity->text(), fieldsAfter[2]);
    }

    // Polling sends its first frame after one full interval, not on the click, and repeats the
    // same counters request.
    void pollingSendsOneFrameEvery300ms() {
        WindowFixture f;
        QVERIFY(f.window->ComPort->PortOpen());
        f.window->Button2->click();
        QVERIFY(f.counters->isVisible());
        QTest::qWait(200);
        QCOMPARE(f.pty.drain(), QByteArray());  // nothing before the first interval
        f.window->Button2->click();             // a second press does not double the rate
        // Together with the 200 ms before it this makes 3 s since polling began.
        QTest::qWait(2800);
        const QByteArray got = f.pty.drain();
        QCOMPARE(got.size() % 4, 0);
        const int frames = got.size() / 4;
        // 3 s of polling at 300 ms: about 10 frames; a doubled rate would give about 20.
        QVERIFY2(frames >= 7 && frames <= 11, qPrintable(QString::number(frames)));
        QCOMPARE(got.left(4), Hex("11FF013E"));
        // The four-byte pattern cannot overlap itself, so as many matches as there are groups of
        // four means that nothing else was sent.
        QCOMPARE(got.count(Hex("11FF013E")), frames);
        QVERIFY(!f.window->TimerAnswer->isActive());  // polling is never timed
        QVERIFY(f.boxes.isEmpty());
    }

    // The address field is read when a tick fires, not when polling starts, so a change between
    // two ticks must already show in the next frame.
    void pollingReadsTheAddressAnewAtEveryTick() {
        WindowFixture f;
        f.window->Button2->click();
        // 1500 ms allows for five intervals, although the first frame is due after one.
        QVERIFY(f.pty.readWithEvents(4, 1500) == Hex("11FF013E"));
        f.window->Addr_Edit->setText(QStringLiteral("05"));
        const QByteArray next = f.pty.readWithEvents(4, 1500);
        QCOMPARE(next.toHex(), Hex("11050140").toHex());
    }

    void requestButtonEndsPollingBeforeItsFrame() {
        WindowFixture f;
        f.window->Button2->click();
        QCOMPARE(f.pty.readWithEvents(4, 1500), Hex("11FF013E"));
        // Selecting the reset makes the button's frame 11FF02DC, which cannot be mistaken for the
        // 11FF013E of the ticks before it.
        f.window->rb_schetch2->setChecked(true);
        QElapsedTimer clock;
        clock.start();
        f.window->Button4->click();
        // click() returns only after the handler has finished, so the elapsed time includes the
        // pause between ending polling and sending.
        const qint64 handlerTime = clock.elapsed();
        QVERIFY2(handlerTime >= 95, qPrintable(QString::number(handlerTime)));  // the 100 ms pause
        QVERIFY(!f.window->PollingTimer->isActive());
        QVERIFY(!f.counters->isVisible());
        QTest::qWait(700);
        const QByteArray after = f.pty.drain();
        QCOMPARE(after, Hex("11FF02DC"));  // only the button's own frame, no further ticks
        // The 700 ms wait is longer than the answer time-out, so the timer may have run out
        // already; a box then proves just as well that the request was timed.
        QVERIFY(f.window->TimerAnswer->isActive() || !f.boxes.isEmpty());
    }

    // Closing the window ends polling with no frame to follow, so the 100 ms pause of the request
    // buttons is not needed; the limit of 90 ms would expose it.
    void closingThePollingWindowEndsPollingWithoutPause() {
        WindowFixture f;
        f.window->Button2->click();
        QCOMPARE(f.pty.readWithEvents(4, 1500), Hex("11FF013E"));
        QElapsedTimer clock;
        clock.start();
        f.counters->close();
        QVERIFY2(clock.elapsed() < 90, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!f.window->PollingTimer->isActive());
        QVERIFY(!f.counters->isVisible());
        QTest::qWait(700);
        QCOMPARE(f.pty.drain(), QByteArray());
    }

    // Answer code 01 colours the main window's digits red and code 02, the reset, colours them
    // grey. The polling window takes the same numbers but keeps its own red.
    void resetAnswerTurnsMainDigitsGreyWhilePollingWindowStaysRed() {
        WindowFixture f;
        f.window->Button2->click();
        QCOMPARE(f.pty.readWithEvents(4, 1500), Hex("11FF013E"));
        QVERIFY(f.pty.write(Hex("1EFF010005001000B1")));  // code 1
        QTRY_COMPARE_WITH_TIMEOUT(WindowFixture::Row(*f.counters, true), QStringLiteral(" 1280"),
                                  2000);
        QCOMPARE(f.window->Digits().at(false, 5)->OnPen()->Color(), QColor(0xFF, 0x2B, 0x2B));

        f.window->rb_schetch2->setChecked(true);
        // Discards polling frames that are already waiting, so the next four bytes read are the
        // button's own.
        f.pty.drain();
        f.window->Button4->click();  // ends polling, asks with reset
        QCOMPARE(f.pty.readWithEvents(4, 1500), Hex("11FF02DC"));
        QByteArray reset = Hex("1EFF02070000000000");
        // The frame is written with a zero in its last place, index 8, which is then replaced by
        // the CRC of the eight bytes before it.
        reset[8] = static_cast<char>(Crc8(std::string(reset.constData(), 8), 8));
        QVERIFY(f.pty.write(reset));
        QTRY_COMPARE_WITH_TIMEOUT(WindowFixture::Row(*f.window, true), QStringLiteral("    7"),
                                  2000);
        // One digit from the incoming row and one from the outgoing row stand for both; pen and
        // brush must change together.
        for (TDigit* d : {f.window->Digits().at(true, 1), f.window->Digits().at(false, 5)}) {
            QCOMPARE(d->OnPen()->Color(), QColor(0x3B, 0x3B, 0x3B));
            QCOMPARE(d->OnBrush()->Color(), QColor(0x3B, 0x3B, 0x3B));
        }
        QCOMPARE(WindowFixture::Row(*f.counters, true), QStringLiteral("    7"));
        // Qt::red is FF0000, a different shade from the main window's FF2B2B, so the two windows'
        // colours cannot be confused.
        QCOMPARE(f.counters->Digits().at(true, 5)->OnPen()->Color(), QColor(Qt::red));
    }

    // Polling does not start the answer timer, so even with no port to write to it runs on
    // silently.
    void pollingWithPortClosedNeverShowsTheNoAnswerMessage() {
        WindowFixture f(WindowFixture::Setup::Program,
                        QStringLiteral("/nonexistent/configutil-test-device"));
        f.boxes.clear();
        f.window->Button2->click();
        // Four polling intervals, each as long as an answer time-out, are enough for a box to
        // appear if ticks were timed.
        QTest::qWait(1200);
        QVERIFY(f.window->PollingTimer->isActive());
        QVERIFY(f.boxes.isEmpty());
    }

    // An empty address makes the tick fail to convert. Polling has to stop at that point, or the
    // same box would come back every 300 ms.
    void pollingTickThatCannotConvertStopsPollingWithOneBox() {
        WindowFixture f;
        f.window->Button2->click();
        // The field is emptied before the first interval has passed, so the very first tick is the
        // one that fails.
        f.window->Addr_Edit->setText(QString());
        QTRY_COMPARE_WITH_TIMEOUT(f.boxes.size(), 1, 2000);
        QCOMPARE(f.boxes[0].text, QStringLiteral("'$' is not a valid integer value."));
        QVERIFY(!f.window->PollingTimer->isActive());
        // Three more intervals without a second box confirm that the ticks have really ended.
        QTest::qWait(900);
        QCOMPARE(f.boxes.size(), 1);
    }
};

QTEST_MAIN(TestRequests)
#include "tst_requests.moc"
