// Shows the crash box of the client: velkora-crashnotice TITLE TEXT.
// The client has already written the dump and the same text to standard error.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    QMessageBox box(QMessageBox::Critical, args.at(1), args.at(2), QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    return 0;
}
