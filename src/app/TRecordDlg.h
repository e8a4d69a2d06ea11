// "Записать в журнал": the dialog that asks what a record of a vehicle needs (its fleet number, a
// door or place for each device, the technician and a note), and the storing of that record in
// the commissioning records database (the window's counting check and bus window alike). A server
// that cannot be reached keeps the record in the local file, with the hint to push it later.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "VehicleRecord.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TRecordDlg : public QDialog {
    Q_OBJECT

public:
    // addresses: the devices, a door each (default "Дверь 1", "Дверь 2", …); technician: the
    // default name.
    TRecordDlg(const std::vector<std::uint8_t>& addresses, const QString& technician,
               QWidget* parent = nullptr);

    QString Fleet() const;
    QString Position(std::size_t device) const;
    QString Technician() const;
    QString Note() const;

    QLineEdit* FleetEdit = nullptr;
    std::vector<QLineEdit*> PositionEdits;  // one per device, in order
    QLineEdit* TechnicianEdit = nullptr;
    QPlainTextEdit* NoteEdit = nullptr;
    QPushButton* SaveButton = nullptr;  // "Записать": enabled with a fleet number
};

// Asks the dialog; true when "Записать" was pressed. Replaceable (tests fill the fields).
using RecordAsker = std::function<bool(TRecordDlg& dialog)>;
bool ExecRecordDlg(TRecordDlg& dialog);

struct RecordOutcome {
    bool stored = false;
    bool local = false;  // the server was unreachable: kept in the local file
    QString text;        // what the window says: where it went, or why not
};

// The settings file's [RECORDS]: the database and the technician; config "" reads none.
QString RecordsLocationOf(const QString& configPath);
QString RecordsTechnicianOf(const QString& configPath);

// Stores vehicle (ids and time made) in the database of location, or in the local file when that
// server cannot be reached.
RecordOutcome StoreVehicleRecord(VehicleRecord& vehicle, const QString& location);
