// The wall store: wall identifiers claimed and given back, a stored wall taken into
// the wall model the way both the page and the file fuzzer read it, and the groups it
// holds as the one source the layout file is written from.
#include "mscreengroupmanage.h"
#include "wallstore.h"
#include "walllayoutfile.h"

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
    void editsReachTheFile();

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
    store.load(WallLayoutFile::defaultGroups(0), 0);
    store.setWall(2, 1, text);
    QCOMPARE(store.addresses(2, 1), QStringList{"10.0.0.3"});
    QCOMPARE(store.wall(2, 1), text);
    store.removeWall(2, 1);
    QVERIFY(store.addresses(2, 1).isEmpty());
    MScreenGroupManage::resetInstance();
}

namespace {
QString wallText(int group, int screen, const QString &name, int id)
{
    return QStringLiteral("%1;%2;%3;1;1;1920;1080;%4;10.0.0.%2#0#0#1920#1080").arg(group).arg(screen).arg(name).arg(id);
}
} // namespace

// What the page does to its walls and groups is what the next write puts in the file:
// order kept, a wall saved again in its place, a new one at the end of its group, a
// deleted one gone, a renamed group under its new name, a text that never parsed
// left out; and the identifiers of the walls read are in use.
void TestWallStore::editsReachTheFile()
{
    const QString path = QString::fromLatin1(WallLayoutFile::kLayoutFile);
    QFile::remove(path);
    QList<WallLayoutFile::OutputGroup> stored = WallLayoutFile::defaultGroups(0);
    stored[0].walls = QStringList{wallText(1, 3, "C", 600003), QStringLiteral("not a wall"),
                                  wallText(1, 1, "A", 600001), wallText(1, 2, "B", 600002)};
    stored[1].walls = QStringList{wallText(2, 1, "D", 600004)};
    // A default name of the other language is shown, and written, in the active one.
    stored[2].name = WallLayoutFile::defaultGroupName(3, 1);

    WallStore store;
    store.load(stored, 0);
    QCOMPARE(store.groupCount(), WallLayoutFile::kGroupCount);
    QCOMPARE(store.usedIds(), (QList<int>{600001, 600002, 600003, 600004}));
    QCOMPARE(store.wall(1, 1), wallText(1, 1, "A", 600001));
    QCOMPARE(store.wall(2, 1), wallText(2, 1, "D", 600004));
    QVERIFY(store.wall(3, 1).isEmpty());

    store.setWall(1, 1, wallText(1, 1, "A2", 600001));
    store.setWall(1, 4, wallText(1, 4, "E", 600005));
    store.removeWall(1, 2);
    store.removeWall(5, 1);                           // no such wall: nothing
    store.setWall(9, 1, wallText(9, 1, "X", 600009)); // no such group: nothing
    QVERIFY(store.renameGroup(2, QStringLiteral("Hall")));
    QVERIFY(!store.renameGroup(0, QStringLiteral("Nowhere")));
    QVERIFY(store.save(QStringList()).isEmpty());

    const QList<WallLayoutFile::OutputGroup> back = WallLayoutFile::readGroups(path);
    QCOMPARE(back.size(), WallLayoutFile::kGroupCount);
    QCOMPARE(back.at(0).walls,
             (QStringList{wallText(1, 3, "C", 600003), wallText(1, 1, "A2", 600001), wallText(1, 4, "E", 600005)}));
    QCOMPARE(back.at(1).name, QStringLiteral("Hall"));
    QCOMPARE(back.at(1).walls, QStringList{wallText(2, 1, "D", 600004)});
    QCOMPARE(back.at(2).name, WallLayoutFile::defaultGroupName(3, 0));
    for (int p = 3; p < back.size(); ++p) {
        QCOMPARE(back.at(p).name, WallLayoutFile::defaultGroupName(p + 1, 0));
        QVERIFY(back.at(p).walls.isEmpty());
    }
    QCOMPARE(store.groups().at(0).walls, back.at(0).walls);
}

QTEST_MAIN(TestWallStore)
#include "tst_wallstore.moc"
