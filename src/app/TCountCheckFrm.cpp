/*
 * Runs a count check of one or more door devices in a window. A timer asks the devices for their
 * settings and then their counters, TakeAnswer() hands each answer to the door it belongs to, and
 * buttons or keys add the hand tally beside it. All of this works on doors_, where a door holds
 * its check, its asking state, its chart and its button; doors_ is never empty. begin() resets the
 * doors and opens the record file, events are written to it as they happen, and StopCheck() closes
 * it. The results then stay for the report and the journal until the next begin().
 */
#include "TCountCheckFrm.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>

#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "RecordStore.h"
#include "TCountChart.h"
#include "ValueText.h"

namespace {

// One decimal in the notation of the default locale: 2.04 gives "2,0 %" where the comma is the
// decimal sign.
QString Percent(double value) {
    return QLocale().toString(value, 'f', 1) + QStringLiteral(" %");
}

// Parts of a second are cut, not rounded, and the hours do not wrap at a day: 3 725 999 ms are
// 3725 s, shown as "01:02:05".
QString Duration(std::int64_t ms) {
    const std::int64_t s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Two upper-case digits, so 10 gives "0A". The device dialog finds its preselected entry by
// comparing such texts, so list and search must both use this form.
QString HexAddress(std::uint8_t address) {
    return QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')).toUpper();
}

// A moment as the check's file writes it (UTC, "Z"), then the local time with its offset:
// "2026-12-17T16:05:38Z (местное время 2026-12-17 19:05:38 UTC+03:00)".
QString StartText(const QDateTime& when) {
    // The offset comes in seconds and is needed in minutes. The sign is written from the whole
    // offset and the digits from its absolute value: -12600 s are -210 min, shown as "UTC-03:30".
    // Taking the sign from the hours would lose it for an offset of less than one hour.
    const int offset = when.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("UTC%1%2:%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    return TCountCheckFrm::tr("%1 (местное время %2 %3)")
        .arg(when.toUTC().toString(Qt::ISODate),
             when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), zone);
}

QPushButton* BigButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    QFont font = button->font();
    font.setPixelSize(22);
    font.setBold(true);
    button->setFont(font);
    button->setMinimumHeight(64);
    // The tally is worked by touch or by keys: no button keeps the focus (and the arrow keys).
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

// Builds the window for one door and leaves it idle; StartCheck() or StartCheckOf() begins a
// check. The widgets for several doors are made here too but stay hidden until setDoors() shows
// them. showNumbers() and showState() come last because they write into labels created above.
TCountCheckFrm::TCountCheckFrm(CheckLink link, QWidget* parent)
    : QWidget(parent, Qt::Window), link_(std::move(link)) {
    setObjectName(QStringLiteral("CountCheckFrm"));
    setWindowTitle(tr("Проверка счёта"));
    // begin() puts each check's CSV file here, and the report dialog suggests a name beside it.
    folder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
              QStringLiteral("/configutil-checks");

    auto* top = new QHBoxLayout;
    StateLabel = new QLabel(this);
    StateLabel->setObjectName(QStringLiteral("StateLabel"));
    StateLabel->setTextFormat(Qt::PlainText);  // the file name and device text are not markup
    StateLabel->setWordWrap(true);
    StateLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(StateLabel, 1);
    StopButton = new QPushButton(tr("Стоп"), this);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    NewButton = new QPushButton(tr("Новая проверка"), this);
    NewButton->setObjectName(QStringLiteral("NewButton"));
    ReportButton = new QPushButton(tr("Сохранить отчёт…"), this);
    ReportButton->setObjectName(QStringLiteral("ReportButton"));
    RecordButton = new QPushButton(tr("Записать в журнал"), this);
    RecordButton->setObjectName(QStringLiteral("RecordButton"));
    // Stays off until a check has stopped with at least one answer; updateRecordButton() decides
    // that.
    RecordButton->setEnabled(false);
    for (QPushButton* b : {StopButton, NewButton, ReportButton, RecordButton}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        top->addWidget(b);
    }

    // The first door exists before any check, because showNumbers() and showState() read
    // doors_.front() at the end of this constructor. Its chart is also the member Chart, which
    // stays valid because setDoors() drops doors only from the back and keeps at least one.
    doors_.push_back(std::make_unique<Door>());
    Chart = new TCountChart(this);
    Chart->SetCheck(&doors_.front()->check);
    doors_.front()->chart = Chart;
    charts_ = new QVBoxLayout;
    charts_->setSpacing(4);
    charts_->addWidget(Chart, 1);

    // With several devices: a button per door (the hand tally's door) and a row per door.
    DoorBar = new QWidget(this);
    DoorBar->setObjectName(QStringLiteral("DoorBar"));
    doorButtons_ = new QHBoxLayout(DoorBar);
    doorButtons_->setContentsMargins(0, 0, 0, 0);
    auto* doorLabel = new QLabel(tr("Ручной счёт двери:"), DoorBar);
    doorButtons_->addWidget(doorLabel);
    doorButtons_->addStretch(1);
    doorGroup_ = new QButtonGroup(this);
    doorGroup_->setExclusive(true);
    // The button's id is the door's index in doors_. idClicked comes only from a click, so the
    // setChecked() calls in SelectDoor() do not lead back here.
    connect(doorGroup_, &QButtonGroup::idClicked, this,
            [this](int id) { Guarded(this, [this, id] { SelectDoor(std::size_t(id)); }); });
    DoorTable = new QTableWidget(this);
    DoorTable->setObjectName(QStringLiteral("DoorTable"));
    // setRow in showNumbers() fills these eight columns by position, and setDoors() aligns the
    // first two to the left as text. A changed column order needs the same change in both places.
    DoorTable->setColumnCount(8);
    DoorTable->setHorizontalHeaderLabels({tr("Дверь"), tr("Адрес"), tr("Датчик вошли"),
                                          tr("Вручную вошли"), tr("Датчик вышли"),
                                          tr("Вручную вышли"), tr("Ошибка"), tr("Точность")});
    DoorTable->verticalHeader()->hide();
    DoorTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DoorTable->setSelectionMode(QAbstractItemView::NoSelection);
    // The keys are the tally's: the table never takes the focus (and the arrow keys).
    DoorTable->setFocusPolicy(Qt::NoFocus);
    DoorTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DoorTable->horizontalHeader()->setStretchLastSection(true);
    DoorTable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // No scroll bar is needed because setDoors() fixes the table's height to the sum of its rows.
    DoorTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* tally = new QHBoxLayout;
    InButton = BigButton(tr("+1 вошёл"), "InButton", this);
    OutButton = BigButton(tr("+1 вышел"), "OutButton", this);
    UndoButton = new QPushButton(tr("Отменить"), this);
    UndoButton->setObjectName(QStringLiteral("UndoButton"));
    UndoButton->setFocusPolicy(Qt::NoFocus);
    UndoButton->setMinimumHeight(64);
    tally->addWidget(InButton, 2);
    tally->addWidget(OutButton, 2);
    tally->addWidget(UndoButton, 1);

    auto* grid = new QGridLayout;
    GridCaption = new QLabel(this);
    GridCaption->setObjectName(QStringLiteral("GridCaption"));
    QFont captionFont = GridCaption->font();
    captionFont.setBold(true);
    GridCaption->setFont(captionFont);
    grid->addWidget(GridCaption, 0, 0);
    const QString columns[] = {tr("Датчик"), tr("Вручную"), tr("Ошибка"), tr("Точность")};
    const QString rows[] = {tr("Вошли"), tr("Вышли"), tr("Всего")};
    for (int c = 0; c < 4; ++c) {
        auto* head = new QLabel(columns[c], this);
        head->setAlignment(Qt::AlignRight);
        grid->addWidget(head, 0, c + 1);
    }
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new QLabel(rows[r], this), r + 1, 0);
        for (int c = 0; c < 4; ++c) {
            auto* value = new QLabel(this);
            // Row first, then column: Accuracy12 is the error of the "out" row. showNumbers()
            // fills AccuracyLabels by the same indexes, with the rows in the order in, out, both.
            value->setObjectName(QStringLiteral("Accuracy%1%2").arg(r).arg(c));
            value->setAlignment(Qt::AlignRight);
            QFont font = value->font();
            font.setBold(c == 3);
            font.setPixelSize(16);
            value->setFont(font);
            AccuracyLabels[r][c] = value;
            grid->addWidget(value, r + 1, c + 1);
        }
    }
    // The method text is the one the report prints, so window and report explain the figures in
    // the same words.
    auto* help = new QLabel(tr("Клавиши: ↑ или + — вошёл, ↓ или − — вышел, Backspace или Ctrl+Z — "
                               "отменить последнее нажатие.") +
                                QLatin1Char(' ') +
                                tr("При проверке нескольких дверей цифры 1…9 выбирают дверь "
                                   "ручного счёта.") +
                                QLatin1Char('\n') + MethodText(),
                            this);
    help->setObjectName(QStringLiteral("HelpLabel"));
    help->setWordWrap(true);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(tally, 3);
    bottom->addSpacing(12);
    bottom->addLayout(grid, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    RecordLabel = new QLabel(this);
    RecordLabel->setObjectName(QStringLiteral("RecordLabel"));
    RecordLabel->setTextFormat(Qt::PlainText);
    RecordLabel->setWordWrap(true);
    RecordLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    RecordLabel->hide();
    layout->addWidget(RecordLabel);
    layout->addLayout(charts_, 1);
    layout->addWidget(DoorBar);
    layout->addLayout(bottom);
    layout->addWidget(DoorTable);
    layout->addWidget(help);
    DoorBar->hide();
    DoorTable->hide();

    const auto guarded = [this](void (TCountCheckFrm::*handler)()) {
        return GuardedHandler(this, handler);
    };
    connect(StopButton, &QPushButton::clicked, this, guarded(&TCountCheckFrm::StopCheck));
    connect(NewButton, &QPushButton::clicked, this, guarded(&TCountCheckFrm::NewCheck));
    connect(ReportButton, &QPushButton::clicked, this, guarded(&TCountCheckFrm::ReportButtonClick));
    connect(RecordButton, &QPushButton::clicked, this, guarded(&TCountCheckFrm::RecordButtonClick));
    connect(InButton, &QPushButton::clicked, this, guarded(&TCountCheckFrm::ManualIn));
    connect(OutButton, &QPushButton::clicked, this, guarded(&TCountCheckFrm::ManualOut));
    connect(UndoButton, &QPushButton::clicked, this, guarded(&TCountCheckFrm::UndoPress));
    // A key of the numeric keypad that has no shortcut of its own matches the plain key.
    const std::pair<QKeySequence, void (TCountCheckFrm::*)()> keys[] = {
        {QKeySequence(Qt::Key_Up), &TCountCheckFrm::ManualIn},
        {QKeySequence(Qt::Key_Plus), &TCountCheckFrm::ManualIn},
        {QKeySequence(Qt::Key_Down), &TCountCheckFrm::ManualOut},
        {QKeySequence(Qt::Key_Minus), &TCountCheckFrm::ManualOut},
        {QKeySequence(Qt::Key_Backspace), &TCountCheckFrm::UndoPress},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), &TCountCheckFrm::UndoPress},
    };
    for (const auto& [key, handler] : keys) {
        auto* shortcut = new QShortcut(key, this);
        // The keys work wherever the focus is inside this window, and do not count presses made
        // while another window is active.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, guarded(handler));
    }
    for (int n = 1; n <= 9; ++n) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_0 + n), this);
        shortcut->setContext(Qt::WindowShortcut);
        // Digit 1 selects index 0. A digit beyond the last door is ignored by SelectDoor(), so all
        // nine shortcuts can stay in place whatever the number of doors.
        connect(shortcut, &QShortcut::activated, this,
                [this, n] { Guarded(this, [this, n] { SelectDoor(std::size_t(n - 1)); }); });
    }

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("CheckTimer"));
    // Only the interval is set here; begin() starts the timer and StopCheck() stops it.
    timer_->setInterval(kPollIntervalMs);
    connect(timer_, &QTimer::timeout, this, guarded(&TCountCheckFrm::tick));

    resize(860, 600);
    showNumbers();
    showState();
}

