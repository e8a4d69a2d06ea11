/*
 * Shows the traffic log in a table and lets the user filter, copy, save and continuously write it.
 * Entries pass from the log through Model and Filter into Table, so a selected table row has to be
 * mapped back to a Model row and then to a sequence number before its log entry can be read.
 * Update() takes in new entries, driven by a timer that runs only while the window is shown. The
 * log holds the state of continuous writing; FileCheck and FileLabel mirror it, and code changes
 * the box only with its signals blocked.
 */
#include "TTrafficLogFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "TrafficLog.h"
#include "TrafficLogFile.h"
#include "TrafficLogFilter.h"
#include "TrafficLogFormat.h"
#include "TrafficLogModel.h"

namespace {

// tr: TTrafficLogFrm
const char* const kCaption = QT_TRANSLATE_NOOP("TTrafficLogFrm", "Журнал обмена");
const char* const kFileFilter = QT_TRANSLATE_NOOP("TTrafficLogFrm", "Текст (*.txt);;CSV (*.csv)");
constexpr int kUpdateIntervalMs = 50;

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

// The log is not owned and has to outlive its use here. build() must run before Update(), which
// reads Table, Model, Filter and StatusLabel. The timer is only set up here; showEvent() starts
// it.
TTrafficLogFrm::TTrafficLogFrm(TrafficLog* log, QWidget* parent)
    : QWidget(parent, Qt::Window), log_(log) {
    setObjectName(QStringLiteral("TrafficLogFrm"));
    setWindowTitle(tr(kCaption));
    build();
    resize(900, 420);
    updateTimer_ = new QTimer(this);
    updateTimer_->setInterval(kUpdateIntervalMs);
    connect(updateTimer_, &QTimer::timeout, this, &TTrafficLogFrm::Update);
    connect(log_, &TrafficLog::fileWritingFailed, this, &TTrafficLogFrm::fileWritingFailed);
    // Refreshes the counts at once, even while the window is hidden and the timer is stopped.
    connect(log_, &TrafficLog::cleared, this, &TTrafficLogFrm::updateStatus);
    Update();
}

void TTrafficLogFrm::build() {
    PauseButton = Named(new QPushButton(tr("Пауза"), this), "PauseButton");
    PauseButton->setCheckable(true);
    ClearButton = Named(new QPushButton(tr("Очистить"), this), "ClearButton");
    CopyButton = Named(new QPushButton(tr("Копировать"), this), "CopyButton");
    SaveAllButton = Named(new QPushButton(tr("Сохранить всё…"), this), "SaveAllButton");
    SaveSelectionButton =
        Named(new QPushButton(tr("Сохранить выделенное…"), this), "SaveSelectionButton");
    FileCheck = Named(new QCheckBox(tr("Писать в файл…"), this), "FileCheck");
    FileLabel = Named(new QLabel(this), "FileLabel");
    // The label shows a file path; plain text keeps characters such as "<" or "&" in it from being
    // taken for markup.
    FileLabel->setTextFormat(Qt::PlainText);

    RequestsCheck = Named(new QCheckBox(tr("Запросы"), this), "RequestsCheck");
    AnswersCheck = Named(new QCheckBox(tr("Ответы"), this), "AnswersCheck");
    ErrorsCheck = Named(new QCheckBox(tr("Ошибки"), this), "ErrorsCheck");
    PortCheck = Named(new QCheckBox(tr("Порт"), this), "PortCheck");
    FilterEdit = Named(new QLineEdit(this), "FilterEdit");
    FilterEdit->setPlaceholderText(tr("Искать текст"));
    FilterEdit->setClearButtonEnabled(true);
    FilterEdit->setAccessibleName(FilterEdit->placeholderText());

    Model = new TrafficLogModel(log_, this);
    Filter = new TrafficLogFilter(this);
    Filter->setSourceModel(Model);

    Table = Named(new QTableView(this), "Table");
    Table->setModel(Filter);
    Table->setAccessibleName(tr(kCaption));
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setWordWrap(false);
    Table->setShowGrid(false);
    Table->setAlternatingRowColors(true);
    Table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One height for every row, so the view never measures rows.
    QHeaderView* rows = Table->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 4);
    rows->hide();
    QHeaderView* columns = Table->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(true);
    const QFontMetrics fm = fontMetrics();
    // Widths are measured from sample strings in the window's font, so they follow its size.
    columns->resizeSection(TrafficLogFormat::Time,
                           fm.horizontalAdvance(QStringLiteral("00:00:00.0000")));
    columns->resizeSection(TrafficLogFormat::SinceRequest,
                           fm.horizontalAdvance(QStringLiteral("+00000")));
    // The widest kind word of the language shown, and two characters of air.
    int kindWidth = 0;
    for (TrafficKind kind :
         {TrafficKind::Request, TrafficKind::Answer, TrafficKind::Error, TrafficKind::Port}) {
        kindWidth = std::max(kindWidth, fm.horizontalAdvance(TrafficLogFormat::KindText(kind) +
                                                             QStringLiteral("__")));
    }
    columns->resizeSection(TrafficLogFormat::Kind, kindWidth);
    columns->resizeSection(
        TrafficLogFormat::Direction,
        fm.horizontalAdvance(TrafficLogFormat::Header(TrafficLogFormat::Direction) +
                             QStringLiteral("_")));
    columns->resizeSection(TrafficLogFormat::Bytes,
                           fm.horizontalAdvance(QStringLiteral("1E FF 01 00 05 00 10 00 B1__")));
    // Window-wide; the search field takes these keys first for its own text.
    auto* selectAll = new QShortcut(QKeySequence::SelectAll, this);
    // Table sees only what Filter lets through, so rows hidden by the filters are not selected.
    connect(selectAll, &QShortcut::activated, Table, &QTableView::selectAll);
    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, &TTrafficLogFrm::CopySelection);

    StatusLabel = Named(new QLabel(this), "StatusLabel");
    StatusLabel->setTextFormat(Qt::PlainText);

    auto* tools = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{
             PauseButton, ClearButton, CopyButton, SaveAllButton, SaveSelectionButton, FileCheck}) {
        tools->addWidget(w);
    }
    tools->addWidget(FileLabel, 1);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(tr("Показывать:"), this));
    for (QCheckBox* c : {RequestsCheck, AnswersCheck, ErrorsCheck, PortCheck}) {
        // The boxes are ticked before their toggled signals are connected below, so Filter is not
        // told; the ticks match it only if it starts with all four kinds shown.
        c->setChecked(true);
        filters->addWidget(c);
    }
    filters->addSpacing(12);
    filters->addWidget(FilterEdit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(filters);
    layout->addWidget(Table, 1);
    layout->addWidget(StatusLabel);
    Table->setFocus();  // the window's focus widget from the start, before any activation

    // Update() right after the switch puts the new state in the status line and, on resuming,
    // calls Sync() without waiting for the next tick.
    connect(PauseButton, &QPushButton::toggled, this, [this](bool on) {
        Model->SetPaused(on);
        Update();
    });
    connect(ClearButton, &QPushButton::clicked, log_, &TrafficLog::Clear);
    connect(CopyButton, &QPushButton::clicked, this, &TTrafficLogFrm::CopySelection);
    connect(SaveAllButton, &QPushButton::clicked, this, [this] { chooseAndSave(false); });
    connect(SaveSelectionButton, &QPushButton::clicked, this, [this] { chooseAndSave(true); });
    connect(FileCheck, &QCheckBox::toggled, this, &TTrafficLogFrm::fileCheckToggled);
    // The kind is captured by value because the connection outlives this call. The count of shown
    // rows in the status line follows at the next timer tick.
    const auto kindBox = [this](QCheckBox* box, TrafficKind kind) {
        connect(box, &QCheckBox::toggled, this,
                [this, kind](bool on) { Filter->SetKindShown(kind, on); });
    };
    kindBox(RequestsCheck, TrafficKind::Request);
    kindBox(AnswersCheck, TrafficKind::Answer);
    kindBox(ErrorsCheck, TrafficKind::Error);
    kindBox(PortCheck, TrafficKind::Port);
    connect(FilterEdit, &QLineEdit::textChanged, Filter, &TrafficLogFilter::SetText);
    // Copying and saving the selection need one.
    const auto selectionChanged = [this] {
        const bool any = Table->selectionModel()->hasSelection();
        CopyButton->setEnabled(any);
        SaveSelectionButton->setEnabled(any);
    };
    // setModel() gives the table a new selection model, so this connection must come after it;
    // another setModel() later would leave the buttons following the old one.
    connect(Table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            selectionChanged);
    // A model reset empties the selection without emitting selectionChanged, so the buttons need
    // this second trigger.
    connect(Filter, &QAbstractItemModel::modelReset, this, selectionChanged);
    selectionChanged();
}

