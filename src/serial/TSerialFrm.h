// The communication settings dialog: the port's five line settings and its flow control, shown
// as lists and radio groups whose item i stands for ordinal i. Nothing reaches the port before OK.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

#include "PortTypes.h"
#include "PresentPorts.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class TComPort;

class TSerialFrm : public QDialog {
    Q_OBJECT

public:
    explicit TSerialFrm(QWidget* parent = nullptr);
    ~TSerialFrm() override;

    // Shows the port's settings and the given flow control (a value without an item leaves its
    // list or radio group with nothing selected), and the device of each slot.
    void Fill(const TComPort& port, const TComFlowControl& flow);
    // The reason the port last failed, shown next to the device while its slot is selected.
    void ShowPortReason(int slot, const QString& reason);
    // Each slot's "PORT NAMES" entry as chosen in the dialog.
    const std::array<QString, kDevicePortCount>& PortNames() const { return names_; }
    // Reads the present devices again (also done every second while the dialog is open).
    void RefreshDevices();
    // The text next to the device chooser: what the chosen device is, or what is wrong with it.
    QString DeviceInfoText() const;

    // The item data role of cbPort that holds "COM n — device" for the opened list.
    static constexpr int kSlotDeviceRole = Qt::UserRole + 1;
    // The item data role of cbDevice that holds the device's description line.
    static constexpr int kDeviceDescriptionRole = Qt::UserRole + 2;
    // Writes the four check boxes and the two radio groups into flow; a radio group with nothing
    // selected leaves its field as it is.
    void StoreFlowControl(TComFlowControl& flow) const;

    // Selected item of a radio group, -1 when none; SetRadioIndex(-1) clears the selection.
    static int RadioIndex(const QButtonGroup* group);
    static void SetRadioIndex(QButtonGroup* group, int index);

    // Preset buttons; each touches only the controls it names.
    void SpeedButton1Click();  // Hardware (Rts/Cts)
    void SpeedButton2Click();  // Hardware (Dtr/Dsr)
    void SpeedButton3Click();  // Software (Xon/Xoff)
    void SpeedButton4Click();  // Clear all

    // Called by RunSettingsDialog with the filled dialog just before it runs modally, so tests
    // can set controls and queue a click on OK or Cancel. nullptr removes the hook.
    using ShowHook = std::function<void(TSerialFrm&)>;
    static void SetShowHook(ShowHook hook);
    static const ShowHook& CurrentShowHook();

    // ---- components (objectName = the name below) ----
    QGroupBox* gbCommon = nullptr;
    QLabel* lbPort = nullptr;
    QComboBox* cbPort = nullptr;
    QLabel* lbBaudRate = nullptr;
    QComboBox* cbBaudRate = nullptr;
    QLabel* lbStopBits = nullptr;
    QComboBox* cbStopBits = nullptr;
    QLabel* lbDataBits = nullptr;
    QComboBox* cbDataBits = nullptr;
    QLabel* lbParity = nullptr;
    QComboBox* cbParity = nullptr;

    QGroupBox* gbFlow = nullptr;
    QGroupBox* rgRts = nullptr;
    QButtonGroup* rtsButtons = nullptr;  // ids 0..3 = TRTSFlowControl
    QGroupBox* rgDtr = nullptr;
    QButtonGroup* dtrButtons = nullptr;  // ids 0..2 = TDTRFlowControl
    QCheckBox* chkCtsFlow = nullptr;
    QCheckBox* chkDsrFlow = nullptr;
    QCheckBox* chkXonXoffOut = nullptr;
    QCheckBox* chkXonXoffIn = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* SpeedButton4 = nullptr;

    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;

    // Beside the designed controls: the device the selected slot opens.
    QLabel* lbDevice = nullptr;
    QComboBox* cbDevice = nullptr;  // editable: a present device, or any typed path
    QLabel* lbDeviceInfo = nullptr;

public slots:
    // OK: refused, with the reason next to the device, while an entry changed here cannot name a
    // serial device (blank or control characters, a link that points nowhere, no such device, a
    // file that is no character device); nothing is applied then.
    void accept() override;

private:
    void onSlotChanged(int slot);
    void onDeviceEdited(const QString& text);
    void showSlotDevices();
    // What is wrong with an entry typed or chosen here; empty when it names a present serial
    // device.
    QString entryProblem(const QString& entry) const;

    PresentPorts present_;
    QList<PresentPort> devices_;
    std::array<QString, kDevicePortCount> names_;
    std::array<QString, kDevicePortCount> original_;
    int reasonSlot_ = -1;
    QString reason_;
    bool filling_ = false;
    QTimer* refreshTimer_ = nullptr;
};

// Runs the dialog modally on a copy of the port's flow control. Any result but OK changes nothing
// and returns false. On OK the choices go to the port in this order: Port, BaudRate, StopBits,
// DataBits (each through its setter), the parity (stored only), then the whole flow control, which
// applies the complete line configuration to an open port; returns true. A list left with nothing
// selected keeps the port's current value. A port error ends the applying where it happens (the
// settings before it stay) and propagates.
// The device chooser's entries go to the port with the Port (before BaudRate). reason: why the
// port last failed, shown next to its device.
bool RunSettingsDialog(TComPort& port, QWidget* parent, const QString& reason = QString());
