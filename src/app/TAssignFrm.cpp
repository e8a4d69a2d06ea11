/*
 * Lets the user start a run that gives new sensors their addresses one after another, and shows
 * its progress. Start borrows the line and creates the job; step sends the job's next request,
 * told hands the result back to the job, and tell turns the job's notes into status texts and list
 * rows. The cycle then repeats, at once or after the pause timer. end closes a run, whether
 * stopped, completed or cut off by the port, and gives the line back. running_, stopAsked_ and
 * pending_ tell these methods, the buttons and the close handler what is under way.
 */
#include "TAssignFrm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "BusWidgets.h"
#include "ErrorDisplay.h"
#include "Frame.h"
#include "LineSession.h"
#include "TComPort.h"
#include "ValueText.h"

namespace {

// Returns the widget with its own type, so creating and naming it fit in one assignment.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString Hex(std::uint8_t value) {
    return HexAddress(value);
}

}  // namespace

TAssignFrm::TAssignFrm(AssignLink link, QWidget* parent)
    : QWidget(parent, Qt::Window), link_(std::move(link)) {
    setObjectName(QStringLiteral("AssignFrm"));
    setWindowTitle(tr("Адресация новых датчиков"));
    // Input to the parent window is blocked while this window is open.
    setWindowModality(Qt::WindowModal);

    const std::uint8_t factory = link_.factoryAddress();
    FactoryEdit = MakeAddressEdit(this, "FactoryEdit", Hex(factory));
    // The first address proposed is the one after the factory address: 01 gives 02. The sum is an
    // int, hence the cast back to one byte.
    FirstEdit = MakeAddressEdit(this, "FirstEdit", Hex(static_cast<std::uint8_t>(factory + 1)));
    StartButton = Named(new QPushButton(tr("Начать"), this), "StartButton");
    StopButton = Named(new QPushButton(tr("Остановить"), this), "StopButton");
    AssignedList = Named(new QTreeWidget(this), "AssignedList");
    AssignedList->setColumnCount(2);
    AssignedList->setHeaderLabels({tr("Новый адрес"), tr("Описание")});
    AssignedList->setRootIsDecorated(false);
    AssignedList->header()->setStretchLastSection(true);
    AssignedList->setColumnWidth(0, 100);
    StatusLabel = Named(new QLabel(this), "StatusLabel");
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setWordWrap(true);
    FactoryEdit->setAccessibleName(tr("Заводской адрес новых датчиков"));
    FirstEdit->setAccessibleName(tr("Первый выдаваемый адрес"));

    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel(tr("Заводской адрес"), this));
    fields->addWidget(FactoryEdit);
    fields->addSpacing(12);
    fields->addWidget(new QLabel(tr("Выдавать адреса с"), this));
    fields->addWidget(FirstEdit);
    fields->addStretch(1);
    fields->addWidget(StartButton);
    fields->addWidget(StopButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(AssignedList, 1);
    layout->addWidget(StatusLabel);

    pause_ = new QTimer(this);
    // Each pause leads to one step; told() starts the timer again when the job wants another
    // pause.
    pause_->setSingleShot(true);
    connect(pause_, &QTimer::timeout, this, [this] { Guarded(this, [this] { step(); }); });
    connect(StartButton, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { Start(); }); });
    connect(StopButton, &QPushButton::clicked, this, [this] { Guarded(this, [this] { Stop(); }); });
    // During a pause no request is on the line that could report the loss, so the port's signal is
    // needed too. If told() has already ended the run, running_ is false and no second ending
    // follows.
    connect(link_.line->Port(), &TComPort::DeviceLost, this, [this] {
        if (running_) {
            end(tr("Адресация прервана: устройство отключено от компьютера."));
        }
    });

    resize(560, 360);
    StartButton->setFocus();
    showStatus(tr("Подключите к линии один новый датчик и нажмите «Начать». Каждый следующий "
                  "датчик подключайте, когда программа попросит."),
               false);
    updateButtons();
}

// The pending request's callbacks hold this window's pointer, so the request is withdrawn before
// the window goes. end() is not used here: it would write to the controls and emit finished() from
// a window being destroyed.
TAssignFrm::~TAssignFrm() {
    if (pending_ != 0) {
        link_.line->End(std::exchange(pending_, 0));
    }
    if (lineBorrowed_) {
        link_.line->GiveBack(this);
    }
}

