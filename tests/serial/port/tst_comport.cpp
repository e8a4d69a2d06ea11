// The port layer against real pseudo-terminals: the port opens the slave, the test plays the
// device on the master.
#include <sys/resource.h>
#include <time.h>

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <thread>
#include <vector>

#include "PtyPair.h"
#include "TComPort.h"

// Runs Qt Test cases against TComPort over pseudo-terminals: PortOn puts a slave path on COM1, the
// case sets up and opens the port, and then plays the device through the PtyPair. Port events come
// from the event loop, so a case waits with qWait or a QTRY macro before it counts them. Helpers
// turn port errors into message strings and convert between byte types. Where a case has a pair
// and a port, the pair is declared first, so the port is destroyed while its line still exists.
// Flow settings travel through test data rows as QVariant, which is why the metatype is declared.
Q_DECLARE_METATYPE(TComFlowControl)

namespace {

// The terminal stop and start characters. They control the slave's output while the port has
// XON/XOFF turned on; without it they are plain data, as the cases that send all 256 values rely
// on.
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;

// The paths fill the slots from COM1 on, in order, and the remaining slots stay null, which leaves
// those ports on their default names. The list must not be longer than the array, as std::copy
// does not check the target's size.
std::array<QString, kDevicePortCount> Names(std::initializer_list<QString> paths) {
    std::array<QString, kDevicePortCount> names;
    std::copy(paths.begin(), paths.end(), names.begin());
    return names;
}

// A port on COM1 = the given path.
std::unique_ptr<TComPort> PortOn(const QString& path) {
    // A new port already selects COM1, so naming the first slot is enough. The port is returned
    // closed, which lets the caller store settings before opening.
    auto port = std::make_unique<TComPort>();
    port->SetPortNames(Names({path}));
    return port;
}

// The Qt Serial Port object inside the port layer (to watch what Qt itself reports).
QSerialPort* QtPort(TComPort& port) {
    return port.findChild<QSerialPort*>();
}

// True when the port's line would take a byte now.
bool Writable(const QSerialPort& qt) {
    // Polling the descriptor itself goes past Qt's own write buffer, so the answer is the
    // driver's. The zero time-out makes poll return at once, and a line stopped by XOFF is not
    // ready for POLLOUT.
    pollfd p{int(qt.handle()), POLLOUT, 0};
    return ::poll(&p, 1, 0) == 1;
}

// Opens the port with XON/XOFF both ways and has the device side send XOFF; true once the
// slave has taken it and holds its output (a write then waits inside Qt).
bool OpenHeldByXoff(TComPort& port, PtyPair& pty) {
    TComFlowControl flow = port.FlowControl();
    // Both directions are set because the port refuses XON/XOFF in one direction alone. They are
    // stored before opening, so the line already understands XOFF when the byte arrives; otherwise
    // it would be taken as received data.
    flow.XonXoffOut = true;
    flow.XonXoffIn = true;
    port.SetFlowControl(flow);
    port.SetPortOpen(true);
    const QSerialPort* qt = QtPort(port);
    if (qt == nullptr || !pty.write(QByteArray(1, kXoff))) {
        return false;
    }
    QElapsedTimer held;
    held.start();
    // The driver handles the XOFF some time after the master's write returns, so the line is
    // polled every millisecond for up to two seconds. No event loop runs here, so no port event is
    // delivered during the wait.
    while (held.elapsed() < 2000) {
        if (!Writable(*qt)) {
            return true;
        }
        QThread::msleep(1);
    }
    return false;
}

// Returns a null string when the action throws nothing, so comparing with an expected message then
// fails the case. Exceptions of other types pass through to the caller.
QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EComPort& e) {
        return QString::fromStdString(e.Message());
    }
    return QString();
}

// CPU time counts what the process has computed, over its threads, not the time that passed. A
// sleeping event loop adds almost nothing, while a spinning one adds about a second per second.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

QByteArray AllByteValues() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.append(char(i));
    }
    return bytes;
}

// The length is passed explicitly in both conversions, so zero bytes inside the data do not end
// the string early.
ByteString ToBytes(const QByteArray& a) {
    return ByteString(a.constData(), size_t(a.size()));
}
QByteArray FromBytes(const ByteString& s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Applies one setting, chosen by name, through the port's setter.
void ApplySetting(TComPort& port, const QString& setting, int value, const TComFlowControl& flow) {
    if (setting == "baud") {
        port.SetBaudRate(TBaudRate(value));
    } else if (setting == "data") {
        port.SetDataBits(TDataBits(value));
    } else if (setting == "parity") {
        port.SetParityBits(TParityBits(value));
    } else if (setting == "stop") {
        port.SetStopBits(TStopBits(value));
    } else if (setting == "flow") {
        port.SetFlowControl(flow);
    }
}

}  // namespace

// Qt Test runs the private slots in the order of declaration and calls a slot once per row when a
// slot of the same name with _data exists. The class has no fields and no init or cleanup slot, so
// cases share nothing and each can run alone.
class TestComPort : public QObject {
    Q_OBJECT

private slots:
    void errorText_data();
    void errorText();
    void deviceName_data();
    void deviceName();

    void openAndClose();
    void openFailures_data();
    void openFailures();
    void bytesLeftBeforeOpeningAreDropped();
    void closedPortRefusesTransfers();

