/*
 * Builds the modal dialog that edits a serial port's settings and applies the result to the port.
 * RunSettingsDialog fills the controls from the port, runs the dialog and, once it is accepted,
 * hands the choices back through the port's setters. List positions and radio button ids double as
 * enumeration ordinals, so the item order must follow the enumerations. The device names of the
 * slots are edited in names_ and compared with original_, the copy taken when the dialog was
 * filled. A timer looks for devices again while the dialog is open, and filling_ marks changes of
 * the device field that the code itself makes, so that they are not stored as the user's.
 */
#include "TSerialFrm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>

#include "PortPlatform.h"
#include "PortProblem.h"
#include "TComPort.h"

namespace {

// The dialog is laid out in pixels for an Arial-sized font of 11 pixels.
constexpr int kFontPixels = 11;
constexpr int kPresetFontPixels = 10;  // the preset buttons are the small ones
constexpr int kClientWidth = 395;
// The designed 327 pixels and the device row beneath "Common Settings".
constexpr int kDeviceRowHeight = 66;
constexpr int kClientHeight = 327 + kDeviceRowHeight;

// Draws a list's items with the text of another role in the opened list, so the closed list keeps
// its own item text ("COM 1") while the opened one says more ("COM 1 — /dev/ttyUSB0").
class RoleTextDelegate : public QStyledItemDelegate {
public:
    RoleTextDelegate(int role, QObject* parent) : QStyledItemDelegate(parent), role_(role) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base class fills the option with the item's own text first, so an item without text
        // in the other role keeps that one. Called after the replacement, it would overwrite it.
        QStyledItemDelegate::initStyleOption(option, index);
        const QString text = index.data(role_).toString();
        if (!text.isEmpty()) {
            option->text = text;
        }
    }

private:
    int role_;
};

// The opened list is as wide as its longest line.
void FitPopup(QComboBox* combo, int role) {
    // Starts from the closed list's width, so the popup never gets narrower than the box. With a
    // box of 100 pixels and a longest text of 230, the view gets 230 + 32 = 262.
    int widest = combo->width();
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemData(i, role).toString();
        widest = std::max(widest, combo->fontMetrics().horizontalAdvance(text) + 32);
    }
    // Set on the view alone: the closed list keeps its designed geometry.
    combo->view()->setMinimumWidth(widest);
}

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QComboBox* makeList(QWidget* parent, const char* name, const QStringList& items,
                    const QRect& geometry, QLabel* buddy) {
    auto* combo = new QComboBox(parent);  // not editable: pick-only
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    // As many visible rows as items, so the opened list needs no scrolling.
    combo->setMaxVisibleItems(items.size());
    combo->setGeometry(geometry);
    // The label takes the keyboard shortcut and the accessible name to the list, so it has to
    // exist before the list is made.
    buddy->setBuddy(combo);
    return combo;
}

// A titled group of radio buttons, one column, button id = item index.
QButtonGroup* makeRadioGroup(QGroupBox* box, const char* prefix, const QStringList& items) {
    auto* group = new QButtonGroup(box);
    group->setObjectName(QLatin1String(prefix) + QLatin1String("Buttons"));
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        radio->setObjectName(QLatin1String(prefix) + QString::number(i));
        // Rows are 18 pixels apart: the fourth button (i = 3) starts at 18 + 54 = 72 and ends at
        // 89, inside the 94 pixels of the group boxes used here.
        radio->setGeometry(10, 18 + 18 * i, box->width() - 16, 17);
        // The id is the item's position, which Fill and StoreFlowControl exchange with the flow
        // control enumerations. Reordering the texts would change what is stored.
        group->addButton(radio, i);
    }
    return group;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& text,
                     const QRect& geometry) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QLatin1String(name));
    check->setGeometry(geometry);
    return check;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text,
                        const QRect& geometry) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // In a dialog a push button is auto-default unless told otherwise and would take over the
    // Enter key when focused. Switched off, Enter stays with btOK, the default button.
    button->setAutoDefault(false);
    return button;
}

void setListIndex(QComboBox* combo, int value) {
    // A value outside the list selects nothing instead of a wrong item: 3 in a list of three gives
    // -1. chosen() then returns the port's current value, so accepting the dialog leaves such a
    // setting as it was.
    combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
}

// The ordinal chosen in a list; the current one when nothing is selected.
template <typename E>
E chosen(const QComboBox* combo, E current) {
    const int index = combo->currentIndex();
    // The cast is unchecked: it holds because the lists are filled in the order of the
    // enumeration's ordinals.
    return index < 0 ? current : static_cast<E>(index);
}

}  // namespace

