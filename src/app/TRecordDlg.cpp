/*
 * Builds a form from a list of device addresses, hands its fields back trimmed, and stores a
 * finished vehicle record with a sentence for the user about the result. The constructor makes one
 * door field per address, and the getters read the live widgets, so they work while the dialog
 * object exists, also after it has closed. The free functions below don't touch a dialog: two take
 * defaults out of a settings file, and StoreVehicleRecord opens a target, adds the record and
 * words success, fallback or failure in its outcome.
 */
#include "TRecordDlg.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "IniFile.h"
#include "RecordStore.h"
#include "RecordTarget.h"

TRecordDlg::TRecordDlg(const std::vector<std::uint8_t>& addresses, const QString& technician,
                       QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TRecordDlg"));
    setWindowTitle(tr("Записать в журнал"));
    auto* form = new QFormLayout;
    FleetEdit = new QLineEdit(this);
    FleetEdit->setObjectName(QStringLiteral("FleetEdit"));
    form->addRow(tr("Бортовой номер:"), FleetEdit);
    // Field i belongs to addresses[i], and Position(i) relies on that order. Object names count
    // from 0, the prefilled door text from 1: the first device gets PositionEdit0 and "Дверь 1".
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        auto* edit = new QLineEdit(tr("Дверь %1").arg(i + 1), this);
        edit->setObjectName(QStringLiteral("PositionEdit%1").arg(i));
        // The address is formatted on its own so that toUpper leaves the label alone: 10 gives
        // "Устройство 0A:".
        form->addRow(
            tr("Устройство %1:")
                .arg(QStringLiteral("%1").arg(addresses[i], 2, 16, QLatin1Char('0')).toUpper()),
            edit);
        PositionEdits.push_back(edit);
    }
    TechnicianEdit = new QLineEdit(technician, this);
    TechnicianEdit->setObjectName(QStringLiteral("TechnicianEdit"));
    form->addRow(tr("Техник:"), TechnicianEdit);
    NoteEdit = new QPlainTextEdit(this);
    NoteEdit->setObjectName(QStringLiteral("NoteEdit"));
    // Tab moves on to the buttons instead of putting a tab character into the note.
    NoteEdit->setTabChangesFocus(true);
    NoteEdit->setFixedHeight(NoteEdit->fontMetrics().lineSpacing() * 4);
    form->addRow(tr("Примечание:"), NoteEdit);
    auto* buttons = new QDialogButtonBox(this);
    SaveButton = buttons->addButton(tr("Записать"), QDialogButtonBox::AcceptRole);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Tests the trimmed text, so a number of blanks alone keeps the button off. The direct call
    // below sets the first state, as textChanged has not fired yet.
    auto update = [this] { SaveButton->setEnabled(!Fleet().isEmpty()); };
    connect(FleetEdit, &QLineEdit::textChanged, this, update);
    update();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    FleetEdit->setFocus();
}

QString TRecordDlg::Fleet() const {
    return FleetEdit->text().trimmed();
}

// An index past the last device throws std::out_of_range.
QString TRecordDlg::Position(std::size_t device) const {
    return PositionEdits.at(device)->text().trimmed();
}

QString TRecordDlg::Technician() const {
    return TechnicianEdit->text().trimmed();
}

QString TRecordDlg::Note() const {
    return NoteEdit->toPlainText().trimmed();
}

bool ExecRecordDlg(TRecordDlg& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

namespace {

TIniFile Settings(const QString& configPath) {
    return TIniFile(QFileInfo(configPath).filesystemFilePath());
}

}  // namespace

QString RecordsLocationOf(const QString& configPath) {
    return configPath.isEmpty() ? QString() : RecordsLocation(Settings(configPath));
}

QString RecordsTechnicianOf(const QString& configPath) {
    return configPath.isEmpty() ? DefaultTechnician() : RecordsTechnician(Settings(configPath));
}

RecordOutcome StoreVehicleRecord(VehicleRecord& vehicle, const QString& location) {
    RecordOutcome outcome;
    RecordStore store;
    QString unreachable;
    QString error;
    if (!OpenRecordTarget(store, location, &unreachable, &error)) {
        outcome.text = TRecordDlg::tr("Не записано в журнал: %1").arg(error);
        return outcome;
    }
    if (!store.Add(vehicle)) {
        outcome.text = TRecordDlg::tr("Не записано в журнал: %1").arg(store.Error());
        return outcome;
    }
    outcome.stored = true;
    outcome.local = !unreachable.isEmpty();
    outcome.text = TRecordDlg::tr("Записано в журнал: бортовой номер %1, устройств %2 (%3).")
                       .arg(vehicle.fleetNumber)
                       .arg(vehicle.devices.size())
                       .arg(store.Location());
    if (outcome.local) {
        // Names the wanted location, not the local file the record went to, since that is where
        // the push has to go. Both texts go in through one arg call, so a "%2" inside the error
        // text stays as it is.
        outcome.text +=
            QLatin1Char(' ') + TRecordDlg::tr(
                                   "Сервер журнала недоступен (%1): запись сохранена в "
                                   "локальном файле, отправьте её позже: counterctl records "
                                   "push --to %2")
                                   .arg(unreachable, location);
    }
    return outcome;
}
