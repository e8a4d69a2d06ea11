#include "TConfigUtilFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QIconEngine>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QUrl>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "AppSetup.h"
#include "ErrorDisplay.h"
#include "Frame.h"
#include "JpegImage.h"
#include "SettingsLocation.h"
#include "TComPort.h"
#include "TCounterFrm.h"
#include "TDigit.h"
#include "TrafficLog.h"

// A reserved example domain stands in for the maker's site.
const char* const kMakerWebAddress = "https://www.example.com/";

namespace {

// Windows COLORREF (0x00BBGGRR) as the window's design gives its colours.
QColor FromColorRef(quint32 colorRef) {
    return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                  static_cast<int>((colorRef >> 16) & 0xFF));
}

const QColor kHeaderBlue = FromColorRef(10640925);   // #1D5EA2, header bar and pages
const QColor kVersionBlue = FromColorRef(14727561);  // #89B9E0, version and link labels
const QColor kHeadingBlue = FromColorRef(14254893);  // #2D83D9, headings on the work panel
const QColor kStatusBrown = FromColorRef(25542);     // #C66300, door status
const QColor kTitleShadow = FromColorRef(3684408);   // #383838, shadow of the title
const QColor kInactiveTab = FromColorRef(14856312);  // #78B0E2, inactive tab panels
const QColor kRuleBlue = FromColorRef(15249787);     // #7BB1E8, rules of the work panel
const QColor kDigitLit = FromColorRef(2829311);      // #FF2B2B, lit segments
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kBlack(0x00, 0x00, 0x00);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kPurple(0x80, 0x00, 0x80);

