#include "TrafficLogFile.h"

#include <QSaveFile>

namespace {

constexpr int kFlushIntervalMs = 500;  // at least one flush a second
constexpr int kEagerFlushBytes = 64 * 1024;

QByteArray LineBytes(const QString& line) {
    return line.toUtf8() + '\n';
}

QString Reason(const QString& path, const QString& error) {
    return path + QStringLiteral(": ") + error;
}

// Writes all of bytes to a file opened unbuffered. A short write (the disk filled up midway) is
// followed by another for the rest, so the system names the reason of the write that failed;
// Qt's own buffer would report a short flush as "Unknown error".
bool WriteAll(QFileDevice& file, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

}  // namespace

bool TrafficLogFile::Save(const QString& path, const RowSource& rows, QString* error) {
    const TrafficLogFormat::FileFormat format = TrafficLogFormat::FormatFor(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = Reason(path, file.errorString());
        return false;
    }
    QByteArray chunk = LineBytes(TrafficLogFormat::HeaderLine(format));
    bool ok = true;
    rows([&](const TrafficLogEntry& entry) {
        if (!ok) {
            return;
        }
        chunk += LineBytes(TrafficLogFormat::Line(entry, format));
        if (chunk.size() >= kEagerFlushBytes) {
            ok = WriteAll(file, chunk);
            chunk.clear();
        }
    });
    ok = ok && WriteAll(file, chunk);
    if (!ok || !file.commit()) {
        *error = Reason(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

TrafficLogFile::TrafficLogFile(QObject* parent) : QObject(parent) {
    flushTimer_.setInterval(kFlushIntervalMs);
    connect(&flushTimer_, &QTimer::timeout, this, &TrafficLogFile::flushOrFail);
}

TrafficLogFile::~TrafficLogFile() {
    QString ignored;
    Flush(&ignored);  // the program is ending: keep what can be kept
}

bool TrafficLogFile::Open(const QString& path, QString* error) {
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        *error = Reason(path, file_.errorString());
        return false;
    }
    format_ = TrafficLogFormat::FormatFor(path);
    if (file_.size() == 0) {
        pending_ = LineBytes(TrafficLogFormat::HeaderLine(format_));
    }
    flushTimer_.start();
    return Flush(error);
}

void TrafficLogFile::Append(const TrafficLogEntry& entry) {
    if (broken_) {
        return;
    }
    pending_ += LineBytes(TrafficLogFormat::Line(entry, format_));
    if (pending_.size() >= kEagerFlushBytes) {
        flushOrFail();
    }
}

bool TrafficLogFile::Flush(QString* error) {
    if (broken_ || !file_.isOpen()) {
        return !broken_;
    }
    if (!pending_.isEmpty()) {
        if (!WriteAll(file_, pending_)) {
            *error = Reason(file_.fileName(), file_.errorString());
            broken_ = true;
            flushTimer_.stop();
            file_.close();
            return false;
        }
        pending_.clear();
    }
    return true;
}

void TrafficLogFile::flushOrFail() {
    QString error;
    if (!Flush(&error)) {
        emit failed(error);
    }
}
