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
    if (QFileInfo(exeDir).isDir() && PortableFolder(exeDir)) {
        return QDir(exeDir).filePath(QStringLiteral("config.ini"));
    }
    return QDir(UserSettingsFolder()).filePath(QStringLiteral("config.ini"));
}
