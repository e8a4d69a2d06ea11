// The settings dialog on its own: presets, filling from the port, what OK and Cancel apply and in
// which order, the layout, and a screenshot of the filled dialog.
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>
#include <array>

#include "DialogDriver.h"
#include "PtyPair.h"
#include "TComPort.h"
#include "TSerialFrm.h"

namespace {

// The fields are plain ints rather than the port's enumerations, so a test can hold values that no
// list item stands for, such as 13 or 255. The brace initialisers in SettingsOf and in the SetAll
// calls depend on the order of the fields; swapping two of them would still compile and would mix
// up the values.
struct Settings {
    int port, baud, stop, data, parity;
};

Settings SettingsOf(const TComPort& p) {
    return {p.Port(), p.BaudRate(), p.StopBits(), p.DataBits(), p.ParityBits()};
}

// Casts without a range check, so that out-of-range values reach the port on purpose. The tests
// call it on a port that is still closed, where the setters only store; on an open line a setter
// can also raise an error.
void SetAll(TComPort& p, const Settings& s) {
    p.SetPort(static_cast<TPortType>(s.port));
    p.SetBaudRate(static_cast<TBaudRate>(s.baud));
    p.SetStopBits(static_cast<TStopBits>(s.stop));
    p.SetDataBits(static_cast<TDataBits>(s.data));
    p.SetParityBits(static_cast<TParityBits>(s.parity));
}

// Gives the speed of the line as seen from the pty, not the value the port remembers. If the
// settings cannot be read it returns speed_t(-1), which equals no B constant, so the comparison in
// the caller fails.
speed_t SlaveSpeed(const PtyPair& pty) {
    termios t{};
    return pty.settings(t) ? cfgetospeed(&t) : speed_t(-1);
}

}  // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot with the same
// name plus _data. Most tests work in one pattern: prepare a TComPort, install a hook with
// DriveNextDialog, call RunSettingsDialog, then check the port. Those that need an open line put
// it on a PtyPair and also look at the slave's terminal settings; presets, layoutFits and
// screenshot use a TSerialFrm directly, without the modal loop.
class TestSerialFrm : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row. A hook removes itself only when a dialog uses it, so
    // a test that fails before its dialog opens would leave one behind, possibly with references
    // to locals that no longer exist, for the next dialog to run.
    void cleanup() { TSerialFrm::SetShowHook(nullptr); }

    void presets_data();
    void presets();
    void fillShowsThePort_data();
    void fillShowsThePort();
    void okAppliesEveryChoice();
    void okKeepsValuesWithoutItem();
    void anyEndButOkChangesNothing_data();
    void anyEndButOkChangesNothing();
    void errorStopsTheApplying_data();
    void errorStopsTheApplying();
    void parityReachesOpenLine_data();
    void parityReachesOpenLine();
    void speedChangeKeepsTheLineOpen();
    void flowControlOnTheLine_data();
    void flowControlOnTheLine();
    void layoutFits();
    void screenshot();
};

