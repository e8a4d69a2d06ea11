#include "TCountCheckFrm.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>

#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "TCountChart.h"
#include "ValueText.h"

namespace {

QString Percent(double value) {
    return QLocale().toString(value, 'f', 1) + QStringLiteral(" %");
}

QString Duration(std::int64_t ms) {
    const std::int64_t s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString HexAddress(std::uint8_t address) {
    return QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')).toUpper();
}

// A moment as the check's file writes it (UTC, "Z"), then the local time with its offset:
// "2026-12-17T16:05:38Z (местное время 2026-12-17 19:05:38 UTC+03:00)".
QString StartText(const QDateTime& when) {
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

TCountCheckFrm::TCountCheckFrm(CheckLink link, QWidget* parent)
    : QWidget(parent, Qt::Window), link_(std::move(link)) {
    setObjectName(QStringLiteral("CountCheckFrm"));
    setWindowTitle(tr("Проверка счёта"));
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
    for (QPushButton* b : {StopButton, NewButton, ReportButton}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        top->addWidget(b);
    }

    Chart = new TCountChart(this);
    Chart->SetCheck(&check_);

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
    auto* help = new QLabel(tr("Клавиши: ↑ или + — вошёл, ↓ или − — вышел, Backspace или Ctrl+Z — "
                               "отменить последнее нажатие.") +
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
    layout->addWidget(Chart, 1);
    layout->addLayout(bottom);
    layout->addWidget(help);

    const auto guarded = [this](void (TCountCheckFrm::*handler)()) {
        return GuardedHandler(this, handler);
    };
    connect(StopButton, &QPushButton::clicked, this, guarded(&TCountCheckFrm::StopCheck));
    connect(NewButton, &QPushButton::clicked, this, guarded(&TCountCheckFrm::StartCheck));
    connect(ReportButton, &QPushButton::clicked, this, guarded(&TCountCheckFrm::ReportButtonClick));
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
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, guarded(handler));
    }

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("CheckTimer"));
    timer_->setInterval(kPollIntervalMs);
    connect(timer_, &QTimer::timeout, this, guarded(&TCountCheckFrm::tick));

    resize(860, 600);
    showNumbers();
    showState();
}

TCountCheckFrm::~TCountCheckFrm() {
    StopCheck();  // the program's end: the file gets its last row
}

TCheckDeviceDlg::TCheckDeviceDlg(const CheckLine& line, std::uint8_t preselect, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("CheckDeviceDlg"));
    setWindowTitle(tr("Проверка счёта: какое устройство?"));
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
    AddressBox->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,2}")), AddressBox));
    for (const std::uint8_t address : line.found) {
        AddressBox->addItem(HexAddress(address));
    }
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

std::optional<std::uint8_t> TCheckDeviceDlg::Chosen() const {
    bool ok = false;
    const QString text = AddressBox->currentText().trimmed();
    const uint value = text.toUInt(&ok, 16);
    if (!ok || text.size() != 2 || value > 0xFE) {
        return std::nullopt;  // FF is what is being avoided
    }
    return static_cast<std::uint8_t>(value);
}

void TCheckDeviceDlg::update() {
    StartButton->setEnabled(Chosen().has_value());
}

void TCountCheckFrm::StartCheck() {
    std::uint8_t address = link_.address();  // a field that is not a number ends it here
    if (address == 0xFF && link_.line) {
        // Every device of the line answers FF: with several known, one is chosen first.
        const CheckLine line = link_.line();
        if (line.devicesSeen >= 2) {
            TCheckDeviceDlg dialog(line, address_, this);
            if (dialog.exec() != QDialog::Accepted || !dialog.Chosen()) {
                return;
            }
            address = *dialog.Chosen();
        }
    }
    StopCheck();
    check_ = CountCheck();
    Chart->DataChanged();
    address_ = address;
    asking_ = CheckAsking(address);
    const QDateTime now = QDateTime::currentDateTime();
    started_ = StartText(now);
    const QString path = QDir(folder_).filePath(
        QStringLiteral("check-%1-%2.csv")
            .arg(now.toString(QStringLiteral("yyyyMMdd-HHmmss")), HexAddress(address)));
    record_.Open(path);  // a file that cannot be made is shown; the check runs without it
    clock_.start();
    running_ = true;
    writeEvent(CountEvent::Start);
    timer_->start();
    StopButton->setEnabled(true);
    InButton->setEnabled(true);
    OutButton->setEnabled(true);
    showNumbers();
    showState();
}

