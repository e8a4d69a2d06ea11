// The list of present serial devices with their by-id links, and which COM slot opens a device:
// pseudo-terminals stand in for adapters, symbolic links in a temporary folder for
// /dev/serial/by-id. The system's own list is read once as well.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <memory>

#include "PresentPorts.h"
#include "PtyPair.h"
#include "TComPort.h"

Q_DECLARE_METATYPE(PresentPort)

using PortNames = std::array<QString, kDevicePortCount>;

namespace {

// Two adapters: one with a by-id link (and a second, unrelated link beside it), one without;
// a dangling link in the folder points nowhere.
struct Bench {
    PtyPair usb;
    PtyPair acm;
    QTemporaryDir dir;
    QString byId;
    QString usbLink;
    QString otherLink;  // a link elsewhere (not in by-id) to the same adapter

    // The constructor cannot report a failure, so a test checks ok() before it relies on the
    // paths. The members are already built when this body runs, which is why dir can be used here.
    // The links lie inside dir and are removed with it.
    Bench() {
        byId = dir.filePath(QStringLiteral("by-id"));
        QDir().mkpath(byId);
        usbLink = byId + QStringLiteral("/usb-Maker_RS485_A1B2-if00-port0");
        QFile::link(usb.slavePath(), usbLink);
        // The target "gone" is never created, so this link exists but resolves to nothing.
        QFile::link(dir.filePath(QStringLiteral("gone")), byId + QStringLiteral("/usb-dangling"));
        otherLink = dir.filePath(QStringLiteral("myadapter"));
        // Placed in dir and not in byId, so searching the by-id folder cannot turn it up; a lookup
        // by this name has to follow the link itself.
        QFile::link(usb.slavePath(), otherLink);
    }
    // The lister captures copies of the two paths, not the Bench. It leaves the by-id field of
    // both entries empty, so a by-id path seen in a test was filled in by PresentPorts.
    PresentPorts ports() const {
        const QString usbPath = usb.slavePath();
        const QString acmPath = acm.slavePath();
        return PresentPorts(
            [usbPath, acmPath] {
                // Given out of order: the list sorts by path.
                PresentPort a{acmPath, QString(), QStringLiteral("CDC modem"), QString(),
                              QString()};
                PresentPort u{usbPath, QString(), QStringLiteral("RS485 cable"),
                              QStringLiteral("Maker"), QStringLiteral("A1B2")};
                // Puts the greater path first. With usb at /dev/pts/3 and acm at /dev/pts/4 the
                // lister gives 4, then 3, and the list must come out as 3, 4.
                return usbPath < acmPath ? QList<PresentPort>{a, u} : QList<PresentPort>{u, a};
            },
            byId);
    }
    bool ok() const { return usb.ok() && acm.ok() && dir.isValid(); }
};

}  // namespace

// Qt Test runs the slots in the order declared here. A slot ending in _data fills the table for
// its namesake, which then runs once per row, so each row that needs a Bench gets a fresh one.
class TestPresentPorts : public QObject {
    Q_OBJECT

private slots:
    void listFillsByIdLinks();
    void findByAnyName_data();
    void findByAnyName();
    void slotDevice_data();
    void slotDevice();
    void slotOf_data();
    void slotOf();
    void describe_data();
    void describe();
    void defaultsAreTheSeam();
    void systemListIsRead();
};

void TestPresentPorts::listFillsByIdLinks() {
    const Bench bench;
    QVERIFY(bench.ok());
    const QList<PresentPort> list = bench.ports().List();
    QCOMPARE(list.size(), 2);
    QVERIFY(list[0].path < list[1].path);
    // Which adapter sorts first depends on the names the system gave the pseudo-terminals, so
    // entries are told apart by path and not by position.
    for (const PresentPort& port : list) {
        if (port.path == bench.usb.slavePath()) {
            QCOMPARE(port.byIdPath, bench.usbLink);
            QCOMPARE(port.StablePath(), bench.usbLink);
            QCOMPARE(port.serialNumber, QStringLiteral("A1B2"));
        } else {
            QCOMPARE(port.path, bench.acm.slavePath());
            QVERIFY(port.byIdPath.isEmpty());
            QCOMPARE(port.StablePath(), bench.acm.slavePath());
        }
    }
}

