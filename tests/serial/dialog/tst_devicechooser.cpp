// The device chooser of the settings dialog over real pseudo-terminals, with symbolic links in a
// temporary folder standing in for /dev/serial/by-id: the list of present devices, the device
// each COM slot opens, choosing a device for a slot (applied with the Port, before the speed),
// and entries that cannot name a device. A screenshot of the dialog with the list goes into the
// build tree.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "DialogDriver.h"
#include "PresentPorts.h"
#include "PtyPair.h"
#include "TComPort.h"
#include "TSerialFrm.h"

namespace {

// Two adapters; the first has a by-id link. PresentPorts lists exactly these two.
struct Devices {
    PtyPair usb;
    PtyPair acm;
    QTemporaryDir dir;
    QString usbLink;

    Devices() {
        const QString byId = dir.filePath(QStringLiteral("by-id"));
        QDir().mkpath(byId);
        usbLink = byId + QStringLiteral("/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
        QFile::link(usb.slavePath(), usbLink);
        const QString usbPath = usb.slavePath();
        const QString acmPath = acm.slavePath();
        PresentPorts::SetDefaults(
            [usbPath, acmPath] {
                // As the system lists them: a device whose node has gone is not present.
                QList<PresentPort> present{
                    {usbPath, QString(), QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI"),
                     QStringLiteral("A50285BI")},
                    {acmPath, QString(), QStringLiteral("RS485 Bridge"), QString(), QString()}};
                present.removeIf([](const PresentPort& p) { return !QFileInfo::exists(p.path); });
                return present;
            },
            byId);
    }
    ~Devices() { PresentPorts::SetDefaults(nullptr, QString()); }
    bool ok() const { return usb.ok() && acm.ok() && dir.isValid(); }
};

// A dialog filled from a port whose COM1 names com1.
struct FilledDialog {
    TComPort port;
    TSerialFrm d;
    explicit FilledDialog(const QString& com1) {
        port.SetPortNames({com1});
        d.Fill(port, port.FlowControl());
    }
};

int ItemOf(const QComboBox* combo, const QString& text) {
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text) {
            return i;
        }
    }
    return -1;
}

// After the dialog has run: whether OK closed it, and what stood next to the device then.
struct OkResult {
    bool closedByOk = false;
    QString info;
};

// Runs setup on the next dialog, presses OK, records the outcome, and cancels a dialog that
// refused OK.
void PressOkOnNextDialog(std::function<void(TSerialFrm&)> setup, OkResult* result) {
    TSerialFrm::SetShowHook([=](TSerialFrm& d) {
        TSerialFrm::SetShowHook(nullptr);
        setup(d);
        TSerialFrm* dp = &d;
        QMetaObject::invokeMethod(
            dp,
            [dp, result] {
                QTest::mouseClick(dp->btOK, Qt::LeftButton);
                result->closedByOk = !dp->isVisible();
                result->info = dp->lbDeviceInfo->text();
                if (dp->isVisible()) {
                    QTest::mouseClick(dp->btCancel, Qt::LeftButton);
                }
            },
            Qt::QueuedConnection);
    });
}

}  // namespace

class TestDeviceChooser : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TSerialFrm::SetShowHook(nullptr); }
    void listAndSlotMapping();
    void chosenDeviceGoesWithThePort();
    void badEntriesRefuseOk_data();
    void badEntriesRefuseOk();
    void deviceVanishesWhileTheDialogIsOpen();
    void reasonFitsNextToTheDevice();
    void screenshot();
};