// StopCheck() writes to labels and buttons. They are still alive here, since the base class
// deletes the child widgets only after this body has run.
TCountCheckFrm::~TCountCheckFrm() {
    StopCheck();  // the program's end: the file gets its last row
}

// Lets the user pick one address when FF would reach several devices. The addresses found fill an
// editable list, so one that was not found can be typed too. The last call, update(), sets the
// start button's first state; later it follows each change of the text.
TCheckDeviceDlg::TCheckDeviceDlg(const CheckLine& line, std::uint8_t preselect, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("CheckDeviceDlg"));
    setWindowTitle(tr("Проверка счёта: какое устройство?"));
    // A garbled reply shows that several devices spoke at once but not how many, so that text
    // names no number.
    const QString seen =
        line.garbled ? tr("На запрос к общему адресу FF ответили сразу несколько устройств.")
                     : tr("При поиске на линии найдено устройств: %1.").arg(line.devicesSeen);
    auto* text = new QLabel(seen + QLatin1Char('\n') +
                                tr("На адрес FF ответят все они, и их счётчики смешаются. "
                                   "Выберите одно устройство для проверки:"),
                            this);
    text->setObjectName(QStringLiteral("ExplainLabel"));
    text->setWordWrap(true);
    AddressBox = new QComboBox(this);
    AddressBox->setObjectName(QStringLiteral("AddressBox"));
    AddressBox->setEditable(true);
    AddressBox->setInsertPolicy(QComboBox::NoInsert);
    AddressBox->lineEdit()->setMaxLength(2);
    AddressBox->lineEdit()->setPlaceholderText(tr("адрес"));
    // The validator also lets an empty or one-digit text through, since both occur while typing.
    // It lets FF through as well; Chosen() is the stricter test that decides whether the check may
    // start.
    AddressBox->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,2}")), AddressBox));
    for (const std::uint8_t address : line.found) {
        AddressBox->addItem(HexAddress(address));
    }
    // When preselect is not in a filled list, the box keeps the first entry, which became current
    // when it was added. With no devices found the text is emptied, so an address must be typed.
    const int at = AddressBox->findText(HexAddress(preselect));
    if (at >= 0) {
        AddressBox->setCurrentIndex(at);
    } else if (line.found.empty()) {
        AddressBox->setEditText(QString());
    }
    auto* found = new QLabel(
        line.found.empty() ? tr("Найденных по отдельности устройств нет: введите адрес "
                                "(00..FE) или найдите устройства в окне «Устройства на линии» "
                                "(Ctrl+B).")
                           : tr("Найдены: %1. Можно ввести и другой адрес (00..FE).").arg([&line] {
                                 QStringList names;
                                 for (const std::uint8_t a : line.found) {
                                     names << HexAddress(a);
                                 }
                                 return names.join(QStringLiteral(", "));
                             }()),
        this);
    found->setObjectName(QStringLiteral("FoundLabel"));
    found->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    StartButton = buttons->addButton(tr("Начать проверку"), QDialogButtonBox::AcceptRole);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(AddressBox, &QComboBox::editTextChanged, this, &TCheckDeviceDlg::update);

    auto* form = new QHBoxLayout;
    form->addWidget(new QLabel(tr("Адрес устройства:"), this));
    form->addWidget(AddressBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addWidget(found);
    layout->addWidget(buttons);
    setMinimumWidth(440);
    update();
}

