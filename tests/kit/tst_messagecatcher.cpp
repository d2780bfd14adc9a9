#include <QtTest>
#include <QApplication>
#include <QDialog>
#include <QWidget>

#include "cusermanage.h"
#include "fhelper.h"
#include "fmessagedialog.h"
#include "kitreset.h"
#include "messagecatcher.h"

// The test support of the kit: notices and message boxes caught and answered from
// the test, and the reset of the kit's singletons.
class TestMessageCatcher : public QObject
{
    Q_OBJECT
private slots:
    void noticesInCallOrder();
    void boxesAnsweredWithoutALoop();
    void realBoxAnsweredFromATimer();
    void resetKitSingletons();
};

void TestMessageCatcher::noticesInCallOrder()
{
    QWidget parent;
    parent.resize(400, 300);
    MessageCatcher caught;
    QCOMPARE(caught.lastNoticeKind(), -1);
    FHelper::HintMessage(&parent, QStringLiteral("设置成功!"), 0);
    // Dropped on screen (one notice at a time), still seen by the test.
    FHelper::HintMessage(&parent, QStringLiteral("IP格式错误!"), 1);
    FHelper::HintMessage(nullptr, QStringLiteral("no parent"), 0);
    QCOMPARE(caught.notices.size(), 3);
    QCOMPARE(caught.notices.at(0).text, QStringLiteral("设置成功!"));
    QCOMPARE(caught.notices.at(1).kind, 1);
    QCOMPARE(caught.lastNoticeText(), QStringLiteral("no parent"));
    QCOMPARE(caught.lastNoticeKind(), 0);
    caught.clear();
    QVERIFY(caught.notices.isEmpty());
}

void TestMessageCatcher::boxesAnsweredWithoutALoop()
{
    MessageCatcher caught;
    bool timerRan = false;
    QObject context; // the timer must not outlive this function's stack
    QTimer::singleShot(0, &context, [&timerRan] { timerRan = true; });
    FHelper::ShowMessageBoxError(nullptr, QStringLiteral("文件不存在!"));
    FHelper::ShowMessageBoxInfo(nullptr, QStringLiteral("done"));
    // No nested event loop ran: the pending timer is still pending.
    QVERIFY(!timerRan);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(caught.boxes.size(), 2);
    QCOMPARE(caught.boxes.at(0).type, int(FMessageDialog::Error));
    QCOMPARE(caught.boxes.at(0).title, QStringLiteral("错误"));
    QCOMPARE(caught.boxes.at(0).text, QStringLiteral("文件不存在!"));
    QCOMPARE(caught.boxes.at(1).title, QStringLiteral("提示"));
    QCOMPARE(caught.lastBoxText(), QStringLiteral("done"));
}

void TestMessageCatcher::realBoxAnsweredFromATimer()
{
    // Without a catcher the box runs for real; the test closes it from a timer.
    QString seen;
    answerNextModal([&seen](QWidget *modal) {
        seen = QString::fromLatin1(modal->metaObject()->className());
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->accept();
        else
            modal->close();
    });
    FHelper::ShowMessageBoxInfo(nullptr, QStringLiteral("real"));
    QCOMPARE(seen, QStringLiteral("FMessageDialog"));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMessageCatcher::resetKitSingletons()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QVERIFY(CUserManage::getInstance());
    ::resetKitSingletons();
    // A fresh store is built on the next use.
    QVERIFY(CUserManage::getInstance());
    ::resetKitSingletons();
    QDir::setCurrent(before);
}

QTEST_MAIN(TestMessageCatcher)
#include "tst_messagecatcher.moc"