// Catches up on what was recorded while the timer was stopped. The explicit scroll is needed
// because Update() moves to the newest row only if the table already stood at the bottom.
void TTrafficLogFrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Update();
    Table->scrollToBottom();
    updateTimer_->start();
}

// Only the display stops: the log goes on recording, and the next showEvent() takes in what has
// come.
void TTrafficLogFrm::hideEvent(QHideEvent* event) {
    updateTimer_->stop();
    QWidget::hideEvent(event);
}

void TTrafficLogFrm::Update() {
    QScrollBar* bar = Table->verticalScrollBar();
    // Must be read before Sync(), because new rows raise the maximum. With the bar at 80 of 80 the
    // view is following; if five rows made the maximum 85, the same test afterwards would look as
    // if the user had scrolled up. An empty table, 0 of 0, counts as following.
    const bool following = bar->value() >= bar->maximum();
    const int before = Model->rowCount();
    Model->Sync();
    if (following && Model->rowCount() != before) {
        Table->scrollToBottom();
    }
    updateStatus();
}

// Builds the line from a fixed part and the parts that apply, for example "Записей: 120 ·
// отброшено: 0 · показано: 15" with a filter set. The first count comes from the log and not from
// Model, so it keeps growing during a pause.
void TTrafficLogFrm::updateStatus() {
    QString text = tr("Записей: %1 · отброшено: %2").arg(log_->Count()).arg(log_->Dropped());
    if (!Filter->ShowsAll()) {
        text += tr(" · показано: %1").arg(Filter->rowCount());
    }
    if (Model->Paused()) {
        text += tr(" · пауза, новых: %1").arg(Model->Waiting());
    }
    if (log_->FileWriting()) {
        text += tr(" · пишется в файл");
    }
    StatusLabel->setText(text);
}

