// The counting check's file: the header, then one row per answer, press or event of the check,
// each handed to the system as soon as it is written, so the file is complete up to the last
// answer whenever the program ends.
#pragma once

#include <QFile>
#include <QString>
#include <cstdint>
#include <optional>

#include "CountCsv.h"

class CheckRecord {
public:
    // Creates the file (and its folder); false with the reason in Error() when it cannot.
    // withAddress: the file of a check of several devices, with the address column.
    bool Open(const QString& path, bool withAddress = false);
    // Writes one row and flushes it; a failing write is kept in Error() and the check goes on.
    // address: the device of the row in the file of several devices (none: the whole check's).
    void Append(const CountCsvRow& row, std::optional<std::uint8_t> address = std::nullopt);
    void Close();
    bool IsOpen() const { return file_.isOpen(); }
    QString Path() const { return file_.fileName(); }
    // The last failure to create or write the file; empty when all went well.
    QString Error() const { return error_; }
    // UTC, ISO 8601 with milliseconds: the time column of every counting record.
    static std::string Now();

private:
    void write(const std::string& text);

    QFile file_;
    bool withAddress_ = false;
    QString error_;
};
