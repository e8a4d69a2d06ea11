// The floor of the start-up figures: a Qt Widgets window with one label, built like configutil
// (same build type, flags and Qt) and started the same way by run.sh.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference window"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Reference window"), &window));
    window.show();
    return app.exec();
}