void TestDeviceChooser::listAndSlotMapping() {
    Devices devices;
    QVERIFY(devices.ok());
    FilledDialog filled(devices.usbLink);
    TSerialFrm& d = filled.d;

    // Every present device, by its stable name, described in the opened list.
    QCOMPARE(d.cbDevice->count(), 2);
    const int usbItem = ItemOf(d.cbDevice, devices.usbLink);
    const int acmItem = ItemOf(d.cbDevice, devices.acm.slavePath());
    QVERIFY(usbItem >= 0 && acmItem >= 0);
    QCOMPARE(d.cbDevice->itemData(usbItem, TSerialFrm::kDeviceDescriptionRole).toString(),
             devices.usbLink + QStringLiteral(" → ") + devices.usb.slavePath() +
                 QStringLiteral(" — FT232R USB UART, FTDI, S/N A50285BI"));
    // The COM list keeps its items and says in the opened list what each slot opens.
    QCOMPARE(d.cbPort->itemText(0), QStringLiteral("COM 1"));
    QCOMPARE(d.cbPort->itemData(0, TSerialFrm::kSlotDeviceRole).toString(),
             QStringLiteral("COM 1 — ") + devices.usbLink);
    QCOMPARE(d.cbPort->itemData(1, TSerialFrm::kSlotDeviceRole).toString(),
             QStringLiteral("COM 2 — ") + TComPort::DefaultDeviceName(COM2));
    // The selected slot's device, and what it is.
    QCOMPARE(d.cbDevice->currentText(), devices.usbLink);
    QVERIFY2(d.lbDeviceInfo->text().contains(QStringLiteral("FT232R USB UART")),
             qPrintable(d.lbDeviceInfo->text()));

    // Choosing for COM2 changes COM2's entry only.
    d.cbPort->setCurrentIndex(1);
    d.cbDevice->setCurrentIndex(acmItem);
    QCOMPARE(d.PortNames()[1], devices.acm.slavePath());
    QCOMPARE(d.PortNames()[0], devices.usbLink);
    QCOMPARE(d.cbPort->itemData(1, TSerialFrm::kSlotDeviceRole).toString(),
             QStringLiteral("COM 2 — ") + devices.acm.slavePath());
}

// The open COM1 gets another device and a new speed in one OK: the port is reopened on the
// chosen device (its by-id link) and the speed reaches the new line.
void TestDeviceChooser::chosenDeviceGoesWithThePort() {
    Devices devices;
    QVERIFY(devices.ok());
    TComPort port;
    port.SetPortNames({devices.acm.slavePath()});
    port.SetPortOpen(true);
    QCOMPARE(port.OpenDevicePath(), devices.acm.slavePath());

    const QString link = devices.usbLink;
    DriveNextDialog(EndBy::Ok, [link](TSerialFrm& d) {
        d.cbDevice->setCurrentIndex(ItemOf(d.cbDevice, link));
        d.cbBaudRate->setCurrentIndex(br9600);
    });
    QVERIFY(RunSettingsDialog(port, nullptr));
    QVERIFY(port.PortOpen());
    QCOMPARE(port.PortNames()[0], devices.usbLink);
    QCOMPARE(port.OpenDevicePath(), devices.usb.slavePath());
    QCOMPARE(devices.usb.speed(), 9600u);
}

// A typed entry that cannot name a present serial device: OK is refused with the reason next to
// the device, and nothing reaches the port.
void TestDeviceChooser::badEntriesRefuseOk_data() {
    QTest::addColumn<QString>("typed");  // "file", "dangling" or the text itself
    QTest::addColumn<QString>("reason");
    QTest::newRow("regular file") << "file"
                                  << "это не последовательный порт";
    QTest::newRow("by-id link pointing nowhere") << "dangling"
                                                 << "ссылка никуда не указывает";
    QTest::newRow("control character") << "/dev/ttyUSB0\x07"
                                       << "управляющие символы";
    QTest::newRow("blanks around") << " /dev/ttyUSB0"
                                   << "пробелом";
    QTest::newRow("only blanks") << "   "
                                 << "пустое";
    QTest::newRow("no such device") << "/dev/ttyUSB97"
                                    << "устройство не найдено";
}