// (starting state, preset button) -> every flow-control control.
void TestSerialFrm::presets_data() {
    QTest::addColumn<FlowState>("start");
    // The number of the preset button counted from 1, as in SpeedButton1 to SpeedButton4.
    QTest::addColumn<int>("button");
    QTest::addColumn<FlowState>("expected");

    // The values are RTS index, DTR index, CTS, DSR, Xon/Xoff out, Xon/Xoff in. Index 0 is
    // Disable, 1 Enable and 2 Handshake in both groups; 3 is Toggle and exists for RTS only.
    const FlowState declared{1, 1, false, false, false, false};
    const FlowState allSet{3, 2, true, true, true, true};
    const FlowState mixed{0, 0, false, true, true, false};
    const FlowState none{-1, -1, true, false, true, false};

    QTest::newRow("RtsCts on declared")
        << declared << 1 << FlowState{2, 1, true, false, false, false};
    // A preset only adds its own pair: RTS goes from 0 to 2 and CTS gets checked, while DTR 0, DSR
    // and Xon/Xoff out stay as they were in mixed.
    QTest::newRow("RtsCts keeps the rest")
        << mixed << 1 << FlowState{2, 0, true, true, true, false};
    // DTR must stay at -1: the RTS/CTS preset may not select anything in the group it does not
    // own.
    QTest::newRow("RtsCts on nothing selected")
        << none << 1 << FlowState{2, -1, true, false, true, false};
    QTest::newRow("DtrDsr on declared")
        << declared << 2 << FlowState{1, 2, false, true, false, false};
    QTest::newRow("DtrDsr keeps the rest") << FlowState{3, 0, true, false, true, false} << 2
                                           << FlowState{3, 2, true, true, true, false};
    QTest::newRow("XonXoff on declared")
        << declared << 3 << FlowState{1, 1, false, false, true, true};
    QTest::newRow("XonXoff keeps the rest")
        << FlowState{2, 2, true, true, false, true} << 3 << FlowState{2, 2, true, true, true, true};
    QTest::newRow("Clear all on all set")
        << allSet << 4 << FlowState{0, 0, false, false, false, false};
    // Both groups have to move from 1 to 0. Starting from a state without any check box isolates
    // the radio groups, so a preset that cleared only the boxes would fail here.
    QTest::newRow("Clear all on declared: Disable, not Enable")
        << declared << 4 << FlowState{0, 0, false, false, false, false};
    QTest::newRow("Clear all on nothing selected")
        << none << 4 << FlowState{0, 0, false, false, false, false};
}

// The dialog is never shown. click() emits its signal synchronously, so the controls can be read
// back on the next line without running an event loop.
void TestSerialFrm::presets() {
    QFETCH(FlowState, start);
    QFETCH(int, button);
    QFETCH(FlowState, expected);

    TSerialFrm dialog;
    SetFlow(dialog, start);
    // Confirms that the starting state was really taken, including a group with nothing selected;
    // otherwise a preset could be judged from the wrong state.
    QCOMPARE(ReadFlow(dialog), start);
    const std::array<QPushButton*, 4> buttons{dialog.SpeedButton1, dialog.SpeedButton2,
                                              dialog.SpeedButton3, dialog.SpeedButton4};
    // Maps the button number 1 to 4 onto the array index 0 to 3.
    buttons[button - 1]->click();
    QCOMPARE(ReadFlow(dialog), expected);
}

void TestSerialFrm::fillShowsThePort_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("parity");
    QTest::addColumn<FlowState>("flow");
    QTest::addColumn<QStringList>("texts");  // shown items: port, baud, stop, data, parity

    const FlowState declared{1, 1, false, false, false, false};
    // The numbers are list positions: baud 8 shows 19200, stop 2 shows "2", data 3 shows "8" and
    // parity 0 shows "None".
    QTest::newRow("declared settings")
        << 0 << 8 << 2 << 3 << 0 << declared << QStringList{"COM 1", "19200", "2", "8", "None"};
    QTest::newRow("first items") << 0 << 0 << 0 << 0 << 0
                                 << FlowState{0, 0, true, false, true, false}
                                 << QStringList{"COM 1", "110", "1", "5", "None"};
    // Stop 1 is 1.5, data 2 is 7 and parity 1 is Odd, so here each position differs from the
    // number the item displays.
    QTest::newRow("9600 from the file")
        << 2 << 6 << 1 << 2 << 1 << FlowState{2, 2, false, true, false, true}
        << QStringList{"COM 3", "9600", "1.5", "7", "Odd"};
    QTest::newRow("last items") << 7 << 12 << 2 << 3 << 4 << FlowState{3, 2, true, true, true, true}
                                << QStringList{"COM 8", "115200", "2", "8", "Space"};
    // The last item, COM 8, has index 7, so ordinal 8 has no item. The port list is then left
    // unselected, while the other lists still show their values.
    QTest::newRow("COM9: no port selected")
        << 8 << 8 << 2 << 3 << 0 << declared << QStringList{"", "19200", "2", "8", "None"};
    QTest::newRow("port 255: no port selected")
        << 255 << 11 << 2 << 3 << 3 << declared << QStringList{"", "57600", "2", "8", "Mark"};
    // Each value is the first one without an item in its list, for instance 13 for the speeds,
    // whose items run from 0 to 12. This catches a limit that is off by one.
    QTest::newRow("just past every enumeration")
        << 8 << 13 << 3 << 4 << 5 << declared << QStringList{"", "", "", "", ""};
    QTest::newRow("255 everywhere")
        << 255 << 255 << 255 << 255 << 255 << declared << QStringList{"", "", "", "", ""};
}