// The window is laid out in pixels for these two families (SetUpApplication maps them to
// Liberation Sans, which has Arial's metrics).
QFont PixelFont(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont WindowFont() {
    return PixelFont(QStringLiteral("MS Sans Serif"), 11, false);
}
QFont ArialBold(int pixels) {
    return PixelFont(QStringLiteral("Arial"), pixels, true);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

template <typename W>
W* Place(W* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A label sizes itself to its text; its text is never read as markup (device texts go here).
template <typename L = QLabel>
L* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
             const QString& text) {
    auto* label = Place(new L(parent), name, left, top, width, height);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->adjustSize();
    return label;
}

TPanel* MakePanel(QWidget* parent, const char* name, int left, int top, int width, int height,
                  const QColor& colour, const QString& caption = QString()) {
    auto* panel = Place(new TPanel(parent), name, left, top, width, height);
    panel->setTextFormat(Qt::PlainText);
    panel->setAlignment(Qt::AlignCenter);
    panel->setText(caption);
    SetBackground(panel, colour);
    return panel;
}

QFrame* MakeRule(QWidget* parent, const char* name, int left, int top) {
    auto* rule = Place(new QFrame(parent), name, left, top, 321, 1);
    rule->setFrameShape(QFrame::NoFrame);
    SetBackground(rule, kRuleBlue);
    return rule;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int left, int top, int width, int height,
                        const QString& caption) {
    auto* button = Place(new QPushButton(caption, parent), name, left, top, width, height);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int left, int top, int width,
                    const QString& text) {
    return Place(new QLineEdit(text, parent), name, left, top, width, 21);
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, int left, int top, int width,
                        const QString& caption) {
    return Place(new QRadioButton(caption, parent), name, left, top, width, 17);
}

void MakeDigit(QWidget* parent, const QString& name, int left, int top, int width) {
    auto* digit = new TDigit(parent);
    digit->setObjectName(name);
    digit->setGeometry(left, top, width, 30);
    digit->SetShift(2);
    digit->OnPen()->SetColor(kDigitLit);
    digit->OnBrush()->SetColor(kDigitLit);
    digit->OffPen()->SetColor(kWhite);
    digit->OffBrush()->SetColor(kSilver);
    digit->SetValue(' ');
}

// Labels, rules, pictures and digits are drawn on their parent, beneath every control that is a
// window of its own (buttons, edits, panels), whatever their order of creation.
void LowerDrawnControls(std::initializer_list<QWidget*> drawnInCreationOrder) {
    const std::vector<QWidget*> drawn(drawnInCreationOrder);
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        (*it)->lower();
    }
}

// Only the checked button of a radio group is a tab stop; the others still take the focus on a
// click.
void KeepCheckedRadioTabStop(QRadioButton* first, QRadioButton* second) {
    const bool none = !first->isChecked() && !second->isChecked();
    for (QRadioButton* button : {first, second}) {
        const bool tabStop = button->isChecked() || (none && button == first);
        button->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// A standard icon that is read when it is first drawn or measured. The menu bar asks for its
// extension button's icon when it is built, and the button shows only when the menu does not fit
// the bar; read at once, the picture has Qt load every image-format plugin to find out what the
// file holds.
class DeferredIcon : public QIconEngine {
public:
    DeferredIcon(const QStyle* style, QStyle::StandardPixmap which)
        : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIcon"); }
    QIconEngine* clone() const override { return new DeferredIcon(*this); }

private:
    const QIcon& icon() {
        if (!icon_) {
            // The style that asked, or, should it be gone, whichever the application has now.
            const QStyle* style = style_ != nullptr ? style_.data() : QApplication::style();
            icon_ = style->standardIcon(which_);
        }
        return *icon_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    std::optional<QIcon> icon_;
};

// The hint delay is a style setting in Qt; this style answers it and leaves the rest to the
// style the application already had.
class HintDelayStyle : public QProxyStyle {
public:
    HintDelayStyle(QStyle* base, int delayMs) : QProxyStyle(base), delayMs_(delayMs) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == QStyle::SP_ToolBarHorizontalExtensionButton && option == nullptr) {
            return QIcon(new DeferredIcon(baseStyle(), which));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay) {
            return delayMs_;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void setDelay(int delayMs) { delayMs_ = delayMs; }

private:
    int delayMs_;
};

void SetApplicationHintDelay(int delayMs) {
    if (auto* current = dynamic_cast<HintDelayStyle*>(QApplication::style())) {
        current->setDelay(delayMs);
        return;
    }
    // A fresh instance of the current style: the application owns the one it has.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new HintDelayStyle(base, delayMs));  // the application takes it
}

QPixmap LogoPixmap() {
    QFile file(QStringLiteral(":/configutil/logo.jpg"));
    if (!file.open(QIODevice::ReadOnly)) {
        return QPixmap();
    }
    // A picture that does not decode leaves the header without its logo.
    return QPixmap::fromImage(DecodeJpeg(file.readAll()));
}

}  // namespace

TConfigUtilFrm::TConfigUtilFrm(QWidget* parent, const QString& configPath)
    : QMainWindow(parent),
      configPath_(configPath.isEmpty() ? DefaultConfigFilePath() : configPath) {
    // The application's style is set before the first control exists (FormCreate sets it again,
    // which changes nothing then): set later, it would polish every control a second time.
    SetApplicationHintDelay(10);
    setObjectName(QStringLiteral("ConfigUtilFrm"));
    setWindowTitle(tr("Configuration Utility"));
    setFont(WindowFont());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(656, 514);
    setCentralWidget(client);

    // The notebook comes first in the tab order, the header bar second.
    buildNotebook();
    buildHeader();
    buildMenus();

    line_ = new LineSession(this);
    line_->setObjectName(QStringLiteral("Line"));
    ComPort = line_->Port();
    ComPort->setObjectName(QStringLiteral("ComPort"));
    trafficLog_ = new TrafficLog(this);
    trafficLog_->setObjectName(QStringLiteral("TrafficLog"));
    TimerAnswer = new QTimer(this);
    TimerAnswer->setObjectName(QStringLiteral("TimerAnswer"));
    TimerAnswer->setInterval(300);
    PollingTimer = new QTimer(this);
    PollingTimer->setObjectName(QStringLiteral("PollingTimer"));
    PollingTimer->setInterval(300);

    setDesignTabOrder();
    connectHandlers();
    buildPortStatus();
    setAccessibleTexts();
    connectTrafficLog();
    connectBus();

    // Single fixed border: no resizing, title bar with the system menu, minimise and close only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    move(190, 121);  // the designed position, not centred

    FormCreate();
}

TConfigUtilFrm::~TConfigUtilFrm() {
    // The end of a session, for a log being written to a file.
    LogPortEvent(ComPort->PortOpen() ? tr("программа завершена, порт закрыт")
                                     : tr("программа завершена"));
}

void TConfigUtilFrm::buildHeader() {
    QWidget* client = centralWidget();
    Panel3 = MakePanel(client, "Panel3", 0, 0, 656, 52, kHeaderBlue);

    Label7 = MakeLabel(Panel3, "Label7", 72, 11, 225, 19, tr("Конфигурационная утилита"));
    Label7->setFont(ArialBold(16));
    Label7->adjustSize();
    SetTextColour(Label7, kTitleShadow);

    Label8 = MakeLabel(Panel3, "Label8", 71, 9, 225, 19, tr("Конфигурационная утилита"));
    Label8->setFont(ArialBold(16));
    Label8->adjustSize();
    SetTextColour(Label8, kWhite);

    // Drawn unscaled from its top-left corner; the bar clips its last two rows.
    Image1 = Place(new QLabel(Panel3), "Image1", 8, 0, 57, 54);
    Image1->setTextFormat(Qt::PlainText);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(LogoPixmap());

    lb_deviceinfo = MakeLabel(Panel3, "lb_deviceinfo", 71, 32, 123, 14, tr("Описание устройства:"));
    lb_deviceinfo->setFont(ArialBold(11));
    lb_deviceinfo->adjustSize();
    SetTextColour(lb_deviceinfo, kWhite);

    bt_poll = MakeButton(Panel3, "bt_poll", 520, 16, 129, 25, tr("Опросить устройство"));
}

void TConfigUtilFrm::buildNotebook() {
    Notebook = Place(new QStackedWidget(centralWidget()), "Notebook", 0, 52, 656, 462);
    SetBackground(Notebook, kHeaderBlue);
    const auto makePage = [this](const char* name) {
        auto* page = new QWidget(Notebook);
        page->setObjectName(QString::fromLatin1(name));
        SetBackground(page, kHeaderBlue);
        Notebook->addWidget(page);
        return page;
    };
    PageDefault = makePage("PageDefault");
    PagePassenger = makePage("PagePassenger");
    PageVerton = makePage("PageVerton");
    buildPassengerPage();
    buildVertonPage();
    Notebook->setCurrentIndex(1);  // nothing ever changes the page
}

void TConfigUtilFrm::buildPassengerPage() {
    QWidget* page = PagePassenger;
    Label6 = MakeLabel(page, "Label6", 577, 26, 61, 14, tr("Версия: 1.2"));
    Label6->setFont(ArialBold(11));
    Label6->adjustSize();
    SetTextColour(Label6, kVersionBlue);

    Label9 = MakeLabel<TLinkLabel>(page, "Label9", 558, 444, 83, 14, tr("Квирела"));
    Label9->setFont(ArialBold(11));
    Label9->adjustSize();
    Label9->setCursor(Qt::PointingHandCursor);
    SetTextColour(Label9, kVersionBlue);

    buildLogPanel();

    Panel1 = MakePanel(page, "Panel1", 16, 44, 625, 397, kWhite);
    buildWorkPanel();

    Panel5 = MakePanel(page, "Panel5", 24, 2, 121, 43, kWhite, tr("Пассажиропоток"));
    Panel5->setFont(ArialBold(11));
    Panel6 = MakePanel(page, "Panel6", 145, 10, 88, 34, kInactiveTab, tr("Вертон"));
    Panel6->setFont(ArialBold(11));
    SetTextColour(Panel6, kWhite);

    LowerDrawnControls({Label6, Label9});
}

void TConfigUtilFrm::buildWorkPanel() {
    QWidget* panel = Panel1;
    const auto heading = [panel](const char* name, int left, int top, int width,
                                 const QString& text) {
        QLabel* label = MakeLabel(panel, name, left, top, width, 14, text);
        label->setFont(ArialBold(11));
        label->adjustSize();
        SetTextColour(label, kHeadingBlue);
        return label;
    };

    Addr_Edit = MakeEdit(panel, "Addr_Edit", 16, 16, 33, QStringLiteral("FF"));
    Addr_Edit->setMaxLength(2);
    Label1 = MakeLabel(panel, "Label1", 56, 20, 275, 13,
                       tr("Адрес устройства (шестнадцатеричный параметр hex)"));
    rb_addr_read = MakeButton(panel, "rb_addr_read", 382, 16, 115, 25, tr("Прочитать адрес"));
    rb_addr_write = MakeButton(panel, "rb_addr_write", 510, 16, 99, 25, tr("Записать адрес"));

    Label4 = heading("Label4", 16, 80, 163, tr("Текущие значения счетчиков"));
    Shape1 = MakeRule(panel, "Shape1", 8, 96);

    const int digitLeft[5] = {16, 33, 50, 67, 84};
    for (int n = 1; n <= CounterRows::kPositions; ++n) {
        MakeDigit(panel, CounterRows::Name(true, n), digitLeft[n - 1], 104, 18);
    }
    Label2 = heading("Label2", 112, 115, 124, tr("Количество входящих"));
    for (int n = 1; n <= CounterRows::kPositions; ++n) {
        // DigitOut1 is one pixel narrower in the design.
        MakeDigit(panel, CounterRows::Name(false, n), digitLeft[n - 1], 136, n == 1 ? 17 : 18);
    }
    Label3 = heading("Label3", 112, 139, 133, tr("Количество выходящих"));

    // Each panel groups its own two radio buttons (exclusive among siblings).
    Panel2 = MakePanel(panel, "Panel2", 256, 112, 281, 49, kWhite);
    rb_schetch1 = MakeRadio(Panel2, "rb_schetch1", 8, 8, 257,
                            tr("Считать состояние счетчиков без обнуления"));
    rb_schetch2 = MakeRadio(Panel2, "rb_schetch2", 8, 24, 249,
                            tr("Считать состояние счетчиков с обнулением"));
    rb_schetch1->setChecked(true);

    Button2 = MakeButton(panel, "Button2", 422, 160, 75, 25, tr("Поллинг"));
    Button4 = MakeButton(panel, "Button4", 534, 160, 75, 25, tr("Прочитать"));
    lbStatus01 = MakeLabel(panel, "lbStatus01", 16, 170, 37, 13, tr("Статус:"));
    SetTextColour(lbStatus01, kStatusBrown);

    Label10 = heading("Label10", 16, 213, 160, tr("Параметры дребезга в мс*10"));
    Shape2 = MakeRule(panel, "Shape2", 8, 229);
    ed_jitter = MakeEdit(panel, "ed_jitter", 16, 240, 65, QStringLiteral("0"));
    lb_jitter = MakeLabel(panel, "lb_jitter", 96, 243, 143, 13, tr("Задержка на дребезг (мс*4)"));

    Panel4 = MakePanel(panel, "Panel4", 264, 232, 337, 49, kWhite);
    rb_jitter1 = MakeRadio(Panel4, "rb_jitter1", 4, 8, 177, tr("Считать по открытой двери"));
    rb_jitter2 = MakeRadio(Panel4, "rb_jitter2", 4, 24, 121, tr("Считать всегда"));
    rb_jitter1->setChecked(true);

    Button5 = MakeButton(panel, "Button5", 382, 272, 115, 25, tr("Прочитать текущие"));
    Button6 = MakeButton(panel, "Button6", 510, 272, 99, 25, tr("Записать новые"));

    lb_sensitivity1 = heading("lb_sensitivity1", 16, 301, 167, tr("Параметры чувствительности"));
    Shape3 = MakeRule(panel, "Shape3", 8, 317);
    ed_sensitivity = MakeEdit(panel, "ed_sensitivity", 16, 328, 65, QStringLiteral("0"));
    lb_sensitivity2 = MakeLabel(panel, "lb_sensitivity2", 96, 331, 230, 13,
                                tr("Порог срабатывания датчика (max 0..255 min)"));
    rb_sensitivity_read =
        MakeButton(panel, "rb_sensitivity_read", 382, 352, 115, 25, tr("Прочитать текущие"));
    rb_sensitivity_write =
        MakeButton(panel, "rb_sensitivity_write", 510, 352, 99, 25, tr("Записать новые"));

    digits_ = CounterRows(*panel);
    const CounterRows::Row& in = digits_.In();
    const CounterRows::Row& out = digits_.Out();
    LowerDrawnControls({Label1,    Label4, Shape1,          in[0],          in[1],   in[2],
                        in[3],     in[4],  Label2,          out[0],         out[1],  out[2],
                        out[3],    out[4], Label3,          lbStatus01,     Label10, Shape2,
                        lb_jitter, Shape3, lb_sensitivity1, lb_sensitivity2});
}

void TConfigUtilFrm::buildVertonPage() {
    QWidget* page = PageVerton;
    Label19 = MakeLabel(page, "Label19", 577, 26, 61, 14, tr("Версия: 1.2"));
    Label19->setFont(ArialBold(11));
    Label19->adjustSize();
    SetTextColour(Label19, kVersionBlue);

    Label20 = MakeLabel<TLinkLabel>(page, "Label20", 558, 444, 83, 14,
                                    QString::fromLatin1(kMakerWebAddress));
    Label20->setFont(ArialBold(11));
    Label20->adjustSize();
    Label20->setCursor(Qt::PointingHandCursor);
    SetTextColour(Label20, kVersionBlue);

    Panel7 = MakePanel(page, "Panel7", 24, 10, 121, 34, kInactiveTab, tr("Пассажиропоток"));
    Panel7->setFont(ArialBold(11));
    SetTextColour(Panel7, kWhite);
    Panel8 = MakePanel(page, "Panel8", 145, 2, 88, 43, kWhite, tr("Вертон"));
    Panel8->setFont(ArialBold(11));
    SetTextColour(Panel8, kBlack);
    Panel9 = MakePanel(page, "Panel9", 16, 44, 625, 397, kWhite);

    LowerDrawnControls({Label19, Label20});
}

void TConfigUtilFrm::buildMenus() {
    // Captions carry no '&', so Qt makes no mnemonics; no item has a shortcut key.
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);  // always inside the window, above the client area
    setMenuBar(MainMenu1);

    N3 = MainMenu1->addMenu(tr("Параметры связи"));
    N3->setObjectName(QStringLiteral("N3"));
    N4 = N3->addAction(tr("Параметры связи"));
    N4->setObjectName(QStringLiteral("N4"));
    // Beside the design: the traffic log, the one item with a shortcut. "Выход" stays last.
    TrafficLogItem = N3->addAction(tr("Журнал обмена"));
    TrafficLogItem->setObjectName(QStringLiteral("TrafficLogItem"));
    TrafficLogItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    buildBusItems();
    SaveProfileItem = N3->addAction(tr("Сохранить профиль…"));
    SaveProfileItem->setObjectName(QStringLiteral("SaveProfileItem"));
    ApplyProfileItem = N3->addAction(tr("Применить профиль…"));
    ApplyProfileItem->setObjectName(QStringLiteral("ApplyProfileItem"));
    CountCheckItem = N3->addAction(tr("Проверка счёта"));
    CountCheckItem->setObjectName(QStringLiteral("CountCheckItem"));
    CountCheckItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    RecordsItem = N3->addAction(tr("Журнал объектов"));
    RecordsItem->setObjectName(QStringLiteral("RecordsItem"));
    RecordsItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    N5 = N3->addSeparator();
    N5->setObjectName(QStringLiteral("N5"));
    N6 = N3->addAction(tr("Выход"));
    N6->setObjectName(QStringLiteral("N6"));
}

void TConfigUtilFrm::setAccessibleTexts() {
    InputMemo->setAccessibleName(tr("Поле ввода"));
    OutMemo->setAccessibleName(tr("Поле вывода"));
    Addr_Edit->setAccessibleName(tr("Адрес устройства"));
    Addr_Edit->setAccessibleDescription(
        tr("Адрес устройства на шине, две шестнадцатеричные цифры 00..FF; FF — "
           "широковещательный адрес"));
    ed_jitter->setAccessibleName(tr("Задержка на дребезг"));
    ed_jitter->setAccessibleDescription(tr("Задержка на дребезг, 0..255 (мс*4)"));
    ed_sensitivity->setAccessibleName(tr("Порог срабатывания датчика"));
    ed_sensitivity->setAccessibleDescription(
        tr("Порог срабатывания датчика, 0..255: 0 — наибольшая чувствительность, 255 — "
           "наименьшая"));
    bt_poll->setAccessibleDescription(tr("Прочитать описание устройства"));
    Button4->setAccessibleDescription(tr("Прочитать счётчики и состояние двери"));
    Button2->setAccessibleDescription(tr("Опрашивать счётчики каждые 300 мс в окне поллинга"));
    Button5->setAccessibleDescription(
        tr("Прочитать из устройства задержку на дребезг и режим счёта"));
    Button6->setAccessibleDescription(
        tr("Записать в устройство задержку на дребезг и режим счёта"));
    rb_sensitivity_read->setAccessibleDescription(
        tr("Прочитать из устройства порог срабатывания датчика"));
    rb_sensitivity_write->setAccessibleDescription(
        tr("Записать в устройство порог срабатывания датчика"));
    Button7->setAccessibleDescription(tr("Очистить поле вывода"));
}

void TConfigUtilFrm::setDesignTabOrder() {
    // In each radio group both buttons are in the chain; only the checked one is a tab stop.
    QWidget* const order[] = {InputMemo,
                              OutMemo,
                              Button7,
                              Addr_Edit,
                              rb_schetch1,
                              rb_schetch2,
                              rb_jitter1,
                              rb_jitter2,
                              ed_jitter,
                              rb_sensitivity_read,
                              rb_sensitivity_write,
                              ed_sensitivity,
                              rb_addr_read,
                              rb_addr_write,
                              Button4,
                              Button5,
                              Button6,
                              Button2,
                              bt_poll};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
    KeepCheckedRadioTabStop(rb_schetch1, rb_schetch2);
    KeepCheckedRadioTabStop(rb_jitter1, rb_jitter2);
}

void TConfigUtilFrm::connectHandlers() {
    // Every entry from Qt into a handler goes through the guard: an exception becomes the
    // default error box and goes no further.
    const auto guarded = [this](void (TConfigUtilFrm::*handler)()) {
        return GuardedHandler(this, handler);
    };

    connect(bt_poll, &QPushButton::clicked, this, guarded(&TConfigUtilFrm::bt_pollClick));
    connect(rb_addr_read, &QPushButton::clicked, this, guarded(&TConfigUtilFrm::rb_addr_readClick));
    connect(rb_addr_write, &QPushButton::clicked, this,
            guarded(&TConfigUtilFrm::rb_addr_writeClick));
    connect(Button4, &QPushButton::clicked, this, guarded(&TConfigUtilFrm::Button4Click));
    connect(Button5, &QPushButton::clicked, this, guarded(&TConfigUtilFrm::Button5Click));
    connect(Button6, &QPushButton::clicked, this, guarded(&TConfigUtilFrm::Button6Click));
    connect(rb_sensitivity_read, &QPushButton::clicked, this,
            guarded(&TConfigUtilFrm::rb_sensitivity_readClick));
    connect(rb_sensitivity_write, &QPushButton::clicked, this,
            guarded(&TConfigUtilFrm::rb_sensitivity_writeClick));
    connect(Button2, &QPushButton::clicked, this, guarded(&TConfigUtilFrm::Button2Click));
    connect(Button7, &QPushButton::clicked, this, guarded(&TConfigUtilFrm::Button7Click));

    connect(N4, &QAction::triggered, this, guarded(&TConfigUtilFrm::N4Click));
    connect(N6, &QAction::triggered, this, guarded(&TConfigUtilFrm::N6Click));
    connect(TrafficLogItem, &QAction::triggered, this,
            guarded(&TConfigUtilFrm::TrafficLogItemClick));
    connect(CountCheckItem, &QAction::triggered, this,
            guarded(&TConfigUtilFrm::CountCheckItemClick));
    connect(RecordsItem, &QAction::triggered, this, guarded(&TConfigUtilFrm::RecordsItemClick));
    connect(SaveProfileItem, &QAction::triggered, this,
            guarded(&TConfigUtilFrm::SaveProfileItemClick));
    connect(ApplyProfileItem, &QAction::triggered, this,
            guarded(&TConfigUtilFrm::ApplyProfileItemClick));

    connect(TimerAnswer, &QTimer::timeout, this, guarded(&TConfigUtilFrm::TimerAnswerTimer));
    connect(PollingTimer, &QTimer::timeout, this, guarded(&TConfigUtilFrm::PollingTimerTimer));
    connectLine();
    // Whatever else escapes a handler of the port's events is shown like any handler's error,
    // never dropped.
    ComPort->SetHandlerErrorHook([this](std::exception_ptr error) {
        Guarded(this, [&error] { std::rethrow_exception(error); });
    });

    connect(OutMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        Guarded(this, [this, pos] { popupRichEditContextMenu(pos); });
    });
    connect(richEditContextMenu, &QMenu::aboutToShow, this,
            guarded(&TConfigUtilFrm::richEditContextMenuPopup));
    connect(itemUndo, &QAction::triggered, this, guarded(&TConfigUtilFrm::itemUndoClick));
    connect(itemCut, &QAction::triggered, this, guarded(&TConfigUtilFrm::itemCutClick));
    connect(itemCopy, &QAction::triggered, this, guarded(&TConfigUtilFrm::itemCopyClick));
    connect(itemPaste, &QAction::triggered, this, guarded(&TConfigUtilFrm::itemPasteClick));
    connect(itemDelete, &QAction::triggered, this, guarded(&TConfigUtilFrm::itemDeleteClick));
    connect(itemSelectAll, &QAction::triggered, this, guarded(&TConfigUtilFrm::itemSelectAllClick));

    // Both link labels drive the same three handlers.
    for (TLinkLabel* link : {Label9, Label20}) {
        connect(link, &TLinkLabel::clicked, this, guarded(&TConfigUtilFrm::Label9Click));
        connect(link, &TLinkLabel::mouseDown, this, guarded(&TConfigUtilFrm::Label9MouseDown));
        connect(link, &TLinkLabel::mouseUp, this, guarded(&TConfigUtilFrm::Label9MouseUp));
    }
    connect(Panel6, &TPanel::clicked, this, guarded(&TConfigUtilFrm::Panel6Click));
    connect(Panel7, &TPanel::clicked, this, guarded(&TConfigUtilFrm::Panel7Click));

    // A radio button checked by a click or by an answer becomes its group's tab stop.
    for (auto group : {std::pair{rb_schetch1, rb_schetch2}, std::pair{rb_jitter1, rb_jitter2}}) {
        for (QRadioButton* button : {group.first, group.second}) {
            connect(button, &QRadioButton::toggled, this, [this, group] {
                Guarded(this, [group] { KeepCheckedRadioTabStop(group.first, group.second); });
            });
        }
    }

    // Key filters of the three entry fields. Their characters come as key presses only: an input
    // method would hand in composed text past the filter.
    for (QLineEdit* field : {Addr_Edit, ed_jitter, ed_sensitivity}) {
        field->setAttribute(Qt::WA_InputMethodEnabled, false);
        field->installEventFilter(this);
    }
}

QString TConfigUtilFrm::DefaultConfigFilePath() {
    return ConfigFilePathFor(QCoreApplication::applicationDirPath());
}

QString TConfigUtilFrm::ConfigFilePathFor(const QString& exeDir) {
    const QString path = SettingsPathFor(exeDir);
    // The window writes the file at its close: the per-user folder must exist by then.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

void TConfigUtilFrm::SetCounterFormMaker(std::function<TCounterFrm*()> maker) {
    counterMaker_ = std::move(maker);
}

void TConfigUtilFrm::SetCounterForm(TCounterFrm* counterForm) {
    counterFrm_ = counterForm;
}

void TConfigUtilFrm::FormCreate() {
    SetApplicationHintDelay(10);
    SetTextColour(Label9, kVersionBlue);
    ReadParameters();
    readTrafficLogSettings();
    readProfileSettings();
    readBusMemory();
}

void TConfigUtilFrm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        Guarded(this, [this] { FormShow(); });
    }
}

void TConfigUtilFrm::closeEvent(QCloseEvent* event) {
    bool accept = false;
    Guarded(this, [&] { accept = FormClose(); });
    if (accept) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool TConfigUtilFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == Addr_Edit || watched == ed_jitter || watched == ed_sensitivity)) {
        bool discard = false;
        Guarded(this, [&] { discard = filterEntryKey(watched, static_cast<QKeyEvent*>(event)); });
        if (discard) {
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The same path as the close box, so FormClose runs.
void TConfigUtilFrm::N6Click() {
    close();
}

// What the desktop makes of the address is not examined.
void TConfigUtilFrm::Label9Click() {
    TUrlOpener::Open(QUrl(QString::fromLatin1(kMakerWebAddress)));
}

// Whichever link label was pressed, Label9 shows the colour.
void TConfigUtilFrm::Label9MouseDown() {
    SetTextColour(Label9, kRed);
}
void TConfigUtilFrm::Label9MouseUp() {
    SetTextColour(Label9, kPurple);
}

// The tab panels only look like tabs: the page never changes.
void TConfigUtilFrm::Panel6Click() {}
void TConfigUtilFrm::Panel7Click() {}
