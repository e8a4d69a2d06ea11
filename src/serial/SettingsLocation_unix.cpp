// On Unix the per-user folder is the generic configuration folder (~/.config), and the folder of
// the executable is a portable copy when it is writable.
#include <QFileInfo>
#include <QStandardPaths>

#include "SettingsLocationPlatform.h"

QString UserConfigBase() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

bool PortableFolder(const QString& exeDir) {
    return QFileInfo(exeDir).isWritable();
}