void TestSerialFrm::fillShowsThePort() {
    QFETCH(int, port);
    QFETCH(int, baud);
    QFETCH(int, stop);
    QFETCH(int, data);
    QFETCH(int, parity);
    QFETCH(FlowState, flow);
    QFETCH(QStringList, texts);

    TComPort comPort;
    SetAll(comPort, {port, baud, stop, data, parity});
    // Starts from the port's own structure so that only the six values shown by the dialog differ
    // from what the port had.
    TComFlowControl fc = comPort.FlowControl();
    fc.ControlRTS = static_cast<TRTSFlowControl>(flow.rts);
    fc.ControlDTR = static_cast<TDTRFlowControl>(flow.dtr);
    fc.OutCTSFlow = flow.cts;
    fc.OutDSRFlow = flow.dsr;
    fc.XonXoffOut = flow.xonOut;
    fc.XonXoffIn = flow.xonIn;
    comPort.SetFlowControl(fc);

    QStringList shownTexts;
    FlowState shownFlow;
    // The hook runs inside RunSettingsDialog below, while the locals captured by reference are
    // still alive. It reads the controls before Cancel is pressed, so it sees exactly what the
    // filling left in them.
    DriveNextDialog(EndBy::Cancel, [&](TSerialFrm& d) {
        // The order of the lists must match the order of the texts column, because the two string
        // lists are compared as a whole.
        for (QComboBox* c : {d.cbPort, d.cbBaudRate, d.cbStopBits, d.cbDataBits, d.cbParity}) {
            // An item's text, or "" when nothing is selected (index -1).
            shownTexts << (c->currentIndex() < 0 ? QString() : c->itemText(c->currentIndex()));
        }
        shownFlow = ReadFlow(d);
    });
    // The result is false because the dialog ends by Cancel.
    QVERIFY(!RunSettingsDialog(comPort, nullptr));
    QCOMPARE(shownTexts, texts);
    QCOMPARE(shownFlow, flow);
}

void TestSerialFrm::okAppliesEveryChoice() {
    TComPort comPort;  // closed: the setters only store
    TComFlowControl before = comPort.FlowControl();
    before.XonChar = 0x21;  // fields the dialog does not show must survive the copy
    before.DSRSensitivity = true;
    comPort.SetFlowControl(before);

    DriveNextDialog(EndBy::Ok, [](TSerialFrm& d) {
        // Each index becomes the enumeration value with the same ordinal: 5 gives COM6, 12 gives
        // br115200, 0 gives one stop bit, 1 gives six data bits and 2 gives even parity.
        d.cbPort->setCurrentIndex(5);
        d.cbBaudRate->setCurrentIndex(12);
        d.cbStopBits->setCurrentIndex(0);
        d.cbDataBits->setCurrentIndex(1);
        d.cbParity->setCurrentIndex(2);
        // RTS Toggle is accepted here only because the port is closed; on an open line the same
        // choice is refused, as flowControlOnTheLine checks.
        SetFlow(d, {3, 0, true, false, false, true});
    });
    QVERIFY(RunSettingsDialog(comPort, nullptr));

    QCOMPARE(comPort.Port(), COM6);
    QCOMPARE(comPort.BaudRate(), br115200);
    QCOMPARE(comPort.StopBits(), sbOneStopBit);
    QCOMPARE(comPort.DataBits(), dbSix);
    QCOMPARE(comPort.ParityBits(), prEven);
    // Built from the earlier structure instead of from scratch, so the final comparison also
    // covers XonChar and DSRSensitivity, which must come through OK unchanged.
    TComFlowControl expected = before;
    expected.ControlRTS = rtsToggle;
    expected.ControlDTR = dtrDisable;
    expected.OutCTSFlow = true;
    expected.OutDSRFlow = false;
    expected.XonXoffOut = false;
    expected.XonXoffIn = true;
    QVERIFY(comPort.FlowControl() == expected);
}

