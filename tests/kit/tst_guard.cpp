#include "guard.h"

#include <QEventLoop>
#include <QTimer>
#include <QtTest>

namespace {
// A page whose handler pauses in a nested event loop, as FHelper::Sleep does.
class Page : public QObject
{
public:
    Guard guard;
    int started = 0;

    void handler(const std::function<void()> &duringPause)
    {
        if (guard.isLocked())
            return;
        GuardLocker lock(guard, this);
        ++started;
        QTimer::singleShot(0, duringPause);
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&loop] { loop.quit(); });
        loop.exec();
        if (!lock.ownerAlive())
            return;
    }
};
} // namespace

class TestGuard : public QObject
{
    Q_OBJECT
private slots:
    void secondHandlerDuringPauseIsRefused()
    {
        Page page;
        page.handler([&page] { page.handler([] {}); });
        QCOMPARE(page.started, 1);
        QVERIFY(!page.guard.isLocked());
        page.handler([] {});
        QCOMPARE(page.started, 2);
    }

    void ownerDestroyedDuringPause()
    {
        // The locker must not write into the freed page; the sanitizer build
        // reports it if it does.
        auto *page = new Page;
        bool gone = false;
        QObject probe;
        QObject::connect(page, &QObject::destroyed, &probe, [&gone] { gone = true; });
        Page *raw = page;
        // The handler's own frame outlives the page: keep what it reports outside.
        struct Outcome
        {
            bool sawGone = false;
        } outcome;
        auto run = [raw, &outcome] {
            if (raw->guard.isLocked())
                return;
            GuardLocker lock(raw->guard, raw);
            QEventLoop loop;
            QTimer::singleShot(0, [raw, &loop] {
                delete raw;
                loop.quit();
            });
            loop.exec();
            outcome.sawGone = !lock.ownerAlive();
        };
        run();
        QVERIFY(gone);
        QVERIFY(outcome.sawGone);
    }

    void releaseUnlocksEarlyOnce()
    {
        Page page;
        {
            GuardLocker lock(page.guard, &page);
            QVERIFY(page.guard.isLocked());
            lock.release();
            QVERIFY(!page.guard.isLocked());
            GuardLocker inner(page.guard, &page);
            QVERIFY(page.guard.isLocked());
        }
        QVERIFY(!page.guard.isLocked());
    }
};

QTEST_MAIN(TestGuard)
#include "tst_guard.moc"