// The address in the box, or nothing while the text is not usable. StartCheck() reads it again
// after the dialog is accepted, so the button's state is not the only guard.
std::optional<std::uint8_t> TCheckDeviceDlg::Chosen() const {
    bool ok = false;
    const QString text = AddressBox->currentText().trimmed();
    const uint value = text.toUInt(&ok, 16);
    // Exactly two digits are asked for, so a half-typed address does not pass: "5" is refused,
    // "05" gives 5, "FE" gives 254, and "FF" is 255 and above the limit.
    if (!ok || text.size() != 2 || value > 0xFE) {
        return std::nullopt;  // FF is what is being avoided
    }
    return static_cast<std::uint8_t>(value);
}

// Inside this dialog the name hides QWidget::update(): a call sets the start button and asks for
// no repaint.
void TCheckDeviceDlg::update() {
    StartButton->setEnabled(Chosen().has_value());
}

// Starts a check of the single address the link gives. The dialog appears only for FF, when
// link_.line is set and reports at least two devices; otherwise FF is checked as given. A
// cancelled dialog returns before begin(), so a running check or the last results stay untouched.
void TCountCheckFrm::StartCheck() {
    std::uint8_t address = link_.address();  // a field that is not a number ends it here
    if (address == 0xFF && link_.line) {
        // Every device of the line answers FF: with several known, one is chosen first.
        const CheckLine line = link_.line();
        if (line.devicesSeen >= 2) {
            TCheckDeviceDlg dialog(line, Address(), this);
            // exec() runs an event loop of its own, so a check that is already running goes on
            // being polled and recorded while the dialog is open; begin() ends it afterwards.
            if (dialog.exec() != QDialog::Accepted || !dialog.Chosen()) {
                return;
            }
            address = *dialog.Chosen();
        }
    }
    begin({address});
}

// Starts a check with a door per address, in the order given and without repeats: 05, FF, 07, 05
// gives the doors 05 and 07. TakeAnswer() relies on the addresses being different. If nothing is
// left, no check starts and a running one continues.
void TCountCheckFrm::StartCheckOf(const std::vector<std::uint8_t>& addresses) {
    std::vector<std::uint8_t> doors;
    for (const std::uint8_t a : addresses) {
        if (a != 0xFF && std::find(doors.begin(), doors.end(), a) == doors.end()) {
            doors.push_back(a);  // every device answers FF: it is no door of its own
        }
    }
    if (!doors.empty()) {
        begin(doors);
    }
}

// Several doors are checked again at the same addresses. A single device goes through
// StartCheck(), which reads the address afresh and may ask which device is meant.
void TCountCheckFrm::NewCheck() {
    if (several()) {
        std::vector<std::uint8_t> addresses;
        for (const auto& door : doors_) {
            addresses.push_back(door->address);
        }
        begin(addresses);
    } else {
        StartCheck();
    }
}

// Ends the old check, resets the doors, opens the file and starts asking, in that order.
// StopCheck() has to come before setDoors(): its last row takes the hand tally from the old doors
// and goes to the old file. The addresses must not be empty and must differ from each other.
void TCountCheckFrm::begin(const std::vector<std::uint8_t>& addresses) {
    StopCheck();
    setDoors(addresses);
    const QDateTime now = QDateTime::currentDateTime();
    started_ = StartText(now);
    QStringList names;
    for (const std::uint8_t a : addresses) {
        names << HexAddress(a);
    }
    // The name holds the local start time to the second and every address: doors 05 and 0A give a
    // name ending in "-05-0A.csv".
    const QString path = QDir(folder_).filePath(
        QStringLiteral("check-%1-%2.csv")
            .arg(now.toString(QStringLiteral("yyyyMMdd-HHmmss")), names.join(QLatin1Char('-'))));
    // A file that cannot be made is shown; the check runs without it.
    record_.Open(path, several());
    clock_.start();
    // From here on answers, presses and port events are taken in; while the flag is off they are
    // dropped. It is set only once the doors and the file belong to the new check.
    running_ = true;
    writeEvent(CountEvent::Start);
    // The first request goes out after one full interval, not at once.
    timer_->start();
    StopButton->setEnabled(true);
    InButton->setEnabled(true);
    OutButton->setEnabled(true);
    RecordLabel->hide();
    updateRecordButton();
    showNumbers();
    showState();
}