// A list with nothing selected (its value has no item) keeps the port's value on OK.
void TestSerialFrm::okKeepsValuesWithoutItem() {
    TComPort comPort;
    // Port, speed and data bits get values without an item. Stop bits and parity are valid, which
    // leaves one list where a real change can be made.
    SetAll(comPort, {COM9, 13, sbTwoStopBits, 200, prNone});
    Shown shown;
    // The one changed list proves that OK did apply choices; without it, a dialog that applied
    // nothing would pass as well.
    DriveNextDialog(
        EndBy::Ok, [](TSerialFrm& d) { d.cbStopBits->setCurrentIndex(0); }, &shown);
    QVERIFY(RunSettingsDialog(comPort, nullptr));
    // -1 means the list had no selection. Shown starts at -2, so a hook that never ran cannot be
    // mistaken for this.
    QCOMPARE(shown.port, -1);
    QCOMPARE(shown.baud, -1);
    QCOMPARE(shown.data, -1);
    QCOMPARE(int(comPort.Port()), int(COM9));
    QCOMPARE(int(comPort.BaudRate()), 13);
    QCOMPARE(int(comPort.DataBits()), 200);
    QCOMPARE(comPort.StopBits(), sbOneStopBit);
}

void TestSerialFrm::anyEndButOkChangesNothing_data() {
    // Stored as int because EndBy is not declared as a metatype, which a test column requires; the
    // test casts it back.
    QTest::addColumn<int>("end");
    QTest::newRow("Cancel button") << int(EndBy::Cancel);
    QTest::newRow("Escape key") << int(EndBy::Escape);
    QTest::newRow("close box") << int(EndBy::CloseBox);
}

void TestSerialFrm::anyEndButOkChangesNothing() {
    QFETCH(int, end);
    TComPort comPort;
    // Every value differs from the one picked in the dialog below, so a single choice leaking
    // through would show up in the checks.
    SetAll(comPort, {COM2, br9600, sbOneStopBit, dbSeven, prOdd});
    const TComFlowControl flowBefore = comPort.FlowControl();

    DriveNextDialog(static_cast<EndBy>(end), [](TSerialFrm& d) {
        d.cbPort->setCurrentIndex(4);
        d.cbBaudRate->setCurrentIndex(0);
        d.cbStopBits->setCurrentIndex(2);
        d.cbDataBits->setCurrentIndex(0);
        d.cbParity->setCurrentIndex(4);
        d.SpeedButton1->click();
        d.SpeedButton3->click();
    });
    QVERIFY(!RunSettingsDialog(comPort, nullptr));
    const Settings after = SettingsOf(comPort);
    QCOMPARE(after.port, int(COM2));
    QCOMPARE(after.baud, int(br9600));
    QCOMPARE(after.stop, int(sbOneStopBit));
    QCOMPARE(after.data, int(dbSeven));
    QCOMPARE(after.parity, int(prOdd));
    QVERIFY(comPort.FlowControl() == flowBefore);
    // Closing the dialog without OK must not open the port either; opening belongs to the caller.
    QVERIFY(!comPort.PortOpen());
}

// The choices are applied in the dialog's order (port, speed, stop bits, data bits, parity, flow
// control) and the first error stops the applying:
// - the port is applied first: when reopening on the new device fails, the port keeps the new
//   Port and every later choice is left as it was;
// - an error in the middle: the speed before it is in force on the open line, the refused stop
//   bits are stored (the setter stores, then the line refuses them), data bits, parity and flow
//   control after it are not applied, and the port stays open. Linux has no 1.5 stop bits.
void TestSerialFrm::errorStopsTheApplying_data() {
    QTest::addColumn<int>("newPort");  // -1: the port list is left alone
    QTest::addColumn<int>("newStop");
    QTest::addColumn<QString>("error");  // how the error message starts
    QTest::addColumn<bool>("openAfter");
    QTest::addColumn<int>("portAfter");
    QTest::addColumn<int>("baudAfter");
    QTest::addColumn<int>("stopAfter");
    // COM2 is the second name in the list set by the test, a path that does not exist. The speed
    // stays at 19200 and the stop bits at two, although the dialog asked for 38400 and one.
    QTest::newRow("reopening on a missing device")
        << int(COM2) << int(sbOneStopBit) << QStringLiteral("Unable to open com port") << false
        << int(COM2) << int(br19200) << int(sbTwoStopBits);
    // The port stays COM1, so nothing is reopened. The speed, one step earlier, becomes 38400, and
    // the stop bits keep the refused value.
    QTest::newRow("stop bits refused by the line")
        << -1 << int(sbOne5StopBits) << QStringLiteral("SetCommState function failed") << true
        << int(COM1) << int(br38400) << int(sbOne5StopBits);
}

