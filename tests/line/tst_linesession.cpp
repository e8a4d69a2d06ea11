// The line session over a pseudo-terminal, with the test as the device: exchanges of several
// askers take turns, answers reach the one that asked, late answers and garbles are named, a lost
// port tells every waiting asker, and a borrowed line keeps the others waiting.
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <vector>

#include "ComPortSettings.h"
#include "Frame.h"
#include "LineSession.h"
#include "PtyPair.h"
#include "Requests.h"
#include "TComPort.h"

namespace {

QByteArray Bytes(const ByteString& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

QByteArray CountersFrom(std::uint8_t sender, std::uint8_t in) {
    return Bytes(BuildFrame(ResponseStart, sender, CmdReadCounters,
                            ByteString{static_cast<char>(in), 0, 3, 0, 1}));
}

QByteArray SensitivityFrom(std::uint8_t sender) {
    return Bytes(BuildFrame(ResponseStart, sender, CmdReadSensitivity, ByteString{0x40}));
}

// One asker's record of what it was told.
struct Asker : QObject {
    std::vector<ExchangeOutcome> told;
    LineSession::Request Ask(const ByteString& frame, int timeoutMs = 1000) {
        LineSession::Request r;
        r.frame = frame;
        r.cause = QStringLiteral("test");
        r.timeoutMs = timeoutMs;
        r.done = [this](const ExchangeOutcome& o) { told.push_back(o); };
        return r;
    }
};

}  // namespace

class TestLineSession : public QObject {
    Q_OBJECT

private slots:
    void init() {
        pty_ = std::make_unique<PtyPair>();
        QVERIFY(pty_->ok());
        line_ = std::make_unique<LineSession>();
        TPortSettings settings;
        settings.Port = COM1;
        settings.PortNames[0] = pty_->slavePath().toStdString();
        ApplyPortSettings(*line_->Port(), settings);
        line_->Port()->SetPortOpen(true);
        QVERIFY(line_->Port()->PortOpen());
    }
    void cleanup() {
        line_.reset();
        pty_.reset();
    }

    // Two windows ask at once: the second request leaves only after the first one's answer, and
    // each answer reaches the asker whose request it answers, in order.
    void twoAskersTakeTurnsAndEachGetsItsAnswer() {
        Asker a;
        Asker b;
        const ByteString toA = ReadCounters(0x05, false);
        const ByteString toB = ReadCounters(0x06, false);
        line_->Ask(&a, a.Ask(toA));
        line_->Ask(&b, b.Ask(toB));
        line_->Ask(&a, a.Ask(toA));
        QCOMPARE(line_->Queued(), 3);
        // Only the first request is on the line.
        QCOMPARE(pty_->readWithEvents(4), Bytes(toA));
        QTest::qWait(50);
        QCOMPARE(pty_->drain(), QByteArray());
        QVERIFY(pty_->write(CountersFrom(0x05, 1)));
        QCOMPARE(pty_->readWithEvents(4), Bytes(toB));
        QVERIFY(pty_->write(CountersFrom(0x06, 2)));
        QCOMPARE(pty_->readWithEvents(4), Bytes(toA));
        QVERIFY(pty_->write(CountersFrom(0x05, 3)));
        QTRY_COMPARE_WITH_TIMEOUT(a.told.size() + b.told.size(), std::size_t(3), 2000);
        QCOMPARE(a.told.size(), std::size_t(2));
        QCOMPARE(int(a.told[0].answer.In), 1);
        QCOMPARE(int(a.told[1].answer.In), 3);
        QCOMPARE(b.told.size(), std::size_t(1));
        QCOMPARE(int(b.told[0].answer.In), 2);
        for (const auto& o : {a.told[0], a.told[1], b.told[0]}) {
            QCOMPARE(int(o.status), int(ExchangeOutcome::Status::Answered));
        }
    }

    // An answer that comes after its request gave up is never the next request's answer.
    void lateAnswerToAnEarlierRequestIsPassedOver() {
        Asker a;
        line_->Ask(&a, a.Ask(ReadSensitivity(0x05), 100));
        QTRY_COMPARE_WITH_TIMEOUT(a.told.size(), std::size_t(1), 2000);
        QCOMPARE(int(a.told[0].status), int(ExchangeOutcome::Status::NoAnswer));
        pty_->drain();
        line_->Ask(&a, a.Ask(ReadCounters(0x05, false)));
        QVERIFY(pty_->write(SensitivityFrom(0x05)));  // the first request's, late
        QTest::qWait(100);
        QVERIFY(pty_->write(CountersFrom(0x05, 7)));
        QTRY_COMPARE_WITH_TIMEOUT(a.told.size(), std::size_t(2), 2000);
        QCOMPARE(int(a.told[1].status), int(ExchangeOutcome::Status::Answered));
        QCOMPARE(int(a.told[1].answer.In), 7);
        QCOMPARE(a.told[1].others.size(), std::size_t(1));
        QCOMPARE(int(a.told[1].others[0].Kind()), int(AnswerKind::Sensitivity));
    }

    // Two answers over each other (a wrong CRC): garbled, and the next asker's turn comes after
    // the time-out.
    void garbleIsNamed() {
        Asker a;
        Asker b;
        QSignalSpy garbles(line_.get(), &LineSession::garbleSeen);
        line_->Ask(&a, a.Ask(ReadCounters(0x11, false), 200));
        line_->Ask(&b, b.Ask(ReadCounters(0x05, false), 200));
        QCOMPARE(pty_->readWithEvents(4).left(2), QByteArray::fromHex("1111"));
        QByteArray merged = CountersFrom(0x11, 1);
        merged[merged.size() - 1] = char(merged.back() ^ 0x5A);
        QVERIFY(pty_->write(merged));
        QTRY_COMPARE_WITH_TIMEOUT(a.told.size(), std::size_t(1), 2000);
        QCOMPARE(int(a.told[0].status), int(ExchangeOutcome::Status::Mismatch));
        QVERIFY(a.told[0].garbled);
        QVERIFY(garbles.count() >= 1);
        QCOMPARE(pty_->readWithEvents(4).left(2), QByteArray::fromHex("1105"));
    }

