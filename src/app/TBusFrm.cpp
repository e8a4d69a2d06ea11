/*
 * Runs the work on one shared serial line: it asks a range of addresses who is there, lists the
 * devices that answer, and acts on the chosen rows. A scan or an address change borrows the line
 * and sends one request through exchange(); the outcome comes back through told() to a callback,
 * which feeds the job's state (scan_ or change_) and starts the next step. The matching end
 * function gives the line back, redraws and tells listeners. The list is only a picture of scan_,
 * rebuilt by showScan(), while updateButtons() derives what may be pressed from the running job,
 * the selection and the devices found. A new job must start only when none is running, because
 * pending_ and lineBorrowed_ hold a single request and a single loan.
 */
#include "TBusFrm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "BusWidgets.h"
#include "ErrorDisplay.h"
#include "Errors.h"
#include "LineSession.h"
#include "Requests.h"
#include "TAssignFrm.h"
#include "TComPort.h"
#include "ValueText.h"

namespace {

// The order must match the header labels set in the constructor. ColumnCount stays last, so it
// equals the number of real columns (5 here) and can bound loops over them.
enum Column { AddressColumn, DescriptionColumn, InColumn, OutColumn, DoorColumn, ColumnCount };

// Returns the same pointer with its own type, so a widget can be created, named and stored in one
// expression.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString Hex(std::uint8_t value) {
    return HexAddress(value);
}

// The device's text as a label shows it: up to a zero byte, code page 1251, control characters
// replaced, blanks trimmed.
QString DescriptionLabel(const ByteString& description) {
    return QString::fromStdString(DescriptionText(description, DescriptionTrim::Whitespace,
                                                  DescriptionControls::Replacement));
}

}  // namespace