void TestSerialFrm::errorStopsTheApplying() {
    QFETCH(int, newPort);
    QFETCH(int, newStop);
    QFETCH(QString, error);
    QFETCH(bool, openAfter);
    QFETCH(int, portAfter);
    QFETCH(int, baudAfter);
    QFETCH(int, stopAfter);

    PtyPair pty;
    QVERIFY(pty.ok());
    TComPort comPort;
    comPort.SetPortNames({pty.slavePath(), QStringLiteral("/nonexistent/ttyDialogTest")});
    // The port has to be open for this test: on a closed one the setters only store, and neither
    // error would arise.
    comPort.SetPortOpen(true);
    QVERIFY(comPort.PortOpen());
    const TComFlowControl flowBefore = comPort.FlowControl();

    DriveNextDialog(EndBy::Ok, [newPort, newStop](TSerialFrm& d) {
        if (newPort >= 0) {
            d.cbPort->setCurrentIndex(newPort);
        }
        // Speed, data bits, parity and flow control get new values in both rows, so the checks
        // below can tell which steps ran before the error.
        d.cbBaudRate->setCurrentIndex(br38400);
        d.cbStopBits->setCurrentIndex(newStop);
        d.cbDataBits->setCurrentIndex(dbSeven);
        d.cbParity->setCurrentIndex(prEven);
        d.SpeedButton4->click();
    });
    try {
        RunSettingsDialog(comPort, nullptr);
        // Reached only if no error was raised. QFAIL returns from the test, so the checks after
        // the catch do not run on a port in an unexpected state.
        QFAIL("the dialog must raise the port's error");
    } catch (const EComPort& e) {
        QVERIFY2(QString::fromStdString(e.Message()).startsWith(error), e.what());
    }
    QCOMPARE(comPort.PortOpen(), openAfter);
    QCOMPARE(int(comPort.Port()), portAfter);
    QCOMPARE(int(comPort.BaudRate()), baudAfter);
    QCOMPARE(int(comPort.StopBits()), stopAfter);
    QCOMPARE(comPort.DataBits(), dbEight);
    QCOMPARE(comPort.ParityBits(), prNone);
    QVERIFY(comPort.FlowControl() == flowBefore);
    // In the other row the port is closed, so there is no line to look at. DTR still high shows
    // that the Clear all preset, which would have lowered it, was not applied.
    if (openAfter) {  // what was applied before the error is in force on the line
        QCOMPARE(SlaveSpeed(pty), speed_t(B38400));
        QVERIFY(comPort.LineRequest().dtrHigh);
    }
}

// Parity is only stored by its own step; the whole line configuration is then applied once, so
// a new parity reaches the open line also when the flow control stays as it was. (A pseudo-
// terminal forces 8 bits without parity on its slave, so the applications are counted.)
void TestSerialFrm::parityReachesOpenLine_data() {
    QTest::addColumn<int>("parity");
    QTest::addColumn<bool>("clearAll");
    // By how much applyCount must grow while the dialog applies its choices.
    QTest::addColumn<int>("applications");
    QTest::newRow("new parity alone") << int(prOdd) << false << 1;
    // Two changed steps still give one application, not two, because the line is configured once
    // after both are stored.
    QTest::newRow("new parity and flow control") << int(prSpace) << true << 1;
    QTest::newRow("new flow control alone") << int(prNone) << true << 1;
    // Selects the parity the port already has, so the line must be left alone.
    QTest::newRow("nothing new") << int(prNone) << false << 0;
}