    void writeAllByteValues();
    void readAllByteValues();
    void rxCountsAddUpOverPieces();
    void partialReaderHearsOfTheRest_data();
    void partialReaderHearsOfTheRest();
    void readerTakingNothingIsNotPestered();
    void txEmptyFollowsWriteFromEventLoop();
    void eventsNeverNestInsideWrite();
    void writeTimesOutWhenLineIsHeld();
    void eventsReachModalLoop();
    void handlerErrorGoesToHook();

    void setterOnOpenPortApplies_data();
    void setterOnOpenPortApplies();
    void invalidSettingOnOpenPort_data();
    void invalidSettingOnOpenPort();
    void invalidSettingAtOpening_data();
    void invalidSettingAtOpening();
    void flowControl_data();
    void flowControl();
    void newPortReopensOnOtherDevice();
    void newPortThatCannotOpenLeavesPortClosed();

    void vanishedDeviceClosesOnce_data();
    void vanishedDeviceClosesOnce();

private:
    // Kept out of the slots section, since Qt Test would otherwise run it as a case. Both
    // invalidSetting cases call it from their _data slots and so check the same rows, once with
    // the port open and once at opening.
    void invalidSettingRows();
};

// ---- names and texts ----

void TestComPort::errorText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("open") << ComPortText::kOpen << 2
                          << "Unable to open com port (win error code: 2)";
    QTest::newRow("state") << ComPortText::kSetState << 22
                           << "SetCommState function failed (win error code: 22)";
    QTest::newRow("write") << ComPortText::kWrite << 5
                           << "WriteFile function failed (win error code: 5)";
    // A code of zero is still printed; the text in brackets is not dropped for it.
    QTest::newRow("zero") << ComPortText::kRead << 0
                          << "ReadFile function failed (win error code: 0)";
}

void TestComPort::errorText() {
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(QString, message);
    const EComPort e(text.toStdString(), code);
    QCOMPARE(QString::fromStdString(e.Message()), message);
    QCOMPARE(e.Code(), code);
}

void TestComPort::deviceName_data() {
    QTest::addColumn<QString>("override");
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<QString>("expected");
    // For the first eight ports the default name ends in the ordinal itself, so COM8 has ordinal 7
    // and becomes ttyS7. From ordinal 8 on the expected name is empty, up to 255, the largest
    // value a byte can hold.
    QTest::newRow("COM1 default") << QString() << 0 << "/dev/ttyS0";
    QTest::newRow("COM8 default") << QString() << 7 << "/dev/ttyS7";
    QTest::newRow("COM3 named") << "/dev/ttyUSB0" << 2 << "/dev/ttyUSB0";
    QTest::newRow("COM9 none") << QString() << 8 << QString();
    QTest::newRow("COM64 none") << QString() << 63 << QString();
    QTest::newRow("byte 255 none") << QString() << 255 << QString();
}

void TestComPort::deviceName() {
    QFETCH(QString, override);
    QFETCH(int, ordinal);
    QFETCH(QString, expected);
    TComPort port;
    std::array<QString, kDevicePortCount> names;
    // An ordinal past the table has no slot, and indexing with it would run off the array. The
    // port is still asked for its name below and must answer with an empty one.
    if (ordinal < kDevicePortCount) {
        names[size_t(ordinal)] = override;
    }
    port.SetPortNames(names);
    QCOMPARE(port.DeviceName(TPortType(ordinal)), expected);
    // DefaultDeviceName is static and knows nothing of the names given to a port, so it can be
    // compared only in rows without an override.
    if (override.isEmpty()) {
        QCOMPARE(TComPort::DefaultDeviceName(TPortType(ordinal)), expected);
    }
}

// ---- opening ----

void TestComPort::openAndClose() {
    PtyPair pty;
    QVERIFY(pty.ok());
    {
        // The inner block ends the port's life while it is open, so the opening after the block
        // succeeds only if the destructor lets go of the device.
        auto port = PortOn(pty.slavePath());
        QVERIFY(!port->PortOpen());
        port->SetPortOpen(true);
        QVERIFY(port->PortOpen());
        // applyCount tells how often settings were applied to the line. Its staying at 1 after the
        // second SetPortOpen(true) shows that the repeated call did not touch the line at all.
        QCOMPARE(port->LineRequest().applyCount, 1);
        port->SetPortOpen(true);  // already open: nothing
        QCOMPARE(port->LineRequest().applyCount, 1);
        QCOMPARE(pty.speed(), 19200u);  // the declared settings: 19200, 8 bits, no parity, 2 stop
        // The mask leaves character size, parity and stop bits. The expected value has CS8 and
        // CSTOPB but no PARENB, which is 8 bits, 2 stop bits and no parity.
        QCOMPARE(pty.settings().c_cflag & (CSIZE | PARENB | CSTOPB), tcflag_t(CS8 | CSTOPB));

        port->SetPortOpen(false);
        QVERIFY(!port->PortOpen());
        port->SetPortOpen(false);  // already closed: nothing
        port->SetPortOpen(true);
        QVERIFY(port->PortOpen());
        // Destroyed while open.
    }
    // The device was released: another port opens it.
    auto other = PortOn(pty.slavePath());
    other->SetPortOpen(true);
    QVERIFY(other->PortOpen());
}

