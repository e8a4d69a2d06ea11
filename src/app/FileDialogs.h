// The program's file dialogs: as QFileDialog's own getSaveFileName and getOpenFileName, but in
// the dialog drawn by Qt the file list's size, type and date columns are as wide as their texts
// ("300 bytes", "JSON document" whole, not "300…tes", "JSO…ent"); the name takes the rest.
#pragma once

#include <QFileDialog>
#include <QString>

namespace FileDialogs {

// Empty when cancelled.
QString SaveFileName(QWidget* parent, const QString& caption, const QString& path,
                     const QString& filter, QFileDialog::Options options = {});
QString OpenFileName(QWidget* parent, const QString& caption, const QString& path,
                     const QString& filter);

// Sizes the list's columns of a dialog drawn by Qt (a native dialog has no such list: nothing).
void FitColumns(QFileDialog& dialog);

}  // namespace FileDialogs
