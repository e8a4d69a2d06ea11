// The port layer on Windows against the simulated device: run_comport_win.sh starts countersim on
// pseudo-terminals and links them as the Wine prefix's COM ports (COMPORT_TEST_PORT answers at
// once, COMPORT_TEST_LATE_PORT answers late, COMPORT_TEST_VANISH_PORT closes its pseudo-terminal
// after the first answer, COMPORT_TEST_KILL_PORT is killed once the file COMPORT_TEST_KILL_REQUEST
// exists). Where Wine differs from Windows a case says so and skips.
// Without winspool.h, whose SetPort macro would rename TComPort::SetPort.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <memory>

#include "Frame.h"
#include "PortProblem.h"
#include "PresentPorts.h"
#include "Requests.h"
#include "TComPort.h"

namespace {

constexpr std::uint8_t kAddress = 5;

QString PortFromEnvironment(const char* variable, const char* fallback) {
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

QString AnswerPort() {
    return PortFromEnvironment("COMPORT_TEST_PORT", "COM1");
}
QString LatePort() {
    return PortFromEnvironment("COMPORT_TEST_LATE_PORT", "COM2");
}
QString VanishPort() {
    return PortFromEnvironment("COMPORT_TEST_VANISH_PORT", "COM3");
}
QString KillPort() {
    return PortFromEnvironment("COMPORT_TEST_KILL_PORT", "COM4");
}

// A port whose COM1 slot names the given port, with the device's line settings (19200 8N2).
std::unique_ptr<TComPort> PortOn(const QString& name) {
    auto port = std::make_unique<TComPort>();
    std::array<QString, kDevicePortCount> names;
    names[0] = name;
    port->SetPortNames(names);
    port->SetPort(COM1);
    return port;
}

QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EComPort& e) {
        return QString::fromStdString(e.Message());
    }
    return QString();
}

// Collects the answer to a read-counters request from OnRxChar until it is whole or time is up.
ByteString AnswerWithin(TComPort& port, int ms) {
    const std::size_t length = LengthsOf(CmdReadCounters).Response;
    ByteString answer;
    QElapsedTimer timer;
    timer.start();
    while (answer.size() < length && timer.elapsed() < ms) {
        QSignalSpy rx(&port, &TComPort::OnRxChar);
        if (port.PortOpen() && rx.wait(50)) {
            ByteString piece;
            port.ReadBytes(piece, int(length - answer.size()));
            answer += piece;
        }
    }
    return answer;
}

bool IsCountersAnswer(const ByteString& answer) {
    return answer.size() == LengthsOf(CmdReadCounters).Response &&
           std::uint8_t(answer[0]) == 0x1E && std::uint8_t(answer[1]) == kAddress &&
           std::uint8_t(answer[2]) == CmdReadCounters &&
           std::uint8_t(answer.back()) == Crc8(answer, int(answer.size() - 1));
}

}  // namespace

class TestComPortWin : public QObject {
    Q_OBJECT

private slots:
    void openAndClose();
    void openFailures_data();
    void openFailures();
    void presentPortsFromRegistry();
    void settingsAppliedOnOpenLine_data();
    void settingsAppliedOnOpenLine();
    void refusedSettingKeepsLine();
    void writeAndReadFromEventLoop();
    void lateAnswer();
    void lateAnswerTakenWithoutEvent();
    void vanishedDeviceClosesOnce_data();
    void vanishedDeviceClosesOnce();
    void openFailureReasons_data();
    void openFailureReasons();
    void portHeldByAnotherProgram();
};

void TestComPortWin::openAndClose() {
    auto port = PortOn(AnswerPort());
    QSignalSpy opened(port.get(), &TComPort::Opened);
    QSignalSpy closed(port.get(), &TComPort::Closed);
    port->SetPortOpen(true);
    QVERIFY(port->PortOpen());
    QCOMPARE(port->OpenDevicePath(), AnswerPort());
    QCOMPARE(opened.count(), 1);
    QCOMPARE(port->LineRequest().applyCount, 1);
    port->SetPortOpen(false);
    QVERIFY(!port->PortOpen());
    QCOMPARE(closed.count(), 1);
    // Released: it opens again at once.
    port->SetPortOpen(true);
    QVERIFY(port->PortOpen());
}

