#include <QApplication>
#include <QIcon>

#include "AppWindows.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The pictures are compiled into the app library.
    Q_INIT_RESOURCE(configutil);
    app.setWindowIcon(QIcon(QStringLiteral(":/configutil/icon.png")));

    TConfigUtilFrm mainForm;             // FormCreate runs inside the constructor
    TCounterFrm counterForm(&mainForm);  // hidden until polling starts
    LinkWindows(&mainForm, &counterForm);

    mainForm.show();  // FormShow opens the port
    const int rc = app.exec();
    UnlinkWindows();
    return rc;
}
