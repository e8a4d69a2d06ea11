/*
 * Compares a device profile with the devices at a list of addresses, writes the differing settings
 * on request, and words the errors met in a profile file. Control follows stage_: Start sets
 * Reading, finished moves it to Preview, Write to Writing, and finished again to Done. The runner
 * talks to the devices and reports by signals; its outcomes gather in shown_, from which fill
 * rebuilds the table and finished counts for the status line. writing_ ties the second run's
 * shorter device list to places in shown_. A separate small dialog asks for a profile's name and
 * note.
 */
#include "TProfileFrm.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ErrorDisplay.h"
#include "FrameMeaning.h"
#include "ProfileRunner.h"
#include "Receiver.h"

namespace {

// The order must match the header labels in build and the cell lists in fill, which are placed by
// position and not by these names.
enum Column { AddressColumn, SettingColumn, DeviceColumn, ProfileColumn, ResultColumn };

// True for a status that brought no usable comparison, such as no answer or a lost port. NotTaken
// is left out because the device was read and then kept another value; finished adds it to the
// failures itself.
bool ReadFailed(const ProfileOutcome& o) {
    return o.status != ProfileStatus::Done && o.status != ProfileStatus::Differs &&
           o.status != ProfileStatus::NotTaken && o.status != ProfileStatus::Running;
}

}  // namespace

TProfileFrm::TProfileFrm(ProfileLink link, const QString& path, const DeviceProfile& profile,
                         const std::vector<std::uint8_t>& addresses, QWidget* parent)
    : QDialog(parent), profile_(profile), addresses_(addresses) {
    setObjectName(QStringLiteral("ProfileFrm"));
    runner_ = new ProfileRunner(std::move(link), this);
    // The index counts within the current run, not within shown_. If devices 0 and 2 of three
    // differ, writing_ is {0, 2}, so index 1 of the write run replaces shown_[2], while device 1
    // keeps its result from the comparison.
    connect(runner_, &ProfileRunner::DeviceDone, this, [this](int index) {
        if (stage_ == Stage::Writing) {
            shown_[writing_[static_cast<std::size_t>(index)]] = runner_->Outcomes()[index];
        } else {
            // While reading, outcomes are appended, so shown_ holds the devices in the order they
            // were reported.
            shown_.push_back(runner_->Outcomes()[index]);
        }
        fill();
    });
    connect(runner_, &ProfileRunner::Finished, this, &TProfileFrm::finished);
    build(path);
}

// Creates the controls that the other methods fill, so the constructor calls it before Start can
// touch StatusLabel or Table.
void TProfileFrm::build(const QString& path) {
    setWindowTitle(tr("Применение профиля"));
    resize(860, 360);

    // A profile without a name is shown under its file name.
    QString about = tr("Профиль: %1")
                        .arg(profile_.name ? QString::fromStdString(*profile_.name)
                                           : QFileInfo(path).fileName());
    about += QLatin1Char('\n') + tr("Файл: %1").arg(QDir::toNativeSeparators(path));
    if (profile_.note) {
        about +=
            QLatin1Char('\n') + tr("Примечание: %1").arg(QString::fromStdString(*profile_.note));
    }
    // Either the description or the date is enough to show the origin line. A missing part of it
    // becomes an empty text, a missing address a question mark.
    if (profile_.originDescription || profile_.originDate) {
        about += QLatin1Char('\n') +
                 tr("Снят с устройства «%1» (адрес %2), %3")
                     .arg(QString::fromStdString(profile_.originDescription.value_or("")),
                          QString::fromStdString(profile_.originAddress.value_or("?")),
                          QString::fromStdString(profile_.originDate.value_or("")));
    }
    ProfileLabel = new QLabel(about, this);
    ProfileLabel->setObjectName(QStringLiteral("ProfileLabel"));
    ProfileLabel->setTextFormat(Qt::PlainText);  // names and notes are the user's text
    ProfileLabel->setWordWrap(true);

    Table = new QTableWidget(0, 5, this);
    Table->setAccessibleName(tr("Применение профиля"));  // the window's own name for a reader
    Table->setObjectName(QStringLiteral("Table"));
    Table->setHorizontalHeaderLabels(
        {tr("Адрес"), tr("Параметр"), tr("Было"), tr("Станет"), tr("Итог")});
    Table->verticalHeader()->hide();
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->setColumnWidth(AddressColumn, 55);
    Table->setColumnWidth(SettingColumn, 150);
    Table->setColumnWidth(DeviceColumn, 190);
    Table->setColumnWidth(ProfileColumn, 190);
    Table->setWordWrap(true);
    // A wrapped result takes the rows' height after the window changes width.
    connect(Table->horizontalHeader(), &QHeaderView::sectionResized, Table,
            [this] { Table->resizeRowsToContents(); });

    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setWordWrap(true);

    WriteButton = new QPushButton(tr("Записать"), this);
    WriteButton->setObjectName(QStringLiteral("WriteButton"));
    // Stays disabled until finished has counted at least one differing device.
    WriteButton->setEnabled(false);
    CloseButton = new QPushButton(tr("Закрыть"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    connect(WriteButton, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { Write(); }); });
    // Closing goes through the overridden reject, so a run in progress is cancelled first.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(WriteButton);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProfileLabel);
    layout->addWidget(Table, 1);
    layout->addWidget(StatusLabel);
    layout->addLayout(buttons);
}