void TestComPortWin::openFailures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("state");
    QTest::newRow("no such port") << "COM57"
                                  << "Unable to open com port (win error code: 2)"
                                  << int(PortState::NoDevice);
    QTest::newRow("beyond COM8") << QString() << "Unable to open com port (win error code: 2)"
                                 << int(PortState::NoDevice);
}

void TestComPortWin::openFailures() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(int, state);
    auto port = PortOn(name);
    if (name.isEmpty()) {
        port->SetPort(COM9);
    }
    QSignalSpy failed(port.get(), &TComPort::OpenFailed);
    QCOMPARE(ErrorOf([&] { port->SetPortOpen(true); }), message);
    QVERIFY(!port->PortOpen());
    QCOMPARE(failed.count(), 1);
    const int code = failed.at(0).at(1).toInt();
    QVERIFY(!failed.at(0).at(2).toString().isEmpty());  // the system's reason
    const PortProblem problem = DiagnoseOpenFailure(name.toStdString(), code, false);
    QCOMPARE(int(problem.state), state);
}

void TestComPortWin::presentPortsFromRegistry() {
    const QList<PresentPort> ports = PresentPorts::SystemDevices();
    QStringList names;
    for (const PresentPort& p : ports) {
        names << p.path;
        QVERIFY2(p.description.startsWith("\\Device\\"), qPrintable(p.description));
    }
    QVERIFY2(names.contains(AnswerPort()), qPrintable(names.join(',')));
}

void TestComPortWin::settingsAppliedOnOpenLine_data() {
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("rts");
    QTest::addColumn<bool>("xonXoff");
    QTest::addColumn<bool>("rtsHandshake");
    QTest::addColumn<bool>("roundTrip");
    // The pseudo-terminal behind Wine's COM port keeps 8 data bits without parity whatever is
    // asked, so framing is left at the device's 8N; speed, stop bits and flow control are asked.
    QTest::newRow("9600") << int(br9600) << int(sbTwoStopBits) << int(rtsDisable) << false << false
                          << true;
    QTest::newRow("115200, one stop bit")
        << int(br115200) << int(sbOneStopBit) << int(rtsDisable) << false << false << true;
    QTest::newRow("RTS/CTS") << int(br19200) << int(sbTwoStopBits) << int(rtsHandshake) << false
                             << true << true;
    // With XON/XOFF the line takes 11h and 13h in an answer as flow control, and the answer to
    // 11 05 01 at counters 0,0 ends in the CRC 13h: no round trip.
    QTest::newRow("XON/XOFF") << int(br19200) << int(sbTwoStopBits) << int(rtsEnable) << true
                              << false << false;
}

void TestComPortWin::settingsAppliedOnOpenLine() {
    QFETCH(int, baud);
    QFETCH(int, stop);
    QFETCH(int, rts);
    QFETCH(bool, xonXoff);
    QFETCH(bool, rtsHandshake);
    QFETCH(bool, roundTrip);
    auto port = PortOn(AnswerPort());
    port->SetPortOpen(true);
    QSignalSpy refused(port.get(), &TComPort::SettingsRefused);
    const int before = port->LineRequest().applyCount;
    TComFlowControl flow = port->FlowControl();
    flow.ControlRTS = TRTSFlowControl(rts);
    flow.OutCTSFlow = rtsHandshake;
    flow.XonXoffIn = xonXoff;
    flow.XonXoffOut = xonXoff;
    port->SetBaudRate(TBaudRate(baud));
    port->SetStopBits(TStopBits(stop));
    port->SetFlowControl(flow);
    QCOMPARE(refused.count(), 0);
    QVERIFY(port->LineRequest().applyCount > before);
    QCOMPARE(port->LineRequest().rtsHandshake, rtsHandshake);
    QCOMPARE(port->LineRequest().xonXoff, xonXoff);
    QVERIFY(port->PortOpen());
    if (roundTrip) {
        // A line that holds what it was given (read back after every change) still talks.
        QCOMPARE(port->WriteBytes(ReadCounters(kAddress, false)), 4);
        QVERIFY(IsCountersAnswer(AnswerWithin(*port, 2000)));
    }
}

