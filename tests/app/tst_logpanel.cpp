// The log panel (its context menu, Clear, ViewLogs) and the key filters of the entry fields.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QtTest>

#include "AppSetup.h"
#include "WindowSetup.h"

namespace {

// Drives the log panel and the entry fields of a real main window with synthetic keys, clicks and
// context menu events, then compares texts, item states and the clipboard. Table rows describe the
// input as small words: one helper turns a word into clipboard content, another turns a token into
// key events. Each test, and each row of a table, gets its own window from init. The clipboard is
// shared by the whole program, so tests that depend on it set it first.
void SetClipboard(const QString& kind) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // "none" and "image" are reserved words; other strings are put on the clipboard as they stand,
    // so a row cannot ask for either word as text.
    if (kind == QLatin1String("none")) {
        clipboard->clear();
        return;
    }
    auto* mime = new QMimeData;  // the clipboard takes it
    // Image data without any text format: the clipboard is not empty, yet it offers nothing a text
    // paste could use.
    if (kind == QLatin1String("image")) {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        mime->setImageData(image);
    } else {
        mime->setText(kind);
    }
    clipboard->setMimeData(mime);
}

// Plays one token on a field: a word in angle brackets is a key, anything else is typed
// character by character.
void Play(QWidget* field, const QString& token) {
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Tokens must match a name exactly. "<Ctrl+V>" is found here and sent with its key code, while
    // "<Ctrl-V as text>", with a hyphen, is not and goes on to the special cases below.
    static const Key keys[] = {
        {"<Enter>", Qt::Key_Return, Qt::NoModifier},
        {"<Escape>", Qt::Key_Escape, Qt::NoModifier},
        {"<Backspace>", Qt::Key_Backspace, Qt::NoModifier},
        {"<Delete>", Qt::Key_Delete, Qt::NoModifier},
        {"<Home>", Qt::Key_Home, Qt::NoModifier},
        {"<End>", Qt::Key_End, Qt::NoModifier},
        {"<Left>", Qt::Key_Left, Qt::NoModifier},
        {"<Ctrl+A>", Qt::Key_A, Qt::ControlModifier},
        {"<Ctrl+C>", Qt::Key_C, Qt::ControlModifier},
        {"<Ctrl+V>", Qt::Key_V, Qt::ControlModifier},
        {"<Ctrl+X>", Qt::Key_X, Qt::ControlModifier},
        {"<Ctrl+Z>", Qt::Key_Z, Qt::ControlModifier},
        {"<Ctrl+Backspace>", Qt::Key_Backspace, Qt::ControlModifier},
        {"<Shift+Insert>", Qt::Key_Insert, Qt::ShiftModifier},
    };
    for (const Key& k : keys) {
        if (token == QLatin1String(k.name)) {
            QTest::keyClick(field, k.key, k.modifiers);
            return;
        }
    }
    // Selects directly instead of through Ctrl+A, because the fields' filter discards that key.
    // The cast requires the field to be a QLineEdit.
    if (token == QLatin1String("<SelectAll>")) {
        static_cast<QLineEdit*>(field)->selectAll();
    } else if (token == QLatin1String("<Ctrl-V as text>")) {
        // How some platforms deliver Ctrl+V: no key code, the control character as text.
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QStringLiteral("\x16"),
                            Qt::NoModifier);
    } else if (token.startsWith(QLatin1Char('<'))) {
        // A character no key code stands for, such as a Cyrillic letter.
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, token.mid(1, token.size() - 2),
                            Qt::NoModifier);
    } else {
        // keyClicks converts each character to Latin-1, so a Cyrillic letter would be lost here.
        // It has to be written in brackets: "<ф>" has three characters, and the branch above sends
        // the middle one.
        QTest::keyClicks(field, token);
    }
}

}  // namespace