// Makes doors_ match the addresses one to one and empties every check. Doors and their widgets are
// reused from the front, and only the difference in number is deleted or created. An empty list
// would leave no first door, which much of the code reads without a test.
void TCountCheckFrm::setDoors(const std::vector<std::uint8_t>& addresses) {
    while (doors_.size() > addresses.size()) {
        // The chart holds a pointer to this door's check, so it goes before the door does.
        // Deleting the widgets also takes them out of their layout and the button out of its
        // group.
        delete doors_.back()->chart;
        delete doors_.back()->button;
        doors_.pop_back();
    }
    while (doors_.size() < addresses.size()) {
        auto door = std::make_unique<Door>();
        door->chart = new TCountChart(this);
        // doors_ holds its doors by pointer, so the address of this check stays the same when the
        // vector grows.
        door->chart->SetCheck(&door->check);
        charts_->addWidget(door->chart, 1);
        doors_.push_back(std::move(door));
    }
    for (std::size_t i = 0; i < doors_.size(); ++i) {
        Door& door = *doors_[i];
        door.address = addresses[i];
        // The new check is assigned into the same object, so the chart's pointer stays right. The
        // asking state starts afresh as well, so the settings are read again for the new check.
        door.check = CountCheck();
        door.asking = CheckAsking(door.address);
        door.chart->setObjectName(QStringLiteral("Chart%1").arg(i + 1));
        door.chart->DataChanged();
        // Buttons exist only with several doors. Going from one door to several gives the first
        // door its button here, and going back takes it away.
        if (several() && door.button == nullptr) {
            door.button = new QPushButton(DoorBar);
            door.button->setCheckable(true);
            door.button->setFocusPolicy(Qt::NoFocus);
            door.button->setAutoDefault(false);
            // Position 0 of the bar is the label, so door i sits at i + 1, ahead of the stretch at
            // the end. The group gets the plain index i, which is what SelectDoor() expects.
            doorButtons_->insertWidget(int(i) + 1, door.button);
            doorGroup_->addButton(door.button, int(i));
        } else if (!several() && door.button != nullptr) {
            delete door.button;
            door.button = nullptr;
        }
        if (door.button != nullptr) {
            door.button->setObjectName(QStringLiteral("DoorButton%1").arg(i + 1));
            door.button->setText(
                QStringLiteral("%1 · %2").arg(i + 1).arg(HexAddress(door.address)));
        }
    }
    // The first chart has this name whatever the number of doors; the loop above has just called
    // it Chart1.
    Chart->setObjectName(QStringLiteral("Chart"));
    // Several charts share the height; one keeps the size it always had.
    for (const auto& door : doors_) {
        door->chart->setMinimumHeight(several() ? 110 : 0);
    }
    // The entries are door indexes of the old check. Left in place, an undo could reach for a door
    // that is gone or take a press from a check that has none.
    presses_.clear();
    DoorBar->setVisible(several());
    DoorTable->setVisible(several());
    GridCaption->setVisible(several());
    GridCaption->setText(tr("Автомобиль"));
    // One row per door and a last one for the whole vehicle: three doors give four rows. With one
    // device the table has no rows.
    DoorTable->setRowCount(several() ? int(doors_.size()) + 1 : 0);
    for (int r = 0; r < DoorTable->rowCount(); ++r) {
        for (int c = 0; c < DoorTable->columnCount(); ++c) {
            // Every cell needs an item, because showNumbers() calls setText() on it without a
            // test. setItem() deletes the item that was there before.
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignVCenter | (c < 2 ? Qt::AlignLeft : Qt::AlignRight));
            DoorTable->setItem(r, c, item);
        }
    }
    selected_ = 0;
    // Called for a single door too: it takes away the chart title, the frame and the number on the
    // tally buttons that a check of several doors left behind.
    SelectDoor(0);
    if (several()) {
        // Every row of the table shows; the window grows to hold the charts and the table, as far
        // as the screen allows.
        int rows = DoorTable->horizontalHeader()->sizeHint().height() + 2 * DoorTable->frameWidth();
        // Header, both frame edges and all rows add up to the exact height; a lower table would
        // cut off its last rows.
        for (int r = 0; r < DoorTable->rowCount(); ++r) {
            rows += DoorTable->verticalHeader()->sectionSize(r);
        }
        DoorTable->setMinimumHeight(rows);
        DoorTable->setMaximumHeight(rows);
        // The layout must take in the new charts, the bar and the table first, or the size hints
        // below would still be those of the old contents.
        layout()->activate();
        // The larger value counts in each direction, so the window does not shrink here: 860 x 600
        // with a hint of 900 x 550 becomes 900 x 600. Only the screen limit below can make it
        // smaller.
        QSize wanted = size().expandedTo(sizeHint()).expandedTo(minimumSizeHint());
        if (const QScreen* screen = this->screen()) {
            wanted = wanted.boundedTo(screen->availableGeometry().size());
        }
        resize(wanted);
    }
}

// Sets the door that later presses count for; presses already made keep theirs. An index with no
// door is ignored, which the digit keys rely on. The buttons are set here because a digit key
// changes the door without a click on one.
void TCountCheckFrm::SelectDoor(std::size_t door) {
    if (door >= doors_.size()) {
        return;
    }
    selected_ = door;
    for (std::size_t i = 0; i < doors_.size(); ++i) {
        Door& d = *doors_[i];
        d.chart->SetTitle(several() ? doorName(i) : QString(), several() && i == selected_);
        if (d.button != nullptr) {
            d.button->setChecked(i == selected_);
        }
    }
    const QString suffix =
        several() ? QStringLiteral(" (%1)").arg(door + 1) : QString();  // the door pressed for
    InButton->setText(tr("+1 вошёл") + suffix);
    OutButton->setText(tr("+1 вышел") + suffix);
}

QString TCountCheckFrm::doorName(std::size_t door) const {
    return tr("Дверь %1 · адрес %2").arg(door + 1).arg(HexAddress(doors_[door]->address));
}

// The checks are passed by pointer and not copied; the pointers are used only within this call,
// while doors_ does not change.
VehicleAccuracy TCountCheckFrm::Vehicle() const {
    std::vector<const CountCheck*> checks;
    for (const auto& door : doors_) {
        checks.push_back(&door->check);
    }
    return AccuracyOfVehicle(checks);
}