// The link is moved into link_, so the body must use link_ and not the parameter. The first
// showScan() comes near the end because it reaches updateButtons(), which touches buttons from all
// the rows; they must exist by then.
TBusFrm::TBusFrm(BusLink link, QWidget* parent)
    : QWidget(parent, Qt::Window), link_(std::move(link)) {
    setObjectName(QStringLiteral("BusFrm"));
    setWindowTitle(tr("Устройства на линии"));
    // The line is one: while this window is open the main window waits, so no button of it
    // sends between the scan's requests.
    setWindowModality(Qt::WindowModal);

    FromEdit = MakeAddressEdit(this, "FromEdit", QStringLiteral("00"));
    ToEdit = MakeAddressEdit(this, "ToEdit", QStringLiteral("FE"));
    ScanButton = Named(new QPushButton(tr("Найти устройства"), this), "ScanButton");
    CancelButton = Named(new QPushButton(tr("Остановить"), this), "CancelButton");
    Progress = Named(new QProgressBar(this), "Progress");
    Progress->setFormat(tr("%v из %m адресов"));
    // A range of 0 to 0 would make QProgressBar show its endless busy animation, so an idle bar
    // gets 0 to 1 with the value 0.
    Progress->setRange(0, 1);
    Progress->setValue(0);

    DeviceList = Named(new QTreeWidget(this), "DeviceList");
    DeviceList->setColumnCount(ColumnCount);
    DeviceList->setHeaderLabels(
        {tr("Адрес"), tr("Описание"), tr("Вход"), tr("Выход"), tr("Дверь")});
    DeviceList->setRootIsDecorated(false);
    DeviceList->setUniformRowHeights(true);
    // Several rows may be selected for a profile or a count check; choosing and renumbering need
    // exactly one, which updateButtons() and the handlers check.
    DeviceList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The last column must not take the spare width, or it would compete with the description, the
    // one column set to stretch.
    DeviceList->header()->setStretchLastSection(false);
    DeviceList->header()->setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    DeviceList->setColumnWidth(AddressColumn, 60);
    DeviceList->setColumnWidth(InColumn, 70);
    DeviceList->setColumnWidth(OutColumn, 70);
    DeviceList->setColumnWidth(DoorColumn, 80);

    StatusLabel = Named(new QLabel(this), "StatusLabel");
    // Status texts include strings that come from elsewhere, such as the port's state. As plain
    // text, a "<" in them is shown and not read as markup.
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setWordWrap(true);

    ChooseButton = Named(new QPushButton(tr("Выбрать"), this), "ChooseButton");
    NewAddressEdit = MakeAddressEdit(this, "NewAddressEdit", QString());
    RenumberButton = Named(new QPushButton(tr("Дать новый адрес"), this), "RenumberButton");

    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(tr("Адреса с"), this));
    range->addWidget(FromEdit);
    range->addWidget(new QLabel(tr("по"), this));
    range->addWidget(ToEdit);
    range->addWidget(ScanButton);
    range->addWidget(CancelButton);
    range->addWidget(Progress, 1);

    FindBaudButton = Named(new QPushButton(tr("Найти скорость"), this), "FindBaudButton");
    // Created without a caption and hidden: updateButtons() writes the found speed on it and shows
    // it only while that speed differs from the port's.
    KeepBaudButton = Named(new QPushButton(this), "KeepBaudButton");
    KeepBaudButton->hide();
    AssignButton = Named(new QPushButton(tr("Адресация новых датчиков…"), this), "AssignButton");
    LiveButton = Named(new QPushButton(tr("Опрашивать все"), this), "LiveButton");
    LiveButton->setCheckable(true);
    CheckSelectedButton =
        Named(new QPushButton(tr("Проверка счёта выбранных…"), this), "CheckSelectedButton");
    CheckSelectedButton->setToolTip(
        tr("Проверка счёта всех выбранных устройств сразу: по графику и ручному счёту на "
           "каждую дверь и точность автомобиля"));
    auto* speed = new QHBoxLayout;
    speed->addWidget(LiveButton);
    speed->addWidget(CheckSelectedButton);
    speed->addWidget(FindBaudButton);
    speed->addWidget(KeepBaudButton);
    speed->addStretch(1);
    speed->addWidget(AssignButton);

    auto* actions = new QHBoxLayout;
    actions->addWidget(ChooseButton);
    actions->addStretch(1);
    actions->addWidget(new QLabel(tr("Новый адрес выбранному устройству:"), this));
    actions->addWidget(NewAddressEdit);
    actions->addWidget(RenumberButton);

    ApplySelectedButton =
        Named(new QPushButton(tr("Применить профиль к выбранным…"), this), "ApplySelectedButton");
    ApplyAllButton =
        Named(new QPushButton(tr("Применить профиль ко всем…"), this), "ApplyAllButton");
    // For screen readers: what each address field is for.
    DeviceList->setAccessibleName(tr("Устройства на линии"));
    FromEdit->setAccessibleName(tr("Первый адрес поиска"));
    ToEdit->setAccessibleName(tr("Последний адрес поиска"));
    NewAddressEdit->setAccessibleName(tr("Новый адрес выбранному устройству"));
    for (QLineEdit* edit : {FromEdit, ToEdit, NewAddressEdit}) {
        edit->setAccessibleDescription(tr("Шестнадцатеричный адрес, от 00 до FE"));
    }

    ResetAllButton = Named(new QPushButton(tr("Сбросить счётчики всех"), this), "ResetAllButton");

    actionRow_ = new QHBoxLayout;
    actionRow_->addWidget(ApplySelectedButton);
    actionRow_->addWidget(ApplyAllButton);
    actionRow_->addWidget(ResetAllButton);
    RecordButton = Named(new QPushButton(tr("Записать в журнал"), this), "RecordButton");
    actionRow_->addWidget(RecordButton);
    actionRow_->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addWidget(DeviceList, 1);
    layout->addLayout(speed);
    layout->addWidget(StatusLabel);
    layout->addLayout(actions);
    layout->addLayout(actionRow_);

    // Turns a member function into a slot that runs inside Guarded. The action is captured by
    // value in both lambdas, because the slot outlives this constructor's local variables. An
    // exception that a step rethrows, as scanStep() does, thus reaches Guarded before Qt's signal
    // code.
    const auto guarded = [this](void (TBusFrm::*action)()) {
        return [this, action] { Guarded(this, [this, action] { (this->*action)(); }); };
    };
    connect(ScanButton, &QPushButton::clicked, this, guarded(&TBusFrm::StartScan));
    connect(CancelButton, &QPushButton::clicked, this, guarded(&TBusFrm::CancelScan));
    connect(ChooseButton, &QPushButton::clicked, this, guarded(&TBusFrm::ChooseSelected));
    connect(RenumberButton, &QPushButton::clicked, this, guarded(&TBusFrm::RenumberSelected));
    connect(ApplySelectedButton, &QPushButton::clicked, this,
            guarded(&TBusFrm::ApplyProfileToSelected));
    connect(ApplyAllButton, &QPushButton::clicked, this, guarded(&TBusFrm::ApplyProfileToAll));
    connect(FindBaudButton, &QPushButton::clicked, this, guarded(&TBusFrm::FindBaud));
    connect(ResetAllButton, &QPushButton::clicked, this, guarded(&TBusFrm::ResetAllCounters));
    connect(RecordButton, &QPushButton::clicked, this, guarded(&TBusFrm::RecordVehicle));
    connect(AssignButton, &QPushButton::clicked, this, guarded(&TBusFrm::OpenAssign));
    connect(CheckSelectedButton, &QPushButton::clicked, this, guarded(&TBusFrm::CheckSelected));
    // Connected to toggled and not to clicked, so setChecked(false) from the Escape key, closing
    // or the count check stops the polling by the same path as a press of the button.
    connect(LiveButton, &QPushButton::toggled, this,
            [this](bool on) { Guarded(this, [this, on] { SetLivePolling(on); }); });
    connect(KeepBaudButton, &QPushButton::clicked, this, guarded(&TBusFrm::KeepFoundBaud));
    connect(DeviceList, &QTreeWidget::itemDoubleClicked, this,
            [this] { Guarded(this, [this] { ChooseSelected(); }); });
    connect(DeviceList, &QTreeWidget::itemSelectionChanged, this, &TBusFrm::updateButtons);
    // Ends whichever job is running; the branches test one job after another and the first match
    // wins. An address change can also learn of the loss from its own outcome in renumberStep().
    // Whichever comes first resets change_, so the other finds nothing to do and the loss is
    // reported once.
    connect(link_.line->Port(), &TComPort::DeviceLost, this, [this] {
        if (scanning_) {
            endScan(tr("Поиск прерван: устройство отключено от компьютера."));
        } else if (searchingBaud_) {
            endBaud(tr("Поиск скорости прерван: устройство отключено от компьютера."));
        } else if (live_) {
            endLive(tr("Опрос прерван: устройство отключено от компьютера."));
        } else if (resetting_) {
            endReset(tr("Сброс счётчиков прерван: устройство отключено от компьютера."));
        } else if (change_) {
            // The request is ended before change_ is reset and the line goes back, so no exchange
            // is left waiting on behalf of a change that is gone.
            dropExchange();
            change_.reset();
            returnLine();
            showStatus(tr("Запись адреса прервана: устройство отключено от компьютера."), true);
            emit renumberFinished(false);
        }
    });

    // Tab goes through the rows as they stand: the speed row between the list and the actions.
    setTabOrder(DeviceList, LiveButton);
    setTabOrder(LiveButton, FindBaudButton);
    setTabOrder(FindBaudButton, KeepBaudButton);
    setTabOrder(KeepBaudButton, AssignButton);
    setTabOrder(AssignButton, ChooseButton);
    ScanButton->setFocus();  // Space starts a scan as soon as the window opens
    resize(720, 440);
    showScan();
    // Results kept from an earlier run take the place of the usual hint, since the greyed rows in
    // the list need that explanation.
    const QString remembered = rememberedText();
    showStatus(remembered.isEmpty()
                   ? tr("Поиск спрашивает каждый адрес диапазона; время ожидания ответа — %1 мс.")
                         .arg(scanTimeoutMs())
                   : remembered,
               false);
}

