// The window "Журнал объектов": the vehicles of the commissioning records database (the DB key
// of [RECORDS] in config.ini, else the local file), newest first, found by a part of the fleet
// number, a first date and a technician; each vehicle opens to its devices and counting checks.
// "Акт приёмки" writes the selected vehicle's acceptance sheet as a PDF and opens it. A database
// that cannot be opened is named with the reason; one of a newer schema is shown, read-only.
// Texts of the records are plain text.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "VehicleRecord.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class RecordStore;

class TRecordsFrm : public QWidget {
    Q_OBJECT

public:
    // location: the database, as RecordsLocation gives it ("" the local file).
    explicit TRecordsFrm(const QString& location, QWidget* parent = nullptr);
    ~TRecordsFrm() override;

    // Asks where the sheet goes, given the suggested path; "" cancels. Default: the save dialog.
    void SetSavePathChooser(std::function<QString(const QString& suggested)> chooser) {
        choosePath_ = std::move(chooser);
    }
    // Opens the written sheet. Default: the desktop's PDF viewer (QDesktopServices).
    void SetOpener(std::function<void(const QString& path)> opener) { open_ = std::move(opener); }

    // The database to show (config.ini may name another since the window was made); read again.
    void SetLocation(const QString& location);
    // (Re)opens the database and lists what the search fields ask for.
    void Refresh();
    // Lists what the search fields ask for.
    void Search();
    // Writes and opens the selected vehicle's sheet ("Акт приёмки").
    void WriteSheet();
    // At most this many vehicles are listed, the newest the search fields match.
    static constexpr int kShownVehicles = 100;
    // The vehicles listed, in the order shown.
    const std::vector<VehicleRecord>& Vehicles() const { return vehicles_; }

    QLineEdit* FleetEdit = nullptr;
    QCheckBox* SinceCheck = nullptr;
    QDateEdit* SinceEdit = nullptr;
    QLineEdit* TechnicianEdit = nullptr;
    QPushButton* SearchButton = nullptr;
    QTreeWidget* Tree = nullptr;
    QLabel* StatusLabel = nullptr;
    QPushButton* SheetButton = nullptr;
    QPushButton* CloseButton = nullptr;

private:
    void build();
    void fill();
    void setStatus(const QString& text, bool error);
    void updateButtons();
    const VehicleRecord* selected() const;

    QString location_;
    std::unique_ptr<RecordStore> store_;
    bool opened_ = false;
    std::vector<VehicleRecord> vehicles_;
    std::function<QString(const QString&)> choosePath_;
    std::function<void(const QString&)> open_;
};