// Only collects the texts: nothing is saved here. The caller reads Name and Note after the dialog
// is accepted.
TProfileInfoDlg::TProfileInfoDlg(const QString& path, const QString& name, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ProfileInfoDlg"));
    setWindowTitle(tr("Сохранение профиля"));
    auto* file = new QLabel(tr("Файл: %1").arg(QDir::toNativeSeparators(path)), this);
    file->setObjectName(QStringLiteral("FileLabel"));
    // A path may hold characters that Qt would otherwise take for rich text.
    file->setTextFormat(Qt::PlainText);
    file->setWordWrap(true);
    NameEdit = new QLineEdit(name, this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setPlaceholderText(tr("например, Депо 3, двери с доводчиками"));
    NoteEdit = new QPlainTextEdit(this);
    NoteEdit->setObjectName(QStringLiteral("NoteEdit"));
    NoteEdit->setPlaceholderText(tr("для чего эти настройки, кем и когда подобраны"));
    // Tab moves on to the buttons instead of being typed into the note.
    NoteEdit->setTabChangesFocus(true);
    // Four lines of text plus 12 pixels, so the note does not stretch with the window.
    NoteEdit->setFixedHeight(NoteEdit->fontMetrics().lineSpacing() * 4 + 12);
    auto* form = new QFormLayout;
    form->addRow(tr("Название:"), NameEdit);
    form->addRow(tr("Примечание:"), NoteEdit);
    auto* buttons = new QDialogButtonBox(this);
    SaveButton = buttons->addButton(tr("Сохранить"), QDialogButtonBox::AcceptRole);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    SaveButton->setDefault(true);
    buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(file);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(460);
    // Selected with the focus, the proposed name is replaced by the first key typed.
    NameEdit->selectAll();
    NameEdit->setFocus();
}

// A name of blanks alone comes back empty, the same as no name.
QString TProfileInfoDlg::Name() const {
    return NameEdit->text().trimmed();
}

QString TProfileInfoDlg::Note() const {
    return NoteEdit->toPlainText().trimmed();
}

// Turns an error into one sentence for the user. It reads just the fields of e that belong to the
// problem; None gives an empty string.
QString TProfileFrm::ErrorText(const ProfileError& e) {
    // Indexed by the number of JsonProblem, so the order and the count must follow that enum. A
    // new problem needs its text at the same position, or the lookup reads the wrong entry or past
    // the end.
    static const char* const kJsonProblems[] = {
        "",
        QT_TR_NOOP("файл пуст"),
        QT_TR_NOOP("файл обрывается посреди значения (обрезан?)"),
        QT_TR_NOOP("неожиданный символ"),
        QT_TR_NOOP("неверно записано число"),
        QT_TR_NOOP("управляющий символ или неверная escape-последовательность в тексте"),
        QT_TR_NOOP("байты не в кодировке UTF-8"),
        QT_TR_NOOP("поле названо дважды"),
        QT_TR_NOOP("слишком глубокая вложенность"),
        QT_TR_NOOP("после документа есть ещё текст"),
    };
    // Indexed by the number of e.expected, with the same need to keep the order.
    static const char* const kTypes[] = {QT_TR_NOOP("объект"), QT_TR_NOOP("целое число"),
                                         QT_TR_NOOP("текст")};
    const QString field = QString::fromStdString(e.field);
    const QString found = QString::fromStdString(e.found);
    switch (e.problem) {
        case ProfileProblem::None:
            break;
        case ProfileProblem::FileMissing:
            return tr("Файл не найден.");
        case ProfileProblem::FileUnreadable:
            return tr("Файл не читается (%1).").arg(found);
        case ProfileProblem::TooLarge:
            return tr("Это не профиль: %1 байт, а профиль не длиннее %2.")
                .arg(found)
                .arg(kProfileMaxBytes);
        case ProfileProblem::NotJson: {
            QString text = tr("Это не документ JSON: %1")
                               .arg(tr(kJsonProblems[static_cast<int>(e.json.problem)]));
            if (!e.json.detail.empty()) {
                text += QStringLiteral(" «%1»").arg(QString::fromStdString(e.json.detail));
            }
            // An empty file has no place to point at, so line and column are left out.
            if (e.json.problem != JsonProblem::Empty) {
                text += tr(", строка %1, столбец %2").arg(e.json.line).arg(e.json.column);
            }
            return text + QLatin1Char('.');
        }
        case ProfileProblem::NotProfile:
            // An empty found selects the text for a missing format field; otherwise the value that
            // was found is quoted.
            return found.isEmpty()
                       ? tr("Это не профиль устройства: нет поля \"format\": \"%1\".")
                             .arg(QString::fromLatin1(kProfileFormat))
                       : tr("Это не профиль устройства: поле \"format\" равно «%1».").arg(found);
        case ProfileProblem::Missing:
            return tr("Поле %1: отсутствует.").arg(field);
        case ProfileProblem::WrongType:
            // The texts go into one arg call, which fills all places in a single pass, so a
            // percent sign with a digit inside the field name is not taken for a place.
            return tr("Поле %1: ожидается %2, а найдено: %3.")
                .arg(field, tr(kTypes[static_cast<int>(e.expected)]), found);
        case ProfileProblem::OutOfRange:
            // The first call fills %1 and %2 together; min and max then take the lowest places
            // left, %3 and %4.
            return tr("Поле %1: значение %2 вне пределов %3..%4.")
                .arg(field, found)
                .arg(e.min)
                .arg(e.max);
        case ProfileProblem::NotAllowed:
            return tr("Поле %1: значение «%2» не из допустимых: %3.")
                .arg(field, found, QString::fromStdString(e.allowed));
        case ProfileProblem::Unknown:
            // A misspelt name must not pass for a setting left as it was.
            return e.nearest.empty()
                       ? tr("Поле %1: такого поля нет в профиле этой версии (известные: %2).")
                             .arg(field, QString::fromStdString(e.allowed))
                       : tr("Поле %1: такого поля нет в профиле этой версии; может быть, %2?")
                             .arg(field, QString::fromStdString(e.nearest));
    }
    return QString();
}

// Begins the comparison, which writes nothing. The stage is set before the runner starts because
// the DeviceDone handler uses it to choose between appending and replacing.
void TProfileFrm::Start() {
    shown_.clear();
    setStage(Stage::Reading);
    StatusLabel->setText(tr("Чтение настроек устройств…"));
    runner_->Start(ProfileTask::Compare, addresses_, profile_.settings, false);
}

// Works in Preview alone, so a second call during the writing, or one before the comparison has
// ended, does nothing.
void TProfileFrm::Write() {
    if (stage_ != Stage::Preview) {
        return;
    }
    writing_.clear();
    std::vector<std::uint8_t> addresses;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        if (shown_[i].status == ProfileStatus::Differs) {
            // Both lists grow together: position k in addresses, and so index k in the write run,
            // belongs to shown_[writing_[k]].
            writing_.push_back(i);
            addresses.push_back(shown_[i].address);
        }
    }
    // Must come before the runner starts, or a reported device would be appended to shown_ as a
    // second entry.
    setStage(Stage::Writing);
    WriteButton->setEnabled(false);
    StatusLabel->setText(tr("Запись…"));
    // Each device is read again first, so only what still differs is written.
    runner_->Start(ProfileTask::Apply, addresses, profile_.settings, true);
}

