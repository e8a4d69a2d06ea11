// Every text a user (or a screen reader) can meet in a window: titles, captions, items, cells,
// headers, tool tips, place-holders, accessible names and descriptions, menu entries; each with
// where it was found. For the language tests.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QString>
#include <QTextEdit>
#include <QVector>
#include <QWidget>

struct FoundText {
    QString where;  // object path and property, e.g. "ConfigUtilFrm/Panel1/Label1 text"
    QString text;
};

namespace widget_texts {

inline QString PathOf(const QObject* o) {
    QString path;
    for (; o != nullptr; o = o->parent()) {
        const QString name = o->objectName().isEmpty()
                                 ? QString::fromLatin1(o->metaObject()->className())
                                 : o->objectName();
        path = path.isEmpty() ? name : name + QLatin1Char('/') + path;
    }
    return path;
}

inline void Add(QVector<FoundText>& out, const QObject* o, const char* what, const QString& text) {
    if (!text.isEmpty()) {
        out.push_back({PathOf(o) + QLatin1Char(' ') + QLatin1String(what), text});
    }
}

inline void AddActions(QVector<FoundText>& out, const QWidget* w) {
    for (QAction* a : w->actions()) {
        Add(out, a, "action text", a->text());
        Add(out, a, "action tool tip",
            a->toolTip() == QString(a->text()).remove(QLatin1Char('&')) ? QString() : a->toolTip());
        if (a->menu() != nullptr) {
            Add(out, a->menu(), "menu title", a->menu()->title());
            AddActions(out, a->menu());
        }
    }
}

inline void AddModel(QVector<FoundText>& out, const QAbstractItemView* view) {
    const QAbstractItemModel* m = view->model();
    if (m == nullptr) {
        return;
    }
    for (int c = 0; c < m->columnCount(); ++c) {
        Add(out, view, "header", m->headerData(c, Qt::Horizontal).toString());
    }
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            Add(out, view, "cell", m->data(m->index(r, c)).toString());
            Add(out, view, "cell tool tip", m->data(m->index(r, c), Qt::ToolTipRole).toString());
        }
    }
}

inline void AddOne(QVector<FoundText>& out, QWidget* w) {
    if (w->isWindow()) {
        Add(out, w, "window title", w->windowTitle());
    }
    Add(out, w, "tool tip", w->toolTip());
    Add(out, w, "status tip", w->statusTip());
    Add(out, w, "what's this", w->whatsThis());
    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w)) {
        Add(out, w, "accessible name", a->text(QAccessible::Name));
        Add(out, w, "accessible description", a->text(QAccessible::Description));
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        Add(out, w, "text", label->text());
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        Add(out, w, "text", button->text());
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        Add(out, w, "title", group->title());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i) {
            Add(out, w, "item", combo->itemText(i));
            Add(out, w, "item tool tip", combo->itemData(i, Qt::ToolTipRole).toString());
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        Add(out, w, "text", edit->text());
        Add(out, w, "place-holder", edit->placeholderText());
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        Add(out, w, "text", plain->toPlainText());
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        Add(out, w, "text", rich->toPlainText());
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        AddModel(out, view);
    }
    AddActions(out, w);
}

}  // namespace widget_texts

// The texts of `window` and of every widget in it, menus and their actions included.
inline QVector<FoundText> WidgetTexts(QWidget* window) {
    QVector<FoundText> out;
    widget_texts::AddOne(out, window);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        widget_texts::AddOne(out, w);
    }
    return out;
}

// The found texts that hold a Cyrillic letter once every `allowed` text (a device's own) is
// taken out, as "where: text" lines.
inline QStringList CyrillicTexts(const QVector<FoundText>& texts, const QStringList& allowed) {
    static const QRegularExpression kCyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    QStringList found;
    for (const FoundText& t : texts) {
        QString rest = t.text;
        for (const QString& a : allowed) {
            rest.remove(a);
        }
        if (rest.contains(kCyrillic)) {
            found << t.where + QStringLiteral(": ") + t.text;
        }
    }
    return found;
}