// Each failure carries the system's reason of the step that failed.
void TestComPort::openFailures_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason");
    // The numbers in the messages are the system's errno values: 2 is ENOENT, 16 is EBUSY and 25
    // is ENOTTY. The reason column holds the system's English text for the same number, so message
    // and reason must agree.
    const QString noDevice = QStringLiteral("No such file or directory");
    const QString busy = QStringLiteral("Device or resource busy");
    QTest::newRow("missing device") << "missing"
                                    << "Unable to open com port (win error code: 2)" << noDevice;
    // COM9 and ordinal 255 have no device name at all, yet they must fail exactly like a path that
    // does not exist.
    QTest::newRow("COM9") << "COM9"
                          << "Unable to open com port (win error code: 2)" << noDevice;
    QTest::newRow("ordinal 255") << "ordinal255"
                                 << "Unable to open com port (win error code: 2)" << noDevice;
    QTest::newRow("held by another port") << "held"
                                          << "Unable to open com port (win error code: 16)" << busy;
    // The link has a different path but leads to the same device, so a port that compared path
    // strings alone would miss that it is in use.
    QTest::newRow("held through a link") << "heldViaLink"
                                         << "Unable to open com port (win error code: 16)" << busy;
    // The null device can be opened, so this row fails at a later step than the missing one: the
    // terminal calls are refused with ENOTTY.
    QTest::newRow("not a terminal") << "notTty"
                                    << "Unable to open com port (win error code: 25)"
                                    << "Inappropriate ioctl for device";
}

void TestComPort::openFailures() {
    QFETCH(QString, situation);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    PtyPair pty;
    QVERIFY(pty.ok());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // The holder exists in all rows but is opened in the two held ones alone; the end of the case
    // uses its PortOpen to tell them apart.
    TComPort holder;
    TComPort port;
    if (situation == "missing") {
        port.SetPortNames(Names({dir.filePath("ttyGone")}));
    } else if (situation == "COM9") {
        port.SetPort(COM9);
    } else if (situation == "ordinal255") {
        port.SetPort(TPortType(255));
    } else if (situation == "held" || situation == "heldViaLink") {
        holder.SetPortNames(Names({pty.slavePath()}));
        holder.SetPortOpen(true);
        QVERIFY(holder.PortOpen());
        QString path = pty.slavePath();
        if (situation == "heldViaLink") {
            path = dir.filePath("by-id-link");
            QVERIFY(QFile::link(pty.slavePath(), path));
        }
        port.SetPortNames(Names({path}));
    } else if (situation == "notTty") {
        port.SetPortNames(Names({"/dev/null"}));
    }

    try {
        port.SetPortOpen(true);
        QFAIL("the port opened");
    } catch (const EComPort& e) {
        QCOMPARE(QString::fromStdString(e.Message()), message);
        QCOMPARE(QString::fromStdString(e.Os().Reason()), reason);
    }
    QVERIFY(!port.PortOpen());
    // The same port object is tried again here, which shows that a failed opening leaves nothing
    // behind that would block the next one.
    if (holder.PortOpen()) {
        holder.SetPortOpen(false);
        port.SetPortOpen(true);  // and once released, the device opens
        QVERIFY(port.PortOpen());
    }
}

void TestComPort::bytesLeftBeforeOpeningAreDropped() {
    PtyPair pty;
    QVERIFY(pty.ok());
    auto port = PortOn(pty.slavePath());
    // The slave is held while the stale bytes arrive, so the driver keeps them.
    const int keeper = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    QVERIFY(keeper >= 0);
    QVERIFY(pty.write("stale"));
    QTest::qWait(50);
    // The port opens while the keeper still has the slave open, so the line is not left without a
    // user in between. It is then the opening that drops the bytes, not a last close of the slave.
    port->SetPortOpen(true);
    ::close(keeper);
    QSignalSpy rx(port.get(), &TComPort::OnRxChar);
    QTest::qWait(200);
    QCOMPARE(rx.count(), 0);
    ByteString data;
    // No event alone would not prove that the bytes are gone, since they could be waiting
    // unreported. Reading them directly returns 0.
    QCOMPARE(port->ReadBytes(data, 100), 0);

    QVERIFY(pty.write("fresh"));
    QTRY_COMPARE(rx.count(), 1);
    QCOMPARE(port->ReadBytes(data, 100), 5);
    QCOMPARE(FromBytes(data), QByteArray("fresh"));
}

void TestComPort::closedPortRefusesTransfers() {
    TComPort port;
    // An empty write returns 0 even on a closed port; one byte is enough to get the error. Code 9
    // is EBADF, a bad file descriptor.
    QCOMPARE(port.WriteBytes(ByteString()), 0);
    QCOMPARE(ErrorOf([&] { port.WriteBytes("x"); }),
             QString("WriteFile function failed (win error code: 9)"));
    // Old content is put in first so that the check at the end shows the failed read has emptied
    // the buffer, and a caller cannot mistake it for received data.
    ByteString data = "old";
    QCOMPARE(ErrorOf([&] { port.ReadBytes(data, 4); }),
             QString("ReadFile function failed (win error code: 9)"));
    QVERIFY(data.empty());
}

// ---- transfer and events ----