void TAssignFrm::Start() {
    if (running_) {
        return;
    }
    const std::optional<std::uint8_t> factory = FieldAddress(FactoryEdit);
    const std::optional<std::uint8_t> first = FieldAddress(FirstEdit);
    // Both fields are checked before the line is borrowed, so a typing error leaves the line and
    // the stored factory address untouched.
    if (!factory || !first) {
        showStatus(tr("Адреса: от 00 до FE, шестнадцатеричные числа."), true);
        return;
    }
    if (!lineBorrowed_) {
        // The flag records that this window owes a GiveBack; end() or the destructor pays it.
        lineBorrowed_ = link_.line->Borrow(this);
    }
    if (!lineBorrowed_) {
        showStatus(tr("Порт не открыт: %1").arg(link_.portStatusText()), true);
        return;
    }
    link_.keepFactoryAddress(*factory);
    std::vector<std::uint8_t> taken = link_.takenAddresses();
    // The job of the last run stays readable through Job() until it is replaced here.
    job_.emplace(*factory, *first, taken);
    running_ = true;
    stopAsked_ = false;
    AssignedList->clear();
    updateButtons();
    // Notes the new job already holds are shown before its first request goes out.
    tell();
    step();
}

// Ends the run at once, unless a device is being moved. In that case only stopAsked_ is set and
// the run goes on, so callers must look at running_ afterwards.
void TAssignFrm::Stop() {
    if (!running_) {
        return;
    }
    stopAsked_ = true;
    // Breaking off in mid-move could leave unclear which address the device has. The pause timer
    // and the pending request are therefore left alone.
    if (job_->Moving()) {
        showStatus(tr("Остановка: перенос устройства заканчивается…"), false);
        return;  // the move's last request decides; step() ends after it
    }
    pause_->stop();
    if (pending_ != 0) {
        link_.line->End(std::exchange(pending_, 0));
    }
    // The job is cancelled before end(), which chooses its closing text by the job's end status.
    job_->Cancel();
    end(QString());
}

// Start, told() and the pause timer all come through here, so the test for an ending is made
// before each request.
void TAssignFrm::step() {
    if (!running_) {
        return;
    }
    // A stop asked for during a move takes effect here, at the first step where the job is no
    // longer moving.
    if (job_->Finished() || (stopAsked_ && !job_->Moving())) {
        job_->Cancel();
        end(QString());
        return;
    }
    LineSession::Request r;
    r.frame = job_->Request();
    r.cause = tr("адресация новых датчиков");
    // The job is looked up when an answer arrives, so the test applies to the step it stands at
    // then.
    r.matches = [this](const Answer& a) { return job_ && job_->Expects(a); };
    r.timeoutMs = job_->WaitMs(kAnswerMs);
    r.announce = false;
    r.done = [this](const ExchangeOutcome& o) { Guarded(this, [this, &o] { told(o); }); };
    // The number is kept so that Stop, end() or the destructor can withdraw the request; 0 means
    // none is pending.
    pending_ = link_.line->Ask(this, std::move(r));
}

void TAssignFrm::told(const ExchangeOutcome& o) {
    // This exchange is over, so the number is cleared first; otherwise end() would try to withdraw
    // it.
    pending_ = 0;
    if (!running_) {
        return;
    }
    if (o.status == ExchangeOutcome::Status::PortLost) {
        job_->Failed(AddressStatus::PortLost);
        // Notes come before end(), whose closing text must be the one that stays in the label.
        tell();
        end(o.deviceLost ? tr("Адресация прервана: устройство отключено от компьютера.")
                         : tr("Адресация прервана: порт закрыт."));
        return;
    }
    // Without a matching answer reply.answer stays unset. The garbled and others values are passed
    // on in either case, so the job can weigh them together with the silence.
    AddressReply reply;
    if (o.status == ExchangeOutcome::Status::Answered) {
        reply.answer = o.answer;
    }
    reply.garbled = o.garbled;
    reply.others = o.others;
    job_->Told(reply);
    tell();
    // Once a stop is asked for, the pause is skipped and step() either ends the run or sends the
    // move's next request.
    if (job_->PauseMs() > 0 && !stopAsked_) {
        pause_->start(job_->PauseMs());
    } else {
        step();
    }
}

