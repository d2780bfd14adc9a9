#include <QtTest>
#include <QLabel>

#include "faketime.h"
#include "fhelper.h"
#include "my_warning.h"

// The notice flag is process-wide: each test gets a fresh parent, and deleting it
// (with its notice) at the end leaves the next test a clean start.
class TestNotice : public QObject
{
    Q_OBJECT
private:
    QWidget *m_parent = nullptr;

    QList<My_Warning *> notices() const { return m_parent->findChildren<My_Warning *>(); }

private slots:
    void init()
    {
        m_parent = new QWidget;
        m_parent->resize(600, 400);
        m_parent->show();
    }
    void cleanup()
    {
        delete m_parent;
        m_parent = nullptr;
    }

    void slidesInRestsAndLeaves_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("style");
        QTest::newRow("information") << 0 << "QWidget{background-color: rgba(60, 152, 225, 200); border-radius: 15px;}";
        QTest::newRow("error") << 1 << "QWidget{background-color: rgba(204, 0, 0, 150); border-radius: 15px;}";
        QTest::newRow("other kind") << 5 << "";
    }
    void slidesInRestsAndLeaves()
    {
        QFETCH(int, kind);
        QFETCH(QString, style);
        const QString text = QStringLiteral("请重新选择输入源!");
        FakeTime time;
        FHelper::HintMessage(m_parent, text, kind);
        // It sinks 1200 ms after it came; the next notice may come 2400 ms after.
        QCOMPARE(time.requested, (QList<int>{1200, 2400}));

        QCOMPARE(notices().size(), 1);
        QPointer<My_Warning> notice = notices().first();
        QCOMPARE(notice->parentWidget(), m_parent);
        QVERIFY(!notice->isWindow());
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->label()->text(), text);
        QCOMPARE(notice->styleSheet(), style);
        QCOMPARE(notice->height(), 40);
        const int w = int(1.5 * notice->label()->fontMetrics().boundingRect(text).width());
        QCOMPARE(notice->width(), w);

        // Starts at the bottom edge, rests 70 px higher, 10 px from the right.
        QVERIFY(notice->y() > 400 - 70);
        const QPoint rest(600 - w - 10, 400 - 70);
        QTRY_COMPARE_WITH_TIMEOUT(notice->pos(), rest, 30000);
        // Still there during the pause, then it sinks and is deleted.
        time.advance(1199);
        QTest::qWait(50);
        QVERIFY(notice);
        QCOMPARE(notice->pos(), rest);
        time.advance(1);
        QTRY_VERIFY_WITH_TIMEOUT(!notice || notice->y() > rest.y(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!notice, 30000);
    }

    void secondNoticeWithinTheFirstIsDropped()
    {
        FHelper::HintMessage(m_parent, QStringLiteral("第一条"), 0);
        QTest::qWait(100);
        FHelper::HintMessage(m_parent, QStringLiteral("第二条"), 1);
        QCOMPARE(notices().size(), 1);
        QPointer<My_Warning> first = notices().first();
        QCOMPARE(first->label()->text(), QStringLiteral("第一条"));

        // Dropped, not queued: nothing follows the first one.
        QTRY_VERIFY_WITH_TIMEOUT(!first, 30000);
        QTest::qWait(700);
        QVERIFY(notices().isEmpty());

        // Once the first has gone, a new notice shows.
        FHelper::HintMessage(m_parent, QStringLiteral("第三条"), 0);
        QCOMPARE(notices().size(), 1);
        QCOMPARE(notices().first()->label()->text(), QStringLiteral("第三条"));
    }

    void onePerProcessAcrossParents()
    {
        QWidget other;
        other.resize(300, 200);
        other.show();
        FHelper::HintMessage(m_parent, QStringLiteral("甲"), 0);
        FHelper::HintMessage(&other, QStringLiteral("乙"), 0);
        QCOMPARE(notices().size(), 1);
        QVERIFY(other.findChildren<My_Warning *>().isEmpty());
    }

    void parentGoneClearsTheFlag()
    {
        // The parent goes while its notice is up: the next call elsewhere still shows.
        auto *doomed = new QWidget;
        doomed->resize(300, 200);
        doomed->show();
        FHelper::HintMessage(doomed, QStringLiteral("甲"), 0);
        QCOMPARE(doomed->findChildren<My_Warning *>().size(), 1);
        QTest::qWait(50);
        delete doomed;
        FHelper::HintMessage(m_parent, QStringLiteral("乙"), 1);
        QCOMPARE(notices().size(), 1);
    }

    void nullParentIsDropped()
    {
        FHelper::HintMessage(nullptr, QStringLiteral("无处显示"), 0);
        // The flag was not taken: a real call right after shows.
        FHelper::HintMessage(m_parent, QStringLiteral("乙"), 0);
        QCOMPARE(notices().size(), 1);
    }
};

QTEST_MAIN(TestNotice)
#include "tst_notice.moc"