void TestComPort::writeAllByteValues() {
    PtyPair pty;
    QVERIFY(pty.ok());
    auto port = PortOn(pty.slavePath());
    port->SetPortOpen(true);
    // The 256 values include line feed, carriage return, zero, XON and XOFF. A line with output
    // processing left on could, for example, turn a line feed into two bytes, and the comparison
    // would fail.
    const QByteArray all = AllByteValues();
    QCOMPARE(port->WriteBytes(ToBytes(all)), 256);
    QCOMPARE(pty.read(256), all);
}

void TestComPort::readAllByteValues() {
    PtyPair pty;
    QVERIFY(pty.ok());
    auto port = PortOn(pty.slavePath());
    port->SetPortOpen(true);
    QByteArray got;
    // The bytes may come in several events, so the handler appends what each one announces. Input
    // processing would show here too: control characters could be swallowed, or a carriage return
    // turned into a line feed.
    connect(port.get(), &TComPort::OnRxChar, this, [&](int count) {
        ByteString data;
        port->ReadBytes(data, count);
        got += FromBytes(data);
    });
    const QByteArray all = AllByteValues();
    QVERIFY(pty.write(all));
    QTRY_COMPARE(got.size(), 256);
    QCOMPARE(got, all);
}

void TestComPort::rxCountsAddUpOverPieces() {
    PtyPair pty;
    QVERIFY(pty.ok());
    auto port = PortOn(pty.slavePath());
    port->SetPortOpen(true);
    int counted = 0;
    QByteArray got;
    bool countMatched = true;
    connect(port.get(), &TComPort::OnRxChar, this, [&](int count) {
        ByteString data;
        // The result is kept in a flag because a QCOMPARE in the handler would return from the
        // handler alone. As the flag is tested first, nothing more is read after one mismatch.
        countMatched = countMatched && port->ReadBytes(data, count) == count;
        counted += count;
        got += FromBytes(data);
    });
    QByteArray sent;
    for (const int size : {1, 7, 64, 300, 1000, 2}) {
        QByteArray piece(size, '\0');
        for (int i = 0; i < size; ++i) {
            // The value depends on the position in the whole stream: position 1 gives 31, position
            // 9 gives 279, stored as 23. As 31 is odd, values repeat only after 256 bytes, so lost
            // or swapped bytes show up, also across pieces.
            piece[i] = char((sent.size() + i) * 31);
        }
        QVERIFY(pty.write(piece));
        sent += piece;
        QTest::qWait(5);
    }
    QTRY_COMPARE(counted, int(sent.size()));
    QVERIFY(countMatched);
    QCOMPARE(got, sent);
}

void TestComPort::partialReaderHearsOfTheRest_data() {
    QTest::addColumn<int>("perEvent");
    QTest::newRow("one byte per event") << 1;
    QTest::newRow("three bytes per event") << 3;
}

void TestComPort::partialReaderHearsOfTheRest() {
    QFETCH(int, perEvent);
    PtyPair pty;
    QVERIFY(pty.ok());
    auto port = PortOn(pty.slavePath());
    port->SetPortOpen(true);
    QByteArray got;
    int events = 0;
    connect(port.get(), &TComPort::OnRxChar, this, [&](int) {
        ++events;
        ByteString data;
        // The announced count is ignored and fewer bytes are taken. No further data arrives from
        // the device, so the port itself has to report the rest again until it is gone.
        port->ReadBytes(data, perEvent);
        got += FromBytes(data);
    });
    QVERIFY(pty.write("0123456789"));
    QTRY_COMPARE(got, QByteArray("0123456789"));
    // Rounds 10 / perEvent up: three bytes per event need (10 + 2) / 3 = 4 events, one byte needs
    // 10. It is a lower bound, because a piece boundary may cause an extra event.
    QVERIFY(events >= (10 + perEvent - 1) / perEvent);
    QTest::qWait(100);
    const int settled = events;
    QTest::qWait(100);
    QCOMPARE(events, settled);  // nothing left, nothing more reported
}

void TestComPort::readerTakingNothingIsNotPestered() {
    PtyPair pty;
    QVERIFY(pty.ok());
    auto port = PortOn(pty.slavePath());
    port->SetPortOpen(true);
    QList<int> counts;
    // This handler reads nothing, unlike the partial reader above. A repeated report would then go
    // on forever, so the port must report leftovers again only after a read has taken something.
    connect(port.get(), &TComPort::OnRxChar, this, [&](int count) { counts << count; });

    QVERIFY(pty.write("abcde"));
    QTRY_COMPARE(counts.size(), 1);
    QTest::qWait(200);
    QCOMPARE(counts, QList<int>{5});  // reported once, then quiet until more arrives

    QVERIFY(pty.write("fgh"));
    QTRY_COMPARE(counts.size(), 2);
    QCOMPARE(counts.last(), 8);  // the unread bytes are counted with the new ones
    ByteString data;
    QCOMPARE(port->ReadBytes(data, 100), 8);
    QCOMPARE(FromBytes(data), QByteArray("abcdefgh"));
}

