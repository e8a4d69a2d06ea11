/*
 * Lists vehicle records from a store as a tree, with devices and checks as child rows, and writes
 * a sheet for the selected vehicle. Refresh opens the store and goes on to Search, which builds a
 * filter from the fields, replaces vehicles_ and has fill rebuild the tree from it. Top-level row
 * i stands for vehicles_[i]; selected depends on this, so whoever changes vehicles_ must call fill
 * straight after. Failures empty the list and put the store's error in the status line.
 */
#include "TRecordsFrm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "AcceptanceSheet.h"
#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "RecordStore.h"

namespace {

QString Hex2(int address) {
    // Two upper-case digits of the low byte: 10 gives "0A".
    return QStringLiteral("%1").arg(address & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// Text that does not parse as an ISO date is shown unchanged rather than lost. With a clock at
// UTC+3, "2024-05-01T09:00:00Z" becomes "01.05.2024 12:00".
QString LocalTime(const QString& utc) {
    const QDateTime time = QDateTime::fromString(utc, Qt::ISODate);
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")) : utc;
}

// The C locale keeps a decimal point whatever the system's language: 98.46 gives "98.5 %".
QString Percent(double value) {
    return QLocale::c().toString(value, 'f', 1) + QStringLiteral(" %");
}

}  // namespace

// Qt::Window keeps this a window of its own even with a parent. The widgets must exist before
// Refresh, which fills the tree and the status line.
TRecordsFrm::TRecordsFrm(const QString& location, QWidget* parent)
    : QWidget(parent, Qt::Window), location_(location), store_(std::make_unique<RecordStore>()) {
    setObjectName(QStringLiteral("TRecordsFrm"));
    setWindowTitle(tr("Журнал объектов"));
    choosePath_ = [this](const QString& suggested) {
        return FileDialogs::SaveFileName(this, tr("Акт приёмки"), suggested,
                                         tr("Документы PDF (*.pdf)"));
    };
    open_ = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    build();
    Refresh();
}

// Defined here, where RecordStore is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TRecordsFrm::~TRecordsFrm() = default;

void TRecordsFrm::build() {
    auto* search = new QHBoxLayout;
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    FleetEdit = new QLineEdit(this);
    FleetEdit->setObjectName(QStringLiteral("FleetEdit"));
    FleetEdit->setPlaceholderText(tr("часть номера"));
    FleetEdit->setClearButtonEnabled(true);
    SinceCheck = new QCheckBox(tr("Не раньше"), this);
    SinceCheck->setObjectName(QStringLiteral("SinceCheck"));
    SinceEdit = new QDateEdit(QDate::currentDate().addMonths(-1), this);
    SinceEdit->setObjectName(QStringLiteral("SinceEdit"));
    SinceEdit->setCalendarPopup(true);
    SinceEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // Matches the unticked box: the date is preset to a month ago but does not filter until
    // SinceCheck is on.
    SinceEdit->setEnabled(false);
    TechnicianEdit = new QLineEdit(this);
    TechnicianEdit->setObjectName(QStringLiteral("TechnicianEdit"));
    TechnicianEdit->setPlaceholderText(tr("имя целиком"));
    TechnicianEdit->setClearButtonEnabled(true);
    SearchButton = new QPushButton(tr("Найти"), this);
    SearchButton->setObjectName(QStringLiteral("SearchButton"));
    search->addWidget(label(tr("Бортовой номер:"), FleetEdit));
    search->addWidget(FleetEdit, 1);
    search->addSpacing(8);
    search->addWidget(SinceCheck);
    search->addWidget(SinceEdit);
    search->addSpacing(8);
    search->addWidget(label(tr("Техник:"), TechnicianEdit));
    search->addWidget(TechnicianEdit, 1);
    search->addWidget(SearchButton);

    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setHeaderLabels({tr("Бортовой номер"), tr("Записано"), tr("Техник"), tr("Устройства"),
                           tr("Проверки"), tr("Примечание")});
    Tree->setRootIsDecorated(true);
    Tree->setUniformRowHeights(true);
    Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    Tree->header()->setStretchLastSection(true);
    Tree->setAccessibleName(tr("Объекты"));

    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    // Record and error texts may hold characters such as "<"; they are shown literally, not read
    // as markup.
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setWordWrap(true);
    StatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    SheetButton = new QPushButton(tr("Акт приёмки"), this);
    SheetButton->setObjectName(QStringLiteral("SheetButton"));
    CloseButton = new QPushButton(tr("Закрыть"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(StatusLabel, 1);
    buttons->addWidget(SheetButton);
    buttons->addWidget(CloseButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(Tree, 1);
    layout->addLayout(buttons);
    resize(860, 460);

    connect(SearchButton, &QPushButton::clicked, this, GuardedHandler(this, &TRecordsFrm::Search));
    // The text fields search on Enter or the button, not on each keystroke, while the date and its
    // box search at once.
    for (QLineEdit* edit : {FleetEdit, TechnicianEdit}) {
        connect(edit, &QLineEdit::returnPressed, this, GuardedHandler(this, &TRecordsFrm::Search));
    }
    // Searches on ticking and unticking alike, since both change which vehicles match.
    connect(SinceCheck, &QCheckBox::toggled, this, [this](bool on) {
        SinceEdit->setEnabled(on);
        Guarded(this, [this] { Search(); });
    });
    connect(SinceEdit, &QDateEdit::dateChanged, this, GuardedHandler(this, &TRecordsFrm::Search));
    connect(Tree, &QTreeWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(SheetButton, &QPushButton::clicked, this,
            GuardedHandler(this, &TRecordsFrm::WriteSheet));
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

void TRecordsFrm::SetLocation(const QString& location) {
    location_ = location;
    Refresh();
}

// Calls Search only once opened_ is true, and Search calls back here only while it is false, so
// the two can't loop.
void TRecordsFrm::Refresh() {
    opened_ = store_->Open(location_);
    if (!opened_) {
        vehicles_.clear();
        fill();
        setStatus(tr("Журнал не открыт: %1").arg(store_->Error()), true);
        return;
    }
    Search();
}

// With no open store a search first tries to open it again, so pressing "Найти" is also the retry
// after a failure.
void TRecordsFrm::Search() {
    if (!opened_) {
        Refresh();
        return;
    }
    RecordFilter filter;
    filter.fleetNumber = FleetEdit->text().trimmed();
    filter.technician = TechnicianEdit->text().trimmed();
    if (SinceCheck->isChecked()) {
        filter.since = SinceEdit->date().toString(Qt::ISODate);
    }
    // The newest of them only: a depot's history is thousands of vehicles, and a search finds
    // the one wanted.
    filter.limit = kShownVehicles;
    // An empty optional is a failed read; an empty vector just means nothing matched.
    const std::optional<std::vector<VehicleRecord>> list = store_->List(filter);
    if (!list) {
        vehicles_.clear();
        fill();
        setStatus(tr("Журнал не прочитан: %1").arg(store_->Error()), true);
        return;
    }
    vehicles_ = *list;
    fill();
    // Fewer rows than the limit are the whole result, so 40 rows need no second query. At 100 rows
    // more may match, and Count asks. If Count fails or also says 100, the plain text without "из"
    // is used.
    const std::optional<long long> matching = vehicles_.size() < std::size_t(kShownVehicles)
                                                  ? std::optional<long long>(vehicles_.size())
                                                  : store_->Count(filter);
    QString text =
        matching && *matching > static_cast<long long>(vehicles_.size())
            ? tr("Показаны %1 новейших из %2 объектов (уточните поиск). Журнал: %3")
                  .arg(vehicles_.size())
                  .arg(*matching)
                  .arg(store_->Location())
            : tr("Объектов: %1. Журнал: %2").arg(vehicles_.size()).arg(store_->Location());
    if (store_->ReadOnly()) {
        text += QLatin1Char(' ') +
                tr("Журнал записан более новой версией программы (схема %1): только чтение.")
                    .arg(store_->SchemaVersion());
    }
    setStatus(text, false);
}

// Rebuilds the whole tree from vehicles_, one top-level item per vehicle in the same order, and so
// drops the previous selection and any opened rows.
void TRecordsFrm::fill() {
    Tree->clear();
    for (const VehicleRecord& v : vehicles_) {
        auto* top = new QTreeWidgetItem(
            Tree, {v.fleetNumber, LocalTime(v.recordedUtc), v.technician,
                   QString::number(v.devices.size()), QString::number(v.checks.size()), v.note});
        // Column 1 shows local time; the tooltip keeps the stored text.
        top->setToolTip(1, tr("UTC: %1").arg(v.recordedUtc));
        for (const VehicleDevice& d : v.devices) {
            QStringList settings;
            // Settings the record lacks are left out. The test is for presence, so a stored 0 is
            // still listed.
            if (d.debounce) {
                settings << tr("дребезг %1 (мс*4)").arg(*d.debounce);
            }
            // Any other mode text adds nothing to the line.
            if (d.mode == QLatin1String("door")) {
                settings << tr("считать по открытой двери");
            } else if (d.mode == QLatin1String("always")) {
                settings << tr("считать всегда");
            }
            if (d.sensitivity) {
                settings << tr("чувствительность %1").arg(*d.sensitivity);
            }
            if (d.baud) {
                settings << tr("%1 бит/с").arg(*d.baud);
            }
            if (!d.profileName.isEmpty()) {
                settings << tr("профиль %1 (%2)").arg(d.profileName, d.profileHash.left(12));
            }
            // One arg call with all three texts, so a "%" sequence in a position or description is
            // not taken for a placeholder.
            QString text = tr("%1, адрес %2: %3")
                               .arg(d.position.isEmpty() ? tr("место не указано") : d.position,
                                    Hex2(d.address), d.description);
            if (!settings.isEmpty()) {
                text += QStringLiteral("; ") + settings.join(QStringLiteral(", "));
            }
            auto* item = new QTreeWidgetItem(top, {text});
            // Needs the item to be in the tree already, as it is through its parent; on a detached
            // item the call has no effect. Spanning lets the long text run across all columns.
            item->setFirstColumnSpanned(true);
        }
        for (const VehicleCheck& c : v.checks) {
            const QString door = c.address ? tr("%1 (%2)").arg(c.door, Hex2(*c.address)) : c.door;
            // Whole seconds, the rest dropped: 125900 ms gives 125, shown as 2 мин 5 с.
            const long long s = c.durationMs / 1000;
            auto* item = new QTreeWidgetItem(
                top,
                {tr("Проверка счёта, %1: вошли %2 из %3, вышли %4 из %5, точность %6, "
                    "%7 мин %8 с%9")
                     .arg(door)
                     .arg(c.sensorIn)
                     .arg(c.manualIn)
                     .arg(c.sensorOut)
                     .arg(c.manualOut)
                     .arg(c.accuracyPercent ? Percent(*c.accuracyPercent) : tr("нет"))
                     .arg(s / 60)
                     .arg(s % 60)
                     .arg(c.csvName.isEmpty() ? QString() : QStringLiteral(", ") + c.csvName)});
            item->setFirstColumnSpanned(true);
        }
    }
    // The last column, the note, is left out because the header stretches it over the remaining
    // width.
    for (int c = 0; c < Tree->columnCount() - 1; ++c) {
        Tree->resizeColumnToContents(c);
    }
    // Makes the first vehicle current so that a sheet can be written without a click.
    if (Tree->topLevelItemCount() > 0) {
        Tree->setCurrentItem(Tree->topLevelItem(0));
    }
    // Called directly too, so that the button is also right when the list ended up empty.
    updateButtons();
}

// Climbs from a device or check row to its vehicle: a check under the third vehicle gives row 2,
// so vehicles_[2]. Null when nothing is current. The pointer goes into vehicles_ and is valid only
// until the next search replaces the list.
const VehicleRecord* TRecordsFrm::selected() const {
    QTreeWidgetItem* item = Tree->currentItem();
    while (item != nullptr && item->parent() != nullptr) {
        item = item->parent();
    }
    const int row = item == nullptr ? -1 : Tree->indexOfTopLevelItem(item);
    return row >= 0 && row < int(vehicles_.size()) ? &vehicles_[std::size_t(row)] : nullptr;
}

void TRecordsFrm::updateButtons() {
    SheetButton->setEnabled(selected() != nullptr);
}

// An empty style sheet takes the red of an earlier error away again.
void TRecordsFrm::setStatus(const QString& text, bool error) {
    StatusLabel->setText(text);
    StatusLabel->setStyleSheet(error ? QStringLiteral("color: #b00000;") : QString());
}

void TRecordsFrm::WriteSheet() {
    const VehicleRecord* vehicle = selected();
    if (vehicle == nullptr) {
        return;
    }
    // The location may come back empty when the system has no documents folder; the home folder
    // then stands in for the suggestion.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) {
        folder = QDir::homePath();
    }
    const QString path = choosePath_(QDir(folder).filePath(AcceptanceSheetFileName(*vehicle)));
    // An empty path means the choice was cancelled, and the status line keeps its text.
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!WriteAcceptanceSheet(*vehicle, path, &error)) {
        setStatus(tr("Акт приёмки не записан: %1").arg(error), true);
        return;
    }
    // Native separators are for the shown text only; open_ gets the path as it was chosen, and
    // only after the sheet was written.
    setStatus(tr("Акт приёмки записан: %1").arg(QDir::toNativeSeparators(path)), false);
    open_(path);
}
