// The main window as built: controls with their design values, the first focus and the tab
// sequence, the menu and its handlers, the link labels, and a screenshot for a look by eye.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyle>
#include <QToolButton>
#include <QtTest>

#include "AppSetup.h"
#include "Controls.h"
#include "TDigit.h"
#include "WindowSetup.h"

namespace {

// Compares the built main window with its design: table rows give each control's class, parent,
// place, text, font and colours, and separate tests cover focus, menu, link labels and closing.
// Small helpers read a text or colour from whatever kind of widget they are given. Each test and
// each table row gets a freshly built window from init. The application style and the hook for
// opened links live outside that window, so they outlast it. The last test saves a picture and
// checks pixels whose colour does not depend on the fonts.
QString TextOf(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        return button->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        return edit->text();
    }
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w)) {
        return memo->toPlainText();
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(w)) {
        return rich->toPlainText();
    }
    // Reached by kinds of widget that have no text of their own, such as a plain frame or a page.
    return QString();
}

// Reads the colour from the palette, so it needs no drawing and no visible window.
QColor TextColour(const QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}

// A widget that does not fill itself shows its parent through, so the result is an invalid colour.
// That equals the invalid colour used in the rows for "no background of its own".
QColor Background(const QWidget* w) {
    return w->autoFillBackground() ? w->palette().color(QPalette::Window) : QColor();
}

// Sends the event straight to the widget, so a release can be given a position outside it, as
// happens when the user drags off before letting go.
void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint pos) {
    // Qt's list of held buttons describes the state after the event: the button is in it on a
    // press and no longer on a release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

}  // namespace

// Keeps the window under test in fixture_, rebuilt around each test, and gives the test functions
// access to its controls through w().
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        SetUpApplication();
        QApplication::setQuitOnLastWindowClosed(false);
    }
    // Also runs before each data row, so the controls table builds a window per row and no row
    // sees changes made by another.
    void init() { fixture_ = std::make_unique<WindowSetup>(WindowSetup::Setup::MainWindowOnly); }
    void cleanup() {
        fixture_.reset();
        // The function set in linkLabels refers to a local list of that test, so it must not stay
        // installed.
        TUrlOpener::SetForTests(nullptr);
    }

    void window();
    void controls_data();
    void controls();
    void labelsArePlainTextAndFontsSubstituted();
    void digitsHaveDesignValues();
    void formCreate();
    void menuExtensionIconDrawsTheStyles();
    void firstFocusAndTyping();
    void tabSequence_data();
    void tabSequence();
    void menu();
    void exitClosesThroughCloseEvent();
    void linkLabels_data();
    void linkLabels();
    void tabPanelsChangeNothing();
    void screenshot();

private:
    // Requires a fixture, so it may be used only from init until cleanup.
    TConfigUtilFrm& w() { return *fixture_->window; }
    std::unique_ptr<WindowSetup> fixture_;
};

void TestMainWindow::window() {
    TConfigUtilFrm& frm = w();
    QCOMPARE(frm.objectName(), QStringLiteral("ConfigUtilFrm"));
    QCOMPARE(frm.windowTitle(), QStringLiteral("Configuration Utility"));
    QCOMPARE(frm.centralWidget()->size(), QSize(656, 514));
    QCOMPARE(frm.pos(), QPoint(190, 121));

    // The menu bar sits above the client area, inside the window.
    QVERIFY(frm.menuBar() == frm.MainMenu1);
    // A native menu bar may be drawn outside the window, and then the height sums below would not
    // hold.
    QVERIFY(!frm.MainMenu1->isNativeMenuBar());
    QCOMPARE(frm.centralWidget()->y(), frm.MainMenu1->height());
    // The menu bar's height depends on font and style, so it is read from the window; only the 514
    // of the client area is a design value.
    QCOMPARE(frm.size(), QSize(656, frm.MainMenu1->height() + 514));

    // Fixed size; minimise and close, no maximise.
    QCOMPARE(frm.minimumSize(), frm.size());
    QCOMPARE(frm.maximumSize(), frm.size());
    const Qt::WindowFlags flags = frm.windowFlags();
    // This flag switches off the default title bar buttons, so the wanted ones have to be asked
    // for one by one.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    // The Passenger page is the one shown; both timers stand still.
    QCOMPARE(frm.Notebook->count(), 3);
    QCOMPARE(frm.Notebook->currentIndex(), 1);
    QVERIFY(frm.Notebook->currentWidget() == frm.PagePassenger);
    QVERIFY(frm.Notebook->widget(2) == frm.PageVerton);
    QVERIFY(!frm.TimerAnswer->isActive());
    QVERIFY(!frm.PollingTimer->isActive());
    QCOMPARE(frm.TimerAnswer->interval(), 300);
    QCOMPARE(frm.PollingTimer->interval(), 300);

    // The radio groups and the address limit.
    QVERIFY(frm.rb_schetch1->isChecked() && !frm.rb_schetch2->isChecked());
    QVERIFY(frm.rb_jitter1->isChecked() && !frm.rb_jitter2->isChecked());
    // Checking one button must uncheck its partner in the same group; the two groups are separate.
    frm.rb_schetch2->setChecked(true);
    QVERIFY(!frm.rb_schetch1->isChecked());
    QVERIFY(frm.rb_jitter1->isChecked());  // the other group is not affected
    // Two characters are enough for one byte in hex, up to "FF".
    QCOMPARE(frm.Addr_Edit->maxLength(), 2);
}

