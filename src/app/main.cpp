#include <QApplication>
#include <QIcon>

#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setWindowIcon(QIcon(QStringLiteral(":/configutil/icon.png")));

    TConfigUtilFrm mainForm;  // FormCreate runs inside the constructor
    ConfigUtilFrm = &mainForm;
    TCounterFrm counterForm(&mainForm);  // hidden until polling starts
    CounterFrm = &counterForm;

    mainForm.show();  // FormShow opens the port
    const int rc = app.exec();
    CounterFrm = nullptr;
    ConfigUtilFrm = nullptr;
    return rc;
}
