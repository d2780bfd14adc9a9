// The wall store: wall identifiers claimed and given back, and a stored wall taken
// into the wall model the way both the page and the file fuzzer read it.
#include "mscreengroupmanage.h"
#include "wallstore.h"

#include <QTemporaryDir>
#include <QtTest>

class TestWallStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void claimId_data();
    void claimId();
    void storedWallIntoTheModel();

private:
    QTemporaryDir m_dir;
};

void TestWallStore::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestWallStore::claimId_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("hadPrevious");
    QTest::addColumn<int>("previous");
    QTest::addColumn<bool>("claimed");
    QTest::addColumn<QList<int>>("usedAfter");
    // In use: 600001 (the wall being saved, when it had one) and 600003.
    QTest::newRow("new wall, free id") << 600002 << false << 0 << true << QList<int>{600001, 600002, 600003};
    QTest::newRow("new wall, id of another") << 600003 << false << 0 << false << QList<int>{600001, 600003};
    QTest::newRow("wall saved again with its own id") << 600001 << true << 600001 << true << QList<int>{600001, 600003};
    QTest::newRow("wall moves to a free id") << 600002 << true << 600001 << true << QList<int>{600002, 600003};
    // Refused: the wall keeps its own identifier in use.
    QTest::newRow("wall takes another's id") << 600003 << true << 600001 << false << QList<int>{600001, 600003};
}

void TestWallStore::claimId()
{
    QFETCH(int, id);
    QFETCH(bool, hadPrevious);
    QFETCH(int, previous);
    QFETCH(bool, claimed);
    QFETCH(QList<int>, usedAfter);
    WallStore store;
    store.addUsedId(600003);
    store.addUsedId(600001);
    store.sortIds();
    QCOMPARE(store.claimId(id, hadPrevious, previous), claimed);
    QCOMPARE(store.usedIds(), usedAfter);
}

// Every part of field 8 becomes a window of the group, a window without an output
// too; only outputs are bound. The store knows the wall's outputs, each once.
void TestWallStore::storedWallIntoTheModel()
{
    MScreenGroupManage::resetInstance();
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    const QString text = QStringLiteral(
        "2;1;Hall;1;3;1920;1080;600001;10.0.0.3#0#0#1920#1080,#1920#0#1920#1080,10.0.0.3#3840#0#10#10");
    WallConfigCodec::NodeConfig c;
    QVERIFY(WallConfigCodec::parseNodeConfig(text, &c));
    const QList<WallConfigCodec::WallWindow> parts = WallStore::loadIntoModel(c, model);
    QCOMPARE(parts.size(), 3);
    const QList<WINDOW_CONF> windows = model->getGroupSpliceWallConf(2).nWinConfList;
    QCOMPARE(windows.size(), 3);
    QCOMPARE(windows.at(1).nBindIp, QString());
    QCOMPARE(windows.at(1).nX, 1920);
    QCOMPARE(windows.at(2).nWidth, 10);
    QCOMPARE(WallStore::storedWindow(windows.at(0)).bindIp, QStringLiteral("10.0.0.3"));
    QVERIFY(model->getIpList().contains(QStringLiteral("10.0.0.3")));

    WallStore store;
    store.setWall(2, 1, text);
    QCOMPARE(store.addresses(2, 1), QStringList{"10.0.0.3"});
    QCOMPARE(store.wall(2, 1), text);
    store.removeWall(2, 1);
    QVERIFY(store.addresses(2, 1).isEmpty());
    MScreenGroupManage::resetInstance();
}

QTEST_MAIN(TestWallStore)
#include "tst_wallstore.moc"
