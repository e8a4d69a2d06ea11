// The program in English, against countersim: every window's texts, menus, boxes, cells, tool
// tips and accessible names hold no Russian word but the device's own description; controls have
// accessible names; the buttons' captions fit; screenshots of every window in English. And the
// Russian translation leaves every designed text as it is.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "DeviceProfile.h"
#include "ProfileFile.h"
#include "SimSession.h"
#include "TBusFrm.h"
#include "TCountCheckFrm.h"
#include "TProfileFrm.h"
#include "TTrafficLogFrm.h"
#include "Translations.h"
#include "WidgetTexts.h"

namespace {

// What countersim says of itself: the one Russian text an English window may show.
const QString kSimDescription = QStringLiteral("Датчик пассажиропотока, симулятор");

QString ScreenshotPath(const char* name) {
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    return QStringLiteral(SCREENSHOT_DIR "/") + QLatin1String(name);
}

// Controls a user reaches with the keyboard or a screen reader that have no accessible name.
QStringList Unnamed(QWidget* window) {
    QStringList found;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window) || (w->focusPolicy() & Qt::TabFocus) == 0) {
            continue;
        }
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (a == nullptr || a->text(QAccessible::Name).trimmed().isEmpty()) {
            found << widget_texts::PathOf(w);
        }
    }
    return found;
}

// Buttons, radio buttons and check boxes whose caption is wider than the control (they keep
// their designed sizes, so a longer caption is cut off).
QStringList Clipped(QWidget* window) {
    QStringList found;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(window) || b->text().isEmpty()) {
            continue;
        }
        const int needed = qobject_cast<QPushButton*>(b) != nullptr
                               ? b->fontMetrics().horizontalAdvance(b->text()) + 6
                               : b->sizeHint().width();
        if (needed > b->width()) {
            found << QStringLiteral("%1 \"%2\": %3 > %4")
                         .arg(widget_texts::PathOf(b), b->text())
                         .arg(needed)
                         .arg(b->width());
        }
    }
    // A table's short columns (all but its two last: bytes and meaning) show their header and
    // cells whole.
    for (QTableView* t : window->findChildren<QTableView*>()) {
        const QAbstractItemModel* m = t->model();
        for (int c = 0; c + 2 < m->columnCount(); ++c) {
            QStringList texts{m->headerData(c, Qt::Horizontal).toString()};
            for (int r = 0; r < m->rowCount(); ++r) {
                texts << m->data(m->index(r, c)).toString();
            }
            for (const QString& text : texts) {
                // Qt leaves 3 pixels each side of an item's text.
                const int needed = t->fontMetrics().horizontalAdvance(text) + 6;
                if (needed > t->horizontalHeader()->sectionSize(c)) {
                    found << QStringLiteral("%1 column %2 \"%3\": %4 > %5")
                                 .arg(widget_texts::PathOf(t))
                                 .arg(c)
                                 .arg(text)
                                 .arg(needed)
                                 .arg(t->horizontalHeader()->sectionSize(c));
                    break;
                }
            }
        }
    }
    // A label must stay inside its parent.
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (l->isVisibleTo(window) && !l->text().isEmpty() && l->parentWidget() != nullptr &&
            l->geometry().right() > l->parentWidget()->width()) {
            found << QStringLiteral("%1 \"%2\" ends at %3, its parent at %4")
                         .arg(widget_texts::PathOf(l), l->text())
                         .arg(l->geometry().right())
                         .arg(l->parentWidget()->width());
        }
    }
    return found;
}

