// The window "Адресация новых датчиков", opened from the bus window: new sensors connected to the
// line one at a time are moved from their factory address to the next free addresses
// (AddressAssignment's rules), each listed when it has read its new address back. While it runs
// the line is the window's; "Остановить" ends it between two requests (a move under way is
// finished first).
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "AddressAssignment.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class LineSession;
struct ExchangeOutcome;

// What the window needs of the program around it.
struct AssignLink {
    LineSession* line = nullptr;
    // The port's state in words, for "the port is not open".
    std::function<QString()> portStatusText;
    // Addresses known to be in use (the last scan's devices and collisions): never handed out.
    std::function<std::vector<std::uint8_t>()> takenAddresses;
    // The factory address last used (kept in config.ini), and a new one to keep.
    std::function<std::uint8_t()> factoryAddress;
    std::function<void(std::uint8_t)> keepFactoryAddress;
};

class TAssignFrm : public QWidget {
    Q_OBJECT

public:
    // The wait for each answer; the free-address check waits longer (AddressChange::WaitMs).
    static constexpr int kAnswerMs = 300;

    TAssignFrm(AssignLink link, QWidget* parent);
    ~TAssignFrm() override;

    void Start();
    void Stop();
    bool Running() const { return running_; }
    const std::optional<AddressAssignment>& Job() const { return job_; }

    // ---- controls (objectName = the name) ----
    QLineEdit* FactoryEdit = nullptr;
    QLineEdit* FirstEdit = nullptr;
    QPushButton* StartButton = nullptr;
    QPushButton* StopButton = nullptr;
    QTreeWidget* AssignedList = nullptr;
    QLabel* StatusLabel = nullptr;

signals:
    // A device took its new address.
    void deviceAssigned(std::uint8_t address);
    // The addressing ended (stopped, no address left, the port gone).
    void finished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void step();
    void told(const ExchangeOutcome& outcome);
    void tell();
    void end(const QString& reason);
    void showStatus(const QString& text, bool problem);
    void updateButtons();

    AssignLink link_;
    std::optional<AddressAssignment> job_;
    bool running_ = false;
    bool lineBorrowed_ = false;
    bool stopAsked_ = false;
    quint64 pending_ = 0;
    QTimer* pause_ = nullptr;
};
