// The main window's side of an exchange: sending through the port, the answer time-out and
// applying the answers the receiver accepts.
#include <QWindow>
#include <QtTest>

#include "AppSetup.h"
#include "Frame.h"
#include "LineSession.h"
#include "WindowFixture.h"

// Plays the device at the far end of a pseudo-terminal and checks what the main window does with a
// good answer, a damaged one or none. A request button writes a frame and starts TimerAnswer; a
// valid answer stops the timer and fills the fields, while a time-out leaves one recorded box.
// Tests build their own WindowFixture, which also resets the protocol state, so nothing carries
// over from one to the next. Answers are handled while the event loop runs, so expectations after
// a write are retried with QTRY macros or follow a fixed wait. The last two tests pass over the
// buttons and drive LineSession directly.
class TestExchange : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test, so the application is set up before a
    // fixture creates its windows.
    void initTestCase() { SetUpApplication(); }
    // A device path that cannot be opened leaves the port closed, yet the click must still start
    // the answer timer: the user learns of the failure through the ordinary no-answer box.
    void requestWithPortClosedGivesOneNoAnswerMessage() {
        WindowFixture f(WindowFixture::Setup::Program,
                        QStringLiteral("/nonexistent/configutil-test-device"));
        QVERIFY(!f.window->ComPort->PortOpen());
        f.boxes.clear();  // the connection-error message of the start

        QElapsedTimer clock;
        clock.start();
        f.window->Button4->click();
        QVERIFY(f.window->TimerAnswer->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(f.noAnswerBoxes(), 1, 3000);
        const qint64 elapsed = clock.elapsed();
        // The lower bound proves the box comes from the 300 ms time-out and not at once from the
        // failed write; 10 ms are left for timer coarseness.
        QVERIFY2(elapsed >= 290, qPrintable(QString::number(elapsed)));
        QVERIFY(!f.window->TimerAnswer->isActive());
        // 700 ms covers more than two further periods, so a timer that repeated would have added a
        // second box by now.
        QTest::qWait(700);
        QCOMPARE(f.noAnswerBoxes(), 1);
        QCOMPARE(f.boxes.size(), 1);
    }

    // Two requests inside one waiting period share a single time-out and so produce a single box,
    // counted from the first request.
    void secondRequestDoesNotRestartTheTimer() {
        WindowFixture f(WindowFixture::Setup::Program,
                        QStringLiteral("/nonexistent/configutil-test-device"));
        f.boxes.clear();
        f.window->Button4->click();
        // After 200 of the 300 ms about 100 ms remain. A restart by the second click would put
        // remainingTime() back near 300, well over the limit of 150.
        QTest::qWait(200);
        QVERIFY(f.window->TimerAnswer->isActive());
        f.window->Button5->click();
        // Not restarted: what is left is what remained of the first 300 ms.
        QVERIFY2(f.window->TimerAnswer->remainingTime() <= 150,
                 qPrintable(QString::number(f.window->TimerAnswer->remainingTime())));
        QTRY_COMPARE_WITH_TIMEOUT(f.noAnswerBoxes(), 1, 3000);
        QTest::qWait(600);
        QCOMPARE(f.noAnswerBoxes(), 1);
    }

    // The rows mix answers to the counters request with answers to other requests, since the
    // receiver's acceptance of a frame is what stops the timer, not a match with the command sent.
    void anyValidAnswerStopsTheTimer_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("counters") << Hex("1EFF010005001000B1");
        QTest::newRow("address") << Frame("1EFF110A");
        QTest::newRow("jitter, answering another request") << Frame("1EFF210A01");
        QTest::newRow("sensitivity") << Frame("1EFF239B");
        QTest::newRow("counters with reset") << Frame("1EFF020000000000");
    }
    void anyValidAnswerStopsTheTimer() {
        QFETCH(QByteArray, answer);
        WindowFixture f;
        QVERIFY(f.pty.ok());
        QVERIFY(f.window->ComPort->PortOpen());
        f.window->Button4->click();  // read counters
        // Reading the request first shows that it went out and that the timer is running before
        // the answer is written; otherwise the timer could be found idle for the wrong reason.
        QCOMPARE(f.pty.readWithEvents(4), Hex("11FF013E"));
        QVERIFY(f.pty.write(answer));
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->TimerAnswer->isActive(), 2000);
        // Waiting longer than the 300 ms time-out shows that the timer was really cancelled and no
        // box is still to come.
        QTest::qWait(500);
        QCOMPARE(f.noAnswerBoxes(), 0);
    }

    // Bytes that make no answer do not stop the timer; its box then says the answer came
    // garbled, naming the address asked (silence keeps the designed text).
    void garbledAnswerDoesNotStopTheTimerAndIsNamed_data() {
        // The address column goes into the address field before the click and must return in the
        // text of the garbled box. In the silence row the byte array is empty, so nothing is
        // written and the plain text is expected.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("garbled");
        QTest::newRow("wrong CRC") << "FF" << Hex("1EFF01000500100000") << true;  // CRC is B1
        QTest::newRow("a frame cut short") << "FF" << Hex("1EFF0100") << true;
        QTest::newRow("line noise") << "0A" << Hex("0055AA") << true;
        QTest::newRow("silence") << "0A" << QByteArray() << false;
    }
    void garbledAnswerDoesNotStopTheTimerAndIsNamed() {
        QFETCH(QString, address);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, garbled);
        WindowFixture f;
        QVERIFY(f.window->ComPort->PortOpen());
        f.window->Addr_Edit->setText(address);
        f.window->Button4->click();
        // Only the start byte and the address are compared, because the rest of the frame ends in
        // a CRC that changes with the address.
        QCOMPARE(f.pty.readWithEvents(4).left(2), QByteArray::fromHex("11" + address.toLatin1()));
        QVERIFY(bytes.isEmpty() || f.pty.write(bytes));
        // 100 ms is enough for the bytes to be received but well short of the 300 ms time-out, so
        // a timer that is idle here was stopped by the garbage.
        QTest::qWait(100);
        QVERIFY(f.window->TimerAnswer->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(f.boxes.size(), 1, 3000);
        QCOMPARE(f.boxes[0].caption, kNoAnswerCaption);
        QCOMPARE(f.boxes[0].text,
                 garbled ? QStringLiteral("Ответ пришёл искажённым: на адресе %1 несколько "
                                          "устройств или помехи на линии.")
                               .arg(address)
                         : kNoAnswerText);
        // Five blanks mean that no digit was filled from the rejected bytes.
        QCOMPARE(WindowFixture::Row(*f.window, true), QStringLiteral("     "));
    }

    // Sensitivity is shown inverted, as 255 minus the byte: 9B is 155, so the field shows 100; FF
    // gives 0 and 00 gives 255. Jitter is shown directly, 0A as 10. The codes for reading and
    // writing (23 and 22, 21 and 20) fill the same field. In a counters answer the last byte
    // before the CRC selects the door text, and 02 leaves the label alone.
    void answersFillTheWindow_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("expected");
        QTest::newRow("address 0A") << Frame("1EFF110A") << "Addr_Edit"
                                    << "0A";
        QTest::newRow("address FF") << Frame("1E0510FF") << "Addr_Edit"
                                    << "FF";
        QTest::newRow("sensitivity 9B") << Frame("1EFF239B") << "ed_sensitivity"
                                        << "100";
        QTest::newRow("sensitivity FF") << Frame("1EFF23FF") << "ed_sensitivity"
                                        << "0";
        QTest::newRow("sensitivity 00") << Frame("1EFF2200") << "ed_sensitivity"
                                        << "255";
        QTest::newRow("jitter 10") << Frame("1EFF210A01") << "ed_jitter"
                                   << "10";
        QTest::newRow("jitter 255") << Frame("1EFF20FF00") << "ed_jitter"
                                    << "255";
        QTest::newRow("door closed")
            << Frame("1EFF010005001000") << "lbStatus01"
            << QStringLiteral("Статус: Дверь закрыта, запрещено измененин счетчика");
        QTest::newRow("door open")
            << Frame("1EFF010005001001") << "lbStatus01"
            << QStringLiteral("Статус: Дверь открыта, разрешено изменение счетчика");
        QTest::newRow("door 02 keeps the status")
            << Frame("1EFF010005001002") << "lbStatus01" << QStringLiteral("Статус:");
    }
    // No request is sent first, so the rows also show that an answer is applied without one
    // pending.
    void answersFillTheWindow() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, control);
        QFETCH(QString, expected);
        WindowFixture f;
        QVERIFY(f.window->ComPort->PortOpen());
        QVERIFY(f.pty.write(answer));
        QObject* target = f.window->findChild<QObject*>(control);
        QVERIFY(target != nullptr);
        // Reading the text property by name lets one body serve both the edit fields and the
        // status label.
        QTRY_COMPARE_WITH_TIMEOUT(target->property("text").toString(), expected, 2000);
    }

    // The byte after the jitter value picks the button: 01 checks rb_jitter2, 00 checks
    // rb_jitter1. Starting with 01 and then going back to 00 makes both directions visible.
    void jitterModeChecksItsRadioButton() {
        WindowFixture f;
        QVERIFY(f.pty.write(Frame("1EFF210A01")));
        QTRY_VERIFY_WITH_TIMEOUT(f.window->rb_jitter2->isChecked(), 2000);
        QVERIFY(!f.window->rb_jitter1->isChecked());
        QVERIFY(f.pty.write(Frame("1EFF210A00")));
        QTRY_VERIFY_WITH_TIMEOUT(f.window->rb_jitter1->isChecked(), 2000);
        QVERIFY(f.pty.write(Frame("1EFF210A07")));  // an unknown mode changes neither
        // Nothing should change here, so there is no condition to wait for; the fixed delay gives
        // the frame time to be handled.
        QTest::qWait(300);
        QVERIFY(f.window->rb_jitter1->isChecked());
    }

    // Counters arrive low byte first: 00 05 is 0x0500, or 1280, and 00 10 is 0x1000, or 4096.
    // Shorter numbers are padded on the left with blanks to five places.
    void countersReachBothWindows() {
        WindowFixture f;
        QVERIFY(f.pty.write(Hex("1EFF010005001000B1")));
        QTRY_COMPARE_WITH_TIMEOUT(WindowFixture::Row(*f.window, true), QStringLiteral(" 1280"),
                                  2000);
        // Only the first row is retried. The other three are compared at once, so one answer must
        // have updated both windows by the time the first row is right.
        QCOMPARE(WindowFixture::Row(*f.window, false), QStringLiteral(" 4096"));
        QCOMPARE(WindowFixture::Row(*f.counters, true), QStringLiteral(" 1280"));
        QCOMPARE(WindowFixture::Row(*f.counters, false), QStringLiteral(" 4096"));
        QCOMPARE(f.window->Digits().at(true, 1)->OnBrush()->Color(), QColor(0xFF, 0x2B, 0x2B));
    }

    // Descriptions are exactly 35 bytes, which is why the rows pad their text with blanks; those
    // blanks are expected in the label and in the caption too.
    void descriptionIsShownAsPlainText_data() {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("caption");
        const QByteArray letters = QByteArray("Sensor") + QByteArray(29, ' ');
        QTest::newRow("six letters and 29 blanks")
            << letters << QString::fromLatin1(letters)
            << QStringLiteral("Configuration Utility (") + QString::fromLatin1(letters) + ")";
        const QByteArray markup = QByteArray("<b>x</b><img src=a.png>").leftJustified(35, ' ');
        QTest::newRow("markup stays literal")
            << markup << QString::fromLatin1(markup)
            << QStringLiteral("Configuration Utility (") + QString::fromLatin1(markup) + ")";
        QByteArray cyr("\xD1\xF7\xE5\xF2\xF7\xE8\xEA");  // "Счетчик" in code page 1251
        cyr = cyr.leftJustified(35, ' ');
        QTest::newRow("code page 1251")
            << cyr << QStringLiteral("Счетчик") + QString(28, ' ')
            << QStringLiteral("Configuration Utility (Счетчик") + QString(28, ' ') + ")";
        // Two letters, the zero and 32 padded bytes make 35. The expected caption has no closing
        // parenthesis, because the text ends at the zero byte for the caption as a whole.
        QByteArray zero = QByteArray("AB") + '\0' + QByteArray("CD").leftJustified(32, ' ');
        QTest::newRow("zero byte ends the text")
            << zero << QStringLiteral("AB") << QStringLiteral("Configuration Utility (AB");
        // Qt reads "[*]" in a title as the modified-state mark; the device's text keeps it.
        const QByteArray mark = QByteArray("AB[*]CD[*][*]").leftJustified(35, ' ');
        // The text holds both a single mark and a doubled one, since Qt drops the first kind from
        // a title and reduces the second to one literal mark.
        QTest::newRow("modified mark stays literal")
            << mark << QString::fromLatin1(mark)
            << QStringLiteral("Configuration Utility (") + QString::fromLatin1(mark) + ")";
    }
    void descriptionIsShownAsPlainText() {
        QFETCH(QByteArray, description);
        QFETCH(QString, shown);
        QFETCH(QString, caption);
        // Catches a row of the wrong length here, where the cause is plain, instead of as a
        // caption that never arrives.
        QCOMPARE(description.size(), 35);
        WindowFixture f;
        QVERIFY(f.pty.write(Frame(QByteArray::fromHex("1EFF2F00") + description)));
        // The caption as the window system gets it, after Qt has read its "[*]" marks.
        QVERIFY(f.window->windowHandle() != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(f.window->windowHandle()->title(), caption, 2000);
        QCOMPARE(f.window->lb_deviceinfo->text(), QStringLiteral("Описание устройства:  ") + shown);
        // With automatic format detection the markup row would be rendered as rich text; text()
        // alone would not reveal that.
        QCOMPARE(f.window->lb_deviceinfo->textFormat(), Qt::PlainText);
    }

    // 1100 bytes do not fit into the first write of 512, so the remaining 588 must be sent later,
    // as the port reports that its transmit buffer is empty.
    void longFrameIsContinuedOnTransmitEmpty() {
        WindowFixture f;
        QVERIFY(f.window->ComPort->PortOpen());
        ByteString frame;
        for (int i = 0; i < 1100; ++i) {
            // The cast keeps the low byte, so 36 gives 252 and 37 gives 3. All 256 values occur
            // before the pattern repeats, which makes swapped or missing bytes show up in the
            // comparison.
            AppendByte(frame, static_cast<std::uint8_t>(i * 7));
        }
        LineSession& line = *f.window->Line();
        line.WriteFrame(frame);
        // Checked before the event loop runs again, while only the first part can have been
        // written.
        QCOMPARE(line.Transmitter().OutPos(), 512);
        QVERIFY(line.Transmitter().OutPending());
        const QByteArray got = f.pty.readWithEvents(1100, 5000);
        QCOMPARE(got, QByteArray(frame.data(), 1100));
        // The last bytes can reach the other end before the transmitter has noticed that it is
        // finished, so the flag gets its own wait.
        QTRY_VERIFY_WITH_TIMEOUT(!line.Transmitter().OutPending(), 2000);
        QCOMPARE(line.Transmitter().OutPos(), 1100);
    }

    // Four bytes fit into the first write, but the transmitter must still clear its pending flag
    // afterwards without sending a byte twice.
    void shortFrameLeavesInOneWrite() {
        WindowFixture f;
        LineSession& line = *f.window->Line();
        line.WriteFrame(std::string("\x11\xFF\x2F\x02", 4));
        QCOMPARE(f.pty.readWithEvents(4), Hex("11FF2F02"));
        QTRY_VERIFY_WITH_TIMEOUT(!line.Transmitter().OutPending(), 2000);
        QTest::qWait(100);
        QCOMPARE(f.pty.drain(), QByteArray());  // the continuation sent nothing more
    }

private:
    // A response with its CRC appended; blanks in the hex text are ignored.
    static QByteArray Frame(const char* hex) { return Frame(QByteArray::fromHex(hex)); }
    // The CRC covers the whole frame from the start byte on: 1EFF010005001000 gains B1. Passing
    // the length explicitly keeps zero bytes inside the frame from ending the string early.
    static QByteArray Frame(const QByteArray& bytes) {
        const ByteString s(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return bytes + static_cast<char>(Crc8(s, static_cast<int>(s.size())));
    }
};

QTEST_MAIN(TestExchange)
#include "tst_exchange.moc"
