#include "AppSetup.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include "IniFile.h"
#include "PortSettings.h"
#include "SettingsLocation.h"

// Registering the pictures of the app library must happen outside any namespace.
static void InitResources() {
    Q_INIT_RESOURCE(configutil);
}

void SetUpApplication() {
    InitResources();
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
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