void TestComPort::txEmptyFollowsWriteFromEventLoop() {
    PtyPair pty;
    QVERIFY(pty.ok());
    auto port = PortOn(pty.slavePath());
    port->SetPortOpen(true);
    QSignalSpy tx(port.get(), &TComPort::OnTxEmpty);
    // The length is given because the data ends in a zero byte, which a plain C string would lose.
    // The first byte has the value of XON and must go out as data, since flow control is off.
    QCOMPARE(port->WriteBytes(ByteString("\x11\xff\x01\x00", 4)), 4);
    QCOMPARE(tx.count(), 0);  // not from inside the write
    QTRY_COMPARE(tx.count(), 1);
    QCOMPARE(pty.read(4), QByteArray("\x11\xff\x01\x00", 4));
    QTest::qWait(50);
    QCOMPARE(tx.count(), 1);
}

// The master holds the line with XOFF, so the write waits inside Qt; while it waits the master
// sends data (Qt reads it and signals readyRead inside the wait), then releases the line.
void TestComPort::eventsNeverNestInsideWrite() {
    PtyPair pty;
    QVERIFY(pty.ok());
    auto port = PortOn(pty.slavePath());
    QVERIFY(OpenHeldByXoff(*port, pty));
    QSerialPort* qt = QtPort(*port);

    bool inWrite = false;
    int readyReadInsideWrite = 0;
    QStringList events;
    int nested = 0;
    // Qt's own signal is watched as well, because it may fire inside the write. The port must hold
    // back its events at that moment, and without this count the case could pass with nothing
    // having happened.
    connect(qt, &QSerialPort::readyRead, this, [&] { readyReadInsideWrite += inWrite ? 1 : 0; });
    connect(port.get(), &TComPort::OnRxChar, this, [&](int) {
        nested += inWrite ? 1 : 0;
        events << "rx";
    });
    connect(port.get(), &TComPort::OnTxEmpty, this, [&] {
        nested += inWrite ? 1 : 0;
        events << "tx";
    });

    // The write blocks this thread, so the device needs one of its own. It sends the reply after
    // 100 ms and XON after 200 ms, well within the 1700 ms that seven bytes are allowed (1000 + 7
    // x 100). The flag and counters are not touched by it.
    std::thread device([&pty] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pty.write("reply");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pty.write(QByteArray(1, kXon));
    });
    inWrite = true;
    const int written = port->WriteBytes("request");
    inWrite = false;
    // Joined before the first check, since a failing check returns from the function, and
    // destroying a thread that is still joinable ends the program.
    device.join();

    QCOMPARE(written, 7);
    QVERIFY(readyReadInsideWrite > 0);  // the scenario happened: Qt read inside the write
    // The write has returned but the event loop has not run yet, so both events must still be
    // pending. They are delivered in the QTRY_VERIFY below.
    QVERIFY(events.isEmpty());
    QTRY_VERIFY(events.contains("tx"));
    QCOMPARE(events.first(), QString("rx"));  // receive first when both were pending
    QCOMPARE(nested, 0);
    QCOMPARE(pty.read(7), QByteArray("request"));
}

void TestComPort::writeTimesOutWhenLineIsHeld() {
    PtyPair pty;
    QVERIFY(pty.ok());
    auto port = PortOn(pty.slavePath());
    QVERIFY(OpenHeldByXoff(*port, pty));
    const QSerialPort* qt = QtPort(*port);

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(port->WriteBytes("x"), 0);  // time-out 1000 ms + 100 ms per byte
    const qint64 waited = clock.elapsed();
    // One byte gives a time-out of 1100 ms. The lower bound leaves 50 ms for timer tolerance, and
    // the upper one is wide enough for a slow machine.
    QVERIFY2(waited >= 1050 && waited < 5000, qPrintable(QString::number(waited)));
    QVERIFY(port->PortOpen());

    QVERIFY(pty.write(QByteArray(1, kXon)));
    // The driver needs a moment to handle the XON, and writing before that would find the line
    // still held.
    QTRY_VERIFY(Writable(*qt));
    QCOMPARE(port->WriteBytes("ok"), 2);
    // Asks for one byte more than expected, so that a late "x" would be part of the result. The
    // short wait limits what this costs when no third byte comes.
    QCOMPARE(pty.read(3, 300), QByteArray("ok"));  // the timed-out byte was not sent later
}

void TestComPort::eventsReachModalLoop() {
    PtyPair pty;
    QVERIFY(pty.ok());
    auto port = PortOn(pty.slavePath());
    port->SetPortOpen(true);
    QDialog dialog;
    bool inModal = false;
    int deliveredInModal = 0;
    connect(port.get(), &TComPort::OnRxChar, this, [&](int count) {
        // Bytes count only while the modal loop runs. The first event closes the dialog, so the
        // expected 3 also means that the whole piece was announced in one event.
        deliveredInModal += inModal ? count : 0;
        dialog.accept();
    });
    // A timer fires only from a running event loop, so the device sends once exec has started and
    // the bytes cannot be handled before the dialog is modal.
    QTimer::singleShot(0, &dialog, [&] { pty.write("abc"); });
    QTimer::singleShot(5000, &dialog, &QDialog::reject);  // a safety net, never reached
    inModal = true;
    const int result = dialog.exec();
    inModal = false;
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(deliveredInModal, 3);
}