// Without selectionOnly the result is the log's whole range, including entries the filters hide or
// a pause keeps out of the table: FirstSeq() 1000 and EndSeq() 1003 give 1000, 1001, 1002.
QList<qint64> TTrafficLogFrm::Rows(bool selectionOnly) const {
    QList<qint64> seqs;
    if (!selectionOnly) {
        for (qint64 s = log_->FirstSeq(); s < log_->EndSeq(); ++s) {
            seqs << s;
        }
        return seqs;
    }
    QList<int> rows;
    for (const QModelIndex& index : Table->selectionModel()->selectedRows()) {
        // The selected indexes belong to Filter, while SeqOf() takes a row of Model.
        rows << Filter->mapToSource(index).row();
    }
    // The selection comes in the order it was made; rows picked as 7, 2, 5 must come out as 2, 5,
    // 7.
    std::sort(rows.begin(), rows.end());
    for (int r : rows) {
        seqs << Model->SeqOf(r);
    }
    return seqs;
}

void TTrafficLogFrm::CopySelection() {
    QString text;
    for (qint64 seq : Rows(true)) {
        text += TrafficLogFormat::TabSeparated(log_->At(seq)) + QLatin1Char('\n');
    }
    // Ctrl+C gets here even when the button is disabled, so with nothing selected the clipboard
    // keeps its content.
    if (!text.isEmpty()) {
        QApplication::clipboard()->setText(text);
    }
}

