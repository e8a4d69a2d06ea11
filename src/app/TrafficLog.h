// The traffic log: every request, every received piece, what the receiver made of it, time-outs
// and port events, in arrival order, for the whole run (whether or not its window is open). A ring
// of the last Limit() entries: when it is full the oldest block goes, and Dropped() counts what
// went. Each entry has a sequence number that never changes, so a view can follow the ring.
//
// Recording is on the exchange's path and costs one small entry per event; a frame's meaning is
// worked out only when a row is shown or written.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>

#include "ByteString.h"
#include "TrafficLogEntry.h"

struct ReceiverRun;
class TrafficLogFile;

class TrafficLog : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultLimit = 100000;
    static constexpr int kMinLimit = 100;
    static constexpr int kMaxLimit = 10000000;

    explicit TrafficLog(QObject* parent = nullptr);
    ~TrafficLog() override;

    // ---- recording ----
    // A request frame handed to the port; cause: the button or the polling tick behind it.
    void AddRequest(const ByteString& frame, const QString& cause);
    // A request found the port closed; status: what the port status says then.
    void AddNotSent(const QString& status);
    void AddWriteFailure(const QString& reason);
    // One piece of received bytes as it arrived (nothing for an empty piece).
    void AddReceived(const ByteString& piece);
    void AddReadFailure(const QString& reason);
    // What one run of the receiver did: noise dropped, bytes dropped, or the answer accepted.
    void AddReceiverRun(const ReceiverRun& run);
    void AddTimeout();
    // Several devices answered one request at once; text: what that means for the user.
    void AddCollision(const QString& text);
    // A port event in words ("порт открыт: COM1 (/dev/ttyUSB0), 19200 8N2", a failure with its
    // reason, an unplug, a replug).
    void AddPortEvent(const QString& text);

    // ---- contents ----
    qint64 FirstSeq() const { return dropped_ + cleared_; }
    qint64 EndSeq() const { return FirstSeq() + static_cast<qint64>(entries_.size()); }
    int Count() const { return static_cast<int>(entries_.size()); }
    // FirstSeq() <= seq < EndSeq().
    const TrafficLogEntry& At(qint64 seq) const {
        return entries_[static_cast<std::size_t>(seq - FirstSeq())];
    }
    // Entries dropped by the ring since the start or the last Clear.
    qint64 Dropped() const { return dropped_ - droppedAtClear_; }
    void Clear();

    int Limit() const { return limit_; }
    // Clamped to kMinLimit..kMaxLimit; a smaller limit drops the oldest entries at once.
    void SetLimit(int limit);
    // How many entries go at once when the ring is full.
    int BlockSize() const;

    // Off only to measure what recording costs.
    void SetRecording(bool on) { recording_ = on; }

    // ---- continuous writing to a file ----
    bool StartFileWriting(const QString& path, QString* error);
    void StopFileWriting();
    bool FileWriting() const { return !file_.isNull(); }
    QString FilePath() const;

    // Test seam: the wall clock (ms since the epoch) and a monotonic clock (ms).
    void SetClock(std::function<qint64()> wallMs, std::function<qint64()> monotonicMs);

signals:
    // The entries below newFirstSeq are about to go (ring full or limit lowered).
    void aboutToDrop(qint64 newFirstSeq);
    void cleared();
    // Continuous writing stopped on an error; the message names the file and the reason.
    void fileWritingFailed(const QString& message);

private:
    void add(TrafficEvent event, const ByteString& bytes, const QString& text, bool answersRequest);
    void dropOldest(std::size_t count);

    std::deque<TrafficLogEntry> entries_;
    qint64 dropped_ = 0;         // entries the ring has let go, over the whole run
    qint64 droppedAtClear_ = 0;  // dropped_ at the last Clear
    qint64 cleared_ = 0;         // entries removed by Clear, over the whole run
    int limit_ = kDefaultLimit;
    bool recording_ = true;
    qint64 lastRequestMs_ = -1;  // monotonic time of the last request
    QElapsedTimer monotonic_;
    std::function<qint64()> wallClock_;
    std::function<qint64()> monotonicClock_;
    QPointer<TrafficLogFile> file_;
};
