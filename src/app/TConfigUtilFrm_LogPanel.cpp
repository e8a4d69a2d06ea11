// Log panel, its context menu, and the key filters of the entry fields.
#include "TConfigUtilFrm.h"

void TConfigUtilFrm::ViewLogs(const ByteString&) {}
void TConfigUtilFrm::Addr_EditKeyPress(QObject*, char&) {}
void TConfigUtilFrm::ed_counter1KeyPress(QObject*, char&) {}
void TConfigUtilFrm::Button7Click() {}
void TConfigUtilFrm::richEditContextMenuPopup() {}
QTextEdit* TConfigUtilFrm::GetRichEditFromPopup() const { return nullptr; }
void TConfigUtilFrm::itemUndoClick() {}
void TConfigUtilFrm::itemCutClick() {}
void TConfigUtilFrm::itemCopyClick() {}
void TConfigUtilFrm::itemPasteClick() {}
void TConfigUtilFrm::itemDeleteClick() {}
void TConfigUtilFrm::itemSelectAllClick() {}
