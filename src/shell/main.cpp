#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkora"));
    QMainWindow window;
    window.resize(1400, 800);
    window.show();
    return app.exec();
}