// Does nothing when no check runs, so begin(), the destructor and closeEvent() call it without
// asking first. The samples, the tally and the file's path are kept for the report and the
// journal.
void TCountCheckFrm::StopCheck() {
    if (!running_) {
        return;
    }
    timer_->stop();
    // The row has to be written while the file is still open, so this comes before Close().
    writeEvent(CountEvent::Stop);
    running_ = false;
    record_.Close();
    StopButton->setEnabled(false);
    InButton->setEnabled(false);
    OutButton->setEnabled(false);
    // Reads running_, so it has to follow the line that clears it; the same holds for the undo
    // button in showNumbers() and the text in showState().
    updateRecordButton();
    showNumbers();
    showState();
}

// One round of polling. While the port is lent out nothing is sent, but the state line is still
// renewed so that the elapsed time moves on.
void TCountCheckFrm::tick() {
    if (released_) {
        showState();
        return;
    }
    // One reading of each setting first, for the report; then the counters. Each device's
    // request takes its turn on the line; one still waiting is not asked again.
    for (const auto& door : doors_) {
        // Sent() is called only when the link took the request, so a refused one does not count as
        // asked. A refusal for one door does not keep the others from being tried.
        if (link_.send(door->asking.Next(), door->address)) {
            door->asking.Sent();
        }
    }
    // Renewed even when no answer came, since the duration and the seconds of silence grow with
    // time alone.
    showState();
}

// Finds the door an answer belongs to and passes it on: counters go to the check, the file, the
// chart and the figures, settings to the asking state. An answer that arrives after the stop, or
// that fits no door, is dropped.
void TCountCheckFrm::TakeAnswer(const Answer& answer) {
    if (!running_) {
        return;
    }
    for (std::size_t i = 0; i < doors_.size(); ++i) {
        Door& door = *doors_[i];
        if (!door.asking.Belongs(answer)) {
            continue;
        }
        switch (answer.Kind()) {
            case AnswerKind::Counters: {
                const std::int64_t ms = nowMs();
                // The check takes the answer before the row is filled, because it returns the
                // events this answer brought and the row carries them.
                const std::vector<CountEvent> events =
                    door.check.AddAnswer(ms, answer.In, answer.Out, answer.Door);
                CountCsvRow row;
                row.time = CheckRecord::Now();
                row.in = answer.In;
                row.out = answer.Out;
                row.door = answer.Door;
                // The hand tally goes into every row of counters too, so a single row is enough to
                // compare sensor and hand at that moment.
                row.manualIn = door.check.ManualIn();
                row.manualOut = door.check.ManualOut();
                row.events = events;
                record_.Append(row, door.address);
                door.chart->DataChanged();
                showNumbers();
                break;
            }
            // Settings add no point to the chart and no row to the file; they show up in the
            // report and the journal record.
            case AnswerKind::DeviceInfo:
            case AnswerKind::Jitter:
            case AnswerKind::Sensitivity:
            case AnswerKind::Address:
                door.asking.TakeSetting(answer);
                break;
        }
        return;  // the doors' addresses differ: one door's answer
    }
}

// All doors share the port, so the loss is noted in each check, while the file gets one row. With
// several doors that row names no door.
void TCountCheckFrm::PortLost() {
    if (!running_) {
        return;
    }
    for (const auto& door : doors_) {
        door->check.NoteLost(nowMs());
        door->chart->DataChanged();
    }
    writeEvent(CountEvent::PortLost);
    showState();
}

// Only the file is told. PortLost() does not stop the timer, so polling simply goes on and the
// next answers reach the checks by the usual way.
void TCountCheckFrm::PortBack() {
    if (running_) {
        writeEvent(CountEvent::PortBack);
    }
}

// The flag is kept even when no check runs, so a check started while the port is lent out does not
// ask either. Each check notes the loss here, but no row goes to the file.
void TCountCheckFrm::PortReleased(bool released) {
    released_ = released;
    if (released && running_) {
        for (const auto& door : doors_) {
            door->check.NoteLost(nowMs());  // nothing is asked meanwhile: a gap
            door->chart->DataChanged();
        }
    }
    showState();
}

void TCountCheckFrm::ManualIn() {
    manual(true);
}

void TCountCheckFrm::ManualOut() {
    manual(false);
}

// Counts one press for the selected door. The check is changed before the row is written, so the
// row holds the tally after the press: a tally of 4 is written as 5.
void TCountCheckFrm::manual(bool in) {
    if (!running_) {
        return;
    }
    Door& door = *doors_[selected_];
    door.check.AddManual(in, nowMs());
    // Remembers the door and not just the press, so that an undo finds it after another door has
    // been selected.
    presses_.push_back(selected_);
    writeEvent(in ? CountEvent::ManualIn : CountEvent::ManualOut, selected_);
    door.chart->DataChanged();
    showNumbers();
}

// Takes back the newest press of the whole check, whichever door is selected now: after a press
// for door 1 and a switch to door 2, the undo lowers door 1. If the check has nothing to undo, the
// entry in presses_ stays and no row is written.
void TCountCheckFrm::UndoPress() {
    if (!running_ || presses_.empty()) {
        return;
    }
    const std::size_t last = presses_.back();
    Door& door = *doors_[last];
    if (const auto undone = door.check.Undo()) {
        presses_.pop_back();
        // Undo() has already lowered the tally, so the row shows the figure after the undo, along
        // with the event that Undo() returned.
        writeEvent(*undone, last);
        door.chart->DataChanged();
        showNumbers();
    }
}

// Writes a row that carries an event and no counters. The door is an index into doors_; without
// one, in a check of several, the row has neither a tally nor an address, as it concerns all of
// them.
void TCountCheckFrm::writeEvent(CountEvent event, std::optional<std::size_t> door) {
    CountCsvRow row;
    row.time = CheckRecord::Now();
    row.events = {event};
    if (!several()) {
        door = 0;  // the file of one device: every row has its tally
    }
    if (door) {
        row.manualIn = doors_[*door]->check.ManualIn();
        row.manualOut = doors_[*door]->check.ManualOut();
        record_.Append(row, doors_[*door]->address);
    } else {
        record_.Append(row);
    }
}

// States the formula in words only, so it has to change together with the code that works out the
// figures. Example: sensor 12 in and 8 out against 10 and 10 by hand gives (2 + 2) / 20, an error
// of 20 % and an accuracy of 80 %, though both totals are 20.
QString TCountCheckFrm::MethodText() {
    return tr(
        "Ошибка = |датчик − вручную| / вручную; в строке «Всего» — (|вошли − вручную| + "
        "|вышли − вручную|) / (вручную вошли + вручную вышли), так что недосчёт в одну "
        "сторону не гасит пересчёт в другую; точность = 100 % − ошибка, не ниже 0 %. "
        "«—»: нет данных (устройство ещё не ответило, или ручного счёта нет, а датчик уже "
        "насчитал); когда оба 0, точность 100 %.");
}