void TestComPort::handlerErrorGoesToHook() {
    PtyPair pty;
    QVERIFY(pty.ok());
    auto port = PortOn(pty.slavePath());
    port->SetPortOpen(true);
    QStringList caught;
    // An exception must not travel through Qt's event loop, so the port hands it over as an
    // exception_ptr. Rethrowing it inside the hook is the way to get at its type and message.
    port->SetHandlerErrorHook([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const Exception& ex) {
            caught << QString::fromStdString(ex.Message());
        }
    });
    connect(port.get(), &TComPort::OnTxEmpty, this, [] { throw EComPort(ComPortText::kWrite, 5); });
    int rx = 0;
    connect(port.get(), &TComPort::OnRxChar, this, [&](int) { ++rx; });

    port->WriteBytes("a");
    QTRY_COMPARE(caught.size(), 1);
    QCOMPARE(caught.first(), QString("WriteFile function failed (win error code: 5)"));
    QVERIFY(pty.write("b"));  // later events still arrive
    QTRY_COMPARE(rx, 1);
}

// ---- settings ----

void TestComPort::setterOnOpenPortApplies_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("value");
    QTest::addColumn<unsigned>("speed");      // expected speed, 0: unchanged 19200
    QTest::addColumn<unsigned>("cflagMask");  // cflag bits looked at
    QTest::addColumn<unsigned>("cflag");
    const unsigned parityBits = PARENB | PARODD | CMSPAR;
    // In the baud rows the mask is 0, so the flag comparison is 0 against 0 and the speed alone is
    // checked. The other rows give speed 0, which the case reads as the unchanged 19200.
    QTest::newRow("115200") << "baud" << int(br115200) << 115200u << 0u << 0u;
    QTest::newRow("110") << "baud" << int(br110) << 110u << 0u << 0u;
    QTest::newRow("14400, no B constant") << "baud" << int(br14400) << 14400u << 0u << 0u;
    QTest::newRow("56000, no B constant") << "baud" << int(br56000) << 56000u << 0u << 0u;
    // The port starts with two stop bits, so CSTOPB is set before the call and its absence
    // afterwards proves that the setting reached the line.
    QTest::newRow("2 stop bits to 1")
        << "stop" << int(sbOneStopBit) << 0u << unsigned(CSTOPB) << 0u;
    // A pseudo-terminal has no framing: data bits and parity are taken without touching its 8
    // bits without parity (a real line is read back and refuses what it quietly dropped).
    QTest::newRow("7 data bits on a pty")
        << "data" << int(dbSeven) << 0u << unsigned(CSIZE) << unsigned(CS8);
    QTest::newRow("even parity on a pty") << "parity" << int(prEven) << 0u << parityBits << 0u;
    QTest::newRow("mark parity on a pty") << "parity" << int(prMark) << 0u << parityBits << 0u;
}

void TestComPort::setterOnOpenPortApplies() {
    QFETCH(QString, setting);
    QFETCH(int, value);
    QFETCH(unsigned, speed);
    QFETCH(unsigned, cflagMask);
    QFETCH(unsigned, cflag);
    PtyPair pty;
    QVERIFY(pty.ok());
    auto port = PortOn(pty.slavePath());
    port->SetPortOpen(true);
    // Opening has already applied the settings once, so the count is taken here and the setter is
    // expected to add exactly one to it.
    const int applied = port->LineRequest().applyCount;

    ApplySetting(*port, setting, value, TComFlowControl());
    QVERIFY(port->PortOpen());
    QCOMPARE(port->LineRequest().applyCount, applied + 1);
    QCOMPARE(pty.speed(), speed != 0 ? speed : 19200u);
    QCOMPARE(unsigned(pty.settings().c_cflag) & cflagMask, cflag);

    ApplySetting(*port, setting, value, TComFlowControl());  // same value: nothing
    QCOMPARE(port->LineRequest().applyCount, applied + 1);

    QVERIFY(pty.write("ok"));  // the line still carries data
    // Watching starts after the write, yet no event can be missed: the port emits from the event
    // loop, and that runs first in the wait below.
    QSignalSpy rx(port.get(), &TComPort::OnRxChar);
    QTRY_COMPARE(rx.count(), 1);
}

void TestComPort::invalidSettingRows() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("value");
    QTest::addColumn<TComFlowControl>("flow");
    const TComFlowControl plain;
    // Starts from the default flow control and changes the named fields alone, so a row is refused
    // for that change and not for anything else.
    const auto flowWith = [](const std::function<void(TComFlowControl&)>& change) {
        TComFlowControl f;
        change(f);
        return f;
    };
    QTest::newRow("baud ordinal 13") << "baud" << 13 << plain;
    QTest::newRow("baud ordinal 255") << "baud" << 255 << plain;
    QTest::newRow("data bits ordinal 4") << "data" << 4 << plain;
    QTest::newRow("parity ordinal 5") << "parity" << 5 << plain;
    // This ordinal is a regular enumerator, unlike the 3 in the next row, but the port refuses it
    // in the same way.
    QTest::newRow("stop bits 1.5") << "stop" << int(sbOne5StopBits) << plain;
    QTest::newRow("stop bits ordinal 3") << "stop" << 3 << plain;
    QTest::newRow("RTS toggle") << "flow" << 0
                                << flowWith([](TComFlowControl& f) { f.ControlRTS = rtsToggle; });
    QTest::newRow("RTS ordinal 4")
        << "flow" << 0 << flowWith([](TComFlowControl& f) { f.ControlRTS = TRTSFlowControl(4); });
    QTest::newRow("DTR handshake")
        << "flow" << 0 << flowWith([](TComFlowControl& f) { f.ControlDTR = dtrHandshake; });
    QTest::newRow("DSR output flow")
        << "flow" << 0 << flowWith([](TComFlowControl& f) { f.OutDSRFlow = true; });
    QTest::newRow("XON/XOFF output only")
        << "flow" << 0 << flowWith([](TComFlowControl& f) { f.XonXoffOut = true; });
    QTest::newRow("XON/XOFF input only")
        << "flow" << 0 << flowWith([](TComFlowControl& f) { f.XonXoffIn = true; });
    // RTS/CTS and XON/XOFF are each accepted alone, as the flowControl rows show. It is the
    // combination that is refused.
    QTest::newRow("RTS/CTS with XON/XOFF") << "flow" << 0 << flowWith([](TComFlowControl& f) {
        f.ControlRTS = rtsHandshake;
        f.OutCTSFlow = true;
        f.XonXoffOut = true;
        f.XonXoffIn = true;
    });
}