// Escape and the window's close button also end here, since QDialog routes them to reject. The
// runner is stopped before the dialog closes.
void TProfileFrm::reject() {
    runner_->Cancel();
    QDialog::reject();
}

// Ends both runs. The counts cover all of shown_, including devices the second run did not touch:
// with one device Done from the comparison, one written and one NotTaken, the text says 2 of 3
// applied and 1 failed.
void TProfileFrm::finished() {
    int changes = 0;
    int differing = 0;
    int failed = 0;
    int applied = 0;
    for (const ProfileOutcome& o : shown_) {
        changes += static_cast<int>(o.changes.size());
        differing += o.status == ProfileStatus::Differs ? 1 : 0;
        failed += ReadFailed(o) || o.status == ProfileStatus::NotTaken ? 1 : 0;
        applied += o.status == ProfileStatus::Done ? 1 : 0;
    }
    // Both parts bring their own leading space, so they can be appended to either sentence and
    // vanish when there is nothing to tell.
    const QString failures =
        (failed > 0 ? QLatin1Char(' ') + tr("Не удалось: устройств %1.").arg(failed) : QString()) +
        skippedText();
    if (stage_ == Stage::Reading) {
        setStage(Stage::Preview);
        // Without a differing device the button stays off, so a click cannot start a write run
        // with an empty list.
        WriteButton->setEnabled(differing > 0);
        StatusLabel->setText((differing > 0
                                  ? tr("Будет записано параметров: %1 (устройств: %2). Нажмите "
                                       "«Записать».")
                                        .arg(changes)
                                        .arg(differing)
                                  : tr("Устройства уже совпадают с профилем, записывать нечего.")) +
                             failures);
    } else if (stage_ == Stage::Writing) {
        setStage(Stage::Done);
        StatusLabel->setText(tr("Готово: профиль применён на устройствах: %1 из %2.")
                                 .arg(applied)
                                 .arg(shown_.size()) +
                             failures);
    }
    // Needed even after the fills per device: when no device reported, this one still brings in
    // the rows for collisions_.
    fill();
}