void TCountCheckFrm::StopCheck() {
    if (!running_) {
        return;
    }
    timer_->stop();
    writeEvent(CountEvent::Stop);
    running_ = false;
    record_.Close();
    StopButton->setEnabled(false);
    InButton->setEnabled(false);
    OutButton->setEnabled(false);
    showNumbers();
    showState();
}

void TCountCheckFrm::tick() {
    if (released_) {
        showState();
        return;
    }
    // One reading of each setting first, for the report; then the counters.
    if (link_.send(asking_.Next(), address_)) {
        asking_.Sent();
    }
    showState();
}

void TCountCheckFrm::TakeAnswer(const Answer& answer) {
    if (!running_ || !asking_.Belongs(answer)) {
        return;
    }
    switch (answer.Kind()) {
        case AnswerKind::Counters: {
            const std::int64_t ms = nowMs();
            const std::vector<CountEvent> events =
                check_.AddAnswer(ms, answer.In, answer.Out, answer.Door);
            CountCsvRow row;
            row.time = CheckRecord::Now();
            row.in = answer.In;
            row.out = answer.Out;
            row.door = answer.Door;
            row.manualIn = check_.ManualIn();
            row.manualOut = check_.ManualOut();
            row.events = events;
            record_.Append(row);
            Chart->DataChanged();
            showNumbers();
            break;
        }
        case AnswerKind::DeviceInfo:
        case AnswerKind::Jitter:
        case AnswerKind::Sensitivity:
        case AnswerKind::Address:
            asking_.TakeSetting(answer);
            break;
    }
}

void TCountCheckFrm::PortLost() {
    if (!running_) {
        return;
    }
    check_.NoteLost(nowMs());
    writeEvent(CountEvent::PortLost);
    Chart->DataChanged();
    showState();
}

void TCountCheckFrm::PortBack() {
    if (running_) {
        writeEvent(CountEvent::PortBack);
    }
}

void TCountCheckFrm::PortReleased(bool released) {
    released_ = released;
    if (released && running_) {
        check_.NoteLost(nowMs());  // nothing is asked meanwhile: a gap
        Chart->DataChanged();
    }
    showState();
}

void TCountCheckFrm::ManualIn() {
    manual(true);
}

void TCountCheckFrm::ManualOut() {
    manual(false);
}

void TCountCheckFrm::manual(bool in) {
    if (!running_) {
        return;
    }
    check_.AddManual(in, nowMs());
    writeEvent(in ? CountEvent::ManualIn : CountEvent::ManualOut);
    Chart->DataChanged();
    showNumbers();
}

void TCountCheckFrm::UndoPress() {
    if (!running_) {
        return;
    }
    if (const auto undone = check_.Undo()) {
        writeEvent(*undone);
        Chart->DataChanged();
        showNumbers();
    }
}

void TCountCheckFrm::writeEvent(CountEvent event) {
    CountCsvRow row;
    row.time = CheckRecord::Now();
    row.manualIn = check_.ManualIn();
    row.manualOut = check_.ManualOut();
    row.events = {event};
    record_.Append(row);
}

QString TCountCheckFrm::MethodText() {
    return tr(
        "Ошибка = |датчик − вручную| / вручную; в строке «Всего» — (|вошли − вручную| + "
        "|вышли − вручную|) / (вручную вошли + вручную вышли), так что недосчёт в одну "
        "сторону не гасит пересчёт в другую; точность = 100 % − ошибка, не ниже 0 %. "
        "«—»: нет данных (устройство ещё не ответило, или ручного счёта нет, а датчик уже "
        "насчитал); когда оба 0, точность 100 %.");
}

void TCountCheckFrm::showNumbers() {
    const CheckAccuracy rows[3] = {check_.AccuracyIn(), check_.AccuracyOut(),
                                   check_.AccuracyBoth()};
    const QString none = QStringLiteral("—");
    for (int r = 0; r < 3; ++r) {
        const CheckAccuracy& a = rows[r];
        AccuracyLabels[r][0]->setText(a.answered ? QString::number(a.sensor) : none);
        AccuracyLabels[r][1]->setText(QString::number(a.manual));
        AccuracyLabels[r][2]->setText(a.defined ? Percent(a.errorPercent) : none);
        AccuracyLabels[r][3]->setText(a.defined ? Percent(a.accuracyPercent) : none);
    }
    UndoButton->setEnabled(running_ && (check_.ManualIn() + check_.ManualOut()) > 0);
}