// Creates the controls at fixed pixel positions and connects their signals afterwards, so that the
// slots do not run on a half-built dialog. The child widgets belong to their Qt parents and need
// no deleting. The port's values come later, with Fill.
TSerialFrm::TSerialFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SerialFrm"));
    setWindowTitle(tr("Communication Settings"));
    setModal(true);
    // Dialog frame: title bar with close box only, no resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kFontPixels);
    setFont(font);
    setFixedSize(kClientWidth, kClientHeight);

    // ---- Common Settings ----
    gbCommon = new QGroupBox(tr("Common Settings"), this);
    gbCommon->setObjectName(QStringLiteral("gbCommon"));
    gbCommon->setGeometry(8, 4, 379, 108);

    lbPort = makeLabel(gbCommon, "lbPort", tr("Comm Port"), QRect(12, 22, 64, 21));
    QStringList ports;
    for (int i = 1; i <= kDevicePortCount; ++i) {
        // The texts count from 1 and the positions from 0: slot 0 is "COM 1".
        ports << QStringLiteral("COM %1").arg(i);
    }
    cbPort = makeList(gbCommon, "cbPort", ports, QRect(80, 22, 100, 21), lbPort);

    lbBaudRate = makeLabel(gbCommon, "lbBaudRate", tr("Baud Rate"), QRect(12, 50, 64, 21));
    QStringList rates;
    for (int i = 0; i < kBaudRateCount; ++i) {
        // Item i shows the value of ordinal i, which lets the list index be cast back to
        // TBaudRate. The result is dereferenced without a check, so each ordinal below
        // kBaudRateCount must have a value.
        rates << QString::number(*BaudRateValue(static_cast<TBaudRate>(i)));
    }
    cbBaudRate = makeList(gbCommon, "cbBaudRate", rates, QRect(80, 50, 100, 21), lbBaudRate);

    lbStopBits = makeLabel(gbCommon, "lbStopBits", tr("Stop Bits"), QRect(12, 78, 64, 21));
    // The position is the stop bits ordinal, so 1.5 has to stay between 1 and 2.
    cbStopBits = makeList(gbCommon, "cbStopBits",
                          {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")},
                          QRect(80, 78, 100, 21), lbStopBits);

    lbDataBits = makeLabel(gbCommon, "lbDataBits", tr("Data Bits"), QRect(200, 22, 62, 21));
    QStringList dataBits;
    for (int i = 0; i < kDataBitsCount; ++i) {
        dataBits << QString::number(*DataBitsValue(static_cast<TDataBits>(i)));
    }
    cbDataBits = makeList(gbCommon, "cbDataBits", dataBits, QRect(266, 22, 101, 21), lbDataBits);

    lbParity = makeLabel(gbCommon, "lbParity", tr("Parity"), QRect(200, 50, 62, 21));
    // The order is that of the parity ordinals; the translated texts are for display and are never
    // read back.
    cbParity =
        makeList(gbCommon, "cbParity", {tr("None"), tr("Odd"), tr("Even"), tr("Mark"), tr("Space")},
                 QRect(266, 50, 101, 21), lbParity);

    // ---- the device of the selected slot (beside the designed controls) ----
    cbPort->setItemDelegate(new RoleTextDelegate(kSlotDeviceRole, cbPort));
    lbDevice = makeLabel(this, "lbDevice", tr("Device"), QRect(20, 118, 60, 21));
    cbDevice = new QComboBox(this);
    cbDevice->setObjectName(QStringLiteral("cbDevice"));
    cbDevice->setEditable(true);
    // Typed text stays in the edit field and Enter does not add it to the list, which holds just
    // the devices found present.
    cbDevice->setInsertPolicy(QComboBox::NoInsert);
    cbDevice->setGeometry(88, 118, 291, 21);
    // The item text is the path and the opened list shows the description. Picking a line
    // therefore puts the bare path into the field, where onDeviceEdited takes it like typed text.
    cbDevice->setItemDelegate(new RoleTextDelegate(kDeviceDescriptionRole, cbDevice));
    lbDevice->setBuddy(cbDevice);
    cbDevice->lineEdit()->setAccessibleName(lbDevice->text());  // the field a reader lands in
    lbDeviceInfo = new QLabel(this);
    lbDeviceInfo->setObjectName(QStringLiteral("lbDeviceInfo"));
    lbDeviceInfo->setTextFormat(Qt::PlainText);  // device texts are shown as they are
    lbDeviceInfo->setWordWrap(true);
    lbDeviceInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Ends at 142 + 40 = 182, exactly where the flow control group begins (116 + 66).
    lbDeviceInfo->setGeometry(88, 142, 291, 40);  // three lines

    // ---- Flow Control ----
    gbFlow = new QGroupBox(tr("Flow Control"), this);
    gbFlow->setObjectName(QStringLiteral("gbFlow"));
    gbFlow->setGeometry(8, 116 + kDeviceRowHeight, 379, 168);

    rgRts = new QGroupBox(tr("Rts input flow control"), gbFlow);
    rgRts->setObjectName(QStringLiteral("rgRts"));
    rgRts->setGeometry(8, 16, 124, 94);
    rtsButtons = makeRadioGroup(rgRts, "rbRts",
                                {tr("Disable"), tr("Enable"), tr("Handshake"), tr("Toggle")});

    rgDtr = new QGroupBox(tr("Dtr input flow control"), gbFlow);
    rgDtr->setObjectName(QStringLiteral("rgDtr"));
    rgDtr->setGeometry(138, 16, 124, 94);
    dtrButtons = makeRadioGroup(rgDtr, "rbDtr", {tr("Disable"), tr("Enable"), tr("Handshake")});

    QFont presetFont = font;
    presetFont.setPixelSize(kPresetFontPixels);
    SpeedButton1 =
        makeButton(gbFlow, "SpeedButton1", tr("Hardware (Rts/Cts)"), QRect(268, 20, 103, 20));
    SpeedButton2 =
        makeButton(gbFlow, "SpeedButton2", tr("Hardware (Dtr/Dsr)"), QRect(268, 44, 103, 20));
    SpeedButton3 =
        makeButton(gbFlow, "SpeedButton3", tr("Software (Xon/Xoff)"), QRect(268, 68, 103, 20));
    SpeedButton4 = makeButton(gbFlow, "SpeedButton4", tr("Clear all"), QRect(268, 92, 103, 20));
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) {
        b->setFont(presetFont);
    }

    chkCtsFlow =
        makeCheck(gbFlow, "chkCtsFlow", tr("Cts output flow control"), QRect(12, 118, 170, 17));
    chkDsrFlow =
        makeCheck(gbFlow, "chkDsrFlow", tr("Dsr output flow control"), QRect(12, 140, 170, 17));
    chkXonXoffOut = makeCheck(gbFlow, "chkXonXoffOut", tr("Xon/Xoff output flow control"),
                              QRect(192, 118, 180, 17));
    chkXonXoffIn = makeCheck(gbFlow, "chkXonXoffIn", tr("Xon/Xoff input flow control"),
                             QRect(192, 140, 180, 17));

    // ---- OK / Cancel ----
    btOK = makeButton(this, "btOK", tr("OK"), QRect(228, 294 + kDeviceRowHeight, 75, 25));
    btOK->setDefault(true);
    btCancel =
        makeButton(this, "btCancel", tr("Cancel"), QRect(312, 294 + kDeviceRowHeight, 75, 25));

    // Goes to the dialog's own accept, which checks the changed devices before it lets the dialog
    // close.
    connect(btOK, &QPushButton::clicked, this, &TSerialFrm::accept);
    // Connected after the list was filled, because adding the first item already moves the current
    // index to 0.
    connect(cbPort, &QComboBox::currentIndexChanged, this, &TSerialFrm::onSlotChanged);
    // This signal also comes when the code sets or clears the text. onDeviceEdited tells the two
    // apart by filling_.
    connect(cbDevice, &QComboBox::editTextChanged, this, &TSerialFrm::onDeviceEdited);
    // A device plugged in or pulled out while the dialog is open shows at once.
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setInterval(1000);
    connect(refreshTimer_, &QTimer::timeout, this, &TSerialFrm::RefreshDevices);
    refreshTimer_->start();
    // The first filling does not wait for the timer. The names are still empty here, so the text
    // shown is provisional until Fill.
    RefreshDevices();
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton1, &QPushButton::clicked, this, &TSerialFrm::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TSerialFrm::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TSerialFrm::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TSerialFrm::SpeedButton4Click);
}

