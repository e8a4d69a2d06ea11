// counterctl's line to the device over a pseudo-terminal, with the test as the device: what a
// request finds waiting on the line, and late answers to other requests.
#include <QTimer>
#include <QtTest>

#include "DeviceLink.h"
#include "Frame.h"
#include "PtyPair.h"
#include "Requests.h"

namespace {

QByteArray Bytes(const ByteString& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// A counters answer of device 05.
QByteArray CountersAnswer(std::uint8_t in, std::uint8_t out) {
    return Bytes(BuildFrame(ResponseStart, 0x05, CmdReadCounters,
                            ByteString{static_cast<char>(in), 0, static_cast<char>(out), 0, 0}));
}

QByteArray DescriptionAnswer() {
    return Bytes(BuildFrame(ResponseStart, 0x05, CmdDeviceInfo, ByteString(36, 'x')));
}

ByteString CountersRequest() {
    RequestFields fields;
    fields.Addr_Edit = "05";
    return ReadCountersRequest(fields);
}

}  // namespace

class TestDeviceLink : public QObject {
    Q_OBJECT

private slots:
    void init() {
        pty_ = std::make_unique<PtyPair>();
        QVERIFY(pty_->ok());
        TPortSettings settings;
        settings.Port = COM1;
        settings.PortNames[0] = pty_->slavePath().toStdString();
        link_ = std::make_unique<DeviceLink>();
        link_->Open(settings);
    }
    void cleanup() {
        link_.reset();
        pty_.reset();
    }

    // An answer that came after its request gave up waits on the line; the next request must not
    // take it, nor have it spoil its own answer in the receive buffer.
    void waitingInputIsDroppedBeforeTheRequest() {
        QVERIFY(pty_->write(CountersAnswer(1, 1)));
        QTest::qWait(100);  // read by the port, with nobody waiting for it
        QTimer::singleShot(100, [this] { pty_->write(CountersAnswer(7, 9)); });
        const ExchangeOutcome r = link_->Exchange(CountersRequest(), 2000, 0);
        QCOMPARE(int(r.status), int(ExchangeOutcome::Status::Answered));
        QCOMPARE(int(r.answer.In), 7);
        QCOMPARE(int(r.answer.Out), 9);
        // Kept as a late answer of an earlier request (scan names its device).
        QCOMPARE(r.others.size(), std::size_t(1));
        QCOMPARE(int(r.others[0].In), 1);
    }

    // A complete answer to another request while waiting is passed over: the wait goes on.
    void answerToAnotherRequestIsPassedOver() {
        QTimer::singleShot(50, [this] { pty_->write(DescriptionAnswer()); });
        QTimer::singleShot(200, [this] { pty_->write(CountersAnswer(7, 9)); });
        const ExchangeOutcome r = link_->Exchange(CountersRequest(), 2000, 0);
        QCOMPARE(int(r.status), int(ExchangeOutcome::Status::Answered));
        QCOMPARE(int(r.answer.In), 7);
        QCOMPARE(r.others.size(), std::size_t(1));
    }

    // Only passed-over answers within the time-out: no answer (exit 3), not a mismatch.
    void onlyAnswersToOtherRequestsIsNoAnswer() {
        QTimer::singleShot(50, [this] { pty_->write(DescriptionAnswer()); });
        const ExchangeOutcome r = link_->Exchange(CountersRequest(), 300, 0);
        QCOMPARE(int(r.status), int(ExchangeOutcome::Status::NoAnswer));
        QCOMPARE(r.others.size(), std::size_t(1));
    }

private:
    std::unique_ptr<PtyPair> pty_;
    std::unique_ptr<DeviceLink> link_;
};

QTEST_GUILESS_MAIN(TestDeviceLink)
#include "tst_devicelink.moc"