void TestSerialFrm::parityReachesOpenLine() {
    QFETCH(int, parity);
    QFETCH(bool, clearAll);
    QFETCH(int, applications);

    PtyPair pty;
    QVERIFY(pty.ok());
    TComPort comPort;
    comPort.SetPortNames({pty.slavePath()});
    comPort.SetPortOpen(true);
    QVERIFY(comPort.PortOpen());
    // Taken after opening, so that only the applications caused by the dialog are counted.
    const int before = comPort.LineRequest().applyCount;

    DriveNextDialog(EndBy::Ok, [=](TSerialFrm& d) {
        d.cbParity->setCurrentIndex(parity);
        if (clearAll) {
            d.SpeedButton4->click();
        }
    });
    QVERIFY(RunSettingsDialog(comPort, nullptr));
    QVERIFY(comPort.PortOpen());
    QCOMPARE(int(comPort.ParityBits()), parity);
    QCOMPARE(comPort.LineRequest().applyCount - before, applications);
    // Clear all sets DTR to Disable, so the output is low exactly in the rows that use the preset.
    QCOMPARE(comPort.LineRequest().dtrHigh, !clearAll);
}

// A new speed on an open port is in force at once and the port is not closed: a byte received
// before the change is still there to read afterwards (a close would have discarded it).
void TestSerialFrm::speedChangeKeepsTheLineOpen() {
    PtyPair pty;
    QVERIFY(pty.ok());
    TComPort comPort;
    comPort.SetPortNames({pty.slavePath()});
    comPort.SetPortOpen(true);
    QVERIFY(comPort.PortOpen());
    QSignalSpy received(&comPort, &TComPort::OnRxChar);
    QVERIFY(pty.write(QByteArray("Z")));
    // Waits until the port has announced the byte, so it is certainly received before the speed
    // changes. It is deliberately not read yet.
    QTRY_VERIFY(received.count() > 0);

    DriveNextDialog(EndBy::Ok, [](TSerialFrm& d) { d.cbBaudRate->setCurrentIndex(br38400); });
    QVERIFY(RunSettingsDialog(comPort, nullptr));

    QVERIFY(comPort.PortOpen());
    QCOMPARE(comPort.BaudRate(), br38400);
    QCOMPARE(SlaveSpeed(pty), speed_t(B38400));
    ByteString data;
    // Asks for up to 10 bytes and expects 1, so the byte must be kept and no other may appear
    // beside it.
    QCOMPARE(comPort.ReadBytes(data, 10), 1);
    QVERIFY(data == ByteString{'Z'});
}

// What each flow-control choice of the dialog does to an open line here: taken (the modem
// outputs and the handshake asked of the driver, and the terminal flags that follow) or refused
// with "SetCommState function failed", the line keeping what it had.
void TestSerialFrm::flowControlOnTheLine_data() {
    QTest::addColumn<FlowState>("choice");
    // Rows with false here leave the four columns after it empty; the test must not fetch those
    // before it has dealt with a refusal.
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("dtrHigh");
    QTest::addColumn<bool>("rtsHigh");
    QTest::addColumn<bool>("rtsCts");
    QTest::addColumn<bool>("xonXoff");

    // Start: the declared flow control, RTS and DTR "Enable", no check box.
    QTest::newRow("RTS Disable") << FlowState{0, 1, false, false, false, false} << true << true
                                 << false << false << false;
    // With the handshake the driver controls RTS, so rtsHigh is expected false although the line
    // is not being held low by choice.
    QTest::newRow("RTS Handshake")
        << FlowState{2, 1, false, false, false, false} << true << true << false << true << false;
    QTest::newRow("RTS Toggle") << FlowState{3, 1, false, false, false, false} << false;
    QTest::newRow("DTR Disable") << FlowState{1, 0, false, false, false, false} << true << false
                                 << true << false << false;
    QTest::newRow("DTR Handshake") << FlowState{1, 2, false, false, false, false} << false;
    // CTS alone, with RTS on Enable, gives the same result as the Rts/Cts preset: the terminal has
    // one flag, CRTSCTS, for both directions, so rtsHigh is false and the handshake is on.
    QTest::newRow("CTS output") << FlowState{1, 1, true, false, false, false} << true << true
                                << false << true << false;
    QTest::newRow("preset Hardware (Rts/Cts)")
        << FlowState{2, 1, true, false, false, false} << true << true << false << true << false;
    QTest::newRow("DSR output") << FlowState{1, 1, false, true, false, false} << false;
    QTest::newRow("preset Hardware (Dtr/Dsr)")
        << FlowState{1, 2, false, true, false, false} << false;
    // One direction of Xon/Xoff on its own is refused; only both together are taken, as the
    // software preset row shows.
    QTest::newRow("Xon/Xoff output only") << FlowState{1, 1, false, false, true, false} << false;
    QTest::newRow("Xon/Xoff input only") << FlowState{1, 1, false, false, false, true} << false;
    QTest::newRow("preset Software (Xon/Xoff)")
        << FlowState{1, 1, false, false, true, true} << true << true << true << false << true;
    // Each handshake is taken on its own, but the combination is refused.
    QTest::newRow("RTS/CTS with Xon/Xoff") << FlowState{2, 1, true, false, true, true} << false;
    QTest::newRow("preset Clear all")
        << FlowState{0, 0, false, false, false, false} << true << false << false << false << false;
}