TSerialFrm::~TSerialFrm() = default;

int TSerialFrm::RadioIndex(const QButtonGroup* group) {
    // Gives -1 when no button is checked.
    return group->checkedId();
}

void TSerialFrm::SetRadioIndex(QButtonGroup* group, int index) {
    // An index without a button, such as -1, gives null and falls through to clearing the group.
    // Otherwise the group's exclusivity unchecks the previous button.
    if (QAbstractButton* button = group->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group does not let its last checked button go; drop exclusivity for a moment.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) {
        button->setChecked(false);
    }
    group->setExclusive(true);
}

// Loads the dialog from the port and a flow control value. The names come first, because the slot
// list and the device field are both derived from them.
void TSerialFrm::Fill(const TComPort& port, const TComFlowControl& flow) {
    names_ = port.PortNames();
    // The state to compare with: accept checks only entries that differ from it, and
    // DeviceInfoText drops the port's reason once the entry differs.
    original_ = names_;
    showSlotDevices();
    setListIndex(cbPort, port.Port());
    // Called directly as well, because an unchanged index sends no signal: after construction the
    // list already stands at 0, so a port on COM 1 would otherwise leave the device field
    // unfilled.
    onSlotChanged(cbPort->currentIndex());
    setListIndex(cbBaudRate, port.BaudRate());
    setListIndex(cbStopBits, port.StopBits());
    setListIndex(cbDataBits, port.DataBits());
    setListIndex(cbParity, port.ParityBits());
    chkCtsFlow->setChecked(flow.OutCTSFlow);
    chkDsrFlow->setChecked(flow.OutDSRFlow);
    chkXonXoffOut->setChecked(flow.XonXoffOut);
    chkXonXoffIn->setChecked(flow.XonXoffIn);
    SetRadioIndex(rtsButtons, flow.ControlRTS);
    SetRadioIndex(dtrButtons, flow.ControlDTR);
}

