// The default error box (text rule, caption, icon), the guard around handlers, and the
// application title derived from the executable's name.
#include <QApplication>
#include <QtTest>
#include <stdexcept>

#include "ErrorDisplay.h"
#include "Errors.h"
#include "WindowSetup.h"

// Checks what the user sees when code in the program throws: the text, caption and icon of the
// error box, and that work goes on afterwards. The two text functions are checked as tables of
// input and output. The guard is run with different kinds of thrown value while an interceptor
// records the requested boxes in a local list. The last test takes the same path through a real
// main window, where a click on a button raises the error.
class TestErrorDisplay : public QObject {
    Q_OBJECT

private slots:
    // Closing the last window would otherwise ask the application to quit, and later tests still
    // need it running.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    // The interceptor set in guardedShowsTheError refers to a local list of that test, so it must
    // be gone before the next one. Qt Test also runs this after a failed check, which leaves the
    // test function early.
    void cleanup() { MessageBoxes::SetInterceptor(nullptr); }

    void errorText_data();
    void errorText();
    void applicationTitle_data();
    void applicationTitle();
    void guardedShowsTheError_data();
    void guardedShowsTheError();
    void handlerErrorReachesTheBoxAndTheProgramGoesOn();
};

// The rows lie on both sides of the full stop, character code 46. A last character with a higher
// code gets a stop added: '/' is 47 and '5' is 53. An equal or lower one is left alone: '!' is 33
// and ')' is 41.
void TestErrorDisplay::errorText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "abc"
                            << "abc.";
    QTest::newRow("full stop") << "abc."
                               << "abc.";
    QTest::newRow("exclamation sorts before the stop") << "abc!"
                                                       << "abc!";
    QTest::newRow("closing parenthesis") << "(win error code: 2)"
                                         << "(win error code: 2)";
    QTest::newRow("space") << "abc "
                           << "abc ";
    QTest::newRow("slash sorts after the stop") << "a/"
                                                << "a/.";
    QTest::newRow("digit") << "code 5"
                           << "code 5.";
    // There is no last character to compare, so nothing is added.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("Russian word") << "Ошибка"
                                  << "Ошибка.";
    // Just the end of the whole text counts; the line break inside gets no stop.
    QTest::newRow("two lines") << "line one\r\nline two"
                               << "line one\r\nline two.";
}

void TestErrorDisplay::errorText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(DefaultErrorText(message), shown);
}

// The rows fix the steps: drop the folder, cut the file name at its first stop, keep the first
// letter's case and lower the rest. "/usr/bin/CONFIG.EXE" becomes "CONFIG" and then "Config".
void TestErrorDisplay::applicationTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain name") << "configutil"
                                << "configutil";
    QTest::newRow("upper case with extension") << "/usr/bin/CONFIG.EXE"
                                               << "Config";
    // Cutting at the last stop instead would give "My.app" or "my.app", so this row tells the two
    // apart.
    QTest::newRow("cut at the first stop") << "my.app.bin"
                                           << "my";
    QTest::newRow("mixed case") << "/opt/tools/ConfigUtil"
                                << "Configutil";
    QTest::newRow("first letter kept") << "/tmp/tool"
                                       << "tool";
    QTest::newRow("lower case after the first") << "/tmp/tOOL"
                                                << "tool";
    QTest::newRow("Cyrillic") << "/usr/bin/УТИЛИТА.bin"
                              << "Утилита";
    // The file name begins with the stop, so nothing is left in front of it.
    QTest::newRow("leading stop") << "/home/u/.hidden"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestErrorDisplay::applicationTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitleFromPath(path), title);
}

// The thrown values have different types and cannot share a column, so each row holds a number
// that the test's switch turns into a throw.
void TestErrorDisplay::guardedShowsTheError_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("conversion error") << 0 << "'ZZ' is not a valid integer value.";
    QTest::newRow("program error in Russian") << 1 << "Ошибка записи.";
    QTest::newRow("standard exception") << 2 << "bad thing!";
    // This row throws an int, which carries no message, so a fixed text is expected.
    QTest::newRow("anything else") << 3 << "Unknown error.";
}

void TestErrorDisplay::guardedShowsTheError() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    std::vector<MessageBoxes::Request> boxes;
    MessageBoxes::SetInterceptor([&boxes](const MessageBoxes::Request& r) { boxes.push_back(r); });
    QWidget parent;
    // Stays false when the throw leaves the body before its last statement.
    bool after = false;
    Guarded(&parent, [&] {
        switch (kind) {
            case 0:
                throw EConvertError("'ZZ' is not a valid integer value");
            case 1:
                throw Exception("Ошибка записи");
            case 2:
                throw std::runtime_error("bad thing!");
            default:
                throw 42;
        }
        after = true;
    });
    QVERIFY(!after);
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].text, text);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QVERIFY(boxes[0].parent == &parent);
    // The title comes from this test program's file name.
    QCOMPARE(boxes[0].caption, QStringLiteral("tst_errordisplay"));
    QCOMPARE(boxes[0].caption, ApplicationTitle());

    // A body that does not throw shows nothing.
    Guarded(&parent, [&] { after = true; });
    // The flag and the list are reused: the flag turns true for the first time here, while the
    // count stays at the one box of the throwing run.
    QVERIFY(after);
    QCOMPARE(boxes.size(), std::size_t{1});
}

void TestErrorDisplay::handlerErrorReachesTheBoxAndTheProgramGoesOn() {
    WindowSetup fixture(WindowSetup::Setup::MainWindowOnly);
    QVERIFY(fixture.showActive());
    // The later counts are relative to this one, because showing the window may already have
    // recorded a box.
    const auto before = fixture.boxes.size();  // the connection message, if any
    // A field that does not convert: the request handler raises, the guard shows it.
    fixture.window->Addr_Edit->setText(QStringLiteral("ZZ"));
    // The text was put in with setText, which sends no key events, so the field's key filter had
    // no chance to refuse the letters.
    QTest::mouseClick(fixture.window->Button4, Qt::LeftButton);
    QCOMPARE(fixture.boxes.size(), before + 1);
    const MessageBoxes::Request& box = fixture.boxes.back();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.caption, QStringLiteral("tst_errordisplay"));
    // Checked loosely: the bad input must be named and the stop rule applied, but the rest of the
    // wording is left open.
    QVERIFY2(box.text.contains(QStringLiteral("ZZ")) && box.text.endsWith(QLatin1Char('.')),
             qPrintable(box.text));
    // The window goes on: the next click raises and is shown again.
    QTest::mouseClick(fixture.window->Button4, Qt::LeftButton);
    QCOMPARE(fixture.boxes.size(), before + 2);
    QVERIFY(fixture.window->isVisible());
}

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_MAIN(TestErrorDisplay)
#include "tst_errordisplay.moc"