// Each row is named after the object name of a control, which the test uses to find it. Rectangles
// are relative to the parent named in the row, so moving a panel does not change the rows of its
// children.
void TestMainWindow::controls_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("autoSized");  // a label: its size follows its text
    QTest::addColumn<QString>("text");    // null: not checked
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("textColour");  // invalid: not checked
    QTest::addColumn<QColor>("background");  // invalid: no background of its own

    // A default QColor is invalid, which the test reads as "not checked" for the text colour and
    // as "not filled" for the background.
    const QColor none;
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor headerBlue(0x1D, 0x5E, 0xA2);
    const QColor versionBlue(0x89, 0xB9, 0xE0);
    const QColor headingBlue(0x2D, 0x83, 0xD9);
    const QColor inactiveTab(0x78, 0xB0, 0xE2);
    const QColor rule(0x7B, 0xB1, 0xE8);
    // A null string skips the text check, while "" in a row demands an empty text. The two must
    // not be exchanged.
    const QString noText;
    // The return type is written out because plain deduction would drop the reference and try to
    // copy the QTestData, which cannot be copied. The reference lets the values be streamed into
    // the new row.
    const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };

    // Header bar
    row("Panel3") << "TPanel"
                  << "ClientArea" << QRect(0, 0, 656, 52) << false << "" << 11 << false << none
                  << headerBlue;
    row("Label7") << "QLabel"
                  << "Panel3" << QRect(72, 11, 225, 19) << true << "Конфигурационная утилита" << 16
                  << true << QColor(0x38, 0x38, 0x38) << none;
    // The same caption as the dark label before it, which lies one pixel to the right and two
    // down: (72, 11) against (71, 9). Together they look like text with a shadow.
    row("Label8") << "QLabel"
                  << "Panel3" << QRect(71, 9, 225, 19) << true << "Конфигурационная утилита" << 16
                  << true << white << none;
    // The picture is 54 high in a panel of 52, so its last two lines are cut off by the parent.
    row("Image1") << "QLabel"
                  << "Panel3" << QRect(8, 0, 57, 54) << false << noText << 0 << false << none
                  << none;
    row("lb_deviceinfo") << "QLabel"
                         << "Panel3" << QRect(71, 32, 123, 14) << true
                         << "Описание устройства:" << 11 << true << white << none;
    row("bt_poll") << "QPushButton"
                   << "Panel3" << QRect(520, 16, 129, 25) << false << "Опросить устройство" << 11
                   << false << none << none;
    // Notebook and the Passenger page
    row("Notebook") << "QStackedWidget"
                    << "ClientArea" << QRect(0, 52, 656, 462) << false << noText << 0 << false
                    << none << headerBlue;
    // The page fills the notebook, which starts below the 52 high header: 52 + 462 gives the 514
    // of the client area.
    row("PagePassenger") << "QWidget"
                         << "Notebook" << QRect(0, 0, 656, 462) << false << noText << 0 << false
                         << none << headerBlue;
    row("Label6") << "QLabel"
                  << "PagePassenger" << QRect(577, 26, 61, 14) << true << "Версия: 1.2" << 11
                  << true << versionBlue << none;
    // The empty size means that no design size is compared; the label must still be as large as
    // its text asks for.
    row("Label9") << "TLinkLabel"
                  << "PagePassenger" << QRect(558, 444, 0, 0) << true << "Квирела" << 11 << true
                  << versionBlue << none;
    // At y 464 this memo lies below the page's height of 462, so it exists and takes keys but is
    // out of sight. The log memo and its Clear button, at 496 and 466, are hidden in the same way.
    row("InputMemo") << "QPlainTextEdit"
                     << "PagePassenger" << QRect(10, 464, 511, 25) << false << "" << 0 << false
                     << none << none;
    row("OutMemo") << "QTextEdit"
                   << "PagePassenger" << QRect(8, 496, 601, 89) << false << "" << 0 << false << none
                   << none;
    row("Button7") << "QPushButton"
                   << "PagePassenger" << QRect(553, 466, 56, 22) << false << "Clear" << 11 << false
                   << none << none;
    row("Panel1") << "TPanel"
                  << "PagePassenger" << QRect(16, 44, 625, 397) << false << "" << 0 << false << none
                  << white;
    // Drawn as the selected tab: it ends at 2 + 43 = 45, one pixel into the work panel that starts
    // at 44, so the two white areas join.
    row("Panel5") << "TPanel"
                  << "PagePassenger" << QRect(24, 2, 121, 43) << false << "Пассажиропоток" << 11
                  << true << none << white;
    // Drawn as the tab behind: lower and in another colour, ending at 10 + 34 = 44, exactly where
    // the work panel begins.
    row("Panel6") << "TPanel"
                  << "PagePassenger" << QRect(145, 10, 88, 34) << false << "Вертон" << 11 << true
                  << white << inactiveTab;
    // Work panel
    row("Addr_Edit") << "QLineEdit"
                     << "Panel1" << QRect(16, 16, 33, 21) << false << "FF" << 11 << false << none
                     << none;
    row("Label1") << "QLabel"
                  << "Panel1" << QRect(56, 20, 275, 13) << true
                  << "Адрес устройства (шестнадцатеричный параметр hex)" << 11 << false << none
                  << none;
    row("rb_addr_read") << "QPushButton"
                        << "Panel1" << QRect(382, 16, 115, 25) << false << "Прочитать адрес" << 11
                        << false << none << none;
    row("rb_addr_write") << "QPushButton"
                         << "Panel1" << QRect(510, 16, 99, 25) << false << "Записать адрес" << 11
                         << false << none << none;
    row("Label4") << "QLabel"
                  << "Panel1" << QRect(16, 80, 163, 14) << true << "Текущие значения счетчиков"
                  << 11 << true << headingBlue << none;
    // A frame one pixel high, used as a line under the heading; its background is the colour of
    // the line.
    row("Shape1") << "QFrame"
                  << "Panel1" << QRect(8, 96, 321, 1) << false << noText << 0 << false << none
                  << rule;
    row("DigitIn1") << "TDigit"
                    << "Panel1" << QRect(16, 104, 18, 30) << false << noText << 0 << false << none
                    << none;
    // The digits stand 17 pixels apart, 16 + 4 * 17 = 84, and are 18 wide, so neighbours overlap
    // by one pixel.
    row("DigitIn5") << "TDigit"
                    << "Panel1" << QRect(84, 104, 18, 30) << false << noText << 0 << false << none
                    << none;
    // One pixel narrower than the other digits listed here, so it ends exactly where DigitOut2
    // begins: 16 + 17 = 33.
    row("DigitOut1") << "TDigit"
                     << "Panel1" << QRect(16, 136, 17, 30) << false << noText << 0 << false << none
                     << none;
    row("DigitOut2") << "TDigit"
                     << "Panel1" << QRect(33, 136, 18, 30) << false << noText << 0 << false << none
                     << none;
    row("Label2") << "QLabel"
                  << "Panel1" << QRect(112, 115, 124, 14) << true << "Количество входящих" << 11
                  << true << headingBlue << none;
    row("Label3") << "QLabel"
                  << "Panel1" << QRect(112, 139, 133, 14) << true << "Количество выходящих" << 11
                  << true << headingBlue << none;
    // Radio buttons exclude each other within one parent, so this panel is what makes its two
    // buttons a group.
    row("Panel2") << "TPanel"
                  << "Panel1" << QRect(256, 112, 281, 49) << false << "" << 0 << false << none
                  << white;
    row("rb_schetch1") << "QRadioButton"
                       << "Panel2" << QRect(8, 8, 257, 17) << false
                       << "Считать состояние счетчиков без обнуления" << 11 << false << none
                       << none;
    row("rb_schetch2") << "QRadioButton"
                       << "Panel2" << QRect(8, 24, 249, 17) << false
                       << "Считать состояние счетчиков с обнулением" << 11 << false << none << none;
    row("Button2") << "QPushButton"
                   << "Panel1" << QRect(422, 160, 75, 25) << false << "Поллинг" << 11 << false
                   << none << none;
    row("Button4") << "QPushButton"
                   << "Panel1" << QRect(534, 160, 75, 25) << false << "Прочитать" << 11 << false
                   << none << none;
    row("lbStatus01") << "QLabel"
                      << "Panel1" << QRect(16, 170, 37, 13) << true << "Статус:" << 11 << false
                      << QColor(0xC6, 0x63, 0x00) << none;
    row("Label10") << "QLabel"
                   << "Panel1" << QRect(16, 213, 160, 14) << true << "Параметры дребезга в мс*10"
                   << 11 << true << headingBlue << none;
    row("Shape2") << "QFrame"
                  << "Panel1" << QRect(8, 229, 321, 1) << false << noText << 0 << false << none
                  << rule;
    row("ed_jitter") << "QLineEdit"
                     << "Panel1" << QRect(16, 240, 65, 21) << false << "0" << 11 << false << none
                     << none;
    row("lb_jitter") << "QLabel"
                     << "Panel1" << QRect(96, 243, 143, 13) << true << "Задержка на дребезг (мс*4)"
                     << 11 << false << none << none;
    // A parent of its own for the second pair of radio buttons; placed directly with the first
    // pair, all four would form one group.
    row("Panel4") << "TPanel"
                  << "Panel1" << QRect(264, 232, 337, 49) << false << "" << 0 << false << none
                  << white;
    row("rb_jitter1") << "QRadioButton"
                      << "Panel4" << QRect(4, 8, 177, 17) << false << "Считать по открытой двери"
                      << 11 << false << none << none;
    row("rb_jitter2") << "QRadioButton"
                      << "Panel4" << QRect(4, 24, 121, 17) << false << "Считать всегда" << 11
                      << false << none << none;
    row("Button5") << "QPushButton"
                   << "Panel1" << QRect(382, 272, 115, 25) << false << "Прочитать текущие" << 11
                   << false << none << none;
    row("Button6") << "QPushButton"
                   << "Panel1" << QRect(510, 272, 99, 25) << false << "Записать новые" << 11
                   << false << none << none;
    row("lb_sensitivity1") << "QLabel"
                           << "Panel1" << QRect(16, 301, 167, 14) << true
                           << "Параметры чувствительности" << 11 << true << headingBlue << none;
    row("Shape3") << "QFrame"
                  << "Panel1" << QRect(8, 317, 321, 1) << false << noText << 0 << false << none
                  << rule;
    row("ed_sensitivity") << "QLineEdit"
                          << "Panel1" << QRect(16, 328, 65, 21) << false << "0" << 11 << false
                          << none << none;
    row("lb_sensitivity2") << "QLabel"
                           << "Panel1" << QRect(96, 331, 230, 13) << true
                           << "Порог срабатывания датчика (max 0..255 min)" << 11 << false << none
                           << none;
    row("rb_sensitivity_read") << "QPushButton"
                               << "Panel1" << QRect(382, 352, 115, 25) << false
                               << "Прочитать текущие" << 11 << false << none << none;
    row("rb_sensitivity_write") << "QPushButton"
                                << "Panel1" << QRect(510, 352, 99, 25) << false << "Записать новые"
                                << 11 << false << none << none;
    // Verton page
    row("Label19") << "QLabel"
                   << "PageVerton" << QRect(577, 26, 61, 14) << true << "Версия: 1.2" << 11 << true
                   << versionBlue << none;
    // The text is taken from the same constant as the link that linkLabels expects, so no design
    // width is given for it.
    row("Label20") << "TLinkLabel"
                   << "PageVerton" << QRect(558, 444, 0, 0) << true
                   << QString::fromLatin1(kMakerWebAddress) << 11 << true << versionBlue << none;
    // The two tabs change roles on this page: here this one is the lower, coloured tab and the
    // next one the raised white tab.
    row("Panel7") << "TPanel"
                  << "PageVerton" << QRect(24, 10, 121, 34) << false << "Пассажиропоток" << 11
                  << true << white << inactiveTab;
    row("Panel8") << "TPanel"
                  << "PageVerton" << QRect(145, 2, 88, 43) << false << "Вертон" << 11 << true
                  << QColor(0, 0, 0) << white;
    row("Panel9") << "TPanel"
                  << "PageVerton" << QRect(16, 44, 625, 397) << false << "" << 0 << false << none
                  << white;
}