// The reason is kept together with its slot, not just written to the label, since the timer and
// each change of slot or device compute the label's text anew.
void TSerialFrm::ShowPortReason(int slot, const QString& reason) {
    reasonSlot_ = slot;
    reason_ = reason;
    lbDeviceInfo->setText(DeviceInfoText());
}

void TSerialFrm::RefreshDevices() {
    const QList<PresentPort> devices = present_.List();
    // Devices are compared by position, path and by-id path. An unchanged list is not rebuilt, so
    // an opened popup is not disturbed every second.
    bool same = devices.size() == devices_.size();
    for (qsizetype i = 0; same && i < devices.size(); ++i) {
        same = devices[i].path == devices_[i].path && devices[i].byIdPath == devices_[i].byIdPath;
    }
    if (!same || cbDevice->count() == 0) {
        devices_ = devices;
        // Rebuilding the list must not change what the user typed.
        const QString typed = cbDevice->currentText();
        // Clearing and refilling the list changes the edit text. Without the flag onDeviceEdited
        // would store those passing texts as the slot's device.
        filling_ = true;
        cbDevice->clear();
        for (const PresentPort& device : devices_) {
            cbDevice->addItem(device.StablePath());
            cbDevice->setItemData(cbDevice->count() - 1, PresentPorts::Describe(device),
                                  kDeviceDescriptionRole);
            cbDevice->setItemData(cbDevice->count() - 1, PresentPorts::Describe(device),
                                  Qt::ToolTipRole);
        }
        FitPopup(cbDevice, kDeviceDescriptionRole);
        cbDevice->setEditText(typed);
        filling_ = false;
    }
    // Recomputed even when the list is the same, because the entry's problem also depends on the
    // file system, for instance on a link whose target has gone.
    lbDeviceInfo->setText(DeviceInfoText());
}

// Writes the second text of each slot from names_, so the opened port list shows edits not yet
// accepted. The item text stays "COM n".
void TSerialFrm::showSlotDevices() {
    for (int slot = 0; slot < cbPort->count(); ++slot) {
        const QString device = PresentPorts::SlotDevice(names_, slot);
        // The device goes in last, so a percent sign followed by a digit in its name is not taken
        // for a place to fill.
        cbPort->setItemData(slot, QStringLiteral("COM %1 — %2").arg(slot + 1).arg(device),
                            kSlotDeviceRole);
    }
    FitPopup(cbPort, kSlotDeviceRole);
}

// Shows the device of the newly chosen slot. With no slot chosen (-1) the field is disabled and
// emptied; filling_ keeps this from being stored as an edit.
void TSerialFrm::onSlotChanged(int slot) {
    filling_ = true;
    cbDevice->setEnabled(slot >= 0 && slot < kDevicePortCount);
    cbDevice->setEditText(
        slot >= 0 && slot < kDevicePortCount ? PresentPorts::SlotDevice(names_, slot) : QString());
    filling_ = false;
    lbDeviceInfo->setText(DeviceInfoText());
}