// The pending request's callback holds this object, so the request is ended before anything else
// is torn down. The speed is put back while the line is still borrowed, and only then is the line
// returned. An exception must not leave a destructor, hence the catch.
TBusFrm::~TBusFrm() {
    live_ = false;
    dropExchange();
    try {
        restoreRate();
    } catch (const Exception&) {
        // The port refused its own speed back: it said so (SettingsRefused); nobody is left to
        // tell.
    }
    returnLine();
}

// Works from the port's settings at the moment of the call, so after a change of speed the next
// request gets a wait computed for the new one.
int TBusFrm::scanTimeoutMs() const {
    const TComPort& port = *link_.line->Port();
    return BusScan::TimeoutMs(port.BaudRate(), port.DataBits(), port.ParityBits(), port.StopBits());
}

// ---- the line ----

bool TBusFrm::borrowLine() {
    if (!lineBorrowed_) {
        lineBorrowed_ = link_.line->Borrow(this);
    }
    if (!lineBorrowed_) {
        showStatus(tr("Порт не открыт: %1").arg(link_.portStatusText()), true);
    }
    return lineBorrowed_;
}

void TBusFrm::returnLine() {
    if (lineBorrowed_) {
        // The flag is cleared before the call, so if GiveBack leads back here the line is not
        // returned twice. Calling this without a loan does nothing, which lets the end functions
        // call it freely.
        lineBorrowed_ = false;
        link_.line->GiveBack(this);
    }
}

// Sends one request and remembers its number in pending_. The caller's matches decides which
// answer belongs to the question; other answers arrive in the outcome's others. No request may be
// pending at the call, since its number would be overwritten and dropExchange() could no longer
// end it.
void TBusFrm::exchange(const ByteString& request, const QString& cause, int timeoutMs,
                       Matches matches, Done done) {
    LineSession::Request r;
    r.frame = request;
    r.cause = cause;
    r.matches = std::move(matches);
    r.timeoutMs = timeoutMs;
    r.announce = false;  // the list shows them, not the main window's fields
    r.done = [this, done = std::move(done)](const ExchangeOutcome& o) { told(o, done); };
    // Not sent (the port closed): the outcome comes from the event loop, busy until then.
    pending_ = link_.line->Ask(this, std::move(r));
}

// Waits without asking, for answers that come after their own request timed out. With no question
// there is nothing to match: what is heard comes in as others, and told() hands it to
// passedOver().
void TBusFrm::listen(int ms, Done done) {
    LineSession::Request r;  // no frame: only listens
    r.timeoutMs = ms;
    r.announce = false;
    r.done = [this, done = std::move(done)](const ExchangeOutcome& o) { told(o, done); };
    pending_ = link_.line->Ask(this, std::move(r));
}

