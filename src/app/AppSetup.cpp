#include "AppSetup.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include "IniFile.h"
#include "PortSettings.h"
#include "SettingsLocation.h"

// The platform font database's alias list: the only way to give an installed family a second
// name that the font matcher finds before it asks the system for fallbacks.
#include <qpa/qplatformfontdatabase.h>

// Registering the pictures of the app library must happen outside any namespace.
static void InitResources() {
    Q_INIT_RESOURCE(configutil);
}

namespace {

void MapDesignedFamilies() {
    // The window is laid out in pixels for Arial and MS Sans Serif. Where they are not installed
    // (most Linux desktops), Liberation Sans stands in: it has Arial's metrics. Given as an alias
    // of the installed family, the matcher finds it at once; given as a substitution only, every
    // font of a missing family first has fontconfig sort all fonts for fallbacks (about a fifth
    // of the program's start-up).
    const QString standIn = QStringLiteral("Liberation Sans");
    const QStringList installed = QFontDatabase::families();
    const bool haveStandIn = installed.contains(standIn, Qt::CaseInsensitive);
    for (const QString& designed : {QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")}) {
        if (installed.contains(designed, Qt::CaseInsensitive)) {
            continue;  // Windows, or the font installed
        }
        if (haveStandIn) {
            QPlatformFontDatabase::registerAliasToFontFamily(standIn, designed);
        } else {
            QFont::insertSubstitution(designed, standIn);
        }
    }
}

}  // namespace

void SetUpApplication() {
    InitResources();
    MapDesignedFamilies();
    QApplication::setWindowIcon(
        QIcon(QPixmap::fromImage(CompiledInPicture(QStringLiteral("icon.png"), "png"))));
    // The desktop entry's name, so the window groups with its launcher in the desktop's menu.
    QGuiApplication::setDesktopFileName(QStringLiteral(CONFIGUTIL_APP_ID));
}

QImage CompiledInPicture(const QString& name, const char* format) {
    QImageReader reader(QStringLiteral(":/configutil/") + name, format);
    // The format is known: Qt would otherwise load every image-format plugin to ask each whether
    // it reads the file, before its own reader for the format.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

namespace {

Language ChosenLanguage(const std::string& language, const std::string& configPath,
                        Language unset) {
    const QString path =
        configPath.empty() ? DefaultSettingsPath() : QFile::decodeName(configPath.c_str());
    const TIniFile ini(QFileInfo(path).filesystemFilePath());
    return ChooseLanguage(language, ini.ReadValue(kMainParameters, "Language"),
                          CurrentLocaleEnvironment(), unset);
}

}  // namespace

Language WindowLanguage(const std::string& language, const std::string& configPath) {
    return ChosenLanguage(language, configPath, Language::Russian);
}

Language TerminalLanguage(const std::string& language, const std::string& configPath) {
    return ChosenLanguage(language, configPath, Language::English);
}
