#include "CheckRecord.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "OsError.h"
#include "ValueText.h"

bool CheckRecord::Open(const QString& path, bool withAddress) {
    Close();
    withAddress_ = withAddress;
    error_.clear();
    // The folder's own failure names the reason (a read-only file system, no permission), not
    // the file's "no such file" that would follow it.
    file_.setFileName(path);
    const QString folder = QFileInfo(path).absolutePath();
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdWString()), made);
    if (made) {
        error_ = folder + QStringLiteral(": ") + QString::fromStdString(OsErrorText(made.value()));
        return false;
    }
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error_ = path + QStringLiteral(": ") + file_.errorString();
        return false;
    }
    write(CountCsvHeader(withAddress));
    return error_.isEmpty();
}

void CheckRecord::Append(const CountCsvRow& row, std::optional<std::uint8_t> address) {
    if (file_.isOpen()) {
        write(withAddress_ ? CountCsvLine(row, address) : CountCsvLine(row));
    }
}

void CheckRecord::Close() {
    if (file_.isOpen()) {
        file_.close();
    }
}

std::string CheckRecord::Now() {
    return UtcNow(UtcPrecision::Milliseconds);
}

void CheckRecord::write(const std::string& text) {
    const qint64 size = static_cast<qint64>(text.size());
    if (file_.write(text.data(), size) != size || !file_.flush()) {
        error_ = file_.fileName() + QStringLiteral(": ") + file_.errorString();
        return;
    }
    // Written, and what waited in the buffer with it: the file is whole again (room was made).
    error_.clear();
    file_.unsetError();
}