// Where the Tab key goes in a window beyond the design against where its controls stand: the
// chain must run in reading order, row by row (controls whose tops are within a few pixels share
// a row), left to right in a row. Returns the first step that goes back, or "".
QString TabOrderProblem(QWidget* window) {
    QList<QWidget*> chain;
    QWidget* w = window->nextInFocusChain();
    while (w != window && !chain.contains(w)) {
        if (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0 &&
            w->window() == window && w->focusProxy() == nullptr) {
            chain << w;
        }
        w = w->nextInFocusChain();
    }
    for (int i = 1; i < chain.size(); ++i) {
        const QPoint a = chain[i - 1]->mapTo(window, QPoint(0, 0));
        const QPoint b = chain[i]->mapTo(window, QPoint(0, 0));
        const bool sameRow = std::abs(a.y() - b.y()) <= 8;
        if (sameRow ? b.x() < a.x() : b.y() < a.y()) {
            return QStringLiteral("%1 (%2,%3) is followed by %4 (%5,%6)")
                .arg(widget_texts::PathOf(chain[i - 1]))
                .arg(a.x())
                .arg(a.y())
                .arg(widget_texts::PathOf(chain[i]))
                .arg(b.x())
                .arg(b.y());
        }
    }
    return QString();
}

}  // namespace

class TstEnglish : public QObject {
    Q_OBJECT

private slots:
    void everyWindowInEnglish();
    void russianKeepsTheDesignedTexts();

private:
    // Looks at one window: its texts go to texts_, missing names and clipped captions to
    // problems_, its picture to the screenshot folder.
    void look(QWidget* window, const char* screenshot) {
        texts_ += WidgetTexts(window);
        for (const QString& u : Unnamed(window)) {
            problems_ << QStringLiteral("no accessible name: ") + u;
        }
        for (const QString& c : Clipped(window)) {
            problems_ << QStringLiteral("clipped: ") + c;
        }
        if (!window->grab().save(ScreenshotPath(screenshot))) {
            problems_ << QStringLiteral("screenshot not written: ") + QLatin1String(screenshot);
        }
    }

    // A window beyond the design: Tab follows the visual order.
    void lookAtTabOrder(QWidget* window) {
        const QString problem = TabOrderProblem(window);
        if (!problem.isEmpty()) {
            problems_ << QStringLiteral("tab order: ") + problem;
        }
    }

    QVector<FoundText> texts_;
    QStringList problems_;
};