// Checks one control per row, going from identity to place and then to looks. Place and size come
// first in two forms, because a label's size follows its text and font while other controls have a
// fixed rectangle.
void TestMainWindow::controls() {
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, rect);
    QFETCH(bool, autoSized);
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QColor, textColour);
    QFETCH(QColor, background);

    // Shown, so that every layout (the notebook's pages) has done its work.
    w().show();
    // The row's name doubles as the object name, so a renamed control makes its row fail here.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    auto* control = w().findChild<QWidget*>(name);
    QVERIFY2(control != nullptr, qPrintable(name));
    // The exact class is compared; a subclass would have its own name and fail.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    QVERIFY(control->parentWidget() != nullptr);
    QCOMPARE(control->parentWidget()->objectName(), parentName);

    if (autoSized) {
        // Where it was put, as large as its text. A label showing its design text comes out
        // close to the design size (Liberation Sans has Arial's metrics).
        QCOMPARE(control->pos(), rect.topLeft());
        // A label that kept a fixed size would cut off a longer text set at run time.
        QCOMPARE(control->size(), control->sizeHint());
        if (!rect.size().isEmpty()) {
            // The tolerance allows for small differences in font rendering: a design width of 225
            // passes from 217 to 233.
            QVERIFY2(qAbs(control->width() - rect.width()) <= 8,
                     qPrintable(QString::number(control->width())));
            QVERIFY2(qAbs(control->height() - rect.height()) <= 2,
                     qPrintable(QString::number(control->height())));
        }
    } else {
        QCOMPARE(control->geometry(), rect);
    }
    // Tests for null and not for empty, so rows with "" are still compared.
    if (!text.isNull()) {
        QCOMPARE(TextOf(control), text);
    }
    // Zero marks rows whose font is not part of the check; the bold column is then ignored as
    // well.
    if (pixelSize != 0) {
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(control->font().bold(), bold);
    }
    if (textColour.isValid()) {
        QCOMPARE(TextColour(control), textColour);
    }
    // Compared for every row, so a control that fills its background without being meant to is
    // caught too.
    QCOMPARE(Background(control), background);
}

