/*
 * Keeps the recorded entries in a ring and passes each new one to the file being written, if there
 * is one. The Add methods all end in add(), which makes room, stamps the times, stores the entry
 * and then hands it to the file. An entry's sequence number is its index plus dropped_ and
 * cleared_, so whatever removes entries from the front must raise one of these by the same number.
 */
#include "TrafficLog.h"

#include <QDateTime>
#include <algorithm>

#include "Receiver.h"
#include "TrafficLogFile.h"

TrafficLog::TrafficLog(QObject* parent) : QObject(parent) {
    monotonic_.start();
}

TrafficLog::~TrafficLog() = default;

// An empty function selects the real clock. Set the clocks before the first request, because
// lastRequestMs_ keeps a time from the clock used then.
void TrafficLog::SetClock(std::function<qint64()> wallMs, std::function<qint64()> monotonicMs) {
    wallClock_ = std::move(wallMs);
    monotonicClock_ = std::move(monotonicMs);
}

void TrafficLog::add(TrafficEvent event, const ByteString& bytes, const QString& text,
                     bool answersRequest) {
    if (!recording_) {
        return;
    }
    // With a limit of 100000 a full ring loses 1000 entries and holds 99001 after this add, so the
    // next 999 adds drop nothing.
    if (entries_.size() >= static_cast<std::size_t>(limit_)) {
        dropOldest(static_cast<std::size_t>(BlockSize()));
    }
    const qint64 now = monotonicClock_ ? monotonicClock_() : monotonic_.elapsed();
    TrafficLogEntry& e = entries_.emplace_back();
    e.WallMs = wallClock_ ? wallClock_() : QDateTime::currentMSecsSinceEpoch();
    e.Event = event;
    e.Bytes = bytes;
    e.Text = text;
    if (event == TrafficEvent::Request) {
        lastRequestMs_ = now;
    } else if (answersRequest && lastRequestMs_ >= 0) {
        // Requests measure nothing and keep -1. A request at 5000 and a piece at 5042 give 42; the
        // cap keeps gaps beyond about 24 days within 32 bits.
        e.SinceRequestMs = static_cast<qint32>(std::min<qint64>(now - lastRequestMs_, INT32_MAX));
    }
    if (file_) {
        file_->Append(e);
    }
}

int TrafficLog::BlockSize() const {
    return std::max(1, limit_ / 100);
}

void TrafficLog::dropOldest(std::size_t count) {
    count = std::min(count, entries_.size());
    if (count == 0) {
        return;
    }
    // Emitted before the erase, so receivers can still read the leaving entries with At(). With
    // FirstSeq() 500 and count 10 it carries 510, the number of the entry that is first
    // afterwards.
    emit aboutToDrop(FirstSeq() + static_cast<qint64>(count));
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(count));
    dropped_ += static_cast<qint64>(count);
}

void TrafficLog::SetLimit(int limit) {
    limit_ = std::clamp(limit, kMinLimit, kMaxLimit);
    if (entries_.size() > static_cast<std::size_t>(limit_)) {
        dropOldest(entries_.size() - static_cast<std::size_t>(limit_));
    }
}

void TrafficLog::Clear() {
    // Numbering goes on after a clear: 40 entries starting at 10 make the next one 50.
    cleared_ += static_cast<qint64>(entries_.size());
    entries_.clear();
    droppedAtClear_ = dropped_;
    emit cleared();
}

void TrafficLog::AddRequest(const ByteString& frame, const QString& cause) {
    add(TrafficEvent::Request, frame, cause, false);
}

void TrafficLog::AddNotSent(const QString& status) {
    add(TrafficEvent::NotSent, ByteString(), status, true);
}

void TrafficLog::AddWriteFailure(const QString& reason) {
    add(TrafficEvent::WriteFailed, ByteString(), reason, true);
}

void TrafficLog::AddReceived(const ByteString& piece) {
    if (!piece.empty()) {
        add(TrafficEvent::Received, piece, QString(), true);
    }
}

void TrafficLog::AddReadFailure(const QString& reason) {
    add(TrafficEvent::ReadFailed, ByteString(), reason, true);
}

// One run can add two rows, the noise first and then the verdict on the buffer.
void TrafficLog::AddReceiverRun(const ReceiverRun& run) {
    if (!run.Noise.empty()) {
        add(TrafficEvent::Noise, run.Noise, QString(), true);
    }
    switch (run.Verdict) {
        case ReceiverVerdict::Idle:
        case ReceiverVerdict::Waiting:
            break;  // the piece's own row says what came
        case ReceiverVerdict::Overflow:
            add(TrafficEvent::Overflow, run.Buffer, QString(), true);
            break;
        case ReceiverVerdict::UnknownCode:
            add(TrafficEvent::UnknownCode, run.Buffer, QString(), true);
            break;
        case ReceiverVerdict::BadCrc:
            add(TrafficEvent::BadCrc, run.Buffer, QString(), true);
            break;
        case ReceiverVerdict::Accepted:
            add(TrafficEvent::Accepted, run.Buffer, QString(), true);
            break;
    }
}

void TrafficLog::AddTimeout() {
    add(TrafficEvent::Timeout, ByteString(), QString(), true);
}

void TrafficLog::AddCollision(const QString& text) {
    add(TrafficEvent::Collision, ByteString(), text, true);
}

void TrafficLog::AddPortEvent(const QString& text) {
    add(TrafficEvent::Port, ByteString(), text, false);
}

// Earlier writing ends first and stays ended if the new file cannot be opened. Only entries added
// from now on are written.
bool TrafficLog::StartFileWriting(const QString& path, QString* error) {
    StopFileWriting();
    auto* file = new TrafficLogFile(this);
    if (!file->Open(path, error)) {
        delete file;
        return false;
    }
    file_ = file;
    connect(file, &TrafficLogFile::failed, this, [this, file](const QString& message) {
        if (file_ == file) {
            // Cleared before the signal, so a receiver that calls StopFileWriting() does not
            // delete the file while its own method is still emitting; deleteLater() waits for the
            // same reason.
            file_ = nullptr;
            file->deleteLater();
            emit fileWritingFailed(message);
        }
    });
    return true;
}

void TrafficLog::StopFileWriting() {
    delete file_.data();  // writes what is queued
    file_ = nullptr;
}

QString TrafficLog::FilePath() const {
    return file_ ? file_->Path() : QString();
}
