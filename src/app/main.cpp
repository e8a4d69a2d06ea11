#include <QApplication>

#include "AppSetup.h"
#include "AppWindows.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SetUpApplication();

    TConfigUtilFrm mainForm;             // FormCreate runs inside the constructor
    TCounterFrm counterForm(&mainForm);  // hidden until polling starts
    LinkWindows(&mainForm, &counterForm);

    mainForm.show();  // FormShow opens the port
    const int rc = app.exec();
    UnlinkWindows();
    return rc;
}
