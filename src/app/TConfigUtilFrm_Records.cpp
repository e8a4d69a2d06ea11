// The commissioning records of the main window: the menu item "Журнал объектов" and its window,
// on the database config.ini names (the DB key of [RECORDS]; the local file without it).
#include <QFileInfo>

#include "IniFile.h"
#include "RecordStore.h"
#include "TConfigUtilFrm.h"
#include "TRecordsFrm.h"

void TConfigUtilFrm::RecordsItemClick() {
    const QString location =
        RecordsLocation(TIniFile(QFileInfo(ConfigFilePath()).filesystemFilePath()));
    if (recordsFrm_ == nullptr) {
        recordsFrm_ = new TRecordsFrm(location, this);
    } else {
        recordsFrm_->SetLocation(location);
    }
    recordsFrm_->show();
    recordsFrm_->raise();
    recordsFrm_->activateWindow();
}