// 1.5 stop bits go with 5 data bits only: Windows' serial driver refuses them with 8 in
// SetCommState; Wine sets two stop bits and says yes, and the read back refuses them. Either way
// the line keeps what it had.
void TestComPortWin::refusedSettingKeepsLine() {
    auto port = PortOn(AnswerPort());
    port->SetPortOpen(true);
    QSignalSpy refused(port.get(), &TComPort::SettingsRefused);
    const int before = port->LineRequest().applyCount;
    QCOMPARE(ErrorOf([&] { port->SetStopBits(sbOne5StopBits); }),
             QString("SetCommState function failed (win error code: 87)"));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).toInt(), 87);
    QVERIFY(port->PortOpen());
    QCOMPARE(port->LineRequest().applyCount, before);
    QCOMPARE(port->WriteBytes(ReadCounters(kAddress, false)), 4);
    QVERIFY(IsCountersAnswer(AnswerWithin(*port, 2000)));
    // Back to a setting the line takes.
    port->SetStopBits(sbTwoStopBits);
    QCOMPARE(port->LineRequest().applyCount, before + 1);
}

// OnRxChar and OnTxEmpty come from the event loop, never inside WriteBytes.
void TestComPortWin::writeAndReadFromEventLoop() {
    auto port = PortOn(AnswerPort());
    port->SetPortOpen(true);
    bool inWrite = false;
    QStringList events;
    connect(port.get(), &TComPort::OnRxChar, this, [&](int count) {
        events << QString("rx%1%2").arg(inWrite ? "!" : "").arg(count > 0 ? "" : " empty");
    });
    connect(port.get(), &TComPort::OnTxEmpty, this,
            [&] { events << QString(inWrite ? "tx!" : "tx"); });
    inWrite = true;
    QCOMPARE(port->WriteBytes(ReadCounters(kAddress, false)), 4);
    inWrite = false;
    QVERIFY(events.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(events.contains("tx"), 2000);
    const ByteString answer = AnswerWithin(*port, 2000);
    QVERIFY2(IsCountersAnswer(answer), QByteArray::fromStdString(answer).toHex(' ').constData());
    QVERIFY2(!events.join(',').contains('!'), qPrintable(events.join(',')));
    QVERIFY(events.contains("rx"));
    // Nothing more is waiting.
    QVERIFY(port->TakeWaitingInput().empty());
}

void TestComPortWin::lateAnswer() {
    auto port = PortOn(LatePort());
    port->SetPortOpen(true);
    QSignalSpy rx(port.get(), &TComPort::OnRxChar);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(port->WriteBytes(ReadCounters(kAddress, false)), 4);
    QVERIFY(!rx.wait(150));
    const ByteString answer = AnswerWithin(*port, 3000);
    QVERIFY2(IsCountersAnswer(answer), QByteArray::fromStdString(answer).toHex(' ').constData());
    QVERIFY2(timer.elapsed() >= 250, qPrintable(QString::number(timer.elapsed())));
}

// An answer that came while nobody looked (no event loop ran) is taken whole by TakeWaitingInput,
// from the waiting read and the driver, and is not reported again.
void TestComPortWin::lateAnswerTakenWithoutEvent() {
    auto port = PortOn(LatePort());
    port->SetPortOpen(true);
    QCOMPARE(port->WriteBytes(ReadCounters(kAddress, false)), 4);
    QVERIFY(port->TakeWaitingInput().empty());  // not there yet: nothing, without waiting
    QThread::msleep(800);
    const ByteString stale = port->TakeWaitingInput();
    QVERIFY2(IsCountersAnswer(stale), QByteArray::fromStdString(stale).toHex(' ').constData());
    QSignalSpy rx(port.get(), &TComPort::OnRxChar);
    QVERIFY(!rx.wait(300));
    // Reading goes on after the take.
    QCOMPARE(port->WriteBytes(ReadCounters(kAddress, false)), 4);
    QVERIFY(IsCountersAnswer(AnswerWithin(*port, 3000)));
}

void TestComPortWin::vanishedDeviceClosesOnce_data() {
    QTest::addColumn<bool>("killed");
    // The device answers the first request, then closes its pseudo-terminal and ends.
    QTest::newRow("closed by the device") << false;
    // The device answers, then is killed.
    QTest::newRow("device killed") << true;
}

void TestComPortWin::vanishedDeviceClosesOnce() {
    QFETCH(bool, killed);
    const QString killRequest = qEnvironmentVariable("COMPORT_TEST_KILL_REQUEST");
    if (killed && killRequest.isEmpty()) {
        QSKIP("COMPORT_TEST_KILL_REQUEST names no file through which the device is killed");
    }
    auto port = PortOn(killed ? KillPort() : VanishPort());
    port->SetPortOpen(true);
    QSignalSpy lost(port.get(), &TComPort::DeviceLost);
    QSignalSpy closed(port.get(), &TComPort::Closed);
    QCOMPARE(port->WriteBytes(ReadCounters(kAddress, false)), 4);
    if (killed) {
        QVERIFY(IsCountersAnswer(AnswerWithin(*port, 2000)));
        QFile request(killRequest);
        QVERIFY(request.open(QIODevice::WriteOnly));
        request.close();
    }
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 5000);
    QVERIFY(!port->PortOpen());
    QTest::qWait(300);
    QCOMPARE(lost.count(), 1);
    QCOMPARE(closed.count(), 0);
    QCOMPARE(ErrorOf([&] { port->WriteBytes(ReadCounters(kAddress, false)); }),
             QString("WriteFile function failed (win error code: 6)"));
    port->SetPortOpen(false);
    QCOMPARE(lost.count(), 1);
}