// Rewrites all figures from the checks: the grid shows the one device, or the vehicle when there
// are several, and the table then lists each door. Called after anything that changes a count or
// running_.
void TCountCheckFrm::showNumbers() {
    const QString none = QStringLiteral("—");
    // The second argument picks the field to show, so error and accuracy share the test for an
    // undefined figure and turn into a dash together.
    const auto figure = [&none](const CheckAccuracy& a, double CheckAccuracy::*value) {
        return a.defined ? Percent(a.*value) : none;
    };
    // One device: its figures; several: the vehicle's, and each door in the table.
    const Door& only = *doors_.front();
    const VehicleAccuracy vehicle = Vehicle();
    const CheckAccuracy rows[3] = {several() ? vehicle.in : only.check.AccuracyIn(),
                                   several() ? vehicle.out : only.check.AccuracyOut(),
                                   several() ? vehicle.both : only.check.AccuracyBoth()};
    for (int r = 0; r < 3; ++r) {
        const CheckAccuracy& a = rows[r];
        // Before the first answer the sensor's figure is a dash and not 0, which would look like a
        // real count. The hand tally is known from the start, so it is always a number.
        AccuracyLabels[r][0]->setText(a.answered ? QString::number(a.sensor) : none);
        AccuracyLabels[r][1]->setText(QString::number(a.manual));
        AccuracyLabels[r][2]->setText(figure(a, &CheckAccuracy::errorPercent));
        AccuracyLabels[r][3]->setText(figure(a, &CheckAccuracy::accuracyPercent));
    }
    const auto setRow = [this, &none, &figure](int row, const QString& name, const QString& address,
                                               const CheckAccuracy& in, const CheckAccuracy& out,
                                               const CheckAccuracy& both) {
        const QString cells[] = {name,
                                 address,
                                 in.answered ? QString::number(in.sensor) : none,
                                 QString::number(in.manual),
                                 out.answered ? QString::number(out.sensor) : none,
                                 QString::number(out.manual),
                                 figure(both, &CheckAccuracy::errorPercent),
                                 figure(both, &CheckAccuracy::accuracyPercent)};
        for (int c = 0; c < 8; ++c) {
            DoorTable->item(row, c)->setText(cells[c]);
        }
    };
    // Sums the tallies of all doors, because an undo can reach any of them and not only the
    // selected one.
    long long presses = 0;
    for (std::size_t i = 0; i < doors_.size(); ++i) {
        const CountCheck& c = doors_[i]->check;
        presses += c.ManualIn() + c.ManualOut();
        if (several()) {
            setRow(int(i), QString::number(i + 1), HexAddress(doors_[i]->address), c.AccuracyIn(),
                   c.AccuracyOut(), c.AccuracyBoth());
        }
    }
    if (several()) {
        // The vehicle takes the row after the last door, the extra one that setDoors() made.
        setRow(int(doors_.size()), tr("Автомобиль"), QString(), vehicle.in, vehicle.out,
               vehicle.both);
    }
    UndoButton->setEnabled(running_ && presses > 0);
}

// Builds the state text anew from the doors, the file and the port. It runs on every tick as well
// as after each change, so it only reads and changes nothing but the label.
void TCountCheckFrm::showState() {
    QString state;
    const Door& first = *doors_.front();
    // Either a sample or a file path is enough to go on showing the last check after it has
    // stopped.
    if (!running_ && first.check.Samples().empty() && record_.Path().isEmpty()) {
        state = tr("Проверка не идёт.");
    } else {
        std::size_t answers = 0;
        std::int64_t lastMs = 0;
        QStringList names;
        for (const auto& door : doors_) {
            answers += door->check.Samples().size();
            lastMs = std::max(lastMs, door->check.LastMs());
            names << HexAddress(door->address);
        }
        // A stopped check shows the latest time among its doors, so the duration stands still and
        // does not run on with the clock.
        const std::int64_t ms = running_ ? nowMs() : lastMs;
        state = (several() ? tr("Устройства %1") : tr("Устройство %1"))
                    .arg(names.join(QStringLiteral(", "))) +
                tr(" · %1 · %2 · ответов: %3")
                    .arg(running_ ? tr("идёт проверка") : tr("проверка остановлена"), Duration(ms))
                    .arg(answers);
        if (running_) {
            QStringList silent;
            std::int64_t longest = 0;
            for (const auto& door : doors_) {
                const auto& samples = door->check.Samples();
                // A door that has not answered yet counts as silent since the start. With the last
                // answer at 10 000 ms and the time now 17 500 ms the silence is 7500 ms; if that
                // is above kGapMs, it is shown as 7 s.
                const std::int64_t since = samples.empty() ? ms : ms - samples.back().ms;
                if (since > CountCheck::kGapMs) {
                    silent << HexAddress(door->address);
                    // With several silent doors one figure is shown, that of the door that has
                    // been silent longest.
                    longest = std::max(longest, since);
                }
            }
            // Comes first because silence is to be expected while the port is lent out, and a "no
            // answer" text would point at the devices.
            if (released_) {
                state += tr(" · порт отдан другим программам, опрос приостановлен");
            } else if (!silent.isEmpty() && !several()) {
                state += tr(" · нет ответа %1 с").arg(longest / 1000);
            } else if (!silent.isEmpty()) {
                state += tr(" · нет ответа от %1 (%2 с)")
                             .arg(silent.join(QStringLiteral(", ")))
                             .arg(longest / 1000);
            }
            // The number of devices on the line may become known only after the check has begun,
            // so it is asked for again here. Looking at the first door is enough: FF can only be a
            // check of a single device.
            if (first.address == 0xFF && link_.line && link_.line().devicesSeen >= 2) {
                state +=
                    tr(" · на адрес FF отвечают несколько устройств: начните новую "
                       "проверку с одним из них");
            }
        }
        if (!record_.Path().isEmpty()) {
            state +=
                QLatin1Char('\n') + tr("Файл: %1").arg(QDir::toNativeSeparators(record_.Path()));
        }
        if (!record_.Error().isEmpty()) {
            state += QLatin1Char('\n') + tr("Файл не записывается: %1").arg(record_.Error());
        }
    }
    if (StateLabel->text() != state) {
        StateLabel->setText(state);
    }
}

