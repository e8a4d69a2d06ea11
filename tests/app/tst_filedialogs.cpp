// The program's file dialogs: in the dialog drawn by Qt the file list's size, type and date
// columns are as wide as their texts ("300 bytes", "JSON document"), where QFileDialog's own
// layout cuts them ("300…tes", "JSO…ent"); the file chosen comes back, a cancel gives nothing.
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "FileDialogs.h"

namespace {

// How many of the size, type and date columns are narrower than their texts.
int CutColumns(QFileDialog& dialog) {
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (list == nullptr) {
        return -1;
    }
    // A text needs its width and the item's margins (3 px a side in Qt's styles).
    const QFontMetrics metrics(list->font());
    const QAbstractItemModel* model = list->model();
    int cut = 0;
    for (int column = 1; column < list->header()->count(); ++column) {
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            const QString text =
                model->index(row, column, list->rootIndex()).data(Qt::DisplayRole).toString();
            if (list->columnWidth(column) < metrics.horizontalAdvance(text) + 6) {
                ++cut;
                break;
            }
        }
    }
    return cut;
}

}  // namespace

class TestFileDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void columnsShowTheirTextsWhole();
    void chosenFileComesBackCancelGivesNothing();

private:
    QTemporaryDir dir_;
};

void TestFileDialogs::initTestCase() {
    QVERIFY(dir_.isValid());
    // QFileDialog keeps its column widths in the user's settings: a fresh user's, as first seen.
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toLocal8Bit());
    QFile file(dir_.filePath(QStringLiteral("profile.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(300, ' '));
}

void TestFileDialogs::columnsShowTheirTextsWhole() {
    const auto shown = [this](bool fitted) {
        QFileDialog dialog(nullptr, QStringLiteral("Сохранить профиль"), dir_.path(),
                           QStringLiteral("Профили устройств (*.json)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (fitted) {
            FileDialogs::FitColumns(dialog);
        }
        dialog.show();
        auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        // The folder is read in the background: wait for the file's row.
        if (list == nullptr ||
            !QTest::qWaitFor(
                [list] {
                    const QModelIndex root = list->rootIndex();
                    return list->model()->rowCount(root) > 0 &&
                           !list->model()->index(0, 2, root).data().toString().isEmpty();
                },
                5000)) {
            return -1;
        }
        QTest::qWait(200);
        if (fitted) {
            QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
            dialog.grab().save(QStringLiteral(SCREENSHOT_DIR "/filedialog.png"));
        }
        return CutColumns(dialog);
    };
    QVERIFY2(shown(false) > 0, "the plain dialog no longer cuts: the fitting may be dropped");
    QCOMPARE(shown(true), 0);
}

void TestFileDialogs::chosenFileComesBackCancelGivesNothing() {
    const QString path = dir_.filePath(QStringLiteral("report.txt"));
    QTimer::singleShot(0, this, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();  // as the Save button does
    });
    QCOMPARE(FileDialogs::SaveFileName(nullptr, QStringLiteral("Сохранить отчёт"), dir_.path(),
                                       QStringLiteral("Отчёт (*.txt)"),
                                       QFileDialog::DontUseNativeDialog),
             path);
    QTimer::singleShot(0, this, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        dialog->reject();
    });
    QCOMPARE(FileDialogs::OpenFileName(nullptr, QStringLiteral("Применить профиль"), dir_.path(),
                                       QStringLiteral("Профили устройств (*.json)")),
             QString());
}

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
