#include "SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "SettingsLocationPlatform.h"

QString UserSettingsFolder() {
    // The window program's name, not the asking program's own name, so that counterctl finds the
    // window's file.
    return QDir(UserConfigBase()).filePath(QStringLiteral("configutil"));
}

QString DefaultSettingsPath() {
    return SettingsPathFor(QCoreApplication::applicationDirPath());
}

QString SettingsPathFor(const QString& exeDir) {
    // An installation (a prefix's bin with the desktop entry in its share) is not a portable copy,
    // even when the user may write to its bin folder, as with --prefix ~/.local.
    const bool installed = QFileInfo::exists(QDir(exeDir).filePath(
        QStringLiteral("../share/applications/" CONFIGUTIL_APP_ID ".desktop")));
    if (QFileInfo(exeDir).isDir() && !installed && PortableFolder(exeDir)) {
        return QDir(exeDir).filePath(QStringLiteral("config.ini"));
    }
    return QDir(UserSettingsFolder()).filePath(QStringLiteral("config.ini"));
}
