// The traffic-log window "Журнал обмена": the log as a table (time, milliseconds since the
// request, kind, direction, bytes, meaning), with pause, clear, filters by kind and text, copy,
// save as text or CSV, and continuous writing to a file. Non-modal and resizable; recorded
// entries never show, raise or focus it. The table has the keyboard focus when the window opens
// and whenever it is activated; Ctrl+A selects every row and Ctrl+C copies the selection wherever
// the focus is in the window, except in the search field, which keeps its own text editing.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class TrafficLog;
class TrafficLogFilter;
class TrafficLogModel;

class TTrafficLogFrm : public QWidget {
    Q_OBJECT

public:
    explicit TTrafficLogFrm(TrafficLog* log, QWidget* parent = nullptr);

    // Takes in what was recorded since the last update (every 50 ms while shown).
    void Update();
    // The selected rows in table order (all shown rows with selectionOnly false), as sequence
    // numbers of the log.
    QList<qint64> Rows(bool selectionOnly) const;
    // The selected rows as tab-separated lines on the clipboard.
    void CopySelection();
    // Saves every entry of the log (or only the selected rows) as text, or CSV for a ".csv"
    // name. A file that cannot be written gives one message; false then.
    bool SaveToFile(const QString& path, bool selectionOnly);
    // Starts or stops writing every new entry to a file; a failure gives one message.
    bool StartFileWriting(const QString& path);
    void StopFileWriting();

    QPushButton* PauseButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* CopyButton = nullptr;
    QPushButton* SaveAllButton = nullptr;
    QPushButton* SaveSelectionButton = nullptr;
    QCheckBox* FileCheck = nullptr;
    QLabel* FileLabel = nullptr;
    QCheckBox* RequestsCheck = nullptr;
    QCheckBox* AnswersCheck = nullptr;
    QCheckBox* ErrorsCheck = nullptr;
    QCheckBox* PortCheck = nullptr;
    QLineEdit* FilterEdit = nullptr;
    QTableView* Table = nullptr;
    QLabel* StatusLabel = nullptr;
    TrafficLogModel* Model = nullptr;
    TrafficLogFilter* Filter = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Activation gives the table the keyboard focus.
    bool event(QEvent* event) override;

private:
    void build();
    void updateStatus();
    void chooseAndSave(bool selectionOnly);
    void fileCheckToggled(bool on);
    void fileWritingFailed(const QString& message);
    void showError(const QString& text);

    TrafficLog* log_;
    QTimer* updateTimer_ = nullptr;
};
