#include <QtTest>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "faketime.h"
#include "fhelper.h"
#include "my_warning.h"

// Heights a widget is moved to, in order.
class MoveRecorder : public QObject
{
public:
    QList<int> ys;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            ys << static_cast<QWidget *>(watched)->y();
        return false;
    }
};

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
        // The slide-out runs on the wall clock and may end between two looks on a busy
        // machine, so its moves are recorded: it sinks to the bottom edge, then goes.
        MoveRecorder moves;
        notice->installEventFilter(&moves);
        time.advance(1);
        QTRY_VERIFY_WITH_TIMEOUT(!notice, 30000);
        QVERIFY(!moves.ys.isEmpty());
        QVERIFY(moves.ys.first() > rest.y());
        QCOMPARE(moves.ys.last(), 400);
    }

    // Wherever it rests, the notice lies inside its parent; a text wider than the
    // parent wraps onto more lines, none of it cut.
    void staysInsideItsParent_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wraps");
        const QString files = QStringLiteral("配置文件保存失败: config/ScreenGroupManagement.dat, "
                                             "config/ScreenMode.dat, config/inputOutput_Config.dat, "
                                             "config/ScreenGroupWindows.dat");
        QTest::newRow("short text") << QSize(600, 400) << QStringLiteral("场景轮巡启动成功!") << false;
        QTest::newRow("four files, wide window") << QSize(1200, 700) << files << true;
        QTest::newRow("four files, narrow dialog") << QSize(420, 300) << files << true;
        QTest::newRow("one line, window just too narrow for the spare width")
            << QSize(220, 200) << QStringLiteral("场景轮巡启动成功!") << false;
    }
    void staysInsideItsParent()
    {
        QFETCH(QSize, size);
        QFETCH(QString, text);
        QFETCH(bool, wraps);
        m_parent->resize(size);
        FakeTime time;
        FHelper::HintMessage(m_parent, text, 1);
        QCOMPARE(notices().size(), 1);
        QPointer<My_Warning> notice = notices().first();
        QTRY_VERIFY_WITH_TIMEOUT(notice->y() == size.height() - 30 - notice->height(), 30000);

        const QRect inside = m_parent->rect().adjusted(10, 0, -10, 0);
        QVERIFY2(inside.contains(notice->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                     .arg(notice->x())
                                                                     .arg(notice->y())
                                                                     .arg(notice->width())
                                                                     .arg(notice->height())));
        QLabel *label = notice->label();
        QCOMPARE(label->text(), text);
        // Every line of the text fits: the label is as tall as its wrapped text needs.
        QVERIFY(notice->rect().contains(label->geometry()));
        if (wraps) {
            QVERIFY(label->wordWrap());
            QVERIFY(notice->height() > 40);
            QVERIFY(label->height() >= label->heightForWidth(label->width()));
        } else {
            QCOMPARE(notice->height(), 40);
            QVERIFY(label->fontMetrics().boundingRect(text).width() <= label->width());
        }
    }

    // The notice only informs: a press on a button it lies over reaches the button,
    // as the operator's mouse would, through the window's own hit test.
    void pressOnAButtonUnderItReachesTheButton()
    {
        QWidget window;
        window.resize(420, 300);
        auto *button = new QPushButton(QStringLiteral("取消"), &window);
        button->setGeometry(300, 250, 100, 35);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicked(button, &QPushButton::clicked);

        FakeTime time;
        FHelper::HintMessage(&window, QStringLiteral("场景轮巡启动成功!"), 0);
        QPointer<My_Warning> notice = window.findChild<My_Warning *>();
        QVERIFY(notice);
        QTRY_VERIFY_WITH_TIMEOUT(notice->y() == 300 - 70, 30000);
        const QPoint press = button->geometry().center() + QPoint(0, -8);
        QVERIFY2(notice->geometry().contains(press), "the notice does not lie over the button");

        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, press);
        QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 1, 30000);
        time.advance(2400);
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