void TCountCheckFrm::showState() {
    QString state;
    if (!running_ && check_.Samples().empty() && record_.Path().isEmpty()) {
        state = tr("Проверка не идёт.");
    } else {
        const std::int64_t ms = running_ ? nowMs() : check_.LastMs();
        state = tr("Устройство %1 · %2 · %3 · ответов: %4")
                    .arg(HexAddress(address_),
                         running_ ? tr("идёт проверка") : tr("проверка остановлена"), Duration(ms))
                    .arg(check_.Samples().size());
        if (running_) {
            const auto& samples = check_.Samples();
            const std::int64_t since = samples.empty() ? ms : ms - samples.back().ms;
            if (released_) {
                state += tr(" · порт отдан другим программам, опрос приостановлен");
            } else if (since > CountCheck::kGapMs) {
                state += tr(" · нет ответа %1 с").arg(since / 1000);
            }
            if (address_ == 0xFF && link_.line && link_.line().devicesSeen >= 2) {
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

QString TCountCheckFrm::ReportText() const {
    const auto line = [](const QString& text) { return text + QLatin1Char('\n'); };
    QString t;
    t += line(tr("Проверка счёта"));
    const CheckSettings& read = asking_.Settings();
    t += line(tr("Устройство: %1, адрес %2")
                  .arg(read.description.empty() ? tr("(описание не прочитано)")
                                                : QString::fromStdString(read.description),
                       HexAddress(address_)));
    QString settings;
    if (read.debounce) {
        const int mode = *read.mode;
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
    t += line(tr("Настройки в начале: %1").arg(settings));
    const std::int64_t duration = check_.LastMs();
    t += line(tr("Начало: %1, длительность %2").arg(started_, Duration(duration)));
    const CheckTotals totals = check_.Totals();
    t += line(tr("Ответов: %1; перерывов без ответа: %2 (всего %3 с)")
                  .arg(totals.answers)
                  .arg(totals.gaps)
                  .arg(QLocale().toString(double(totals.gapMs) / 1000.0, 'f', 1)));
    t += line(
        tr("Переносов счётчика: %1; сбросов устройством: %2").arg(totals.wraps).arg(totals.resets));
    t += line(QString());
    const QString names[] = {tr("Вошли"), tr("Вышли"), tr("Всего")};
    const CheckAccuracy rows[3] = {check_.AccuracyIn(), check_.AccuracyOut(),
                                   check_.AccuracyBoth()};
    const QString none = QStringLiteral("—");
    for (int r = 0; r < 3; ++r) {
        const CheckAccuracy& a = rows[r];
        t += line(tr("%1: датчик %2, вручную %3, ошибка %4, точность %5")
                      .arg(names[r], a.answered ? QString::number(a.sensor) : none,
                           QString::number(a.manual), a.defined ? Percent(a.errorPercent) : none,
                           a.defined ? Percent(a.accuracyPercent) : none));
    }
    if (totals.answers == 0) {
        t += line(tr("Устройство не ответило ни разу: точность не определена."));
    }
    t += line(MethodText());
    if (!record_.Path().isEmpty()) {
        t += line(QString());
        t += line(tr("Запись проверки: %1").arg(QDir::toNativeSeparators(record_.Path())));
    }
    return t;
}

bool TCountCheckFrm::SaveReport(const QString& base, QString& error) {
    QImage image(1400, 600, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.setFont(font());
        TCountChart whole;
        whole.SetCheck(&check_);
        whole.SetSpanMs(0);
        whole.Render(painter, image.rect());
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

bool TCountCheckFrm::WriteWhole(const QString& path, const QByteArray& bytes, QString& error) {
    QSaveFile file(path);
    // The flush is asked for on its own: a failing flush inside commit() (the bytes were only
    // buffered until then) would still give the empty file the name.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        error =
            tr("Отчёт не записан: %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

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
    if (path.endsWith(QStringLiteral(".txt"))) {
        path.chop(4);
    }
    QString error;
    if (!SaveReport(path, error)) {
        MessageBoxes::Show(this, QMessageBox::Critical, tr("Проверка счёта"), error);
    }
}

void TCountCheckFrm::closeEvent(QCloseEvent* event) {
    Guarded(this, [this] { StopCheck(); });
    event->accept();
}