// Save() calls the lambda before it returns, so capturing the locals by reference is sound and the
// sequence numbers are used right after they were collected. The format follows from the name in
// path.
bool TTrafficLogFrm::SaveToFile(const QString& path, bool selectionOnly) {
    const QList<qint64> seqs = Rows(selectionOnly);
    QString error;
    const bool ok = TrafficLogFile::Save(
        path,
        [&](const std::function<void(const TrafficLogEntry&)>& each) {
            for (qint64 seq : seqs) {
                each(log_->At(seq));
            }
        },
        &error);
    if (!ok) {
        showError(tr("Не удалось сохранить журнал: %1.").arg(error));
    }
    return ok;
}

bool TTrafficLogFrm::StartFileWriting(const QString& path) {
    QString error;
    const bool ok = log_->StartFileWriting(path, &error);
    if (!ok) {
        showError(tr("Не удалось писать журнал в файл: %1.").arg(error));
    }
    // Without the blocker, ticking the box here would run fileCheckToggled() and ask for a path
    // again. On failure nothing is being written, not even to an earlier file, because the log
    // stops that one first; hence the cleared box and label.
    const QSignalBlocker block(FileCheck);
    FileCheck->setChecked(ok);
    FileLabel->setText(ok ? path : QString());
    updateStatus();
    return ok;
}

void TTrafficLogFrm::StopFileWriting() {
    log_->StopFileWriting();
    // Unticking with signals on would come back into this method through fileCheckToggled().
    const QSignalBlocker block(FileCheck);
    FileCheck->setChecked(false);
    FileLabel->clear();
    updateStatus();
}

// The log has already let go of the failed file when it emits the signal, so the stop only resets
// the box, label and status. It comes before the message so that the window shows the true state
// while the message is open.
void TTrafficLogFrm::fileWritingFailed(const QString& message) {
    StopFileWriting();
    showError(tr("Запись журнала в файл остановлена: %1.").arg(message));
}

void TTrafficLogFrm::showError(const QString& text) {
    MessageBoxes::Show(this, QMessageBox::Critical, tr(kCaption), text);
}

// SaveToFile() collects the rows after the dialog has returned, so saving the whole log includes
// entries recorded while it was open. An empty path means no file was chosen.
void TTrafficLogFrm::chooseAndSave(bool selectionOnly) {
    const QString path = FileDialogs::SaveFileName(
        this, selectionOnly ? tr("Сохранить выделенное") : tr("Сохранить журнал"), QString(),
        tr(kFileFilter));
    if (!path.isEmpty()) {
        SaveToFile(path, selectionOnly);
    }
}

void TTrafficLogFrm::fileCheckToggled(bool on) {
    if (!on) {
        StopFileWriting();
        return;
    }
    const QString path =
        FileDialogs::SaveFileName(this, tr("Писать журнал в файл"), QString(), tr(kFileFilter),
                                  QFileDialog::DontConfirmOverwrite);  // new rows are appended
    // No file was chosen, but the click has already ticked the box. It is put back with signals
    // blocked, as there is no writing to stop.
    if (path.isEmpty()) {
        const QSignalBlocker block(FileCheck);
        FileCheck->setChecked(false);
        return;
    }
    StartFileWriting(path);
}

// This holds for every activation, so a user who was typing in the search field and switches away
// comes back to the table. The event still goes on to the base class.
bool TTrafficLogFrm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        Table->setFocus(Qt::ActiveWindowFocusReason);
    }
    return QWidget::event(event);
}
