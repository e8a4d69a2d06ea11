// On Unix the per-user folder is the generic configuration folder (~/.config), and a writable
// folder of the executable is a portable copy unless it is an installation's bin.
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "SettingsLocationPlatform.h"

QString UserConfigBase() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

bool PortableFolder(const QString& exeDir) {
    // An installation (a prefix's bin with the desktop entry in its share) is not a portable copy,
    // even when the user may write to its bin folder, as with --prefix ~/.local.
    const bool installed = QFileInfo::exists(QDir(exeDir).filePath(
        QStringLiteral("../share/applications/" CONFIGUTIL_APP_ID ".desktop")));
    return QFileInfo(exeDir).isWritable() && !installed;
}