void TBusFrm::told(const ExchangeOutcome& o, const Done& done) {
    // Cleared before done runs, because done often sends the next request and stores its number
    // here; clearing afterwards would wipe out that new number.
    pending_ = 0;
    Outcome outcome;
    if (o.status == ExchangeOutcome::Status::Answered) {
        outcome.answer = o.answer;
    }
    outcome.garbled = o.garbled;
    outcome.notSent = o.status == ExchangeOutcome::Status::PortLost;
    outcome.deviceLost = o.deviceLost;
    outcome.others = o.others;
    // Nothing asked, or another question: a late answer still says a device is there.
    for (const Answer& a : o.others) {
        passedOver(a);
    }
    Guarded(this, [&done, &outcome] { done(outcome); });
}

// Zero means that nothing is pending, so repeated calls are harmless. The number is set to zero
// before End is called, so the same request cannot be ended twice.
void TBusFrm::dropExchange() {
    if (pending_ != 0) {
        link_.line->End(std::exchange(pending_, 0));
    }
}

void TBusFrm::passedOver(const Answer& answer) {
    if (scanning_) {
        // The list is rebuilt only when the late answer raised the number of devices found;
        // otherwise a redraw would cost time and show nothing new.
        const int before = scan_.FoundCount();
        scan_.Late(answer);
        if (scan_.FoundCount() != before) {
            showScan();
        }
    }
}

// ---- scanning ----

void TBusFrm::StartScan() {
    if (Busy()) {
        return;
    }
    const std::optional<std::uint8_t> from = FieldAddress(FromEdit);
    const std::optional<std::uint8_t> to = FieldAddress(ToEdit);
    if (!from || !to) {
        showStatus(tr("Диапазон адресов: от 00 до FE, шестнадцатеричные числа."), true);
        return;
    }
    if (!borrowLine()) {
        return;
    }
    scan_ = BusScan(*from, *to);
    scanning_ = true;
    showScan();
    scanStep();
}

// Handles one request and leaves; the outcome's callback calls it again until scan_ says it is
// finished. The window keeps handling events between steps, which is what lets the user stop the
// scan.
void TBusFrm::scanStep() {
    if (scan_.Finished()) {
        // The last addresses' late answers, before the line goes back.
        listen(kAnswerMs, [this](const Outcome&) { endScan(QString()); });
        return;
    }
    Progress->setValue(scan_.Done());
    showStatus(tr("Поиск: спрашивается адрес %1.").arg(Hex(scan_.Current())), false);
    try {
        exchange(
            scan_.NextRequest(), tr("поиск устройств"), scanTimeoutMs(),
            [this](const Answer& a) { return scan_.Answers(a); },
            [this](const Outcome& o) {
                // A request that never went out says nothing about the address, so the scan ends
                // here instead of counting the address as silent.
                if (o.notSent) {
                    endScan(o.deviceLost ? tr("Поиск прерван: устройство отключено от компьютера.")
                                         : tr("Поиск прерван: порт закрыт."));
                    return;
                }
                // A matched answer wins over noise: if the outcome has both an answer and the
                // garbled mark, the address counts as answered. Silence is what remains when there
                // is neither.
                if (o.answer) {
                    scan_.Answered(*o.answer);
                } else if (o.garbled) {
                    scan_.Garbled();
                } else {
                    scan_.Silent();
                }
                // A silent address adds no row, so the list is not rebuilt for it; the next
                // scanStep() moves the progress bar anyway.
                if (o.answer || o.garbled) {
                    showScan();  // a device, its counters or a collision: the list grows
                }
                scanStep();
            });
    } catch (...) {
        endScan(tr("Поиск прерван: ошибка записи в порт."));
        throw;
    }
}

// The stop button and the Escape key serve both searches, so the speed search is tried first. In
// both cases the pending request is dropped before the search is cancelled, so its outcome cannot
// start another step.
void TBusFrm::CancelScan() {
    if (searchingBaud_) {
        dropExchange();
        search_.Cancel();
        endBaud(tr("Поиск скорости остановлен."));
        return;
    }
    if (!scanning_) {
        return;
    }
    dropExchange();
    scan_.Cancel();
    endScan(tr("Поиск остановлен на адресе %1.").arg(Hex(scan_.Current())));
}

