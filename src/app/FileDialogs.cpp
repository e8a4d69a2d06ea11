/*
 * Runs a modal file dialog for saving or opening and returns the chosen path. Both public
 * functions go through Run, which differs between them only in options and accept mode. Run calls
 * FitColumns just before the dialog is shown.
 */
#include "FileDialogs.h"

#include <QHeaderView>
#include <QTreeView>

namespace FileDialogs {

namespace {

QString Run(QWidget* parent, const QString& caption, const QString& path, const QString& filter,
            QFileDialog::Options options, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, caption, path, filter);
    // Options come first: they decide whether Qt draws the dialog itself, and so whether
    // FitColumns finds a list.
    dialog.setOptions(options);
    dialog.setAcceptMode(mode);
    // Saving accepts a name that does not exist yet; opening demands an existing file.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    FitColumns(dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return QString();
    }
    // value(0) gives an empty string for an empty list, where an index would be out of range.
    return dialog.selectedFiles().value(0);
}

}  // namespace

QString SaveFileName(QWidget* parent, const QString& caption, const QString& path,
                     const QString& filter, QFileDialog::Options options) {
    return Run(parent, caption, path, filter, options, QFileDialog::AcceptSave);
}

QString OpenFileName(QWidget* parent, const QString& caption, const QString& path,
                     const QString& filter) {
    return Run(parent, caption, path, filter, {}, QFileDialog::AcceptOpen);
}

void FitColumns(QFileDialog& dialog) {
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (list == nullptr) {
        return;
    }
    QHeaderView* header = list->header();
    // Stretching the last section would override its own resize mode and take width from the name
    // column.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column) {
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

}  // namespace FileDialogs
