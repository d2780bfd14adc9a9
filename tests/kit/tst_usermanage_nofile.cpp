/*
 * Checks CUserManage in a working directory without an account file. Eight tasks on a thread pool
 * first ask for the store at once and must all get the same pointer, then lookups must miss. That
 * slot has to come first, since later calls only find the finished object.
 */
#include <QtTest>
#include <QtConcurrent>

#include "cusermanage.h"

// Separate program: the store is created once per process, here without a file.
class TestUserManageNoFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void firstUseFromManyThreadsMakesOneStore()
    {
        QThreadPool pool;
        pool.setMaxThreadCount(8);
        QList<QFuture<CUserManage *>> futures;
        for (int i = 0; i < 8; ++i)
            futures.append(QtConcurrent::run(&pool, [] { return CUserManage::getInstance(); }));
        CUserManage *first = futures.first().result();
        QVERIFY(first);
        // result() waits for its task, so every call is over before pool is destroyed.
        for (auto &f : futures)
            QCOMPARE(f.result(), first);
    }

    void noFileNoAccounts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("admin") << "admin";
        QTest::newRow("empty") << "";
    }
    void noFileNoAccounts()
    {
        QFETCH(QString, name);
        CUserManage *store = CUserManage::getInstance();
        QCOMPARE(store->findUserByName(name).nUserId, qint64(-1));
        // Even ids 0 and 1 must miss, so no built-in account stands in for the file.
        QCOMPARE(store->getUserById(0).nUserId, qint64(-1));
        QCOMPARE(store->getUserById(1).nUserId, qint64(-1));
    }
};

QTEST_GUILESS_MAIN(TestUserManageNoFile)
#include "tst_usermanage_nofile.moc"
