#include "TSerialFrm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include "TComPort.h"

namespace {

// The dialog is laid out in pixels for an Arial-sized font of 11 pixels.
constexpr int kFontPixels = 11;
constexpr int kPresetFontPixels = 10;  // the preset buttons are the small ones
constexpr int kClientWidth = 395;
constexpr int kClientHeight = 327;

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
    combo->setMaxVisibleItems(items.size());
    combo->setGeometry(geometry);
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
        radio->setGeometry(10, 18 + 18 * i, box->width() - 16, 17);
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
    button->setAutoDefault(false);
    return button;
}

void setListIndex(QComboBox* combo, int value) {
    combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
}

// The ordinal chosen in a list; the current one when nothing is selected.
template <typename E>
E chosen(const QComboBox* combo, E current) {
    const int index = combo->currentIndex();
    return index < 0 ? current : static_cast<E>(index);
}

}  // namespace

TSerialFrm::TSerialFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SerialFrm"));
    setWindowTitle(QStringLiteral("Communication Settings"));
    setModal(true);
    // Dialog frame: title bar with close box only, no resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kFontPixels);
    setFont(font);
    setFixedSize(kClientWidth, kClientHeight);

    // ---- Common Settings ----
    gbCommon = new QGroupBox(QStringLiteral("Common Settings"), this);
    gbCommon->setObjectName(QStringLiteral("gbCommon"));
    gbCommon->setGeometry(8, 4, 379, 108);

    lbPort = makeLabel(gbCommon, "lbPort", QStringLiteral("Comm Port"), QRect(12, 22, 64, 21));
    QStringList ports;
    for (int i = 1; i <= kDevicePortCount; ++i) {
        ports << QStringLiteral("COM %1").arg(i);
    }
    cbPort = makeList(gbCommon, "cbPort", ports, QRect(80, 22, 100, 21), lbPort);

    lbBaudRate =
        makeLabel(gbCommon, "lbBaudRate", QStringLiteral("Baud Rate"), QRect(12, 50, 64, 21));
    QStringList rates;
    for (int i = 0; i < kBaudRateCount; ++i) {
        rates << QString::number(*BaudRateValue(static_cast<TBaudRate>(i)));
    }
    cbBaudRate = makeList(gbCommon, "cbBaudRate", rates, QRect(80, 50, 100, 21), lbBaudRate);

    lbStopBits =
        makeLabel(gbCommon, "lbStopBits", QStringLiteral("Stop Bits"), QRect(12, 78, 64, 21));
    cbStopBits = makeList(gbCommon, "cbStopBits",
                          {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")},
                          QRect(80, 78, 100, 21), lbStopBits);

    lbDataBits =
        makeLabel(gbCommon, "lbDataBits", QStringLiteral("Data Bits"), QRect(200, 22, 62, 21));
    QStringList dataBits;
    for (int i = 0; i < kDataBitsCount; ++i) {
        dataBits << QString::number(*DataBitsValue(static_cast<TDataBits>(i)));
    }
    cbDataBits = makeList(gbCommon, "cbDataBits", dataBits, QRect(266, 22, 101, 21), lbDataBits);

    lbParity = makeLabel(gbCommon, "lbParity", QStringLiteral("Parity"), QRect(200, 50, 62, 21));
    cbParity = makeList(gbCommon, "cbParity",
                        {QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even"),
                         QStringLiteral("Mark"), QStringLiteral("Space")},
                        QRect(266, 50, 101, 21), lbParity);

    // ---- Flow Control ----
    gbFlow = new QGroupBox(QStringLiteral("Flow Control"), this);
    gbFlow->setObjectName(QStringLiteral("gbFlow"));
    gbFlow->setGeometry(8, 116, 379, 168);

    rgRts = new QGroupBox(QStringLiteral("Rts input flow control"), gbFlow);
    rgRts->setObjectName(QStringLiteral("rgRts"));
    rgRts->setGeometry(8, 16, 124, 94);
    rtsButtons = makeRadioGroup(rgRts, "rbRts",
                                {QStringLiteral("Disable"), QStringLiteral("Enable"),
                                 QStringLiteral("Handshake"), QStringLiteral("Toggle")});

    rgDtr = new QGroupBox(QStringLiteral("Dtr input flow control"), gbFlow);
    rgDtr->setObjectName(QStringLiteral("rgDtr"));
    rgDtr->setGeometry(138, 16, 124, 94);
    dtrButtons = makeRadioGroup(
        rgDtr, "rbDtr",
        {QStringLiteral("Disable"), QStringLiteral("Enable"), QStringLiteral("Handshake")});

    QFont presetFont = font;
    presetFont.setPixelSize(kPresetFontPixels);
    SpeedButton1 = makeButton(gbFlow, "SpeedButton1", QStringLiteral("Hardware (Rts/Cts)"),
                              QRect(268, 20, 103, 20));
    SpeedButton2 = makeButton(gbFlow, "SpeedButton2", QStringLiteral("Hardware (Dtr/Dsr)"),
                              QRect(268, 44, 103, 20));
    SpeedButton3 = makeButton(gbFlow, "SpeedButton3", QStringLiteral("Software (Xon/Xoff)"),
                              QRect(268, 68, 103, 20));
    SpeedButton4 =
        makeButton(gbFlow, "SpeedButton4", QStringLiteral("Clear all"), QRect(268, 92, 103, 20));
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) {
        b->setFont(presetFont);
    }

    chkCtsFlow = makeCheck(gbFlow, "chkCtsFlow", QStringLiteral("Cts output flow control"),
                           QRect(12, 118, 170, 17));
    chkDsrFlow = makeCheck(gbFlow, "chkDsrFlow", QStringLiteral("Dsr output flow control"),
                           QRect(12, 140, 170, 17));
    chkXonXoffOut =
        makeCheck(gbFlow, "chkXonXoffOut", QStringLiteral("Xon/Xoff output flow control"),
                  QRect(192, 118, 180, 17));
    chkXonXoffIn = makeCheck(gbFlow, "chkXonXoffIn", QStringLiteral("Xon/Xoff input flow control"),
                             QRect(192, 140, 180, 17));

    // ---- OK / Cancel ----
    btOK = makeButton(this, "btOK", QStringLiteral("OK"), QRect(228, 294, 75, 25));
    btOK->setDefault(true);
    btCancel = makeButton(this, "btCancel", QStringLiteral("Cancel"), QRect(312, 294, 75, 25));

    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton1, &QPushButton::clicked, this, &TSerialFrm::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TSerialFrm::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TSerialFrm::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TSerialFrm::SpeedButton4Click);
}

