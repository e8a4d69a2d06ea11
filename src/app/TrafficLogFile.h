// Traffic-log rows written to a file: a whole save at once, or line by line for a long field
// session. Text or CSV by the file's name, UTF-8, a header row, one row per line.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "TrafficLogEntry.h"
#include "TrafficLogFormat.h"

class TrafficLogFile : public QObject {
    Q_OBJECT

public:
    // Rows are handed to the writer one by one through `each`.
    using RowSource = std::function<void(const std::function<void(const TrafficLogEntry&)>& each)>;

    // Writes a header row and the rows to path, replacing the file. On failure returns false with
    // the reason in *error; a file that was there may then be left as it was or cut short.
    static bool Save(const QString& path, const RowSource& rows, QString* error);

    // Continuous writing: opens path for appending (a header row first when the file is empty).
    explicit TrafficLogFile(QObject* parent = nullptr);
    ~TrafficLogFile() override;
    bool Open(const QString& path, QString* error);
    QString Path() const { return file_.fileName(); }
    // Queues one row; it reaches the file within a second (sooner when much is queued).
    void Append(const TrafficLogEntry& entry);
    // Writes what is queued; false with the reason when the file would not take it.
    bool Flush(QString* error);

signals:
    // Writing failed; nothing more is written. The message names the file and the reason.
    void failed(const QString& message);

private:
    void flushOrFail();

    QFile file_;
    TrafficLogFormat::FileFormat format_ = TrafficLogFormat::FileFormat::Text;
    QByteArray pending_;
    QTimer flushTimer_;
    bool broken_ = false;
};