// Holds the window under test in fixture_, which exists from init to cleanup; the test functions
// reach its controls through w().
class TestLogPanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        SetUpApplication();
        QApplication::setQuitOnLastWindowClosed(false);
    }
    // Qt Test calls this before each data row too, so no text, undo history or item state carries
    // over from one row to the next.
    void init() { fixture_ = std::make_unique<WindowSetup>(WindowSetup::Setup::MainWindowOnly); }
    void cleanup() { fixture_.reset(); }

    void keyPressHandlers_data();
    void keyPressHandlers();
    void typing_data();
    void typing();
    void contextMenuStates_data();
    void contextMenuStates();
    void contextMenuOnlyOnOutMemo();
    void contextMenuCommands();
    void clearEmptiesOnlyTheLog();
    void requestsLeaveTheLogAlone();

private:
    // Valid only between init and cleanup, as it dereferences the fixture.
    TConfigUtilFrm& w() { return *fixture_->window; }
    // Opens the context menu on OutMemo as a right click (or the menu key) does.
    void openMenu(QContextMenuEvent::Reason reason);
    std::unique_ptr<WindowSetup> fixture_;
};

// The backspace character '\b' is in both accepted sets: it reaches the filter as a character, and
// refusing it would make the fields impossible to correct.
void TestLogPanel::keyPressHandlers_data() {
    QTest::addColumn<bool>("address");
    QTest::addColumn<QByteArray>("accepted");
    QTest::newRow("Addr_EditKeyPress") << true << QByteArray("\b0123456789ABCDEFabcdef");
    QTest::newRow("ed_counter1KeyPress") << false << QByteArray("\b0123456789");
}

// Calls the handlers directly, without key events, so that values no keyboard sends are covered as
// well.
void TestLogPanel::keyPressHandlers() {
    QFETCH(bool, address);
    QFETCH(QByteArray, accepted);
    // One call through a member pointer serves both handlers, which works because they have the
    // same signature.
    const auto filter =
        address ? &TConfigUtilFrm::Addr_EditKeyPress : &TConfigUtilFrm::ed_counter1KeyPress;
    // Every byte value: the accepted set passes unchanged, everything else becomes 0.
    for (int value = 0; value < 256; ++value) {
        // Values from 128 up become negative where char is signed. The comparison still holds,
        // since the accepted set is searched for the same char.
        const char c = static_cast<char>(value);
        // A separate variable, because the handler rewrites its argument and c is still needed for
        // the expected value.
        char key = c;
        (w().*filter)(w().Addr_Edit, key);
        const char expected = accepted.contains(c) ? c : '\0';
        QVERIFY2(key == expected, qPrintable(QString::number(value)));
    }
}