TSerialFrm::~TSerialFrm() = default;

int TSerialFrm::RadioIndex(const QButtonGroup* group) {
    return group->checkedId();
}

void TSerialFrm::SetRadioIndex(QButtonGroup* group, int index) {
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

void TSerialFrm::Fill(const TComPort& port, const TComFlowControl& flow) {
    setListIndex(cbPort, port.Port());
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

void TSerialFrm::StoreFlowControl(TComFlowControl& flow) const {
    flow.OutCTSFlow = chkCtsFlow->isChecked();
    flow.OutDSRFlow = chkDsrFlow->isChecked();
    flow.XonXoffOut = chkXonXoffOut->isChecked();
    flow.XonXoffIn = chkXonXoffIn->isChecked();
    if (const int rts = RadioIndex(rtsButtons); rts >= 0) {
        flow.ControlRTS = static_cast<TRTSFlowControl>(rts);
    }
    if (const int dtr = RadioIndex(dtrButtons); dtr >= 0) {
        flow.ControlDTR = static_cast<TDTRFlowControl>(dtr);
    }
}

void TSerialFrm::SpeedButton1Click() {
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
    SetRadioIndex(rtsButtons, rtsDisable);
    SetRadioIndex(dtrButtons, dtrDisable);
}

namespace {
TSerialFrm::ShowHook& showHook() {
    static TSerialFrm::ShowHook hook;
    return hook;
}
}  // namespace

void TSerialFrm::SetShowHook(ShowHook hook) {
    showHook() = std::move(hook);
}
const TSerialFrm::ShowHook& TSerialFrm::CurrentShowHook() {
    return showHook();
}

bool RunSettingsDialog(TComPort& port, QWidget* parent) {
    TSerialFrm dialog(parent);
    TComFlowControl flow = port.FlowControl();  // the dialog's own copy
    dialog.Fill(port, flow);
    // A copy, so a hook may replace or remove itself while it runs.
    if (const TSerialFrm::ShowHook hook = TSerialFrm::CurrentShowHook()) {
        hook(dialog);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Each setter applies to an open port at once; an error stops here with the earlier ones kept.
    port.SetPort(chosen(dialog.cbPort, port.Port()));
    port.SetBaudRate(chosen(dialog.cbBaudRate, port.BaudRate()));
    port.SetStopBits(chosen(dialog.cbStopBits, port.StopBits()));
    port.SetDataBits(chosen(dialog.cbDataBits, port.DataBits()));
    // The parity is stored, not applied by itself; assigning the flow control applies the whole
    // line configuration with it. An equal flow control would apply nothing, and a new parity
    // alone must still reach an open line, so then the parity's own setter applies it.
    const TParityBits parity = chosen(dialog.cbParity, port.ParityBits());
    dialog.StoreFlowControl(flow);
    if (flow == port.FlowControl()) {
        port.SetParityBits(parity);
    } else {
        port.StoreParityBits(parity);
        port.SetFlowControl(flow);
    }
    return true;
}