// An entry equal to the slot's default is stored as no entry, so the file only holds choices.
void TSerialFrm::onDeviceEdited(const QString& text) {
    const int slot = cbPort->currentIndex();
    if (filling_ || slot < 0 || slot >= kDevicePortCount) {
        return;
    }
    // With no names given, SlotDevice returns the slot's default, which is what the typed text is
    // compared with.
    const std::array<QString, kDevicePortCount> none{};
    names_[static_cast<size_t>(slot)] =
        text == PresentPorts::SlotDevice(none, slot) ? QString() : text;
    // Updates only the texts of the port list. The device field is left alone, since the user is
    // typing in it.
    showSlotDevices();
    lbDeviceInfo->setText(DeviceInfoText());
}

// Returns why an entry cannot be used as a device, or an empty string. The name itself is checked
// before anything is looked up, and the first problem found is the one reported.
QString TSerialFrm::entryProblem(const QString& entry) const {
    const std::string name = entry.toStdString();
    if (const std::string bad = DeviceNameProblem(name); !bad.empty()) {
        return Utf8(bad);
    }
    const QFileInfo info(entry);
    // exists() follows the link and isSymLink() looks at the link itself, so both together mean a
    // link without a target. It is tested before the general "not found" to give the more exact
    // message.
    if (info.isSymLink() && !info.exists()) {
        return tr("ссылка никуда не указывает: устройство не подключено");
    }
    PresentPort found;
    // A device in the list of present ports needs no file test, which matters where a port name is
    // not a path in the file system.
    if (present_.Find(entry, &found)) {
        return QString();
    }
    if (!info.exists()) {
        return tr("устройство не найдено");
    }
    // Where devices are nodes in the file system, a folder or a plain file is none.
    if (PortPlatform::kDevicesAreFileNodes && (info.isDir() || info.isFile())) {
        return tr("это не последовательный порт: не символьное устройство");
    }
    // A path that exists but is not among the listed ports is accepted, so a device the search
    // does not report can still be typed in.
    return QString();
}

// Chooses the text beneath the device field in this order: the reason given for the port, a
// problem with the entry, the description of the device found, and last the entry itself.
QString TSerialFrm::DeviceInfoText() const {
    const int slot = cbPort->currentIndex();
    if (slot < 0 || slot >= kDevicePortCount) {
        return QString();
    }
    const QString entry = PresentPorts::SlotDevice(names_, slot);
    const bool changed = names_[static_cast<size_t>(slot)] != original_[static_cast<size_t>(slot)];
    // The reason belongs to the device the dialog was opened with. Editing that slot's entry hides
    // it, and typing the old entry again brings it back.
    if (!changed && slot == reasonSlot_ && !reason_.isEmpty()) {
        return reason_;
    }
    if (const QString problem = entryProblem(entry); !problem.isEmpty()) {
        return problem;
    }
    PresentPort found;
    if (present_.Find(entry, &found)) {
        found.byIdPath.clear();  // the chooser shows it already: say what it points to
        return PresentPorts::Describe(found);
    }
    return entry;
}

// Closes the dialog only if no changed entry has a problem; the first bad slot, counted from COM
// 1, stops it.
void TSerialFrm::accept() {
    for (int slot = 0; slot < kDevicePortCount; ++slot) {
        const auto i = static_cast<size_t>(slot);
        // Untouched slots are skipped, so a device that is merely unplugged does not keep the user
        // from changing the baud rate. An empty entry stands for the default and is not checked
        // either.
        if (names_[i] == original_[i] || names_[i].isEmpty()) {
            continue;
        }
        if (const QString problem = entryProblem(names_[i]); !problem.isEmpty()) {
            // Shown next to the device, with its slot selected; the dialog stays open.
            setListIndex(cbPort, slot);
            // Written after the slot is selected: a change of slot runs onSlotChanged, which sets
            // the label itself and would replace this text.
            lbDeviceInfo->setText(QStringLiteral("COM %1: %2").arg(slot + 1).arg(problem));
            return;
        }
    }
    QDialog::accept();
}