// The one way out of a scan: finished, stopped, port closed, device lost or write error. An empty
// reason means a normal finish. scanning_ is cleared and the line returned before showScan(),
// because that updates the buttons from this state.
void TBusFrm::endScan(const QString& reason) {
    dropExchange();
    scan_.Cancel();  // nothing once it is finished
    scanning_ = false;
    returnLine();
    showScan();
    const QString counts = tr("Найдено устройств: %1; адресов, где отвечают несколько: %2.")
                               .arg(scan_.FoundCount())
                               .arg(scan_.CollisionCount());
    // Shown as a problem if the scan was cut short or any address is shared. Three devices and no
    // collisions after a full run give a plain message; the same run with one collision gives a
    // problem.
    showStatus(reason.isEmpty() ? counts : reason + QLatin1Char(' ') + counts,
               !reason.isEmpty() || scan_.CollisionCount() > 0);
    // Only a scan that ran to its end replaces the remembered devices, whatever its range; a
    // stopped one leaves them as they were. The memory is read, changed and written back, so the
    // chosen address in it survives. A shared address is kept without a description, as no single
    // device stands behind it.
    if (!scan_.Cancelled() && link_.memory && link_.keepMemory) {
        BusMemory memory = link_.memory();
        memory.devices.clear();
        for (const BusDevice& d : scan_.Devices()) {
            memory.devices.push_back({d.address, d.result == BusResult::Collision,
                                      d.result == BusResult::Collision
                                          ? std::string()
                                          : DescriptionLabel(d.description).toStdString()});
        }
        memory.seenAt = UtcNow(UtcPrecision::Seconds);
        memory.baudRate = link_.line->Port()->BaudRate();
        link_.keepMemory(memory);
    }
    // Reported after stopped scans too. The second value is true only if the scan finished and its
    // range ran from kFirst to kLast, so silence in a narrower range is not passed on as silence
    // of the whole line.
    link_.noteDevicesSeen(scan_.DevicesSeen(), !scan_.Cancelled() &&
                                                   scan_.From() == BusScan::kFirst &&
                                                   scan_.To() == BusScan::kLast);
    // Sent last, when the line is back, the list is drawn and the memory is saved, so a listener
    // finds the window at rest.
    emit scanFinished();
}

void TBusFrm::ClearResult() {
    if (Busy()) {
        return;
    }
    // An empty scan has no total, so showScan() falls back to the remembered rows when there is a
    // memory to read.
    scan_ = BusScan();
    showScan();
    showStatus(tr("Порт сменился: найдите устройства снова."), false);
}