void TestComPort::invalidSettingOnOpenPort_data() {
    invalidSettingRows();
}

void TestComPort::invalidSettingOnOpenPort() {
    QFETCH(QString, setting);
    QFETCH(int, value);
    QFETCH(TComFlowControl, flow);
    PtyPair pty;
    QVERIFY(pty.ok());
    auto port = PortOn(pty.slavePath());
    port->SetPortOpen(true);
    // The line is read back before and after, because an error alone would not show whether part
    // of the setting had already been applied. Code 22 is EINVAL.
    const termios before = pty.settings();
    const unsigned speedBefore = pty.speed();
    const int applied = port->LineRequest().applyCount;

    QCOMPARE(ErrorOf([&] { ApplySetting(*port, setting, value, flow); }),
             QString("SetCommState function failed (win error code: 22)"));
    QVERIFY(port->PortOpen());
    QCOMPARE(port->LineRequest().applyCount, applied);
    const termios after = pty.settings();
    QCOMPARE(after.c_cflag, before.c_cflag);  // the line keeps what it had
    QCOMPARE(after.c_iflag, before.c_iflag);
    QCOMPARE(pty.speed(), speedBefore);
}

void TestComPort::invalidSettingAtOpening_data() {
    invalidSettingRows();
}

void TestComPort::invalidSettingAtOpening() {
    QFETCH(QString, setting);
    QFETCH(int, value);
    QFETCH(TComFlowControl, flow);
    PtyPair pty;
    QVERIFY(pty.ok());
    auto port = PortOn(pty.slavePath());
    // The setter is called outside ErrorOf, so a closed port that checked the value here would
    // fail the case. The error belongs to the opening and carries the SetCommState text, not the
    // one for a device that cannot be opened.
    ApplySetting(*port, setting, value, flow);  // closed: only stored
    QCOMPARE(ErrorOf([&] { port->SetPortOpen(true); }),
             QString("SetCommState function failed (win error code: 22)"));
    QVERIFY(!port->PortOpen());
    auto other = PortOn(pty.slavePath());  // the device was released again
    other->SetPortOpen(true);
    QVERIFY(other->PortOpen());
}

void TestComPort::flowControl_data() {
    QTest::addColumn<TComFlowControl>("flow");
    QTest::addColumn<bool>("dtrHigh");
    QTest::addColumn<bool>("rtsHigh");
    QTest::addColumn<bool>("rtsHandshake");
    QTest::addColumn<bool>("xonXoff");
    TComFlowControl f;
    QTest::newRow("DTR and RTS raised") << f << true << true << false << false;
    // Builds on the row before. Later rows first assign a fresh TComFlowControl, so that no change
    // leaks into them; the rows hold copies of f.
    f.ControlDTR = dtrDisable;
    f.ControlRTS = rtsDisable;
    QTest::newRow("clear all: DTR and RTS low") << f << false << false << false << false;
    f = TComFlowControl();
    f.ControlRTS = rtsHandshake;
    f.OutCTSFlow = true;
    QTest::newRow("RTS/CTS") << f << true << false << true << false;
    f = TComFlowControl();
    f.OutCTSFlow = true;
    // Output flow by CTS alone is treated as the full RTS/CTS handshake. With a handshake rtsHigh
    // is false, because the driver then moves RTS and the port does not hold it up.
    QTest::newRow("CTS output flow") << f << true << false << true << false;
    f = TComFlowControl();
    f.XonXoffOut = true;
    f.XonXoffIn = true;
    f.ControlDTR = dtrDisable;
    QTest::newRow("XON/XOFF both ways") << f << false << true << false << true;
}

void TestComPort::flowControl() {
    QFETCH(TComFlowControl, flow);
    QFETCH(bool, dtrHigh);
    QFETCH(bool, rtsHigh);
    QFETCH(bool, rtsHandshake);
    QFETCH(bool, xonXoff);
    PtyPair pty;
    QVERIFY(pty.ok());
    auto port = PortOn(pty.slavePath());
    port->SetPortOpen(true);
    const int applied = port->LineRequest().applyCount;
    port->SetFlowControl(flow);
    // The first row holds the defaults that the port already has, and setting an equal value
    // applies nothing, so the count is not expected to rise there.
    if (flow != TComFlowControl()) {
        QCOMPARE(port->LineRequest().applyCount, applied + 1);
    }
    QVERIFY(port->PortOpen());
    // A pseudo-terminal has no DTR or RTS lines to measure, so these are checked in the request
    // the port recorded. The handshake and XON/XOFF flags can also be read from the line itself
    // below.
    const TLineRequest& asked = port->LineRequest();
    QCOMPARE(asked.dtrHigh, dtrHigh);
    QCOMPARE(asked.rtsHigh, rtsHigh);
    QCOMPARE(asked.rtsHandshake, rtsHandshake);
    QCOMPARE(asked.xonXoff, xonXoff);
    const termios t = pty.settings();
    QCOMPARE((t.c_cflag & CRTSCTS) != 0, rtsHandshake);
    QCOMPARE((t.c_iflag & IXON) != 0, xonXoff);
    QCOMPARE((t.c_iflag & IXOFF) != 0, xonXoff);
}