void TestSerialFrm::flowControlOnTheLine() {
    QFETCH(FlowState, choice);
    QFETCH(bool, taken);

    PtyPair pty;
    QVERIFY(pty.ok());
    TComPort comPort;
    comPort.SetPortNames({pty.slavePath()});
    comPort.SetPortOpen(true);
    QVERIFY(comPort.PortOpen());
    // A copy, so the old values remain available for comparison after the dialog has changed the
    // line.
    const TLineRequest before = comPort.LineRequest();
    termios was{};
    QVERIFY(pty.settings(was));

    DriveNextDialog(EndBy::Ok, [=](TSerialFrm& d) { SetFlow(d, choice); });
    QString error;
    // An empty error string afterwards means that the choice was taken. Only EComPort is caught;
    // any other exception leaves the test and fails it.
    try {
        RunSettingsDialog(comPort, nullptr);
    } catch (const EComPort& e) {
        error = QString::fromStdString(e.Message());
    }
    // A refused flow control must not close the port, so this holds for both outcomes.
    QVERIFY(comPort.PortOpen());
    termios now{};
    QVERIFY(pty.settings(now));
    const TLineRequest& line = comPort.LineRequest();
    if (!taken) {
        QVERIFY2(error.startsWith(QStringLiteral("SetCommState function failed (win error code: ")),
                 qPrintable(error));
        // An unchanged count shows that the refusal came before anything was applied, not that the
        // old settings were put back by a second application.
        QCOMPARE(line.applyCount, before.applyCount);
        QCOMPARE(line.dtrHigh, before.dtrHigh);
        QCOMPARE(line.rtsHigh, before.rtsHigh);
        QCOMPARE(line.rtsHandshake, before.rtsHandshake);
        QCOMPARE(line.xonXoff, before.xonXoff);
        QCOMPARE(now.c_cflag & CRTSCTS, was.c_cflag & CRTSCTS);
        QCOMPARE(now.c_iflag & (IXON | IXOFF), was.c_iflag & (IXON | IXOFF));
        return;
    }
    // Fetched only now because the refused rows have no values in these columns.
    QFETCH(bool, dtrHigh);
    QFETCH(bool, rtsHigh);
    QFETCH(bool, rtsCts);
    QFETCH(bool, xonXoff);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(line.applyCount, before.applyCount + 1);
    QCOMPARE(line.dtrHigh, dtrHigh);
    QCOMPARE(line.rtsHigh, rtsHigh);
    QCOMPARE(line.rtsHandshake, rtsCts);
    QCOMPARE(line.xonXoff, xonXoff);
    // Checks the flags of the slave itself, so the port's own record of the request and the real
    // terminal settings have to agree.
    QCOMPARE(bool(now.c_cflag & CRTSCTS), rtsCts);
    QCOMPARE(bool(now.c_iflag & IXON), xonXoff);
    QCOMPARE(bool(now.c_iflag & IXOFF), xonXoff);
}

