// The entry points of the module configutil-sheet, which counterctl loads (QLibrary) for
// `records sheet` only: counterctl itself links no QtGui and runs where there is no display.
#pragma once

#include <QString>

#include "VehicleRecord.h"

class QCoreApplication;

// A QGuiApplication on the "offscreen" platform (no display needed); made instead of the
// program's QCoreApplication, none other existing.
using SheetApplicationFn = QCoreApplication* (*)(int* argc, char** argv);
// WriteAcceptanceSheet.
using SheetWriteFn = bool (*)(const VehicleRecord* vehicle, const QString* path, QString* error);

constexpr const char* kSheetModuleName = "configutil-sheet";
constexpr const char* kSheetApplicationSymbol = "ConfigutilSheetApplication";
constexpr const char* kSheetWriteSymbol = "ConfigutilWriteSheet";