// Takes the notes gathered since the last call and shows them in order. Each status replaces the
// one before, so the last of a batch stays visible, and end() may build on it.
void TAssignFrm::tell() {
    const QString factory = Hex(job_->Factory());
    for (const AssignNote& n : job_->TakeNotes()) {
        switch (n.event) {
            case AssignEvent::Waiting:
                showStatus(
                    job_->Assigned().empty()
                        ? tr("Ожидается устройство на адресе %1.").arg(factory)
                        : tr("Подключите следующий датчик (ожидается на адресе %1).").arg(factory),
                    false);
                break;
            case AssignEvent::Shared:
                showStatus(tr("На адресе %1 отвечают сразу несколько устройств: ни одно не "
                              "переносится. Оставьте на линии один новый датчик.")
                               .arg(factory),
                           true);
                break;
            case AssignEvent::Taken:
                showStatus(tr("Адрес %1 занят: берётся следующий.").arg(Hex(n.address)), false);
                break;
            case AssignEvent::Failed:
                showStatus(tr("Перенос на адрес %1 не удался; этот адрес больше не выдаётся, "
                              "устройство ищется на адресе %2 снова.")
                               .arg(Hex(n.address), factory),
                           true);
                break;
            case AssignEvent::NoAddressLeft:
                showStatus(tr("Свободных адресов до FE не осталось."), true);
                break;
            case AssignEvent::Assigned: {
                // The list given as parent takes the row in and owns it.
                auto* item = new QTreeWidgetItem(AssignedList);
                item->setText(0, Hex(n.address));
                item->setText(1, QString::fromStdString(
                                     DescriptionText(n.description, DescriptionTrim::Whitespace,
                                                     DescriptionControls::Replacement)));
                AssignedList->scrollToItem(item);
                emit deviceAssigned(n.address);
                break;
            }
        }
    }
}

// Brings the window back to rest: no timer, no pending request, line returned. This is complete
// before finished() is emitted, so a slot sees Running() as false and may use the line itself.
void TAssignFrm::end(const QString& reason) {
    pause_->stop();
    if (pending_ != 0) {
        link_.line->End(std::exchange(pending_, 0));
    }
    running_ = false;
    if (lineBorrowed_) {
        lineBorrowed_ = false;
        link_.line->GiveBack(this);
    }
    const QString count =
        tr("Адресовано устройств: %1.").arg(job_ ? job_->Assigned().size() : std::size_t{0});
    // There are three closings. A given reason, such as a lost port, is shown with the count. If
    // the job ended by itself with a problem, the count is added to the text already shown, as in
    // "Свободных адресов до FE не осталось. Адресовано устройств: 3." Otherwise the run is
    // reported as stopped.
    if (!reason.isEmpty()) {
        showStatus(reason + QLatin1Char(' ') + count, true);
    } else if (job_ && job_->EndStatus() != AddressStatus::Interrupted &&
               job_->EndStatus() != AddressStatus::Done) {
        showStatus(StatusLabel->text() + QLatin1Char(' ') + count, true);
    } else {
        showStatus(tr("Адресация остановлена.") + QLatin1Char(' ') + count, false);
    }
    updateButtons();
    emit finished();
}

void TAssignFrm::showStatus(const QString& text, bool problem) {
    ShowStatusLine(StatusLabel, text, problem);
}

// The address fields are locked during a run because Start has already read them; a later edit
// would have no effect on the job.
void TAssignFrm::updateButtons() {
    StartButton->setEnabled(!running_);
    StopButton->setEnabled(running_);
    FactoryEdit->setEnabled(!running_);
    FirstEdit->setEnabled(!running_);
}

// During a run Escape only stops it; pressed again at rest it closes the window. Other keys go to
// the base class.
void TAssignFrm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (running_) {
            Guarded(this, [this] { Stop(); });
        } else {
            close();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

// Stops a run before closing. If Stop could end it at once, the window closes now; if a move is
// still finishing, the window stays open and has to be closed again later.
void TAssignFrm::closeEvent(QCloseEvent* event) {
    if (running_) {
        Guarded(this, [this] { Stop(); });
        if (running_) {
            event->ignore();  // a move is finishing: its answer decides
            return;
        }
    }
    QWidget::closeEvent(event);
}
