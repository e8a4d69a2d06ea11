#include "SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString UserSettingsFolder() {
    // The generic folder plus the window program's name, not the asking program's own name, so
    // that counterctl finds the window's file (on every platform the application folder is the
    // generic one plus the application name).
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(generic).filePath(QStringLiteral("configutil"));
}

QString DefaultSettingsPath() {
    return SettingsPathFor(QCoreApplication::applicationDirPath());
}

QString SettingsPathFor(const QString& exeDir) {
    const QFileInfo dirInfo(exeDir);
    // An installation (a prefix's bin with the desktop entry in its share) is not a portable copy,
    // even when the user may write to its bin folder, as with --prefix ~/.local.
    const bool installed = QFileInfo::exists(QDir(exeDir).filePath(
        QStringLiteral("../share/applications/" CONFIGUTIL_APP_ID ".desktop")));
    if (dirInfo.isDir() && dirInfo.isWritable() && !installed) {
        return QDir(exeDir).filePath(QStringLiteral("config.ini"));
    }
    return QDir(UserSettingsFolder()).filePath(QStringLiteral("config.ini"));
}