// Covers two properties that hold across the window: labels treat their text literally, and the
// design fonts are replaced by one installed family.
void TestMainWindow::labelsArePlainTextAndFontsSubstituted() {
    // Device texts land in labels: none may read its text as markup.
    const QList<QLabel*> labels = w().findChildren<QLabel*>();
    // Without a lower bound the loop would also pass if no labels were found.
    QVERIFY(labels.size() >= 25);
    for (const QLabel* label : labels) {
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    }
    w().lb_deviceinfo->setText(QStringLiteral("<b>x</b>"));
    QCOMPARE(w().lb_deviceinfo->text(), QStringLiteral("<b>x</b>"));

    // The two design families are asked for, and both come out as Liberation Sans.
    QCOMPARE(w().Label1->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(w().Label4->font().family(), QStringLiteral("Arial"));
    QCOMPARE(QFontInfo(w().Label1->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(w().Label4->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(w().Button4->font()).family(), QStringLiteral("Liberation Sans"));
    // The substitute must keep the requested height, or the label sizes in the controls table
    // would no longer fit.
    QCOMPARE(QFontInfo(w().Label4->font()).pixelSize(), 11);
}

// Goes through the digits by name, since the controls table lists only some of them, and then
// checks how the lookup by row and position maps to them.
void TestMainWindow::digitsHaveDesignValues() {
    const QString names[] = {"DigitIn1",  "DigitIn2",  "DigitIn3",  "DigitIn4",  "DigitIn5",
                             "DigitOut1", "DigitOut2", "DigitOut3", "DigitOut4", "DigitOut5"};
    for (const QString& name : names) {
        auto* digit = w().Panel1->findChild<TDigit*>(name);
        QVERIFY2(digit != nullptr, qPrintable(name));
        QCOMPARE(digit->Shift(), 2);
        // A blank means that no count has been shown yet.
        QCOMPARE(digit->Value(), ' ');
        QCOMPARE(digit->OnPen()->Color(), QColor(0xFF, 0x2B, 0x2B));
        QCOMPARE(digit->OnBrush()->Color(), QColor(0xFF, 0x2B, 0x2B));
        QCOMPARE(digit->OffPen()->Color(), QColor(0xFF, 0xFF, 0xFF));
        QCOMPARE(digit->OffBrush()->Color(), QColor(0xC0, 0xC0, 0xC0));
    }
    // The first argument chooses the row, true for the "In" digits, and positions start at 1.
    // Testing the first of one row and the last of the other catches swapped rows and a count from
    // 0.
    QVERIFY(w().Digits().at(true, 1) == w().Panel1->findChild<TDigit*>(QStringLiteral("DigitIn1")));
    QVERIFY(w().Digits().at(false, 5) ==
            w().Panel1->findChild<TDigit*>(QStringLiteral("DigitOut5")));
}

void TestMainWindow::formCreate() {
    // Application-wide hint delay, and the logo decoded into the header.
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 10);
    const QPixmap logo = w().Image1->pixmap();
    // The design size of the picture; a logo that could not be decoded would leave an empty pixmap
    // here.
    QCOMPARE(logo.size(), QSize(57, 54));
    QCOMPARE(w().Label9->cursor().shape(), Qt::PointingHandCursor);
    // A second window keeps the same application style object.
    QStyle* const style = QApplication::style();
    // Exists beside the first window, so both have gone through their set-up when the style is
    // compared. A new style per window would give a different pointer.
    WindowSetup second(WindowSetup::Setup::MainWindowOnly);
    QVERIFY(QApplication::style() == style);
    QCOMPARE(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 10);
}

// The menu bar's extension button gets its icon read only when it is drawn; drawn, it is the
// style's own picture.
void TestMainWindow::menuExtensionIconDrawsTheStyles() {
    // The program's own menu bar holds no tool button in its design, so this finds the one Qt
    // creates for menus that do not fit.
    const auto* button = w().MainMenu1->findChild<QToolButton*>();
    QVERIFY(button != nullptr);
    QStyle* const style = QApplication::style();
    // The cast requires the application style to be a QProxyStyle. The comparison icon is taken
    // from the base style beneath it, so what the proxy does with icons cannot affect both sides.
    const QIcon own = static_cast<QProxyStyle*>(style)->baseStyle()->standardIcon(
        QStyle::SP_ToolBarHorizontalExtensionButton);
    // Two empty icons would agree in the comparisons below and prove nothing.
    QVERIFY(!own.isNull());
    QCOMPARE(button->icon().isNull(), own.isNull());
    for (const QSize size : {QSize(16, 16), QSize(32, 32)}) {
        QCOMPARE(button->icon().actualSize(size), own.actualSize(size));
        // Pixmaps have no comparison of their own, so they are converted to images and compared
        // pixel by pixel.
        QCOMPARE(button->icon().pixmap(size).toImage(), own.pixmap(size).toImage());
    }
    QCOMPARE(button->icon().availableSizes(), own.availableSizes());
}

// The focus starts on a memo nobody can see, so the first typed characters go there. This is the
// designed behaviour and must not be changed by accident when the tab order is edited.
void TestMainWindow::firstFocusAndTyping() {
    QVERIFY(fixture_->showActive());
    // The first control in tab order takes the focus, out of sight below the page's edge.
    QTRY_VERIFY(QApplication::focusWidget() == w().InputMemo);
    // 464 against a page height of 462: entirely below the visible part.
    QVERIFY(w().InputMemo->y() >= w().PagePassenger->height());
    QVERIFY(w().InputMemo->isEnabled());
    // Sent to whichever widget has the focus, as a keyboard would, and not to the memo by name.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    QCOMPARE(w().InputMemo->toPlainText(), QStringLiteral("12"));
    // Three Tab presses reach the address field.
    for (int i = 0; i < 3; ++i) {
        // The stops are OutMemo, Button7 and Addr_Edit; the first two are out of sight as well.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QVERIFY(QApplication::focusWidget() == w().Addr_Edit);
}

// Tab enters a radio group at its checked button and skips the other, so each sequence holds one
// button per group and the two rows differ only there.
void TestMainWindow::tabSequence_data() {
    QTest::addColumn<bool>("secondRadiosChecked");
    QTest::addColumn<QStringList>("sequence");
    const QStringList common = {"InputMemo", "OutMemo", "Button7", "Addr_Edit"};
    // Ends with the first control again, so the walk also proves that the order closes into a
    // ring.
    const QStringList rest = {"ed_jitter",
                              "rb_sensitivity_read",
                              "rb_sensitivity_write",
                              "ed_sensitivity",
                              "rb_addr_read",
                              "rb_addr_write",
                              "Button4",
                              "Button5",
                              "Button6",
                              "Button2",
                              "bt_poll",
                              "InputMemo"};
    QTest::newRow("design") << false << (common + QStringList{"rb_schetch1", "rb_jitter1"} + rest);
    QTest::newRow("second buttons checked")
        << true << (common + QStringList{"rb_schetch2", "rb_jitter2"} + rest);
}

// Walks the whole ring with real Tab keys and records the names. A single comparison at the end
// then shows the complete order when something is wrong.
void TestMainWindow::tabSequence() {
    QFETCH(bool, secondRadiosChecked);
    QFETCH(QStringList, sequence);
    if (secondRadiosChecked) {
        // As an answer of the device would check them.
        w().rb_schetch2->setChecked(true);
        w().rb_jitter2->setChecked(true);
    }
    QVERIFY(fixture_->showActive());
    QTRY_VERIFY(QApplication::focusWidget() == w().InputMemo);

    QStringList seen = {QApplication::focusWidget()->objectName()};
    // The starting control is already recorded, so 18 names in the sequence take 17 key presses.
    for (int i = 1; i < sequence.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, sequence);

    // Backwards from the first control: the last one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // The walk ended on the first control, so one step back must wrap to the last one of the ring.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("bt_poll"));
    // The fields' key filters let Tab through, and the memos do not take it as text.
    QCOMPARE(w().InputMemo->toPlainText(), QString());
    QCOMPARE(w().OutMemo->toPlainText(), QString());
}

// Pins the menu's structure, captions and shortcuts. An item added to the menu has to be entered
// here as well, both in the count and at its position.
void TestMainWindow::menu() {
    TConfigUtilFrm& frm = w();
    QCOMPARE(frm.MainMenu1->actions().size(), 1);
    // Compares the action objects themselves, so another menu with the same title would not pass.
    QVERIFY(frm.MainMenu1->actions().first() == frm.N3->menuAction());
    QCOMPARE(frm.N3->title(), QStringLiteral("Параметры связи"));
    const QList<QAction*> items = frm.N3->actions();
    // The designed items, with the traffic log, the bus window, letting go of the port, the two
    // profile items, the counting check and the records added after "Параметры связи"; "Выход"
    // stays last.
    QCOMPARE(items.size(), 10);
    // Checked by pointer and index: an item that moved fails even when its caption is right.
    QVERIFY(items[0] == frm.N4 && items[1] == frm.TrafficLogItem && items[2] == frm.BusItem &&
            items[3] == frm.PortReleaseItem && items[4] == frm.SaveProfileItem &&
            items[5] == frm.ApplyProfileItem && items[6] == frm.CountCheckItem &&
            items[7] == frm.RecordsItem && items[8] == frm.N5 && items[9] == frm.N6);
    QCOMPARE(frm.TrafficLogItem->text(), QStringLiteral("Журнал обмена"));
    QCOMPARE(frm.TrafficLogItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    QCOMPARE(frm.BusItem->text(), QStringLiteral("Устройства на линии"));
    QCOMPARE(frm.BusItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    QCOMPARE(frm.PortReleaseItem->text(), QStringLiteral("Отключиться от порта"));
    QCOMPARE(frm.SaveProfileItem->text(), QStringLiteral("Сохранить профиль…"));
    QCOMPARE(frm.ApplyProfileItem->text(), QStringLiteral("Применить профиль…"));
    QCOMPARE(frm.CountCheckItem->text(), QStringLiteral("Проверка счёта"));
    QCOMPARE(frm.CountCheckItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    QCOMPARE(frm.RecordsItem->text(), QStringLiteral("Журнал объектов"));
    QCOMPARE(frm.RecordsItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    QCOMPARE(frm.N4->text(), QStringLiteral("Параметры связи"));
    QVERIFY(frm.N5->isSeparator());
    QCOMPARE(frm.N6->text(), QStringLiteral("Выход"));
    QCOMPARE(frm.N4->objectName(), QStringLiteral("N4"));
    QCOMPARE(frm.N6->objectName(), QStringLiteral("N6"));

    // No designed action of the window has a shortcut or a mnemonic (the context menu's
    // included); the added traffic-log, bus, counting-check and records items have Ctrl+L,
    // Ctrl+B, Ctrl+G and Ctrl+J and no mnemonic either.
    const QList<QAction*> actions = frm.findChildren<QAction*>();
    // Makes sure the search found the actions, since the loop would pass on an empty list.
    QVERIFY(actions.size() >= 12);
    for (const QAction* action : actions) {
        // The four exceptions are the items whose shortcuts were compared above; an action that
        // newly gets a shortcut must be added here.
        if (action != frm.TrafficLogItem && action != frm.BusItem && action != frm.CountCheckItem &&
            action != frm.RecordsItem) {
            QVERIFY2(action->shortcuts().isEmpty(), qPrintable(action->objectName()));
        }
        QVERIFY2(QKeySequence::mnemonic(action->text()).isEmpty(), qPrintable(action->text()));
        // Stricter than the mnemonic check, which passes over a doubled "&&" because that stands
        // for a plain ampersand.
        QVERIFY2(!action->text().contains(QLatin1Char('&')), qPrintable(action->text()));
    }
}

// Shows that the menu's exit goes through the window's normal closing, which is where the line
// settings are saved; quitting the application directly would skip that.
void TestMainWindow::exitClosesThroughCloseEvent() {
    QVERIFY(fixture_->showActive());
    int closeEvents = 0;
    // A filter sees the event before the window does, so the test can count without a change to
    // the window class. No Q_OBJECT is needed, as only a virtual function is overridden.
    struct CloseCounter : QObject {
        int* count;
        explicit CloseCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Close) {
                ++*count;
            }
            // False passes the event on; true would swallow it and the window would stay open.
            return false;
        }
    } counter(&closeEvents);
    w().installEventFilter(&counter);
    // Removed first, so that finding the file afterwards proves it was written during the closing.
    QFile::remove(fixture_->configPath);

    w().N6->trigger();

    // Checked without waiting: the closing is finished by the time trigger() returns. Exactly one
    // event also rules out a second run of the closing code.
    QCOMPARE(closeEvents, 1);
    QVERIFY(!w().isVisible());
    // FormClose ran on the way: the line settings were written.
    QFile config(fixture_->configPath);
    QVERIFY(config.open(QIODevice::ReadOnly));
    QVERIFY(config.readAll().contains("[MAIN PARAMETERS]"));
    // The counter is a local object, while the window lives on until cleanup.
    w().removeEventFilter(&counter);
}

// Separates what opens the link from what only changes colour: a left button released inside the
// label opens it, the other rows must not.
void TestMainWindow::linkLabels_data() {
    QTest::addColumn<QString>("label");
    // The button is held as a plain int and turned back into Qt::MouseButton in the test.
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("releaseInside");
    QTest::addColumn<bool>("opens");
    QTest::newRow("left on Label9") << "Label9" << int(Qt::LeftButton) << true << true;
    QTest::newRow("right on Label9") << "Label9" << int(Qt::RightButton) << true << false;
    QTest::newRow("middle on Label9") << "Label9" << int(Qt::MiddleButton) << true << false;
    // Dragging off before letting go takes the click back, as with ordinary buttons.
    QTest::newRow("left, released outside") << "Label9" << int(Qt::LeftButton) << false << false;
    QTest::newRow("left on Label20") << "Label20" << int(Qt::LeftButton) << true << true;
    QTest::newRow("right on Label20") << "Label20" << int(Qt::RightButton) << true << false;
}

// Follows one press and release, checking colour and opened links after each half.
void TestMainWindow::linkLabels() {
    QFETCH(QString, label);
    QFETCH(int, button);
    QFETCH(bool, releaseInside);
    QFETCH(bool, opens);
    QList<QUrl> opened;
    // Collects the addresses in a list, so the test can compare exactly what was asked for and how
    // often.
    TUrlOpener::SetForTests([&opened](const QUrl& url) { opened << url; });
    auto* link = w().findChild<TLinkLabel*>(label);
    QVERIFY(link != nullptr);
    const QColor linkBlue(0x89, 0xB9, 0xE0);
    QCOMPARE(TextColour(w().Label9), linkBlue);
    // Remembered before any event, because Label20 must keep its colour even when it is the label
    // being clicked.
    const QColor otherBefore = TextColour(w().Label20);

    const auto mouseButton = static_cast<Qt::MouseButton>(button);
    SendMouse(link, QEvent::MouseButtonPress, mouseButton, QPoint(3, 3));
    // The press turns Label9 red for any of the buttons, including those that will not open
    // anything.
    QCOMPARE(TextColour(w().Label9), QColor(0xFF, 0x00, 0x00));
    // Nothing may open before the release, or dragging off could no longer cancel.
    QVERIFY(opened.isEmpty());

    // A negative x lies left of the label whatever its size, so the second point is outside for
    // both labels.
    const QPoint releaseAt = releaseInside ? QPoint(4, 4) : QPoint(-20, 40);
    SendMouse(link, QEvent::MouseButtonRelease, mouseButton, releaseAt);
    // The colour for "visited" comes with the release even if nothing was opened.
    QCOMPARE(TextColour(w().Label9), QColor(0x80, 0x00, 0x80));
    QCOMPARE(opened,
             opens ? QList<QUrl>{QUrl(QString::fromLatin1(kMakerWebAddress))} : QList<QUrl>{});
    // Label9 shows the colours, whichever label was used.
    QCOMPARE(TextColour(w().Label20), otherBefore);

    // Purple stays for the rest of the run.
    SendMouse(w().Panel1, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    QCOMPARE(TextColour(w().Label9), QColor(0x80, 0x00, 0x80));
}

// The two panels look like tabs but do not switch pages: after a click on each of them the
// notebook is still on page 1.
void TestMainWindow::tabPanelsChangeNothing() {
    QVERIFY(fixture_->showActive());
    QTest::mouseClick(w().Panel6, Qt::LeftButton);
    QTest::mouseClick(w().Panel5, Qt::LeftButton);
    QCOMPARE(w().Notebook->currentIndex(), 1);
    QVERIFY(w().PagePassenger->isVisible());
    QVERIFY(!w().PageVerton->isVisible());
    QVERIFY(fixture_->boxes.size() <= 1);  // at most the connection message of the start
}

// Saves a picture for a person to look at and checks a few points itself, each chosen away from
// text so that font differences cannot matter.
void TestMainWindow::screenshot() {
    QVERIFY(fixture_->showActive());
    const QString path = QStringLiteral(SCREENSHOT_PATH);
    // The folder is created first, because saving a pixmap does not create missing folders.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QPixmap shot = w().grab();
    // Holds for a device pixel ratio of 1; on a scaled display the picture has more pixels than
    // the window has units.
    QCOMPARE(shot.size(), w().size());
    QVERIFY(shot.save(path));

    // A few pixels that must be right whatever the fonts: the header bar, the page, the work
    // panel, a rule, and the logo's blue ground.
    const QImage image = shot.toImage();
    // Height of the menu bar, added to each y below because the design coordinates start at the
    // client area.
    const int top = w().centralWidget()->y();
    // x 400 lies between the caption, which ends near 71 + 225 = 296, and the button at 520.
    QCOMPARE(QColor(image.pixel(400, top + 4)), QColor(0x1D, 0x5E, 0xA2));    // header bar
    // x 5 is in the strip left of the work panel, which starts at 16.
    QCOMPARE(QColor(image.pixel(5, top + 200)), QColor(0x1D, 0x5E, 0xA2));    // page
    QCOMPARE(QColor(image.pixel(300, top + 300)), QColor(0xFF, 0xFF, 0xFF));  // work panel
    // Adds up the nested origins: the panel at x 16, the notebook at 52, the panel at 44 within
    // the page, and the line at 96 within the panel. x 200 lies within the line, which runs from 8
    // to 329.
    QCOMPARE(QColor(image.pixel(16 + 200, top + 52 + 44 + 96)), QColor(0x7B, 0xB1, 0xE8));
    // The logo starts at x 8, so this is its own pixel (1, 1). The limits are loose because JPEG
    // colours are not exact.
    const QColor logoCorner(image.pixel(9, top + 1));
    QVERIFY2(logoCorner.blue() > 140 && logoCorner.red() < 80, qPrintable(logoCorner.name()));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