// Every text fits its control and no two controls of one container overlap.
void TestSerialFrm::layoutFits() {
    TSerialFrm d;
    // The designed 395 x 327 and the 66-pixel device row beneath "Common Settings".
    QCOMPARE(d.size(), QSize(395, 327 + 66));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog, so checking the
    // layout at this one size is enough.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QCOMPARE(d.windowTitle(), QStringLiteral("Communication Settings"));

    const QList<QWidget*> containers{&d, d.gbCommon, d.gbFlow, d.rgRts, d.rgDtr};
    for (QWidget* parent : containers) {
        // Direct children only: their geometry is in the coordinates of this parent, so it can be
        // compared with parent->rect(). The contents of the group boxes are covered when those
        // boxes take their own turn as parent.
        const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < children.size(); ++i) {
            const QWidget* w = children[i];
            QVERIFY2(parent->rect().contains(w->geometry()), qPrintable(w->objectName()));
            for (int j = i + 1; j < children.size(); ++j) {
                QVERIFY2(!w->geometry().intersects(children[j]->geometry()),
                         qPrintable(w->objectName() + " overlaps " + children[j]->objectName()));
            }
            // The width the text needs. Push buttons and group boxes count the text plus a margin,
            // so a button caption 60 pixels wide needs 68; other widgets use their size hint.
            const int needed = [&] {
                if (auto* b = qobject_cast<const QPushButton*>(w)) {
                    return b->fontMetrics().horizontalAdvance(b->text()) + 8;
                }
                if (auto* g = qobject_cast<const QGroupBox*>(w)) {
                    return g->fontMetrics().horizontalAdvance(g->title()) + 16;
                }
                return w->sizeHint().width();
            }();
            QVERIFY2(needed <= w->width(), qPrintable(QStringLiteral("%1 needs %2, has %3")
                                                          .arg(w->objectName())
                                                          .arg(needed)
                                                          .arg(w->width())));
        }
    }
    // Item i stands for ordinal i.
    QCOMPARE(d.cbPort->count(), 8);
    QCOMPARE(d.cbPort->itemText(7), QStringLiteral("COM 8"));
    QCOMPARE(d.cbBaudRate->count(), 13);
    // Indexing with the enumeration value verifies the order of the items: an item added or
    // missing before this one would shift the text. The dialog relies on that, since it stores the
    // list index as the setting.
    QCOMPARE(d.cbBaudRate->itemText(br14400), QStringLiteral("14400"));
    QCOMPARE(d.cbBaudRate->itemText(br56000), QStringLiteral("56000"));
    QCOMPARE(d.cbStopBits->itemText(sbOne5StopBits), QStringLiteral("1.5"));
    QCOMPARE(d.cbDataBits->itemText(dbFive), QStringLiteral("5"));
    QCOMPARE(d.cbParity->itemText(prMark), QStringLiteral("Mark"));
    // button() looks up by id, so the ids in the groups must equal the enumeration values, which
    // is what RadioIndex and SetRadioIndex work with in these tests.
    QCOMPARE(d.rtsButtons->button(rtsToggle)->text(), QStringLiteral("Toggle"));
    QCOMPARE(d.dtrButtons->button(dtrHandshake)->text(), QStringLiteral("Handshake"));
    for (QComboBox* c : {d.cbPort, d.cbBaudRate, d.cbStopBits, d.cbDataBits, d.cbParity}) {
        QVERIFY(!c->isEditable());
    }
}

// The picture is not compared with anything; the test fails only if the window does not appear or
// the file cannot be written. SCREENSHOT_DIR has to be a string literal defined by the build.
void TestSerialFrm::screenshot() {
    TComPort comPort;
    TSerialFrm d;
    d.Fill(comPort, comPort.FlowControl());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QString dir = QStringLiteral(SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(d.grab().save(dir + QStringLiteral("/settings_dialog.png")));
}

QTEST_MAIN(TestSerialFrm)
#include "tst_serialfrm.moc"
