/*
 * Tries two folders for one shared library, resolves two entry points from it and keeps them as
 * plain function pointers, so Load must have returned true before either is called.
 */
#include "SheetLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

bool SheetLoader::Load(QString* error) {
    const QDir programs(QCoreApplication::applicationDirPath());
    QStringList tried;
    for (const QString& folder :
         {programs.path(), programs.filePath(QStringLiteral(CONFIGUTIL_SHEET_MODULE_DIR))}) {
        library_.setFileName(QDir(folder).filePath(QLatin1String(kSheetModuleName)));
        if (library_.load()) {
            app_ = reinterpret_cast<SheetApplicationFn>(library_.resolve(kSheetApplicationSymbol));
            write_ = reinterpret_cast<SheetWriteFn>(library_.resolve(kSheetWriteSymbol));
            // A library that gives only one of the two symbols is unloaded like one that failed to
            // load, and the search goes on.
            if (app_ != nullptr && write_ != nullptr) {
                return true;
            }
        }
        tried << library_.errorString();
        library_.unload();
    }
    *error = tried.join(QStringLiteral("; "));
    return false;
}

SheetWriter SheetLoader::Writer() const {
    SheetWriteFn write = write_;
    return [write](const VehicleRecord& vehicle, const QString& path, QString* error) {
        return write(&vehicle, &path, error);
    };
}
