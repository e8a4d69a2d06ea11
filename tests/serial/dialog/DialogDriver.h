// Drives RunSettingsDialog without a user: records what the filled dialog shows, lets the test
// set controls, then ends the real modal loop the way a user would.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "TSerialFrm.h"

// State of the flow-control controls; -1 = radio group with nothing selected.
struct FlowState {
    int rts = -1;
    int dtr = -1;
    bool cts = false;
    bool dsr = false;
    bool xonOut = false;
    bool xonIn = false;
    bool operator==(const FlowState& o) const {
        return rts == o.rts && dtr == o.dtr && cts == o.cts && dsr == o.dsr && xonOut == o.xonOut &&
               xonIn == o.xonIn;
    }
};
Q_DECLARE_METATYPE(FlowState)

namespace QTest {
template <>
inline char* toString(const FlowState& s) {
    return qstrdup(QStringLiteral("{rts %1, dtr %2, cts %3, dsr %4, xonOut %5, xonIn %6}")
                       .arg(s.rts)
                       .arg(s.dtr)
                       .arg(s.cts)
                       .arg(s.dsr)
                       .arg(s.xonOut)
                       .arg(s.xonIn)
                       .toUtf8()
                       .constData());
}
}  // namespace QTest

inline FlowState ReadFlow(const TSerialFrm& d) {
    return {TSerialFrm::RadioIndex(d.rtsButtons),
            TSerialFrm::RadioIndex(d.dtrButtons),
            d.chkCtsFlow->isChecked(),
            d.chkDsrFlow->isChecked(),
            d.chkXonXoffOut->isChecked(),
            d.chkXonXoffIn->isChecked()};
}

inline void SetFlow(TSerialFrm& d, const FlowState& s) {
    TSerialFrm::SetRadioIndex(d.rtsButtons, s.rts);
    TSerialFrm::SetRadioIndex(d.dtrButtons, s.dtr);
    d.chkCtsFlow->setChecked(s.cts);
    d.chkDsrFlow->setChecked(s.dsr);
    d.chkXonXoffOut->setChecked(s.xonOut);
    d.chkXonXoffIn->setChecked(s.xonIn);
}

// What the dialog showed when it opened.
struct Shown {
    int port = -2, baud = -2, stop = -2, data = -2, parity = -2;
    QString portText;
    FlowState flow;
};

enum class EndBy { Ok, Cancel, Escape, CloseBox };

// Installs a show hook for the next RunSettingsDialog: records the filled dialog into *shown,
// runs setup on it, then, once the modal loop runs, ends it by `end`. Removes itself when used.
inline void DriveNextDialog(EndBy end, std::function<void(TSerialFrm&)> setup = {},
                            Shown* shown = nullptr) {
    TSerialFrm::SetShowHook([=](TSerialFrm& d) {
        TSerialFrm::SetShowHook(nullptr);
        if (shown) {
            *shown = {d.cbPort->currentIndex(),
                      d.cbBaudRate->currentIndex(),
                      d.cbStopBits->currentIndex(),
                      d.cbDataBits->currentIndex(),
                      d.cbParity->currentIndex(),
                      d.cbPort->currentText(),
                      ReadFlow(d)};
        }
        if (setup) {
            setup(d);
        }
        TSerialFrm* dp = &d;
        QMetaObject::invokeMethod(
            dp,
            [dp, end] {
                const bool runningModally = dp->isVisible() && dp->isModal();
                switch (end) {
                    case EndBy::Ok:
                        QTest::mouseClick(dp->btOK, Qt::LeftButton);
                        break;
                    case EndBy::Cancel:
                        QTest::mouseClick(dp->btCancel, Qt::LeftButton);
                        break;
                    case EndBy::Escape:
                        QTest::keyClick(dp, Qt::Key_Escape);
                        break;
                    case EndBy::CloseBox:
                        dp->close();
                        break;
                }
                // A dialog still open here would hang the test: end it as Cancel would.
                if (dp->isVisible()) {
                    dp->reject();
                }
                QVERIFY(runningModally);
            },
            Qt::QueuedConnection);
    });
}