// Starts with a space because finished appends it to a sentence; empty when no address was
// skipped.
QString TProfileFrm::skippedText() const {
    if (collisions_.empty()) {
        return QString();
    }
    QStringList addresses;
    for (const std::uint8_t address : collisions_) {
        addresses << QString::fromStdString(AddressText(address));
    }
    return QLatin1Char(' ') + tr("Пропущены адреса, где отвечают несколько устройств: %1.")
                                  .arg(addresses.join(QStringLiteral(", ")));
}

// The new stage is stored before the signal goes out, so a slot that asks for it sees the same
// value it was sent.
void TProfileFrm::setStage(Stage stage) {
    stage_ = stage;
    emit StageChanged(stage);
}

// Used for the old, the wanted and the read-back value alike, so they are worded the same way.
QString TProfileFrm::settingText(ProfileField field, int value) const {
    switch (field) {
        case ProfileField::Debounce:
            return QString::number(value);
        case ProfileField::Mode:
            // A device may hold a mode that is neither constant; its number is shown so that it is
            // not lost.
            return value == kModeDoor     ? tr("считать по открытой двери")
                   : value == kModeAlways ? tr("считать всегда")
                                          : tr("неизвестный (%1)").arg(value);
        case ProfileField::Sensitivity:
            return QString::number(value);
        case ProfileField::Address:
            return QString::fromStdString(AddressText(static_cast<std::uint8_t>(value)));
    }
    return QString();
}

// Gives the reason that resultText puts after its colon. A status without a case here yields an
// empty string.
QString TProfileFrm::failureText(const ProfileOutcome& o) const {
    switch (o.status) {
        case ProfileStatus::NoAnswer:
            return tr("нет ответа");
        case ProfileStatus::Mismatch:
            return tr("ответ не на этот запрос");
        case ProfileStatus::NotTaken:
            return tr("не принято");
        case ProfileStatus::PortLost:
            return tr("порт потерян");
        case ProfileStatus::Interrupted:
            return tr("прервано");
        default:
            return QString();
    }
}

