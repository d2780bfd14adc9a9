// The file dialogs of the peripheral tables run other handlers: the peripheral dialog,
// with the table page and the file dialog itself, may be deleted before the file dialog
// returns. Nothing of them is touched afterwards, nothing is written and nothing is
// said (the sanitizer build reports any use).
#include "messagecatcher.h"
#include "peripheralcontroldialog.h"
#include "peripheralcontrolwidget.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TestPeripheralPauses : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void pageGoesWhileFileDialogOpen_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("import") << true;
        QTest::newRow("export") << false;
    }
    void pageGoesWhileFileDialogOpen()
    {
        QFETCH(bool, import);
        QPointer<PeripheralControlDialog> dialog = new PeripheralControlDialog;
        dialog->show();
        QPointer<PeripheralControlWidget> page = dialog->ioWidget();
        const QString path = m_dir.filePath(import ? QStringLiteral("in.csv") : QStringLiteral("out.csv"));
        if (import) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x,y,\n1,10.0.0.9,\n");
        }
        bool sawFileDialog = false;
        answerNextModal([&](QWidget *modal) {
            auto *files = qobject_cast<QFileDialog *>(modal);
            sawFileDialog = files != nullptr;
            if (files)
                files->selectFile(path);
            delete dialog.data(); // what closing the client does to it
        });
        MessageCatcher catcher;
        QPushButton *button = import ? page->importButton() : page->exportButton();
        button->click();
        QVERIFY(sawFileDialog);
        QVERIFY(dialog.isNull());
        QVERIFY(page.isNull());
        QVERIFY(catcher.notices.isEmpty());
        if (!import)
            QVERIFY(!QFile::exists(path));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestPeripheralPauses)
#include "tst_peripheralpauses.moc"
