// counterctl's way to the acceptance sheet: the module configutil-sheet (src/records), loaded at
// run time for `records sheet` only, so that counterctl links no QtGui and every other command
// runs without it. The module is looked for beside the program, then in
// <libdir>/configutil/modules.
#pragma once

#include <QLibrary>
#include <QString>
#include <functional>

#include "SheetModule.h"

class QCoreApplication;

using SheetWriter =
    std::function<bool(const VehicleRecord& vehicle, const QString& path, QString* error)>;

class SheetLoader {
public:
    // Needs the program's QCoreApplication (its folder). false with the reason in *error.
    bool Load(QString* error);
    // The module's QGuiApplication on the offscreen platform; the caller has deleted its
    // QCoreApplication first. Only after Load.
    QCoreApplication* MakeApplication(int* argc, char** argv) const { return app_(argc, argv); }
    SheetWriter Writer() const;

private:
    QLibrary library_;
    SheetApplicationFn app_ = nullptr;
    SheetWriteFn write_ = nullptr;
};
