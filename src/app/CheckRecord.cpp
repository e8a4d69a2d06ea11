#include "CheckRecord.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

bool CheckRecord::Open(const QString& path) {
    Close();
    error_.clear();
    QDir().mkpath(QFileInfo(path).absolutePath());
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error_ = path + QStringLiteral(": ") + file_.errorString();
        return false;
    }
    write(CountCsvHeader());
    return error_.isEmpty();
}

void CheckRecord::Append(const CountCsvRow& row) {
    if (file_.isOpen()) {
        write(CountCsvLine(row));
    }
}

void CheckRecord::Close() {
    if (file_.isOpen()) {
        file_.close();
    }
}

std::string CheckRecord::Now() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

void CheckRecord::write(const std::string& text) {
    const qint64 size = static_cast<qint64>(text.size());
    if (file_.write(text.data(), size) != size || !file_.flush()) {
        error_ = file_.fileName() + QStringLiteral(": ") + file_.errorString();
    }
}