// Each row names a field, its starting text, the tokens played in order and the text that must
// remain.
void TestLogPanel::typing_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QString>("expected");

    // These are object names, which the test looks up with findChild.
    const QString addr = QStringLiteral("Addr_Edit");
    const QString jitter = QStringLiteral("ed_jitter");
    const QString sens = QStringLiteral("ed_sensitivity");
    using L = QStringList;
    // The clipboard holds "12" in every row.
    QTest::newRow("addr: 1f, case kept") << addr << "" << L{"1f"} << "1f";
    // All three characters are valid hex digits, so it is the length limit of two that refuses the
    // last one.
    QTest::newRow("addr: third character refused") << addr << "" << L{"1fA"} << "1f";
    QTest::newRow("addr: upper and lower letters") << addr << "" << L{"aB"} << "aB";
    QTest::newRow("addr: G minus space Enter Escape discarded")
        << addr << "" << L{"G- ", "<Enter>", "<Escape>"} << "";
    // A refused character takes no room and does not stop what follows: 1 is kept, G is dropped, 2
    // is kept.
    QTest::newRow("addr: refused between digits") << addr << "" << L{"1G", "2"} << "12";
    QTest::newRow("addr: Cyrillic letter discarded") << addr << "" << L{"<ф>", "1"} << "1";
    QTest::newRow("addr: backspace deletes") << addr << "FF" << L{"<End>", "<Backspace>"} << "F";
    QTest::newRow("addr: Delete edits") << addr << "FF" << L{"<Home>", "<Delete>"} << "F";
    QTest::newRow("addr: arrows move") << addr << "F" << L{"<Home>", "1"} << "1F";
    QTest::newRow("addr: Ctrl+V discarded") << addr << "" << L{"<Ctrl+V>"} << "";
    QTest::newRow("addr: Ctrl+V as text discarded") << addr << "" << L{"<Ctrl-V as text>"} << "";
    // The text must survive although it is selected. The check after the tokens also shows that
    // "FF" did not replace "12" on the clipboard.
    QTest::newRow("addr: Ctrl+X discarded") << addr << "FF" << L{"<SelectAll>", "<Ctrl+X>"} << "FF";
    QTest::newRow("addr: Ctrl+Z discarded") << addr << "" << L{"A", "<Ctrl+Z>"} << "A";
    // Tells whether Ctrl+A selected anything: with the whole text selected, Backspace would leave
    // an empty field, not "F".
    QTest::newRow("addr: Ctrl+A then a digit")
        << addr << "FF" << L{"<End>", "<Ctrl+A>", "<Backspace>"} << "F";
    QTest::newRow("jitter: digits only") << jitter << "" << L{"12-3.4x"} << "1234";
    QTest::newRow("jitter: hex letters refused") << jitter << "" << L{"aF9"} << "9";
    QTest::newRow("jitter: no length limit") << jitter << "" << L{"1234567890"} << "1234567890";
    QTest::newRow("jitter: may be emptied") << jitter << "0" << L{"<End>", "<Backspace>"} << "";
    // As an editing key it would delete the whole word and leave the field empty.
    QTest::newRow("jitter: Ctrl+Backspace is a character")
        << jitter << "12" << L{"<End>", "<Ctrl+Backspace>"} << "12";
    // If the copy worked, the clipboard would hold "5"; if the paste worked, the field would read
    // "512".
    QTest::newRow("jitter: Ctrl+C and Ctrl+V discarded")
        << jitter << "5" << L{"<SelectAll>", "<Ctrl+C>", "<End>", "<Ctrl+V>"} << "5";
    QTest::newRow("sensitivity: 255, space and Enter discarded")
        << sens << "" << L{"255", " ", "<Enter>"} << "255";
    // A paste that got through would give "012".
    QTest::newRow("sensitivity: Ctrl+V discarded") << sens << "0" << L{"<End>", "<Ctrl+V>"} << "0";
    // Shift+Insert types no character: like the context menu, it pastes unfiltered.
    QTest::newRow("sensitivity: Shift+Insert pastes") << sens << "" << L{"<Shift+Insert>"} << "12";
}

// Plays the tokens on the real field, so the filter, the length limit and Qt's own editing keys
// act together.
void TestLogPanel::typing() {
    QFETCH(QString, field);
    QFETCH(QString, start);
    QFETCH(QStringList, tokens);
    QFETCH(QString, expected);
    QVERIFY(fixture_->showActive());
    // Digits that all the tested fields accept, so a paste that slips through shows up in the text
    // and is not hidden by the filter.
    SetClipboard(QStringLiteral("12"));
    auto* edit = w().findChild<QLineEdit*>(field);
    QVERIFY(edit != nullptr);
    edit->setText(start);
    edit->setFocus();
    // Focus may arrive only after the window system has answered, so the check is retried while
    // events are processed.
    QTRY_VERIFY(edit->hasFocus());
    for (const QString& token : tokens) {
        Play(edit, token);
    }
    QCOMPARE(edit->text(), expected);
    // Nothing went to the clipboard.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
}

// Builds the event by hand and sends it directly, which returns after it has been handled. The
// menu may still need a moment to show, so callers wait for it.
void TestLogPanel::openMenu(QContextMenuEvent::Reason reason) {
    // In a scroll area such as QTextEdit the mouse acts on the viewport, while the menu key goes
    // to the widget that has the focus.
    QWidget* target = reason == QContextMenuEvent::Mouse ? w().OutMemo->viewport()
                                                         : static_cast<QWidget*>(w().OutMemo);
    const QPoint pos(10, 10);
    QContextMenuEvent event(reason, pos, target->mapToGlobal(pos));
    QCoreApplication::sendEvent(target, &event);
}