void TestComPortWin::openFailureReasons_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("reasonPart");
    QTest::newRow("held") << int(ERROR_ACCESS_DENIED) << int(PortState::Busy)
                          << "занято другой программой";
    QTest::newRow("shared") << int(ERROR_SHARING_VIOLATION) << int(PortState::Busy)
                            << "закройте программу";
    QTest::newRow("missing") << int(ERROR_FILE_NOT_FOUND) << int(PortState::NoDevice)
                             << "диспетчере устройств";
    QTest::newRow("not a port") << int(ERROR_INVALID_FUNCTION) << int(PortState::NotSerial)
                                << "не последовательный порт";
    QTest::newRow("other") << 1234 << int(PortState::Failed) << "1234";
}

void TestComPortWin::openFailureReasons() {
    QFETCH(int, code);
    QFETCH(int, state);
    QFETCH(QString, reasonPart);
    const PortProblem problem = DiagnoseOpenFailure("COM3", code, false);
    QCOMPARE(int(problem.state), state);
    QVERIFY2(QString::fromStdString(problem.reason).contains(reasonPart), problem.reason.c_str());
}

// Windows opens a COM port for one handle at a time; every other opening, from this program or
// another, fails with ERROR_ACCESS_DENIED. A handle of this test stands in for the other program.
void TestComPortWin::portHeldByAnotherProgram() {
    const std::wstring path = (QStringLiteral("\\\\.\\") + AnswerPort()).toStdWString();
    HANDLE holder = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    QVERIFY(holder != INVALID_HANDLE_VALUE);
    HANDLE second = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (second != INVALID_HANDLE_VALUE) {
        ::CloseHandle(second);
        ::CloseHandle(holder);
        QSKIP("Wine lets any number of handles open a COM port; Windows refuses all but the first");
    }
    auto port = PortOn(AnswerPort());
    QSignalSpy failed(port.get(), &TComPort::OpenFailed);
    const QString error = ErrorOf([&] { port->SetPortOpen(true); });
    ::CloseHandle(holder);
    QCOMPARE(error, QString("Unable to open com port (win error code: 5)"));
    QCOMPARE(failed.count(), 1);
    const PortProblem problem =
        DiagnoseOpenFailure(AnswerPort().toStdString(), failed.at(0).at(1).toInt(), false);
    QCOMPARE(int(problem.state), int(PortState::Busy));
    QVERIFY(QString::fromStdString(problem.reason).contains("занято другой программой"));
}

QTEST_GUILESS_MAIN(TestComPortWin)
#include "tst_comport_win.moc"