namespace {

QString Line(const QString& text) {
    return text + QLatin1Char('\n');
}

// "Вошли: датчик 12, вручную 12, ошибка 0,0 %, точность 100,0 %" for in, out and both.
QString AccuracyLines(const CheckAccuracy (&rows)[3]) {
    // The names go by position, so callers pass the rows in the order in, out, both. The parameter
    // takes an array of exactly three; another length does not compile.
    const QString names[] = {TCountCheckFrm::tr("Вошли"), TCountCheckFrm::tr("Вышли"),
                             TCountCheckFrm::tr("Всего")};
    const QString none = QStringLiteral("—");
    QString t;
    for (int r = 0; r < 3; ++r) {
        const CheckAccuracy& a = rows[r];
        t += Line(TCountCheckFrm::tr("%1: датчик %2, вручную %3, ошибка %4, точность %5")
                      .arg(names[r], a.answered ? QString::number(a.sensor) : none,
                           QString::number(a.manual), a.defined ? Percent(a.errorPercent) : none,
                           a.defined ? Percent(a.accuracyPercent) : none));
    }
    return t;
}

}  // namespace

// The device, its settings at the start, the check's totals and its figures.
QString TCountCheckFrm::doorReport(const Door& door) const {
    QString t;
    // The settings are read by polling and some may never have come, so each one below has a text
    // of its own for "not read".
    const CheckSettings& read = door.asking.Settings();
    // Both values go in through a single arg() call. The description comes from the device and may
    // contain "%2" itself, which a second, chained arg() would replace.
    t += Line(tr("Устройство: %1, адрес %2")
                  .arg(read.description.empty() ? tr("(описание не прочитано)")
                                                : QString::fromStdString(read.description),
                       HexAddress(door.address)));
    QString settings;
    if (read.debounce) {
        // The mode is read on the strength of debounce alone, so the settings must hold a mode
        // whenever they hold a debounce value.
        const int mode = *read.mode;
        // The two known modes are given in words and any other as two hex digits: 5 becomes
        // "0x05".
        settings +=
            tr("задержка на дребезг %1 (мс*4), %2")
                .arg(int(*read.debounce))
                .arg(mode == kModeDoor     ? tr("считать по открытой двери")
                     : mode == kModeAlways ? tr("считать всегда")
                                           : tr("режим 0x%1").arg(mode, 2, 16, QLatin1Char('0')));
    } else {
        settings += tr("задержка на дребезг не прочитана");
    }
    settings += QStringLiteral("; ") + (read.sensitivity
                                            ? tr("порог срабатывания %1").arg(*read.sensitivity)
                                            : tr("порог срабатывания не прочитан"));
    t += Line(tr("Настройки в начале: %1").arg(settings));
    // With several doors the start and the duration stand once at the head of the report, so they
    // are left out of each door's part.
    if (!several()) {
        t += Line(tr("Начало: %1, длительность %2").arg(started_, Duration(door.check.LastMs())));
    }
    const CheckTotals totals = door.check.Totals();
    // The gaps are summed in milliseconds and shown in seconds with one decimal: 12 340 ms is
    // printed as 12.3 in the locale's notation.
    t += Line(tr("Ответов: %1; перерывов без ответа: %2 (всего %3 с)")
                  .arg(totals.answers)
                  .arg(totals.gaps)
                  .arg(QLocale().toString(double(totals.gapMs) / 1000.0, 'f', 1)));
    t += Line(
        tr("Переносов счётчика: %1; сбросов устройством: %2").arg(totals.wraps).arg(totals.resets));
    t += Line(QString());
    const CheckAccuracy rows[3] = {door.check.AccuracyIn(), door.check.AccuracyOut(),
                                   door.check.AccuracyBoth()};
    t += AccuracyLines(rows);
    // The sensor figures above are then only dashes; this line tells the reader why.
    if (totals.answers == 0) {
        t += Line(tr("Устройство не ответило ни разу: точность не определена."));
    }
    return t;
}

// The report as plain text with one block per door, built from the current state, so a check still
// running is reported up to now. With several doors the duration is the longest one among them,
// and the vehicle's figures follow the last door.
QString TCountCheckFrm::ReportText() const {
    QString t;
    if (!several()) {
        t += Line(tr("Проверка счёта"));
        t += doorReport(*doors_.front());
    } else {
        std::int64_t duration = 0;
        for (const auto& door : doors_) {
            duration = std::max(duration, door->check.LastMs());
        }
        t += Line(tr("Проверка счёта автомобиля, дверей: %1").arg(doors_.size()));
        t += Line(tr("Начало: %1, длительность %2").arg(started_, Duration(duration)));
        for (std::size_t i = 0; i < doors_.size(); ++i) {
            t += Line(QString());
            t += Line(tr("Дверь %1").arg(i + 1));
            t += doorReport(*doors_[i]);
        }
        t += Line(QString());
        t += Line(tr("Автомобиль (все двери вместе):"));
        const VehicleAccuracy v = Vehicle();
        const CheckAccuracy rows[3] = {v.in, v.out, v.both};
        t += AccuracyLines(rows);
        // One silent device is enough to leave the vehicle without a figure, so the reason is
        // printed even when the other doors have good ones.
        if (!v.both.answered) {
            t += Line(tr("Не все устройства ответили: точность автомобиля не определена."));
        }
        t +=
            Line(tr("Точность автомобиля: ошибки всех дверей складываются и делятся на весь "
                    "ручной счёт, так что пересчёт одной двери не гасит недосчёт другой."));
    }
    t += Line(MethodText());
    if (!record_.Path().isEmpty()) {
        t += Line(QString());
        t += Line(tr("Запись проверки: %1").arg(QDir::toNativeSeparators(record_.Path())));
    }
    return t;
}

