// Log panel, its context menu, and the key filters of the entry fields.
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStringEncoder>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>

#include "TConfigUtilFrm.h"

namespace {

constexpr char kBackspace = 8;

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexLetter(char c) {
    return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The characters a key press types, as code page 1251 bytes, the way the key-press handlers see
// them; nothing when the key types no character (Delete, arrows, function keys) or moves the
// focus (Tab). Ctrl with a letter types the control character of that letter (Ctrl+V is 22), as
// it does on Windows, whatever text the platform put into the event.
std::optional<QByteArray> TypedBytes(const QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete) {
        return std::nullopt;
    }
    const Qt::KeyboardModifiers chord =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (chord == Qt::ControlModifier) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            return QByteArray(1, static_cast<char>(key - Qt::Key_A + 1));
        }
        if (key == Qt::Key_Backspace) {
            return QByteArray(1, '\x7F');
        }
    }
    const QString text = event.text();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QStringEncoder encoder("windows-1251");
    if (!encoder.isValid()) {
        // Without a code page 1251 codec only ASCII is known; nothing beyond it is accepted anyway.
        QByteArray bytes;
        for (const QChar c : text) {
            bytes.append(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?');
        }
        return bytes;
    }
    QByteArray bytes = encoder(text);
    if (encoder.hasError()) {
        return QByteArray(1, '?');  // a character code page 1251 does not have
    }
    return bytes;
}

}  // namespace

void TConfigUtilFrm::buildLogPanel() {
    QWidget* page = PagePassenger;

    InputMemo = new QPlainTextEdit(page);
    InputMemo->setObjectName(QStringLiteral("InputMemo"));
    InputMemo->setGeometry(10, 464, 511, 25);
    InputMemo->setTabChangesFocus(true);
    InputMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    InputMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    OutMemo = new QTextEdit(page);
    OutMemo->setObjectName(QStringLiteral("OutMemo"));
    OutMemo->setGeometry(8, 496, 601, 89);
    OutMemo->setTabChangesFocus(true);
    OutMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    OutMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OutMemo->setContextMenuPolicy(Qt::CustomContextMenu);

    Button7 = new QPushButton(tr("Clear"), page);
    Button7->setObjectName(QStringLiteral("Button7"));
    Button7->setGeometry(553, 466, 56, 22);
    Button7->setAutoDefault(false);

    // No item has a shortcut key, and no caption carries a '&'.
    richEditContextMenu = new QMenu(this);
    richEditContextMenu->setObjectName(QStringLiteral("richEditContextMenu"));
    const auto item = [this](const char* name, const QString& caption) {
        QAction* action = richEditContextMenu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    const auto separator = [this](const char* name) {
        QAction* action = richEditContextMenu->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    itemUndo = item("itemUndo", tr("Отменить"));
    N1 = separator("N1");
    itemCut = item("itemCut", tr("Вырезать"));
    itemCopy = item("itemCopy", tr("Копировать"));
    itemPaste = item("itemPaste", tr("Вставить"));
    itemDelete = item("itemDelete", tr("Удалить"));
    N2 = separator("N2");
    itemSelectAll = item("itemSelectAll", tr("Выделить все"));
}

void TConfigUtilFrm::Addr_EditKeyPress(QObject*, char& key) {
    if (key != kBackspace && !IsDecimalDigit(key) && !IsHexLetter(key)) {
        key = 0;
    }
}

void TConfigUtilFrm::ed_counter1KeyPress(QObject*, char& key) {
    if (key != kBackspace && !IsDecimalDigit(key)) {
        key = 0;
    }
}

// Each typed character goes through the field's key-press handler; one it sets to 0 discards
// the key. Keys that type no character edit as usual.
bool TConfigUtilFrm::filterEntryKey(QObject* field, QKeyEvent* event) {
    const std::optional<QByteArray> typed = TypedBytes(*event);
    if (!typed) {
        return false;
    }
    bool discard = false;
    for (const char byte : *typed) {
        char key = byte;
        if (field == Addr_Edit) {
            Addr_EditKeyPress(field, key);
        } else {
            ed_counter1KeyPress(field, key);
        }
        // The handlers only ever pass a character on unchanged or refuse it.
        discard = discard || key == 0;
    }
    return discard;
}

void TConfigUtilFrm::Button7Click() {
    OutMemo->clear();
    OutMemo->document()->clearUndoRedoStacks();
    OutMemo->document()->setModified(false);
}

void TConfigUtilFrm::popupRichEditContextMenu(const QPoint& viewportPos) {
    popupComponent_ = OutMemo;
    richEditContextMenu->popup(OutMemo->viewport()->mapToGlobal(viewportPos));
}

QTextEdit* TConfigUtilFrm::GetRichEditFromPopup() const {
    return popupComponent_;
}

void TConfigUtilFrm::richEditContextMenuPopup() {
    QTextEdit* target = GetRichEditFromPopup();
    if (target == nullptr) {
        return;
    }
    itemUndo->setEnabled(target->document()->isUndoAvailable());
    itemCut->setEnabled(!target->textCursor().selectedText().isEmpty());
    itemCopy->setEnabled(!target->textCursor().selectedText().isEmpty());
    itemDelete->setEnabled(!target->textCursor().selectedText().isEmpty());
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    itemPaste->setEnabled(clipboard != nullptr && clipboard->hasText());
}

void TConfigUtilFrm::itemUndoClick() {
    if (QTextEdit* target = GetRichEditFromPopup()) {
        target->undo();
    }
}

void TConfigUtilFrm::itemCutClick() {
    if (QTextEdit* target = GetRichEditFromPopup()) {
        target->cut();
    }
}

void TConfigUtilFrm::itemCopyClick() {
    if (QTextEdit* target = GetRichEditFromPopup()) {
        target->copy();
    }
}

void TConfigUtilFrm::itemPasteClick() {
    if (QTextEdit* target = GetRichEditFromPopup()) {
        target->paste();
    }
}

// Removes the selection without touching the clipboard.
void TConfigUtilFrm::itemDeleteClick() {
    if (QTextEdit* target = GetRichEditFromPopup()) {
        QTextCursor cursor = target->textCursor();
        cursor.removeSelectedText();
        target->setTextCursor(cursor);
    }
}

void TConfigUtilFrm::itemSelectAllClick() {
    if (QTextEdit* target = GetRichEditFromPopup()) {
        target->selectAll();
    }
}
