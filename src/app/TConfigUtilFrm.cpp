#include "TConfigUtilFrm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>

#include "ErrorDisplay.h"
#include "Frame.h"
#include "TComPort.h"
#include "TDigit.h"

TConfigUtilFrm* ConfigUtilFrm = nullptr;
TCounterFrm* CounterFrm = nullptr;

const char* const kMakerWebAddress = "https://www.example.com/";

TConfigUtilFrm::TConfigUtilFrm(QWidget* parent, const QString& configPath)
    : QMainWindow(parent), configPath_(configPath.isEmpty() ? DefaultConfigFilePath() : configPath) {
    setObjectName(QStringLiteral("ConfigUtilFrm"));
    setWindowTitle(QStringLiteral("Configuration Utility"));
    ComPort = new TComPort(this);
    ComPort->setObjectName(QStringLiteral("ComPort"));
    TimerAnswer = new QTimer(this);
    TimerAnswer->setObjectName(QStringLiteral("TimerAnswer"));
    TimerAnswer->setInterval(300);
    PollingTimer = new QTimer(this);
    PollingTimer->setObjectName(QStringLiteral("PollingTimer"));
    PollingTimer->setInterval(300);
    // TODO(foundation): controls, menus, log panel.
    FormCreate();
}

TConfigUtilFrm::~TConfigUtilFrm() = default;

QString TConfigUtilFrm::DefaultConfigFilePath() {
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QFileInfo dirInfo(exeDir);
    if (dirInfo.isDir() && dirInfo.isWritable()) {
        return QDir(exeDir).filePath(QStringLiteral("config.ini"));
    }
    const QString userDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(userDir);
    return QDir(userDir).filePath(QStringLiteral("config.ini"));
}

std::uint16_t TConfigUtilFrm::GetWordData(const ByteString& data, int pos) {
    const std::uint16_t value = ::GetWordData(data, pos);
    wordWork_[0] = static_cast<std::uint8_t>(value & 0xFF);
    wordWork_[1] = static_cast<std::uint8_t>(value >> 8);
    return value;
}

void TConfigUtilFrm::FormCreate() {
    ReadParameters();
}

void TConfigUtilFrm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        Guarded(this, [this] { FormShow(); });
    }
}

void TConfigUtilFrm::closeEvent(QCloseEvent* event) {
    bool accept = false;
    Guarded(this, [&] { accept = FormClose(); });
    if (accept) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool TConfigUtilFrm::eventFilter(QObject* watched, QEvent* event) {
    return QMainWindow::eventFilter(watched, event);
}

void TConfigUtilFrm::N6Click() {}
void TConfigUtilFrm::Label9Click() {}
void TConfigUtilFrm::Label9MouseDown() {}
void TConfigUtilFrm::Label9MouseUp() {}
void TConfigUtilFrm::Panel6Click() {}
void TConfigUtilFrm::Panel7Click() {}