// Writes base.png and base.txt, where base is a path without an ending. error is set only when
// false is returned. The picture is encoded in memory first, so a failure there happens before any
// file is touched.
bool TCountCheckFrm::SaveReport(const QString& base, QString& error) {
    // The whole check: one chart per device, stacked.
    const int each = several() ? 400 : 600;
    // The strips are stacked, so the height follows the number of doors: three doors give 1400 x
    // 1200, and a single one 1400 x 600.
    QImage image(1400, each * int(doors_.size()), QImage::Format_RGB32);
    {
        // The painter lives in a block of its own, so it has finished with the image before the
        // image is encoded.
        QPainter painter(&image);
        painter.setFont(font());
        for (std::size_t i = 0; i < doors_.size(); ++i) {
            // A separate chart that is never shown, used only for drawing. The charts in the
            // window keep their own span and title this way.
            TCountChart whole;
            whole.SetCheck(&doors_[i]->check);
            whole.SetSpanMs(0);
            if (several()) {
                whole.SetTitle(doorName(i));
            }
            // Each door has its own strip: with several doors the third one starts at 800.
            whole.Render(painter, QRect(0, each * int(i), image.width(), each));
        }
    }
    QByteArray picture;
    {
        QBuffer buffer(&picture);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
            error = tr("%1: картинка не записана").arg(base + QStringLiteral(".png"));
            return false;
        }
    }
    // Each file is written beside itself and takes its name only when whole: a full disk leaves
    // no empty or cut file, and an older report of the same name stays as it was. The picture
    // goes again when the text cannot follow it, so a report is both files or neither.
    const QString png = base + QStringLiteral(".png");
    if (!WriteWhole(png, picture, error)) {
        return false;
    }
    if (!WriteWhole(base + QStringLiteral(".txt"), ReportText().toUtf8(), error)) {
        QFile::remove(png);
        return false;
    }
    return true;
}

// Puts the bytes under the given path completely or not at all. A short write counts as a failure
// too, since the number written is compared with the full size.
bool TCountCheckFrm::WriteWhole(const QString& path, const QByteArray& bytes, QString& error) {
    QSaveFile file(path);
    // The flush is asked for on its own: a failing flush inside commit() (the bytes were only
    // buffered until then) would still give the empty file the name.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        // The message is built before cancelWriting(), which sets an error text of its own and
        // would hide the real reason.
        error =
            tr("Отчёт не записан: %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

// Suggests the name of the check's CSV file with "-report.txt" in place of ".csv". It does not ask
// whether the check is running, so a report can be saved in the middle of one.
void TCountCheckFrm::ReportButtonClick() {
    QString suggested = record_.Path();
    if (suggested.endsWith(QStringLiteral(".csv"))) {
        suggested.chop(4);
    }
    QString path =
        FileDialogs::SaveFileName(this, tr("Сохранить отчёт"),
                                  suggested + QStringLiteral("-report.txt"), tr("Отчёт (*.txt)"));
    if (path.isEmpty()) {
        return;
    }
    // SaveReport() adds both endings itself: "a.txt" is cut to "a" and gives a.png and a.txt.
    // Another ending is kept as part of the name.
    if (path.endsWith(QStringLiteral(".txt"))) {
        path.chop(4);
    }
    QString error;
    if (!SaveReport(path, error)) {
        MessageBoxes::Show(this, QMessageBox::Critical, tr("Проверка счёта"), error);
    }
}

// Closing the window ends the check, so no polling goes on behind a window that is out of sight.
void TCountCheckFrm::closeEvent(QCloseEvent* event) {
    Guarded(this, [this] { StopCheck(); });
    event->accept();
}

// One door that has answered is enough. It has to be called again after each change of running_ or
// reset of the doors, as begin() and StopCheck() do.
void TCountCheckFrm::updateRecordButton() {
    bool answered = false;
    for (const auto& door : doors_) {
        answered = answered || !door->check.Samples().empty();
    }
    RecordButton->setEnabled(!running_ && answered);
}

// Turns the check into a journal record without asking or storing anything. Every door adds one
// device and one check in the same order, and positions are matched by index; a door beyond the
// end of that list gets an empty position.
VehicleRecord TCountCheckFrm::MakeRecord(const QString& fleet,
                                         const std::vector<QString>& positions,
                                         const QString& technician, const QString& note) const {
    VehicleRecord v;
    v.fleetNumber = fleet;
    v.technician = technician;
    v.note = note;
    // Only the file's name goes into the record, without its folder. All doors were written to the
    // same file, so each check gets the same name.
    const QString csv = record_.Path().isEmpty() ? QString() : QFileInfo(record_.Path()).fileName();
    for (std::size_t i = 0; i < doors_.size(); ++i) {
        const Door& door = *doors_[i];
        const CheckSettings& read = door.asking.Settings();
        VehicleDevice d;
        d.position = i < positions.size() ? positions[i] : QString();
        d.address = door.address;
        d.description = QString::fromStdString(read.description);
        // Settings that were not read keep the record's own defaults. Debounce and mode are tested
        // one by one.
        if (read.debounce) {
            d.debounce = *read.debounce;
        }
        if (read.mode) {
            d.mode = QString::fromStdString(CountingModeWord(*read.mode));
        }
        d.sensitivity = read.sensitivity;
        v.devices.push_back(d);

        VehicleCheck c;
        c.door = d.position;
        c.address = door.address;
        c.sensorIn = int(door.check.SensorIn());
        c.sensorOut = int(door.check.SensorOut());
        c.manualIn = int(door.check.ManualIn());
        c.manualOut = int(door.check.ManualOut());
        const CheckAccuracy both = door.check.AccuracyBoth();
        // An undefined accuracy is left out, since a 0 here would read as a measured result.
        if (both.defined) {
            c.accuracyPercent = both.accuracyPercent;
        }
        c.durationMs = door.check.LastMs();
        c.csvName = csv;
        v.checks.push_back(c);
    }
    return v;
}

// Asks for the vehicle's details, stores the record and shows the outcome under the buttons. The
// state is tested again here, so a call that does not come from an enabled button stores nothing.
void TCountCheckFrm::RecordButtonClick() {
    if (running_ || !RecordButton->isEnabled()) {
        return;
    }
    // The same path gives both the technician suggested in the dialog and the place of the
    // records; it is empty when the link has no configPath.
    const QString config = link_.configPath ? link_.configPath() : QString();
    std::vector<std::uint8_t> addresses;
    for (const auto& door : doors_) {
        addresses.push_back(door->address);
    }
    TRecordDlg dialog(addresses, RecordsTechnicianOf(config), this);
    if (!askRecord_(dialog)) {
        return;
    }
    std::vector<QString> positions;
    for (std::size_t i = 0; i < doors_.size(); ++i) {
        // The dialog was given the addresses in the order of doors_, so position i belongs to door
        // i, as MakeRecord() expects.
        positions.push_back(dialog.Position(i));
    }
    VehicleRecord v = MakeRecord(dialog.Fleet(), positions, dialog.Technician(), dialog.Note());
    const RecordOutcome outcome = StoreVehicleRecord(v, RecordsLocationOf(config));
    RecordLabel->setText(outcome.text);
    // Red marks a record that was not stored and also one stored with the local flag set. The
    // empty style in the other case clears the red of an earlier attempt; begin() hides the label
    // again.
    RecordLabel->setStyleSheet(
        outcome.stored && !outcome.local ? QString() : QStringLiteral("color: #b00000;"));
    RecordLabel->show();
}