    // The port lost with requests waiting: every asker is told, nothing more is written.
    void portLostInTheMiddleOfAQueueTellsEveryAsker() {
        Asker a;
        Asker b;
        line_->Ask(&a, a.Ask(ReadCounters(0x05, false), 2000));
        line_->Ask(&b, b.Ask(ReadCounters(0x06, false), 2000));
        line_->Ask(&a, a.Ask(ReadJitter(0x05), 2000));
        QCOMPARE(pty_->readWithEvents(4).size(), 4);
        line_->Port()->SetPortOpen(false);  // as "Отключиться от порта" does
        QCOMPARE(a.told.size(), std::size_t(2));
        QCOMPARE(b.told.size(), std::size_t(1));
        for (const auto& o : {a.told[0], a.told[1], b.told[0]}) {
            QCOMPARE(int(o.status), int(ExchangeOutcome::Status::PortLost));
            QVERIFY(!o.deviceLost);
        }
        QCOMPARE(line_->Queued(), 0);
        // Asked with the port closed: not sent, told from the event loop.
        QSignalSpy notSent(line_.get(), &LineSession::notSent);
        line_->Ask(&b, b.Ask(ReadCounters(0x06, false)));
        QCOMPARE(notSent.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(b.told.size(), std::size_t(2), 1000);
        QCOMPARE(int(b.told[1].status), int(ExchangeOutcome::Status::PortLost));
    }

    void deviceVanishingIsToldAsALoss() {
        Asker a;
        line_->Ask(&a, a.Ask(ReadCounters(0x05, false), 3000));
        QCOMPARE(pty_->readWithEvents(4).size(), 4);
        pty_->closeMaster();  // the adapter unplugged
        QTRY_COMPARE_WITH_TIMEOUT(a.told.size(), std::size_t(1), 3000);
        QCOMPARE(int(a.told[0].status), int(ExchangeOutcome::Status::PortLost));
        QVERIFY(a.told[0].deviceLost);
    }

    // While one window has borrowed the line only its requests leave; given back, the others go.
    void borrowedLineKeepsOthersWaiting() {
        Asker borrower;
        Asker other;
        QSignalSpy lent(line_.get(), &LineSession::borrowedChanged);
        QVERIFY(line_->Borrow(&borrower));
        QVERIFY(!line_->Borrow(&other));
        QVERIFY(!line_->Available(&other));
        QVERIFY(line_->Available(&borrower));
        line_->Ask(&other, other.Ask(ReadCounters(0x06, false)));
        QTest::qWait(100);
        QCOMPARE(pty_->drain(), QByteArray());  // not while lent
        line_->Ask(&borrower, borrower.Ask(ReadCounters(0x05, false)));
        QCOMPARE(pty_->readWithEvents(4).left(2), QByteArray::fromHex("1105"));
        QVERIFY(pty_->write(CountersFrom(0x05, 1)));
        QTRY_COMPARE_WITH_TIMEOUT(borrower.told.size(), std::size_t(1), 2000);
        QTest::qWait(100);
        QCOMPARE(pty_->drain(), QByteArray());  // still lent
        line_->GiveBack(&borrower);
        QCOMPARE(pty_->readWithEvents(4).left(2), QByteArray::fromHex("1106"));
        QCOMPARE(lent.count(), 2);
        QCOMPARE(lent.at(0).at(0).toBool(), true);
        QCOMPARE(lent.at(1).at(0).toBool(), false);
    }

    // An asker that goes away takes its exchanges with it; the line is free for the next one.
    void askerDestroyedEndsItsExchanges() {
        auto gone = std::make_unique<Asker>();
        Asker stays;
        line_->Ask(gone.get(), gone->Ask(ReadCounters(0x05, false), 5000));
        line_->Ask(&stays, stays.Ask(ReadCounters(0x06, false), 1000));
        QCOMPARE(pty_->readWithEvents(4).left(2), QByteArray::fromHex("1105"));
        gone.reset();
        QCOMPARE(pty_->readWithEvents(4).left(2), QByteArray::fromHex("1106"));
    }

    // A borrower that goes away without giving the line back gives it back all the same.
    void borrowerDestroyedGivesTheLineBack() {
        auto borrower = std::make_unique<Asker>();
        Asker other;
        QSignalSpy lent(line_.get(), &LineSession::borrowedChanged);
        QVERIFY(line_->Borrow(borrower.get()));
        line_->Ask(&other, other.Ask(ReadCounters(0x06, false)));
        borrower.reset();
        QCOMPARE(lent.count(), 2);
        QCOMPARE(lent.at(1).at(0).toBool(), false);
        QCOMPARE(pty_->readWithEvents(4).left(2), QByteArray::fromHex("1106"));
    }

    // Every valid answer is announced, also one nobody asked for (the main window shows it).
    void unaskedAnswerIsAnnounced() {
        QSignalSpy accepted(line_.get(), &LineSession::answerAccepted);
        QVERIFY(pty_->write(CountersFrom(0x05, 4)));
        QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, 2000);
    }

private:
    std::unique_ptr<PtyPair> pty_;
    std::unique_ptr<LineSession> line_;
};

QTEST_GUILESS_MAIN(TestLineSession)
#include "tst_linesession.moc"
