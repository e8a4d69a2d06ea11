// Request buttons, polling mode, key filters and the log panel of the main window.
#include "TConfigUtilFrm.h"

void TConfigUtilFrm::bt_pollClick() {}
void TConfigUtilFrm::rb_addr_readClick() {}
void TConfigUtilFrm::rb_addr_writeClick() {}
void TConfigUtilFrm::Button4Click() {}
void TConfigUtilFrm::Button5Click() {}
void TConfigUtilFrm::Button6Click() {}
void TConfigUtilFrm::rb_sensitivity_readClick() {}
void TConfigUtilFrm::rb_sensitivity_writeClick() {}
void TConfigUtilFrm::Button2Click() {}
void TConfigUtilFrm::PollingTimerTimer() {}
void TConfigUtilFrm::PollEnd() {}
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