// The first four columns are the situation to set up, the last three the item states expected.
// Undo follows the edit history, the selection items follow the selection, and Paste follows
// whether the clipboard holds text.
void TestLogPanel::contextMenuStates_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QString>("clipboard");  // none, image, or a text
    QTest::addColumn<bool>("undo");
    QTest::addColumn<bool>("selection");  // cut, copy and delete
    QTest::addColumn<bool>("paste");
    QTest::newRow("untouched") << "" << false << false << "none" << false << false << false;
    QTest::newRow("untouched, text on clipboard")
        << "" << false << false << "x" << false << false << true;
    QTest::newRow("picture on clipboard")
        << "" << false << false << "image" << false << false << false;
    QTest::newRow("typed") << "abc" << false << false << "none" << true << false << false;
    QTest::newRow("typed, selected") << "abc" << true << false << "none" << true << true << false;
    QTest::newRow("typed, selected, text on clipboard")
        << "abc" << true << false << "x" << true << true << true;
    // Clear removes the history and the selection, so those items go off; the clipboard is not
    // touched, so Paste stays on.
    QTest::newRow("typed, selected, then Clear")
        << "abc" << true << true << "x" << false << false << true;
}

void TestLogPanel::contextMenuStates() {
    QFETCH(QString, typed);
    QFETCH(bool, selectAll);
    QFETCH(bool, clear);
    QFETCH(QString, clipboard);
    QFETCH(bool, undo);
    QFETCH(bool, selection);
    QFETCH(bool, paste);
    QVERIFY(fixture_->showActive());
    SetClipboard(clipboard);
    w().OutMemo->setFocus();
    QTest::keyClicks(w().OutMemo, typed);
    if (selectAll) {
        w().OutMemo->selectAll();
    }
    if (clear) {
        QTest::mouseClick(w().Button7, Qt::LeftButton);
    }
    // Every item starts from the opposite state: the opening must compute each one afresh.
    w().itemUndo->setEnabled(!undo);
    w().itemCut->setEnabled(!selection);
    w().itemCopy->setEnabled(!selection);
    w().itemDelete->setEnabled(!selection);
    w().itemPaste->setEnabled(!paste);
    w().itemSelectAll->setEnabled(true);

    // Both ways of opening are tried, since they arrive at different widgets but must lead to the
    // same menu.
    for (const auto reason : {QContextMenuEvent::Mouse, QContextMenuEvent::Keyboard}) {
        openMenu(reason);
        QTRY_VERIFY(w().richEditContextMenu->isVisible());
        QVERIFY(w().GetRichEditFromPopup() == w().OutMemo);
        QCOMPARE(w().itemUndo->isEnabled(), undo);
        QCOMPARE(w().itemCut->isEnabled(), selection);
        QCOMPARE(w().itemCopy->isEnabled(), selection);
        QCOMPARE(w().itemDelete->isEnabled(), selection);
        QCOMPARE(w().itemPaste->isEnabled(), paste);
        QVERIFY(w().itemSelectAll->isEnabled());
        // Hidden again so that the visibility check of the second round cannot be met by the first
        // round's menu.
        w().richEditContextMenu->hide();
    }
}