// Writes the controls into the caller's value. Fields the dialog does not show keep what they had,
// so the caller should pass a copy of the port's current flow control.
void TSerialFrm::StoreFlowControl(TComFlowControl& flow) const {
    flow.OutCTSFlow = chkCtsFlow->isChecked();
    flow.OutDSRFlow = chkDsrFlow->isChecked();
    flow.XonXoffOut = chkXonXoffOut->isChecked();
    flow.XonXoffIn = chkXonXoffIn->isChecked();
    // With no button checked (-1) the old value stays, instead of -1 being cast to the
    // enumeration.
    if (const int rts = RadioIndex(rtsButtons); rts >= 0) {
        flow.ControlRTS = static_cast<TRTSFlowControl>(rts);
    }
    if (const int dtr = RadioIndex(dtrButtons); dtr >= 0) {
        flow.ControlDTR = static_cast<TDTRFlowControl>(dtr);
    }
}

void TSerialFrm::SpeedButton1Click() {
    // The presets add to what is set and clear nothing: this one followed by the software preset
    // leaves both kinds of flow control on. "Clear all" is the way back.
    SetRadioIndex(rtsButtons, rtsHandshake);
    chkCtsFlow->setChecked(true);
}

void TSerialFrm::SpeedButton2Click() {
    SetRadioIndex(dtrButtons, dtrHandshake);
    chkDsrFlow->setChecked(true);
}

void TSerialFrm::SpeedButton3Click() {
    chkXonXoffOut->setChecked(true);
    chkXonXoffIn->setChecked(true);
}

void TSerialFrm::SpeedButton4Click() {
    chkCtsFlow->setChecked(false);
    chkDsrFlow->setChecked(false);
    chkXonXoffOut->setChecked(false);
    chkXonXoffIn->setChecked(false);
    // Selects the "Disable" buttons. An empty selection would not do, since StoreFlowControl then
    // keeps the former value.
    SetRadioIndex(rtsButtons, rtsDisable);
    SetRadioIndex(dtrButtons, dtrDisable);
}

namespace {
// One hook for the whole process. As a local static it is constructed at the first call, so it can
// be set even during the initialization of other static objects.
TSerialFrm::ShowHook& showHook() {
    static TSerialFrm::ShowHook hook;
    return hook;
}
}  // namespace

void TSerialFrm::SetShowHook(ShowHook hook) {
    showHook() = std::move(hook);
}
// Returns a reference to the shared hook, which SetShowHook changes; a caller about to run it
// should take a copy.
const TSerialFrm::ShowHook& TSerialFrm::CurrentShowHook() {
    return showHook();
}

// Runs the dialog on the port and returns true once accepted choices were applied, even if they
// equal the old ones. Cancel or the close box returns false before any setter is called.
bool RunSettingsDialog(TComPort& port, QWidget* parent, const QString& reason) {
    TSerialFrm dialog(parent);
    TComFlowControl flow = port.FlowControl();  // the dialog's own copy
    dialog.Fill(port, flow);
    dialog.ShowPortReason(port.Port(), reason);
    // A copy, so a hook may replace or remove itself while it runs.
    if (const TSerialFrm::ShowHook hook = TSerialFrm::CurrentShowHook()) {
        // Runs on the filled dialog before exec, so it sees the port's values and can still change
        // the controls.
        hook(dialog);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Each setter applies to an open port at once; an error stops here with the earlier ones kept.
    // The slots' devices go with the Port: a new device for the open slot reopens the port.
    port.SetPortNames(dialog.PortNames());
    // The list's index is the port's ordinal; with nothing selected the present port is set again.
    port.SetPort(chosen(dialog.cbPort, port.Port()));
    port.SetBaudRate(chosen(dialog.cbBaudRate, port.BaudRate()));
    port.SetStopBits(chosen(dialog.cbStopBits, port.StopBits()));
    port.SetDataBits(chosen(dialog.cbDataBits, port.DataBits()));
    // The parity is stored, not applied by itself; assigning the flow control applies the whole
    // line configuration with it. An equal flow control would apply nothing, and a new parity
    // alone must still reach an open line, so then the parity's own setter applies it.
    const TParityBits parity = chosen(dialog.cbParity, port.ParityBits());
    // flow began as the port's own value, so it differs afterwards only where a control was
    // changed.
    dialog.StoreFlowControl(flow);
    if (flow == port.FlowControl()) {
        // Example: None to Even with the same flow control comes here. If Rts also goes from
        // Disable to Handshake, the other branch stores Even first and SetFlowControl applies both
        // in one step.
        port.SetParityBits(parity);
    } else {
        port.StoreParityBits(parity);
        port.SetFlowControl(flow);
    }
    return true;
}