// The last column's text. A null c stands for the row of a device with no changes listed, which
// either could not be read or already matches.
QString TProfileFrm::resultText(const ProfileOutcome& o, const ProfileChange* c) const {
    if (c == nullptr) {
        if (ReadFailed(o)) {
            return tr("не прочитано: %1").arg(failureText(o));
        }
        return tr("совпадает с профилем");
    }
    // Differs is tested apart from the stage because during the writing a device whose turn has
    // not come still has its outcome from the comparison, and its rows must go on saying that they
    // will be written.
    if (stage_ == Stage::Reading || stage_ == Stage::Preview ||
        o.status == ProfileStatus::Differs) {
        return tr("будет записано");
    }
    // Relies on Took being true only when after holds a value, since it is dereferenced without a
    // further test.
    if (c->Took()) {
        return tr("записано, прочитано: %1").arg(settingText(c->field, *c->after));
    }
    // A value was read back but is not the wanted one: with 5 wanted and 3 read, the row says that
    // the device answered 3.
    if (c->after) {
        return tr("не принято: устройство ответило %1").arg(settingText(c->field, *c->after));
    }
    return tr("не записано: %1").arg(failureText(o));
}

// Rebuilds the table from nothing, so it can be called at any stage. A device with two changes,
// one with none and one skipped address make 2 + 1 + 1 = 4 rows.
void TProfileFrm::fill() {
    // Indexed by the number of ProfileField, so the order must follow that enum.
    static const char* const kSettingNames[] = {
        QT_TR_NOOP("Задержка дребезга"), QT_TR_NOOP("Режим счёта"), QT_TR_NOOP("Чувствительность"),
        QT_TR_NOOP("Адрес")};
    Table->setRowCount(0);
    const auto addRow = [this](const QStringList& cells) {
        const int row = Table->rowCount();
        Table->insertRow(row);
        for (int column = 0; column < cells.size(); ++column) {
            Table->setItem(row, column, new QTableWidgetItem(cells[column]));
        }
    };
    for (const ProfileOutcome& o : shown_) {
        const QString address = QString::fromStdString(AddressText(o.address));
        // Without this row a device that matches or gave no answer would not appear in the table
        // at all.
        if (o.changes.empty()) {
            addRow({address, tr("все параметры"), QString(), QString(), resultText(o, nullptr)});
            continue;
        }
        for (const ProfileChange& c : o.changes) {
            addRow({address, tr(kSettingNames[static_cast<int>(c.field)]),
                    settingText(c.field, c.before), settingText(c.field, c.wanted),
                    resultText(o, &c)});
        }
    }
    for (const std::uint8_t address : collisions_) {
        addRow({QString::fromStdString(AddressText(address)), tr("все параметры"), QString(),
                QString(), tr("пропущено: отвечают несколько устройств")});
    }
    // Every value whole ("считать по открытой двери"): the columns grow to their texts, the
    // result column takes the rest and wraps; the window widens when the table needs it.
    int width = 0;
    for (const int column : {AddressColumn, SettingColumn, DeviceColumn, ProfileColumn}) {
        Table->resizeColumnToContents(column);
        width += Table->columnWidth(column);
    }
    // The least width for the result column: 28 times the letter x in the table's font, so it
    // grows with the font.
    const int resultWidth = Table->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 28;
    // With columns of 500 in all, a result of 196, a frame of 1 on both sides and a scroll bar of
    // 15, the table needs 713; a viewport of 650 leaves 63 missing, and the window widens by that.
    const int missing = width + resultWidth + 2 * Table->frameWidth() +
                        Table->verticalScrollBar()->sizeHint().width() - Table->viewport()->width();
    // The window only grows here, never shrinks, and not before it is shown. The local width is
    // the sum of the columns; this->width() is the window's.
    if (missing > 0 && isVisible()) {
        resize(this->width() + missing, height());
    }
    // Comes last because the height of a wrapped text depends on the final column widths.
    Table->resizeRowsToContents();
}