void TBusFrm::showScan() {
    // Clearing the list deletes its items and the selection with them, so the selection is saved
    // as addresses and restored row by row below.
    const std::vector<std::uint8_t> selected = SelectedAddresses();
    DeviceList->clear();
    if (scan_.Total() == 0 && link_.memory) {
        showRemembered();
    }
    for (const BusDevice& d : scan_.Devices()) {
        auto* item = new QTreeWidgetItem(DeviceList);
        // The number itself is kept beside the text; SelectedAddresses() reads this value and
        // never parses the shown text.
        item->setData(AddressColumn, Qt::UserRole, d.address);
        item->setText(AddressColumn, Hex(d.address));
        if (d.result == BusResult::Collision) {
            item->setText(DescriptionColumn, tr("несколько устройств отвечают на этот адрес"));
            item->setForeground(DescriptionColumn, QColor(0xC0, 0x00, 0x00));
            // A row that stands for several devices cannot be selected, so it cannot be chosen,
            // renumbered or given a profile as if it were one device. An address selected earlier
            // loses its selection here when it turns into a collision.
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
            continue;
        }
        item->setText(DescriptionColumn, DescriptionLabel(d.description));
        // The counter cells stay empty until the counters have been read, so an unread device does
        // not look like one that counted 0.
        if (d.countersRead) {
            item->setText(InColumn, QString::number(d.in));
            item->setText(OutColumn, QString::number(d.out));
            // A door value that is neither open nor closed is shown as its hexadecimal number
            // instead of being forced into one of the two.
            item->setText(DoorColumn, d.door == kDoorOpen     ? tr("открыта")
                                      : d.door == kDoorClosed ? tr("закрыта")
                                                              : Hex(d.door));
        }
        item->setTextAlignment(InColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(OutColumn, Qt::AlignRight | Qt::AlignVCenter);
        if (std::find(selected.begin(), selected.end(), d.address) != selected.end()) {
            item->setSelected(true);
        }
    }
    // With a total of 0 the range becomes 0 to 1 and the value 0, which keeps the bar still.
    Progress->setRange(0, std::max(1, scan_.Total()));
    Progress->setValue(scan_.Total() > 0 ? scan_.Done() : 0);
    // No count before a scan: "0 из 1" would read as a scan of one address.
    Progress->setTextVisible(scan_.Total() > 0);
    updateButtons();
}

// Call only when link_.memory is set. These rows carry no address in UserRole and never enter
// scan_, so FoundAddresses() does not see them and the buttons for all devices stay off.
void TBusFrm::showRemembered() {
    const BusMemory memory = link_.memory();
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (const RememberedDevice& d : memory.devices) {
        auto* item = new QTreeWidgetItem(DeviceList);
        item->setText(AddressColumn, Hex(d.address));
        item->setText(DescriptionColumn, d.collision
                                             ? tr("несколько устройств отвечают на этот адрес")
                                             : QString::fromStdString(d.description));
        for (int c = 0; c < ColumnCount; ++c) {
            item->setForeground(c, grey);
        }
        // Seen at the last start, not now: nothing to choose or to write to until a scan.
        item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    }
}

QString TBusFrm::rememberedText() const {
    const BusMemory memory = link_.memory ? link_.memory() : BusMemory();
    // Nothing to tell if no finished scan was ever saved, or if it found nothing and no device was
    // chosen. The empty string makes the constructor show its usual hint.
    if (memory.seenAt.empty() || (memory.devices.empty() && !memory.chosen)) {
        return QString();
    }
    QString text = tr("Последний поиск: %1, %2 бит/с; найдено устройств: %3 — это данные с "
                      "прошлого раза, найдите устройства снова.")
                       .arg(QString::fromStdString(memory.seenAt))
                       .arg(memory.baudRate ? BaudRateValue(*memory.baudRate).value_or(0) : 0)
                       .arg(memory.devices.size());
    if (memory.chosen) {
        text += QLatin1Char(' ') + tr("Выбранное устройство: %1.").arg(Hex(*memory.chosen));
    }
    return text;
}

void TBusFrm::showStatus(const QString& text, bool problem) {
    ShowStatusLine(StatusLabel, text, problem);
}

// Call after any change of job, selection, result or port speed. Polling is the exception to the
// busy rule: its button stays enabled while it runs so that it can be switched off, and the count
// check stays available because CheckSelected() stops the polling itself.
void TBusFrm::updateButtons() {
    const bool busy = Busy() || scanning_ || searchingBaud_;
    LiveButton->setEnabled(live_ || (!busy && !FoundAddresses().empty()));
    ScanButton->setEnabled(!busy);
    CancelButton->setEnabled(scanning_ || searchingBaud_);
    FindBaudButton->setEnabled(!busy);
    AssignButton->setEnabled(!busy);
    // A found speed is offered only while it differs from the one the port already uses; otherwise
    // there would be nothing to keep.
    const bool keep = foundRate_ && *foundRate_ != link_.line->Port()->BaudRate();
    if (keep) {
        KeepBaudButton->setText(
            tr("Оставить %1 бит/с").arg(BaudRateValue(*foundRate_).value_or(0)));
    }
    KeepBaudButton->setVisible(keep);
    KeepBaudButton->setEnabled(!busy && keep);
    FromEdit->setEnabled(!busy);
    ToEdit->setEnabled(!busy);
    const bool one = SelectedAddresses().size() == 1;
    ChooseButton->setEnabled(!busy && one);
    RenumberButton->setEnabled(!busy && one);
    ApplySelectedButton->setEnabled(!busy && !SelectedAddresses().empty());
    ApplyAllButton->setEnabled(!busy && !FoundAddresses().empty());
    ResetAllButton->setEnabled(!busy && !FoundAddresses().empty());
    RecordButton->setEnabled(!busy && !FoundAddresses().empty());
    CheckSelectedButton->setEnabled((!busy || live_) && !checkable().empty() && link_.countCheck);
}

// Removes shared addresses from the selection: with 03, 05 and 09 selected and 05 shared, 03 and
// 09 remain. The binary search needs the shared addresses in ascending order, so it relies on
// scan_.Devices() being ordered by address.
std::vector<std::uint8_t> TBusFrm::checkable() const {
    std::vector<std::uint8_t> addresses = SelectedAddresses();
    const std::vector<std::uint8_t> collisions = CollisionAddresses();
    addresses.erase(std::remove_if(addresses.begin(), addresses.end(),
                                   [&collisions](std::uint8_t a) {
                                       return std::binary_search(collisions.begin(),
                                                                 collisions.end(), a);
                                   }),
                    addresses.end());
    return addresses;
}

void TBusFrm::CheckSelected() {
    // The addresses are copied before the polling stops and the window closes, so the check gets
    // what was selected at the press. Busy() is not asked here because live polling is allowed;
    // the other jobs are tested one by one.
    const std::vector<std::uint8_t> doors = checkable();
    if (doors.empty() || !link_.countCheck || scanning_ || searchingBaud_ || resetting_ ||
        change_) {
        return;
    }
    if (live_) {
        LiveButton->setChecked(false);  // the check asks the devices itself
    }
    // This window holds the main window and its other windows while it is open: it gives way to
    // the check's window (the scan stays for its next opening).
    close();
    link_.countCheck(doors);
}

// Sorted because Qt does not promise selected items in row order; callers thus get the addresses
// ascending, however the rows were clicked.
std::vector<std::uint8_t> TBusFrm::SelectedAddresses() const {
    std::vector<std::uint8_t> addresses;
    for (const QTreeWidgetItem* item : DeviceList->selectedItems()) {
        addresses.push_back(
            static_cast<std::uint8_t>(item->data(AddressColumn, Qt::UserRole).toUInt()));
    }
    std::sort(addresses.begin(), addresses.end());
    return addresses;
}

// Taken from the scan and not from the list, so neither the selection nor the greyed remembered
// rows affect it. Shared addresses are left out; CollisionAddresses() gives those.
std::vector<std::uint8_t> TBusFrm::FoundAddresses() const {
    std::vector<std::uint8_t> addresses;
    for (const BusDevice& d : scan_.Devices()) {
        if (d.result == BusResult::Found) {
            addresses.push_back(d.address);
        }
    }
    return addresses;
}

std::vector<std::uint8_t> TBusFrm::CollisionAddresses() const {
    std::vector<std::uint8_t> addresses;
    for (const BusDevice& d : scan_.Devices()) {
        if (d.result == BusResult::Collision) {
            addresses.push_back(d.address);
        }
    }
    return addresses;
}

// ---- new sensors ----

void TBusFrm::OpenAssign() {
    if (Busy() || scanning_) {
        return;
    }
    // The window is made on the first use and then kept, with this window as its parent and owner.
    // Its signal is connected only here, so opening it again does not add a second handler and a
    // second message.
    if (assignFrm_ == nullptr) {
        AssignLink link;
        link.line = link_.line;
        link.portStatusText = link_.portStatusText;
        // Worked out at each call, so a scan made after the window was created is taken into
        // account. Shared addresses count as taken too: a new sensor there would only add to the
        // collision.
        link.takenAddresses = [this] {
            std::vector<std::uint8_t> taken = FoundAddresses();
            const std::vector<std::uint8_t> shared = CollisionAddresses();
            taken.insert(taken.end(), shared.begin(), shared.end());
            return taken;
        };
        link.factoryAddress = link_.factoryAddress;
        link.keepFactoryAddress = link_.keepFactoryAddress;
        assignFrm_ = new TAssignFrm(std::move(link), this);
        connect(assignFrm_, &TAssignFrm::finished, this, [this] {
            // Without a job, or with no address given, the status line keeps what it said before.
            if (!assignFrm_->Job() || assignFrm_->Job()->Assigned().empty()) {
                return;
            }
            showStatus(tr("Новым датчикам даны адреса: %1. Найдите устройства снова, чтобы "
                          "увидеть их в списке.")
                           .arg(assignFrm_->Job()->Assigned().size()),
                       false);
        });
    }
    assignFrm_->show();
    assignFrm_->raise();
    assignFrm_->activateWindow();
}

// ---- profiles ----

void TBusFrm::ApplyProfileToSelected() {
    const std::vector<std::uint8_t> selected = SelectedAddresses();
    if (Busy() || scanning_ || searchingBaud_ || selected.empty()) {
        return;
    }
    link_.pollEnd();  // the apply window's requests are the only ones on the line
    // The second list, the shared addresses, is empty here because such rows cannot be selected;
    // ApplyProfileToAll() passes them separately from the devices found.
    link_.applyProfile(selected, {}, this);
}

void TBusFrm::ApplyProfileToAll() {
    const std::vector<std::uint8_t> found = FoundAddresses();
    if (Busy() || scanning_ || searchingBaud_ || found.empty()) {
        return;
    }
    link_.pollEnd();
    link_.applyProfile(found, CollisionAddresses(), this);
}

// ---- choosing and renumbering ----

void TBusFrm::ChooseSelected() {
    const std::vector<std::uint8_t> selected = SelectedAddresses();
    if (Busy() || selected.size() != 1) {
        return;
    }
    link_.setAddressField(selected.front());
    if (link_.memory && link_.keepMemory) {
        // Only the chosen address changes; the devices and the time of the last scan are written
        // back as they were read.
        BusMemory memory = link_.memory();
        memory.chosen = selected.front();
        link_.keepMemory(memory);
    }
    close();
}

// Everything that can be refused without asking the device is checked before the line is borrowed,
// so none of these early returns has a loan to give back.
void TBusFrm::RenumberSelected() {
    const std::vector<std::uint8_t> selected = SelectedAddresses();
    if (Busy() || selected.size() != 1) {
        return;
    }
    const std::uint8_t from = selected.front();
    const std::optional<std::uint8_t> to = FieldAddress(NewAddressEdit);
    if (!to) {
        showStatus(tr("Новый адрес: от 00 до FE, шестнадцатеричное число."), true);
        return;
    }
    if (*to == from) {
        showStatus(tr("У устройства уже адрес %1.").arg(Hex(from)), true);
        return;
    }
    if (!borrowLine()) {
        return;
    }
    // The old address is read first (several devices there would all move), then the new one
    // must stay silent (a slow device too), then the write: AddressChange's rules, as counterctl
    // follows them.
    change_.emplace(from, *to, false);
    renumberStep();
    updateButtons();
}

// Needs change_ to be set. The object decides which step is next and when the change is over; this
// function sends the request for that step, and the callback reports the outcome and calls it
// again.
void TBusFrm::renumberStep() {
    AddressChange& change = *change_;
    if (change.Ended()) {
        endRenumber();
        return;
    }
    const std::uint8_t from = change.Outcome().from;
    const std::uint8_t to = change.Outcome().to;
    QString cause;
    switch (change.Step()) {
        case AddressStep::CheckNew:
            showStatus(tr("Проверка: свободен ли адрес %1…").arg(Hex(to)), false);
            cause = tr("проверка адреса %1").arg(Hex(to));
            break;
        case AddressStep::Write:
            cause = tr("новый адрес устройству %1").arg(Hex(from));
            break;
        default:
            showStatus(tr("Проверка: одно ли устройство отвечает на адресе %1…").arg(Hex(from)),
                       false);
            cause = tr("проверка адреса %1").arg(Hex(from));
            break;
    }
    exchange(
        change.Request(), cause, change.WaitMs(kAnswerMs),
        [this](const Answer& a) { return change_ && change_->Expects(a); },
        [this](const Outcome& o) {
            // The change may have been ended elsewhere, as by the DeviceLost handler, which has
            // then already returned the line and reported it.
            if (!change_) {
                return;
            }
            if (o.notSent) {
                // A lost device ends here with its own message. A merely closed port is recorded
                // as the change's result, and endRenumber() reports it.
                if (o.deviceLost) {
                    change_.reset();
                    returnLine();
                    showStatus(tr("Запись адреса прервана: устройство отключено от компьютера."),
                               true);
                    updateButtons();
                    emit renumberFinished(false);
                    return;
                }
                change_->Failed(AddressStatus::PortLost);
            } else {
                // The noise mark and the answers that did not match go along with the answer, so
                // the change can judge from everything heard and not just from the expected reply.
                AddressReply reply;
                reply.answer = o.answer;
                reply.garbled = o.garbled;
                reply.others = o.others;
                change_->Told(reply);
            }
            renumberStep();
        });
}

void TBusFrm::endRenumber() {
    // Copied, because the reset on the next line destroys the object that holds it.
    const AddressOutcome out = change_->Outcome();
    change_.reset();
    returnLine();
    const QString from = Hex(out.from);
    const QString to = Hex(out.to);
    const bool ok = out.status == AddressStatus::Done;
    switch (out.status) {
        case AddressStatus::Done:
            // The scan's own record is updated, so the list shows the new address without another
            // search of the line.
            scan_.Renumbered(out.from, out.to);
            showScan();
            showStatus(tr("Устройство %1 получило адрес %2.").arg(from, to), false);
            break;
        case AddressStatus::PortLost:
            showStatus(tr("Адрес не записан: порт закрыт."), true);
            break;
        case AddressStatus::OldShared:
            showStatus(tr("На адресе %1 отвечают несколько устройств: новый адрес получили бы все "
                          "они. Адрес не записан.")
                           .arg(from),
                       true);
            break;
        case AddressStatus::OldSilent:
            showStatus(tr("Устройство %1 не отвечает. Адрес не записан.").arg(from), true);
            break;
        case AddressStatus::NewTaken:
            showStatus(tr("Адрес %1 занят: на нём отвечает устройство. Устройству %2 адрес не "
                          "записан.")
                           .arg(to, from),
                       true);
            break;
        case AddressStatus::NewShared:
            showStatus(tr("Адрес %1 занят: на нём отвечают несколько устройств. Устройству %2 "
                          "адрес не записан.")
                           .arg(to, from),
                       true);
            break;
        // The write was not confirmed, so it is unknown which address the device now has. The
        // scan's record is left alone and the user is asked to search again.
        default:
            showStatus(tr("Устройство %1 не подтвердило новый адрес %2: найдите устройства снова.")
                           .arg(from, to),
                       true);
            break;
    }
    updateButtons();
    // True only for a confirmed change. Sent after the line is back and the buttons are updated,
    // so a listener may start its next job at once.
    emit renumberFinished(ok);
}

// ---- keys and closing ----

void TBusFrm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (live_) {
            LiveButton->setChecked(false);
        } else if (scanning_ || searchingBaud_) {
            Guarded(this, [this] { CancelScan(); });
        } else if (!Busy()) {
            close();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

// Polling and searches are stopped first, and closing then goes on. The order matters: tested
// first, Busy() could refuse the close because of a job that may simply be stopped.
void TBusFrm::closeEvent(QCloseEvent* event) {
    if (live_) {
        LiveButton->setChecked(false);
    }
    if (scanning_ || searchingBaud_) {
        Guarded(this, [this] { CancelScan(); });
    } else if (Busy()) {
        event->ignore();  // an address write is on the line: its answer decides the list
        return;
    }
    QWidget::closeEvent(event);
}