void TstEnglish::everyWindowInEnglish() {
    // The counting check writes its file under the documents folder: a temporary one here.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    const Translations english(Language::English);
    QVERIFY(english.loaded());
    SimSession s({QStringLiteral("--door"), QStringLiteral("open")});
    QVERIFY2(s.ok(), qPrintable(s.why()));
    WindowFixture& f = *s.windows;
    TConfigUtilFrm& w = *f.window;

    // Everything the main window reads, as a technician would fill it.
    QTest::mouseClick(w.bt_poll, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.lb_deviceinfo->text().contains(kSimDescription), 3000);
    QTest::mouseClick(w.Button4, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.lbStatus01->text().startsWith(QStringLiteral("Status:")) ||
                                 w.lbStatus01->text().size() > 8,
                             3000);
    QTest::mouseClick(w.Button5, Qt::LeftButton);
    QTest::qWait(400);
    QTest::mouseClick(w.rb_sensitivity_read, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.ed_sensitivity->text() != QStringLiteral("0"), 3000);
    QCOMPARE(w.lbStatus01->text(), QStringLiteral("Status: Door open, counting allowed"));
    QVERIFY(f.boxes.isEmpty());
    look(&w, "english_mainwindow.png");

    // The context menu of the log panel.
    w.richEditContextMenu->popup(w.OutMemo->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(w.richEditContextMenu));
    look(w.richEditContextMenu, "english_log_context_menu.png");
    w.richEditContextMenu->hide();

    // The polling window, polling.
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(f.counters->isVisible(), 2000);
    QTest::qWait(1000);
    look(f.counters.get(), "english_polling.png");
    w.PollEnd();
    f.counters->hide();

    // The traffic log, with what went over the line.
    w.TrafficLogItem->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(w.TrafficLogWindow() != nullptr && w.TrafficLogWindow()->isVisible(),
                             2000);
    QTest::qWait(200);
    look(w.TrafficLogWindow(), "english_trafficlog.png");
    lookAtTabOrder(w.TrafficLogWindow());
    w.TrafficLogWindow()->close();

    // The bus window ("Устройства на линии"), after a scan of 00..08 that finds the device at 05.
    w.BusItem->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(w.BusWindow() != nullptr && w.BusWindow()->isVisible(), 2000);
    TBusFrm* bus = w.BusWindow();
    bus->FromEdit->setText(QStringLiteral("00"));
    bus->ToEdit->setText(QStringLiteral("08"));
    bus->StartScan();
    QTRY_VERIFY_WITH_TIMEOUT(bus->ScanButton->isEnabled(), 10000);
    QTest::qWait(300);
    look(bus, "english_bus.png");
    lookAtTabOrder(bus);
    bus->close();

    // The profile window, its preview of what applying a profile to 05 would write.
    DeviceProfile profile;
    profile.settings = ProfileSettings{20, kModeAlways, 150, {}};
    const QString profilePath = home.filePath(QStringLiteral("profile.json"));
    QVERIFY(WriteProfileFile(QFileInfo(profilePath).filesystemFilePath(), profile));
    TProfileFrm* profileFrm = w.ApplyProfileFrom(profilePath, {0x05});
    QVERIFY(profileFrm != nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(profileFrm->CurrentStage(), TProfileFrm::Stage::Preview, 5000);
    look(profileFrm, "english_profile.png");
    lookAtTabOrder(profileFrm);
    profileFrm->close();

    // The counting check, checking for a while, with a hand tally.
    w.CountCheckItem->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(w.CountCheckWindow() != nullptr && w.CountCheckWindow()->isVisible(),
                             2000);
    TCountCheckFrm* check = w.CountCheckWindow();
    QTest::qWait(1000);
    QTest::mouseClick(check->InButton, Qt::LeftButton);
    QTest::qWait(800);
    look(check, "english_countcheck.png");
    lookAtTabOrder(check);
    check->StopCheck();
    check->close();

    // The settings dialog (modal): looked at from inside its own loop, then cancelled.
    bool dialogSeen = false;
    QTimer::singleShot(300, this, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialogSeen = true;
            look(dialog, "english_settings_dialog.png");
            dialog->close();
        }
    });
    w.N4->trigger();
    QVERIFY(dialogSeen);

    // The no-answer box and a port event in the status corner.
    w.TimerAnswerTimer();
    QCOMPARE(f.boxes.size(), 1);
    for (const MessageBoxes::Request& box : f.boxes) {
        texts_.push_back({QStringLiteral("box caption"), box.caption});
        texts_.push_back({QStringLiteral("box text"), box.text});
    }
    QCOMPARE(f.boxes.front().text, QStringLiteral("The device does not answer the request."));
    look(&w, "english_mainwindow_after_timeout.png");

    const QStringList russian = CyrillicTexts(texts_, {kSimDescription});
    QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QLatin1Char('\n'))));
    QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(QLatin1Char('\n'))));
    QVERIFY(texts_.size() > 100);  // the walk saw the windows' texts
}

// With the Russian translation loaded the windows show what they show without any: the designed
// Russian texts, byte for byte, and the settings dialog's designed English.
void TstEnglish::russianKeepsTheDesignedTexts() {
    const auto textsOfWindows = [] {
        WindowFixture f(WindowFixture::Setup::MainWindowOnly);
        TCounterFrm counters;
        QVector<FoundText> texts = WidgetTexts(f.window.get()) + WidgetTexts(&counters);
        f.window->TrafficLogItem->trigger();
        texts += WidgetTexts(f.window->TrafficLogWindow());
        QStringList lines;
        for (const FoundText& t : texts) {
            if (!t.text.contains(f.dir.path())) {  // the fixture's own folder differs each time
                lines << t.where + QStringLiteral(": ") + t.text;
            }
        }
        return lines;
    };
    const QStringList untranslated = textsOfWindows();
    QStringList russian;
    {
        const Translations translations(Language::Russian);
        QVERIFY(translations.loaded());
        russian = textsOfWindows();
    }
    QCOMPARE(russian, untranslated);
    QVERIFY(untranslated.contains(QStringLiteral(
        "ConfigUtilFrm/ClientArea/Notebook/PagePassenger/Panel1/Label1 text: Адрес устройства "
        "(шестнадцатеричный параметр hex)")));
}

QTEST_MAIN(TstEnglish)
#include "tst_english.moc"
