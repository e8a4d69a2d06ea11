// The module configutil-sheet: the acceptance sheet and the QGuiApplication it needs, for
// counterctl (see SheetModule.h).
#include "SheetModule.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <type_traits>

#include "AcceptanceSheet.h"

namespace {

QtMessageHandler previousHandler = nullptr;

// While the platform starts: its notes about the desktop session (no XDG_RUNTIME_DIR on a
// server) are no concern of a command that writes a file; everything else goes on as before.
void QuietStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg ||
        (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths:")))) {
        return;
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    }
}

}  // namespace

extern "C" Q_DECL_EXPORT QCoreApplication* ConfigutilSheetApplication(int* argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(QuietStart);
    auto* app = new QGuiApplication(*argc, argv);
    qInstallMessageHandler(previousHandler);
    // The offscreen platform on Windows opens the fonts of lib/fonts (where the package carries
    // them) by their path in the ANSI code page, which cannot name a folder in another alphabet
    // (C:\Пакет on a western Windows): then they are read here through a wide path instead.
    if (!QFontMetrics(QGuiApplication::font()).inFont(QLatin1Char('A'))) {
        const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/lib/fonts"));
        for (const QString& file :
             fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
            QFile font(fonts.filePath(file));
            if (font.open(QIODevice::ReadOnly)) {
                // From memory: given the path, Qt would open it in the ANSI code page again.
                QFontDatabase::addApplicationFontFromData(font.readAll());
            }
        }
    }
    return app;
}

extern "C" Q_DECL_EXPORT bool ConfigutilWriteSheet(const VehicleRecord* vehicle,
                                                   const QString* path, QString* error) {
    return WriteAcceptanceSheet(*vehicle, *path, error);
}

// The two entry points have the types counterctl calls them through.
static_assert(std::is_same_v<decltype(&ConfigutilSheetApplication), SheetApplicationFn>);
static_assert(std::is_same_v<decltype(&ConfigutilWriteSheet), SheetWriteFn>);
