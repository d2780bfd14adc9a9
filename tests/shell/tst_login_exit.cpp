#include <QtTest>
#include <QPushButton>

#include "mlogindialog.h"
#include "titlebar.h"

// Ending the login without an account: the close animation runs, then the
// application's event processing ends with 0, which ends the modal run unaccepted.
class TestLoginExit : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void endsAfterCloseAnimation_data()
    {
        QTest::addColumn<bool>("titleBarClose");
        QTest::addColumn<int>("pressAfterMs");
        QTest::newRow("Exit during the fade-in") << false << 100;
        QTest::newRow("title bar close during the fade-in") << true << 100;
        QTest::newRow("Exit after the fade-in") << false << 1000;
    }
    void endsAfterCloseAnimation()
    {
        QFETCH(bool, titleBarClose);
        QFETCH(int, pressAfterMs);
        MLoginDialog dialog;
        QPushButton *button = titleBarClose ? dialog.m_titleBar->closeButton() : dialog.cancelButton();
        QElapsedTimer t;
        QTimer::singleShot(pressAfterMs, button, [button, &t] {
            t.start();
            button->click();
            button->click(); // a second press starts nothing new
        });
        QTimer::singleShot(60000, &dialog, &QDialog::accept); // never hang
        const int result = dialog.exec();
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(t.isValid());
        QVERIFY2(t.elapsed() >= 350, "the close animation runs first");
        QCOMPARE(MLoginDialog::currentUserId, qint64(-1));

        // The application's exit code stays for the next modal run: start it over.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
};

QTEST_MAIN(TestLoginExit)
#include "tst_login_exit.moc"