void TestDeviceChooser::badEntriesRefuseOk() {
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    Devices devices;
    QVERIFY(devices.ok());
    if (typed == "file") {
        typed = devices.dir.filePath(QStringLiteral("notes.txt"));
        QFile f(typed);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (typed == "dangling") {
        typed = devices.dir.filePath(QStringLiteral("by-id/usb-gone-if00-port0"));
        QVERIFY(QFile::link(devices.dir.filePath(QStringLiteral("gone")), typed));
    }
    TComPort port;
    port.SetPortNames({devices.acm.slavePath()});
    OkResult result;
    PressOkOnNextDialog(
        [typed](TSerialFrm& d) {
            d.cbDevice->setEditText(typed);
            d.cbBaudRate->setCurrentIndex(br9600);
        },
        &result);
    QVERIFY(!RunSettingsDialog(port, nullptr));
    QVERIFY(!result.closedByOk);
    QVERIFY2(result.info.startsWith(QStringLiteral("COM 1: ")) && result.info.contains(reason),
             qPrintable(result.info));
    QCOMPARE(port.PortNames()[0], devices.acm.slavePath());
    QCOMPARE(port.BaudRate(), br19200);
}

// The chosen adapter is pulled out while the dialog is open: its by-id link goes with it (the
// link, unlike a pseudo-terminal's number, is not handed to anyone else meanwhile). The dialog
// notices within its refresh, says so, and refuses OK; the port keeps its settings.
void TestDeviceChooser::deviceVanishesWhileTheDialogIsOpen() {
    Devices devices;
    QVERIFY(devices.ok());
    TComPort port;
    OkResult result;
    QString infoBefore;
    bool listedAfter = true;
    Devices* dv = &devices;
    TSerialFrm::SetShowHook([&](TSerialFrm& d) {
        TSerialFrm::SetShowHook(nullptr);
        d.cbDevice->setCurrentIndex(ItemOf(d.cbDevice, dv->usbLink));
        infoBefore = d.lbDeviceInfo->text();
        TSerialFrm* dp = &d;
        QTimer::singleShot(0, dp, [dp, dv, &result, &listedAfter] {
            QFile::remove(dv->usbLink);
            dv->usb.closeMaster();
            // The dialog looks again every second on its own.
            for (int i = 0;
                 i < 60 && !dp->lbDeviceInfo->text().contains(QStringLiteral("не найдено")); ++i) {
                QTest::qWait(50);
            }
            listedAfter = ItemOf(dp->cbDevice, dv->usbLink) >= 0;
            QTest::mouseClick(dp->btOK, Qt::LeftButton);
            result.closedByOk = !dp->isVisible();
            result.info = dp->lbDeviceInfo->text();
            QTest::mouseClick(dp->btCancel, Qt::LeftButton);
        });
    });
    QVERIFY(!RunSettingsDialog(port, nullptr));
    QVERIFY2(infoBefore.contains(QStringLiteral("FT232R USB UART")), qPrintable(infoBefore));
    QVERIFY(!listedAfter);
    QVERIFY(!result.closedByOk);
    QVERIFY2(result.info.contains(QStringLiteral("не найдено")) ||
                 result.info.contains(QStringLiteral("никуда не указывает")),
             qPrintable(result.info));
    QVERIFY(port.PortNames()[0].isEmpty());
}

// The longest reasons the status gives fit the lines next to the device without clipping.
void TestDeviceChooser::reasonFitsNextToTheDevice() {
    TComPort port;
    TSerialFrm d;
    d.Fill(port, port.FlowControl());
    for (const QString& reason :
         {QStringLiteral("нет доступа: добавьте пользователя в группу dialout (sudo usermod -aG "
                         "dialout $USER) и войдите снова"),
          QStringLiteral("устаревший файл блокировки /var/lock/LCK..ttyUSB0 от завершённого "
                         "процесса: удалите его"),
          QStringLiteral("этот порт не связан с устройством: выберите COM 1 … COM 8 в «Параметры "
                         "связи»")}) {
        d.ShowPortReason(port.Port(), reason);
        QCOMPARE(d.lbDeviceInfo->text(), reason);
        QVERIFY2(
            d.lbDeviceInfo->heightForWidth(d.lbDeviceInfo->width()) <= d.lbDeviceInfo->height(),
            qPrintable(reason));
    }
}

void TestDeviceChooser::screenshot() {
    Devices devices;
    QVERIFY(devices.ok());
    FilledDialog filled(devices.usbLink);
    TSerialFrm& d = filled.d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QString dir = QStringLiteral(SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(d.grab().save(dir + QStringLiteral("/settings_dialog_device.png")));
    // The opened lists, each as wide as its longest line.
    d.cbDevice->showPopup();
    QTest::qWait(50);
    QVERIFY(d.cbDevice->view()->window()->grab().save(
        dir + QStringLiteral("/settings_dialog_devices.png")));
    d.cbDevice->hidePopup();
    d.cbPort->showPopup();
    QTest::qWait(50);
    QVERIFY(d.cbPort->view()->window()->grab().save(dir +
                                                    QStringLiteral("/settings_dialog_slots.png")));
    d.cbPort->hidePopup();
}

QTEST_MAIN(TestDeviceChooser)
#include "tst_devicechooser.moc"