void TestLogPanel::contextMenuOnlyOnOutMemo() {
    QVERIFY(w().GetRichEditFromPopup() == nullptr);  // never opened yet
    QCOMPARE(w().OutMemo->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(w().InputMemo->contextMenuPolicy() != Qt::CustomContextMenu);
    QVERIFY(w().Addr_Edit->contextMenuPolicy() != Qt::CustomContextMenu);

    const QList<QAction*> items = w().richEditContextMenu->actions();
    QStringList captions;
    QStringList names;
    for (const QAction* item : items) {
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
        names << item->objectName();
    }
    // Whole lists are compared, so the order of the items and the places of the separators count
    // too.
    QCOMPARE(names, (QStringList{"itemUndo", "N1", "itemCut", "itemCopy", "itemPaste", "itemDelete",
                                 "N2", "itemSelectAll"}));
    QCOMPARE(captions, (QStringList{"Отменить", "-", "Вырезать", "Копировать", "Вставить",
                                    "Удалить", "-", "Выделить все"}));
}

// One continuous session: each step starts from the text, selection and clipboard the previous one
// left, so the steps cannot be reordered.
void TestLogPanel::contextMenuCommands() {
    QVERIFY(fixture_->showActive());
    // An empty clipboard at the start shows that "world" can only come from the Copy item.
    SetClipboard(QStringLiteral("none"));
    QTextEdit* memo = w().OutMemo;
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("hello world"));
    QTextCursor cursor = memo->textCursor();
    // In "hello world" position 6 lies just after the space and 11 is the end, so "world" is
    // selected.
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    // textCursor() returns a copy; without setting it back the selection would not reach the memo.
    memo->setTextCursor(cursor);

    // As the user does it: open the menu on the log, choose an enabled item.
    const auto choose = [this](QAction* item) {
        openMenu(QContextMenuEvent::Mouse);
        QTRY_VERIFY(w().richEditContextMenu->isVisible());
        QVERIFY(item->isEnabled());
        // The item is triggered by code and not by a click, so the menu has to be closed here.
        w().richEditContextMenu->hide();
        item->trigger();
    };

    choose(w().itemCopy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("world"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("hello world"));

    // Works on the selection still there from the copy, and must remove it without copying it.
    choose(w().itemDelete);  // the clipboard stays as it was
    QCOMPARE(memo->toPlainText(), QStringLiteral("hello "));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("world"));

    // Brings "world" back, so that Select all below has the full text again.
    choose(w().itemUndo);
    QCOMPARE(memo->toPlainText(), QStringLiteral("hello world"));

    choose(w().itemSelectAll);
    QCOMPARE(memo->textCursor().selectedText(), QStringLiteral("hello world"));

    choose(w().itemCut);
    QCOMPARE(memo->toPlainText(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hello world"));

    // The cut left the log empty, so two pastes put the text there twice in a row, the second
    // after the first.
    choose(w().itemPaste);
    choose(w().itemPaste);
    QCOMPARE(memo->toPlainText(), QStringLiteral("hello worldhello world"));
    QCOMPARE(w().InputMemo->toPlainText(), QString());
}

void TestLogPanel::clearEmptiesOnlyTheLog() {
    QVERIFY(fixture_->showActive());
    QTest::keyClicks(w().InputMemo, QStringLiteral("keep"));
    QTest::keyClicks(w().OutMemo, QStringLiteral("line one"));
    // Proves there is something to reset: without these two checks the later ones could pass on a
    // log that never had a history.
    QVERIFY(w().OutMemo->document()->isModified());
    QVERIFY(w().OutMemo->document()->isUndoAvailable());

    QTest::mouseClick(w().Button7, Qt::LeftButton);

    QCOMPARE(w().OutMemo->toPlainText(), QString());
    QVERIFY(!w().OutMemo->document()->isModified());
    QVERIFY(!w().OutMemo->document()->isUndoAvailable());
    QCOMPARE(w().InputMemo->toPlainText(), QStringLiteral("keep"));
    // Clearing an empty log changes nothing either.
    QTest::mouseClick(w().Button7, Qt::LeftButton);
    QCOMPARE(w().OutMemo->toPlainText(), QString());
}

// Puts marker texts in both memos and then runs the paths that hand bytes to ViewLogs; neither
// text may change.
void TestLogPanel::requestsLeaveTheLogAlone() {
    QVERIFY(fixture_->showActive());
    w().InputMemo->setPlainText(QStringLiteral("in"));
    w().OutMemo->setPlainText(QStringLiteral("out"));
    // The length is given because the last byte is zero, which would end a plain C string after
    // three bytes.
    w().ViewLogs(ByteString("\x11\xFF\x2F\x00", 4));
    // The port is closed: the requests build their frames and pass them to ViewLogs.
    QTest::mouseClick(w().bt_poll, Qt::LeftButton);
    QTest::mouseClick(w().Button4, Qt::LeftButton);
    QCOMPARE(w().InputMemo->toPlainText(), QStringLiteral("in"));
    QCOMPARE(w().OutMemo->toPlainText(), QStringLiteral("out"));
}

QTEST_MAIN(TestLogPanel)
#include "tst_logpanel.moc"