void TestComPort::newPortReopensOnOtherDevice() {
    PtyPair first;
    PtyPair second;
    QVERIFY(first.ok() && second.ok());
    TComPort port;
    port.SetPortNames(Names({first.slavePath(), second.slavePath()}));
    // Differs from the default 19200, so the speed found on the second device shows that the
    // setting moved along with the port.
    port.SetBaudRate(br57600);
    port.SetPortOpen(true);

    // On an open port SetPort changes the device at once: it leaves the first one and opens the
    // second, with no SetPortOpen call by the user.
    port.SetPort(COM2);
    QVERIFY(port.PortOpen());
    QCOMPARE(second.speed(), 57600u);  // all current settings on the new device
    QCOMPARE(port.WriteBytes("to second"), 9);
    QCOMPARE(second.read(9), QByteArray("to second"));
    auto other = PortOn(first.slavePath());  // the first device was released
    other->SetPortOpen(true);
    QVERIFY(other->PortOpen());
}

void TestComPort::newPortThatCannotOpenLeavesPortClosed() {
    PtyPair pty;
    QVERIFY(pty.ok());
    TComPort port;
    port.SetPortNames(Names({pty.slavePath()}));
    port.SetPortOpen(true);
    QCOMPARE(ErrorOf([&] { port.SetPort(COM9); }),
             QString("Unable to open com port (win error code: 2)"));
    QVERIFY(!port.PortOpen());
    // The port keeps the new number although it could not open it, and it does not go back to the
    // old device. A caller has to choose a port again before opening.
    QCOMPARE(port.Port(), COM9);
}

// ---- a vanishing device ----

void TestComPort::vanishedDeviceClosesOnce_data() {
    QTest::addColumn<bool>("hangUp");
    QTest::newRow("other end closed") << false;
    QTest::newRow("line hung up") << true;
}

void TestComPort::vanishedDeviceClosesOnce() {
    QFETCH(bool, hangUp);
    // The hang-up is requested through a slave descriptor, so that row has the pair keep one. The
    // other row must not have it, as the closed master is the event under test.
    auto pty =
        std::make_unique<PtyPair>(hangUp ? PtyPair::Slave::Kept : PtyPair::Slave::OpenedOnce);
    QVERIFY(pty->ok());
    auto port = PortOn(pty->slavePath());
    port->SetPortOpen(true);
    QSerialPort* qt = QtPort(*port);
    QVERIFY(qt != nullptr);
    QSignalSpy lost(port.get(), &TComPort::DeviceLost);
    QSignalSpy qtErrors(qt, &QSerialPort::errorOccurred);
    QSignalSpy rx(port.get(), &TComPort::OnRxChar);

    if (hangUp) {
        if (::ioctl(pty->slaveFd(), TIOCVHANGUP) != 0) {
            QSKIP("hanging up a terminal needs CAP_SYS_ADMIN");
        }
    } else {
        pty->closeMaster();
    }
    // A descriptor that has been hung up stays ready to read, so a port that went on watching it
    // would spin. Over one second of event loop, less than 0.2 s of CPU time and fewer than 10 Qt
    // errors show that watching has stopped.
    const double cpuBefore = ProcessCpuSeconds();
    QTest::qWait(1000);
    const double cpuUsed = ProcessCpuSeconds() - cpuBefore;

    QCOMPARE(lost.count(), 1);
    QVERIFY(!port->PortOpen());
    QVERIFY2(cpuUsed < 0.2, qPrintable(QString("CPU %1 s").arg(cpuUsed)));
    QVERIFY2(qtErrors.count() < 10, qPrintable(QString::number(qtErrors.count())));
    // The end of the line also makes the descriptor readable, but without data, and this must not
    // be announced as received bytes.
    QCOMPARE(rx.count(), 0);

    // The device is back (here: a new pseudo-terminal): opening again works.
    pty = std::make_unique<PtyPair>();
    QVERIFY(pty->ok());
    // The new pair may have another path, so the name is set again. The port object is the same
    // one that lost its device, and its old signal watchers go on counting: one receive event, and
    // still a single loss.
    port->SetPortNames(Names({pty->slavePath()}));
    port->SetPortOpen(true);
    QVERIFY(port->PortOpen());
    QVERIFY(pty->write("back"));
    QTRY_COMPARE(rx.count(), 1);
    QCOMPARE(lost.count(), 1);
}

// The modal case needs a QApplication, which this macro creates when the program is built with Qt
// Widgets. The moc file is included below it because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_MAIN(TestComPort)
#include "tst_comport.moc"