// What the user may have stored or typed, and whether it names a present device (which one).
void TestPresentPorts::findByAnyName_data() {
    QTest::addColumn<QString>("name");   // "usb", "acm", "usbLink", "otherLink", or a path
    QTest::addColumn<QString>("found");  // "usb", "acm" or "" for none
    QTest::newRow("kernel path") << "usb"
                                 << "usb";
    QTest::newRow("second kernel path") << "acm"
                                        << "acm";
    QTest::newRow("by-id link") << "usbLink"
                                << "usb";
    QTest::newRow("another link to it") << "otherLink"
                                        << "usb";
    QTest::newRow("dangling by-id link") << "dangling"
                                         << "";
    QTest::newRow("missing path") << "/dev/ttyUSB97"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPresentPorts::findByAnyName() {
    QFETCH(QString, name);
    QFETCH(QString, found);
    const Bench bench;
    QVERIFY(bench.ok());
    // Turns the row's key into a path of this Bench; text that is no key, such as /dev/ttyUSB97 or
    // the empty string, is passed on as it is.
    const QString path = name == "usb"         ? bench.usb.slavePath()
                         : name == "acm"       ? bench.acm.slavePath()
                         : name == "usbLink"   ? bench.usbLink
                         : name == "otherLink" ? bench.otherLink
                         : name == "dangling"  ? bench.byId + QStringLiteral("/usb-dangling")
                                               : name;
    PresentPort port;
    // A failed comparison leaves the function at once, so port is read below only when Find
    // reported a device.
    QCOMPARE(bench.ports().Find(path, &port), !found.isEmpty());
    if (!found.isEmpty()) {
        QCOMPARE(port.path, found == "usb" ? bench.usb.slavePath() : bench.acm.slavePath());
    }
}

void TestPresentPorts::slotDevice_data() {
    // Slots count from zero: slot 2 is COM3. An empty entry means the slot's default device, which
    // differs between Windows and other systems.
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("expected");
#ifdef Q_OS_WIN
    QTest::newRow("COM1 default") << 0 << ""
                                  << "COM1";
    QTest::newRow("COM8 default") << 7 << ""
                                  << "COM8";
#else
    QTest::newRow("COM1 default") << 0 << ""
                                  << "/dev/ttyS0";
    QTest::newRow("COM8 default") << 7 << ""
                                  << "/dev/ttyS7";
#endif
    QTest::newRow("COM3 entry") << 2 << "/dev/ttyUSB0"
                                << "/dev/ttyUSB0";
    QTest::newRow("COM9 names none") << 8 << ""
                                     << "";
    QTest::newRow("negative names none") << -1 << ""
                                         << "";
}

void TestPresentPorts::slotDevice() {
    QFETCH(int, slot);
    QFETCH(QString, entry);
    QFETCH(QString, expected);
    PortNames names;
    // The rows with slots 8 and -1 lie outside the array, so nothing is stored for them;
    // SlotDevice itself must answer these with an empty string.
    if (slot >= 0 && slot < kDevicePortCount) {
        names[static_cast<size_t>(slot)] = entry;
    }
    QCOMPARE(PresentPorts::SlotDevice(names, slot), expected);
}

// The slots' entries (index -> name key) and a device asked about -> the slot that opens it.
void TestPresentPorts::slotOf_data() {
    QTest::addColumn<QStringList>("entries");  // eight entries, each a key as in findByAnyName
    QTest::addColumn<QString>("asked");
    QTest::addColumn<int>("slot");
    // Eight empty entries, so each slot stands at its default until a copy overrides one.
    const QStringList none(8, QString());
    QStringList byId = none;
    byId[2] = "usbLink";
    QStringList kernel = none;
    kernel[4] = "usb";
    QStringList twice = none;
    twice[1] = "usb";
    twice[5] = "usbLink";
    QStringList missing = none;
    missing[3] = "/dev/ttyUSB97";

    QTest::newRow("by-id entry, kernel path asked") << byId << "usb" << 2;
    QTest::newRow("by-id entry, by-id asked") << byId << "usbLink" << 2;
    QTest::newRow("by-id entry, other link asked") << byId << "otherLink" << 2;
    QTest::newRow("kernel entry, by-id asked") << kernel << "usbLink" << 4;
    // Slots 1 and 5 name the same adapter, one by kernel path and one by link; the lower slot
    // wins.
    QTest::newRow("first of two slots") << twice << "usb" << 1;
    QTest::newRow("device in no slot") << byId << "acm" << -1;
    // No such device exists to resolve, so the entry can match only by its text: the same path
    // gives slot 3, a different one -1.
    QTest::newRow("missing entry, same text") << missing << "/dev/ttyUSB97" << 3;
    QTest::newRow("missing entry, other text") << missing << "/dev/ttyUSB98" << -1;
#ifndef Q_OS_WIN
    QTest::newRow("default of COM2") << none << "/dev/ttyS1" << 1;
    // Slot 4 would open /dev/ttyS4 by default, but its entry names the usb adapter, so no slot
    // opens /dev/ttyS4 any more.
    QTest::newRow("entry replaces default") << kernel << "/dev/ttyS4" << -1;
#endif
    // Seven entries here are empty too; an empty question must not match them.
    QTest::newRow("empty asked") << byId << "" << -1;
}

void TestPresentPorts::slotOf() {
    QFETCH(QStringList, entries);
    QFETCH(QString, asked);
    QFETCH(int, slot);
    const Bench bench;
    QVERIFY(bench.ok());
    const auto resolve = [&bench](const QString& key) {
        return key == "usb"         ? bench.usb.slavePath()
               : key == "acm"       ? bench.acm.slavePath()
               : key == "usbLink"   ? bench.usbLink
               : key == "otherLink" ? bench.otherLink
                                    : key;
    };
    PortNames names;
    for (int i = 0; i < kDevicePortCount; ++i) {
        // The row must hold at least kDevicePortCount entries, as the list is indexed without a
        // check of its length.
        names[static_cast<size_t>(i)] = resolve(entries[i]);
    }
    QCOMPARE(PresentPorts::SlotOf(resolve(asked), names), slot);
}

void TestPresentPorts::describe_data() {
    // A column of this type, and fetching it in describe(), relies on the Q_DECLARE_METATYPE
    // above.
    QTest::addColumn<PresentPort>("port");
    QTest::addColumn<QString>("text");
    // With a by-id link the text starts with it and an arrow to the kernel path. The details
    // follow a dash, separated by commas; empty ones are left out, and with none the dash goes as
    // well.
    QTest::newRow("everything")
        << PresentPort{"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_A1-if00-port0", "FT232R", "FTDI",
                       "A1"}
        << "/dev/serial/by-id/usb-FTDI_A1-if00-port0 → /dev/ttyUSB0 — FT232R, FTDI, S/N A1";
    QTest::newRow("on-board port") << PresentPort{"/dev/ttyS0", "", "", "", ""} << "/dev/ttyS0";
    QTest::newRow("serial number only")
        << PresentPort{"/dev/ttyACM0", "", "", "", "77"} << "/dev/ttyACM0 — S/N 77";
    QTest::newRow("manufacturer only")
        << PresentPort{"/dev/ttyACM0", "", "", "Maker", ""} << "/dev/ttyACM0 — Maker";
}

void TestPresentPorts::describe() {
    QFETCH(PresentPort, port);
    QFETCH(QString, text);
    QCOMPARE(PresentPorts::Describe(port), text);
}

// PresentPorts() follows the process-wide seam, and forgetting the seam gives the system again.
void TestPresentPorts::defaultsAreTheSeam() {
    const Bench bench;
    QVERIFY(bench.ok());
    const QString acm = bench.acm.slavePath();
    // The lister holds its own copy of the path, so it does not depend on this function's
    // variables.
    PresentPorts::SetDefaults(
        [acm] {
            return QList<PresentPort>{PresentPort{acm, "", "", "", ""}};
        },
        bench.byId);
    QCOMPARE(PresentPorts().List().size(), 1);
    QCOMPARE(PresentPorts().List()[0].path, acm);
    // A null lister and an empty folder bring back the system's own list. The defaults outlast
    // this test, and systemListIsRead, which runs next, depends on them being reset.
    PresentPorts::SetDefaults(nullptr, QString());
    for (const PresentPort& port : PresentPorts().List()) {
        QVERIFY(port.path != acm);
    }
}

// The real list from Qt Serial Port: whatever this machine has, every entry is a device node
// that exists, and the default PresentPorts lists the same devices.
void TestPresentPorts::systemListIsRead() {
    const QList<PresentPort> system = PresentPorts::SystemDevices();
    const QList<PresentPort> listed = PresentPorts().List();
    QCOMPARE(listed.size(), system.size());
    for (const PresentPort& port : listed) {
        QVERIFY2(QFileInfo::exists(port.path), qPrintable(port.path));
        if (!port.byIdPath.isEmpty()) {
            // Both sides are resolved through their links before comparing. The existence check
            // above matters here, because canonicalFilePath is empty for a missing file and two
            // empty results would count as equal.
            QCOMPARE(QFileInfo(port.byIdPath).canonicalFilePath(),
                     QFileInfo(port.path).canonicalFilePath());
        }
    }
    qInfo("%d serial device(s) present", int(system.size()));
}

QTEST_GUILESS_MAIN(TestPresentPorts)
#include "tst_presentports.moc"
