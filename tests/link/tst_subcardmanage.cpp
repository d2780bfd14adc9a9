/*
 * Drives the MSubCardManage registry directly: tests store records, change the public maps and
 * lists, and check that each lookup and each save and reload agrees. The registry is one object
 * shared by the tests, so init() empties it and removes the settings file before each of them.
 * Files land in a temporary directory that becomes the working directory at the start. Several
 * tests write the settings file by hand to see how reading copes with odd contents.
 */
#include <QtTest>
#include <QApplication>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "msubcardmanage.h"
#include "screenmodefile.h"

namespace {
// Builds a record with a name made of model and number, such as "input-5". Output records are
// given number -1 in these tests because they are found by uuid.
SUB_CARD_CONF card(int n, const QString &model, const QString &ip = QString(), const QString &uuid = QString())
{
    SUB_CARD_CONF c;
    c.nIndexCard = n;
    c.node_model = model;
    c.node_ip = ip;
    c.uuid = uuid;
    c.strName = QStringLiteral("%1-%2").arg(model).arg(n);
    return c;
}
} // namespace

class TestSubCardManage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void defaults();
    void cardLookupPrecedence();
    void lookupsByAddress();
    void updatesKeepOrderAndFilter();
    void outputUuidsAnswerEveryChange();
    void outputAddressesAnswerEveryChange();
    void calculateMulticastData();
    void numberingSaveAndReload();
    void savingReplacesOldEntries();
    void outIpMapSaveAndReload();
    void parseMapEntry_data();
    void parseMapEntry();
    void handEditedEntryWithComma();
    void hugeEntryNumberReadsStoredEntriesOnly();
    void videoStreamCards();

private:
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
    MSubCardManage *reg = nullptr;
};

void TestSubCardManage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Relative paths used later, such as config and log.db, resolve inside the temporary directory
    // from here on.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    reg = MSubCardManage::getInstance();
    QCOMPARE(MSubCardManage::getInstance(), reg);
}

void TestSubCardManage::init()
{
    // The two clear calls do not cover everything: clearOutputCards() keeps the uuids heard, and
    // otherCardMap is a map of its own, so each is emptied separately.
    reg->clearInputCards();
    reg->clearOutputCards();
    reg->outputUuids.clear();
    reg->otherCardMap.clear();
    reg->inputSourceMap.clear();
    reg->outIpMapId.clear();
    reg->hiddenOutputUuids.clear();
    // Without this a read would bring back entries saved by an earlier test.
    QFile::remove(ScreenModeFile::path());
}

// Fixes what a failed lookup looks like: a default record with number -1, an index of -1, or 0
// from getOutIpMapId(). Callers tell a miss by these values.
void TestSubCardManage::defaults()
{
    const SUB_CARD_CONF c;
    QCOMPARE(c.nIndexCard, -1);
    QCOMPARE(c.online, false);
    QVERIFY(c.node_ip.isEmpty());
    QCOMPARE(c.node_mMcastPort, quint16(0));
    QCOMPARE(c.osd.font.family(), QStringLiteral("Arial Black"));
    QCOMPARE(c.osd.nHeight, 200);

    QCOMPARE(reg->getCardConf(3).nIndexCard, -1);
    QCOMPARE(reg->getInputSourceIndex(QStringLiteral("never")), -1);
    QCOMPARE(reg->getOutIpMapId(QStringLiteral("10.0.0.1")), 0);
    QCOMPARE(reg->getOutputCardConf(QStringLiteral("never")).nIndexCard, -1);
    QVERIFY(!reg->isOutputUuid(QStringLiteral("never")));
}

void TestSubCardManage::cardLookupPrecedence()
{
    // A number stored only as another model is found there; an input record wins.
    reg->setInputCardConf(card(5, QStringLiteral("output")));
    QCOMPARE(reg->getCardConf(5).node_model, QStringLiteral("output"));
    QCOMPARE(reg->getCardConf(5).nIndexCard, 5);
    // The number list takes input records alone, so storing the output record under 5 added
    // nothing to it.
    QVERIFY(reg->inputCardNumbers.isEmpty());

    reg->setInputCardConf(card(5, QStringLiteral("input")));
    QCOMPARE(reg->getCardConf(5).node_model, QStringLiteral("input"));
    // The input record is now returned although an output record was stored under the same number
    // before.
    QCOMPARE(reg->inputCardNumbers, QList<int>{5});

    // An "input" record in the other map is never returned from there.
    reg->otherCardMap.insert(7, card(7, QStringLiteral("input")));
    QCOMPARE(reg->getCardConf(7).nIndexCard, -1);
}

// The uuid list answers isOutputUuid from a count kept beside it: every way the list
// is changed, through the registry or directly, must keep the two in step.
void TestSubCardManage::outputUuidsAnswerEveryChange()
{
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), c = QStringLiteral("c");
    // Asks for a, b and c in that order, so the expected list must be alphabetical whatever the
    // order of outputUuids: the list {c, a} is checked as {a, c}.
    auto known = [this](const QStringList &uuids) {
        QStringList found;
        for (const QString &u : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            if (reg->isOutputUuid(u))
                found << u;
        return found == uuids;
    };
    reg->setOutputCardConf(card(-1, QStringLiteral("output"), QString(), a));
    // Appends directly to the list, twice the same uuid, so the count for b has to reach 2 without
    // the registry's own methods being called.
    reg->outputUuids << b << b;
    QVERIFY(known({a, b}));
    QCOMPARE(reg->outputUuids.count(b), 2);
    // The cards go, the uuids heard stay.
    reg->clearOutputCards();
    QVERIFY(known({a, b}));
    // b never had a card and stands twice in the list. Removal must drop both entries, or
    // isOutputUuid() would still find it.
    reg->removeOutputCard(b);
    QVERIFY(known({a}));
    QCOMPARE(reg->outputUuids, QStringList{a});
    // Assigning a whole list must rebuild the counts: c becomes known although it was never added
    // singly.
    reg->outputUuids = QStringList{c, a};
    QVERIFY(known({a, c}));
    // Storing a card whose uuid is already listed must neither append it again nor move it.
    reg->setOutputCardConf(card(-1, QStringLiteral("output"), QString(), c));
    QCOMPARE(reg->outputUuids, (QStringList{c, a}));
    QCOMPARE(reg->outputUuids.removeAll(c), 1);
    // Removing an absent uuid reports 0 and must leave the counts alone.
    QCOMPARE(reg->outputUuids.removeAll(c), 0);
    QVERIFY(known({a}));
    reg->outputUuids.clear();
    QVERIFY(known({}));
    QVERIFY(reg->outputUuids.isEmpty());
}

// Who holds an output address is answered from an index beside the records: every
// change of a record's address, and every way a record goes, must keep it in step.
// Any dotted form of an address names the same node.
void TestSubCardManage::outputAddressesAnswerEveryChange()
{
    auto output = [](const char *ip, const char *uuid) {
        return card(-1, QStringLiteral("output"), QLatin1String(ip), QLatin1String(uuid));
    };
    // Sorted here so that the checks do not depend on the order in which the index returns the
    // uuids. The second argument names a uuid to leave out of the answer.
    auto at = [this](const char *ip, const char *except = "") {
        QStringList uuids = reg->outputUuidsAt(QLatin1String(ip), QLatin1String(except));
        uuids.sort();
        return uuids;
    };
    QVERIFY(reg->setOutputCardConf(output("10.0.2.1", "a")));
    QVERIFY(reg->setOutputCardConf(output("10.0.2.1", "b")));
    QVERIFY(reg->setOutputCardConf(output("10.0.2.2", "c")));
    QCOMPARE(at("10.0.2.1"), (QStringList{"a", "b"}));
    // Octets are read as decimal numbers with leading zeros allowed, so this is 10.0.2.1. With "a"
    // excluded only "b" remains.
    QCOMPARE(at("010.000.002.001", "a"), QStringList{"b"});
    QVERIFY(reg->isOutputNodeAddress(QStringLiteral("10.0.2.02")));
    // A record that moves leaves its old address.
    QVERIFY(reg->setOutputCardConf(output("10.0.2.3", "b")));
    // If the index kept the old entry, "b" would still be reported here after its move to
    // 10.0.2.3.
    QCOMPARE(at("10.0.2.1"), QStringList{"a"});
    QCOMPARE(at("10.0.2.3"), QStringList{"b"});
    // The same record stored again is listed once.
    QVERIFY(reg->setOutputCardConf(output("10.0.2.3", "b")));
    QCOMPARE(at("10.0.2.3"), QStringList{"b"});
    reg->removeOutputCard(QStringLiteral("a"));
    QCOMPARE(at("10.0.2.1"), QStringList());
    QVERIFY(!reg->isOutputNodeAddress(QStringLiteral("10.0.2.1")));
    // Refused records are never listed; texts that are no address find nothing.
    QVERIFY(
        !reg->setOutputCardConf(card(-1, QStringLiteral("input"), QStringLiteral("10.0.2.9"), QStringLiteral("i"))));
    QVERIFY(!reg->isOutputNodeAddress(QStringLiteral("10.0.2.9")));
    // Covers empty text, too few parts, too many parts, an octet above 255 and letters. The last
    // argument prints the text that failed.
    for (const char *bad : {"", "10.0.2", "10.0.2.3.4", "10.0.2.256", "x"})
        QVERIFY2(!reg->isOutputNodeAddress(QLatin1String(bad)) && at(bad).isEmpty(), bad);
    reg->clearOutputCards();
    QCOMPARE(at("10.0.2.3"), QStringList());
    QCOMPARE(at("10.0.2.2"), QStringList());
    QVERIFY(!reg->isOutputNodeAddress(QStringLiteral("10.0.2.2")));
    // Storing again after a clear shows that the index was emptied, not left unusable or holding
    // old entries.
    QVERIFY(reg->setOutputCardConf(output("10.0.2.2", "c")));
    QCOMPARE(at("10.0.2.2"), QStringList{"c"});
}

void TestSubCardManage::lookupsByAddress()
{
    reg->setInputCardConf(card(9, QStringLiteral("input"), QStringLiteral("10.0.0.5")));
    reg->setInputCardConf(card(2, QStringLiteral("input"), QStringLiteral("10.0.0.5")));
    // Two inputs share the address; the lower card number wins, not the one stored first.
    QCOMPARE(reg->getInputCardConfByIp(QStringLiteral("10.0.0.5")).nIndexCard, 2);
    // This lookup compares the text exactly, unlike the output address index, so a leading zero
    // finds nothing.
    QCOMPARE(reg->getInputCardConfByIp(QStringLiteral("10.0.0.05")).nIndexCard, -1);

    reg->setOutputCardConf(card(-1, QStringLiteral("output"), QStringLiteral("10.0.1.1"), QStringLiteral("b")));
    reg->setOutputCardConf(card(-1, QStringLiteral("output"), QStringLiteral("10.0.1.1"), QStringLiteral("a")));
    SUB_CARD_CONF byIp = reg->getOutputCardConfByIp(QStringLiteral("10.0.1.1"));
    // For outputs the tie goes to the lowest uuid, again regardless of the order of storing.
    QCOMPARE(byIp.uuid, QStringLiteral("a"));
    QCOMPARE(reg->getOutputCardConfByIp(QStringLiteral("10.0.1.2")).uuid, QString());
}

void TestSubCardManage::updatesKeepOrderAndFilter()
{
    reg->setInputCardConf(card(3, QStringLiteral("input")));
    reg->setInputCardConf(card(1, QStringLiteral("input")));
    // Storing number 3 again replaces its record but keeps its place in inputCardNumbers.
    reg->setInputCardConf(card(3, QStringLiteral("input"), QStringLiteral("10.0.0.3")));
    QCOMPARE(reg->inputCardNumbers, (QList<int>{3, 1}));
    QCOMPARE(reg->getCardConf(3).node_ip, QStringLiteral("10.0.0.3"));
    QCOMPARE(reg->getInputCardConfList().size(), 2);
    // Two orders exist side by side: inputCardNumbers follows first storing, {3, 1}, while the
    // record list ascends by number and starts with 1.
    QCOMPARE(reg->getInputCardConfList().first().nIndexCard, 1);

    reg->setOutputCardConf(card(-1, QStringLiteral("input"), QString(), QStringLiteral("x")));
    // The output map refuses a record whose model is not "output".
    QVERIFY(reg->outputCardMap.isEmpty());
    reg->setOutputCardConf(card(-1, QStringLiteral("output"), QString(), QStringLiteral("z")));
    reg->setOutputCardConf(card(-1, QStringLiteral("output"), QString(), QStringLiteral("y")));
    reg->setOutputCardConf(card(-1, QStringLiteral("output"), QString(), QStringLiteral("z")));
    // "z" was stored twice but is listed once, at its first position.
    QCOMPARE(reg->outputUuids, (QStringList{QStringLiteral("z"), QStringLiteral("y")}));
    QVERIFY(reg->isOutputUuid(QStringLiteral("y")));

    reg->clearOutputCards();
    QVERIFY(reg->getOutputCardConfList().isEmpty());
    reg->clearInputCards();
    QVERIFY(reg->inputCardNumbers.isEmpty());
    QVERIFY(reg->getInputCardConfList().isEmpty());

    reg->setOutIpMapId(QStringLiteral("10.1.1.1"), 4);
    // Three octets are no address, so this call adds nothing and the map ends with one entry. The
    // next call overwrites 4 with 6.
    reg->setOutIpMapId(QStringLiteral("10.1.1"), 5);
    reg->setOutIpMapId(QStringLiteral("10.1.1.1"), 6);
    QCOMPARE(reg->outIpMapId.size(), 1);
    QCOMPARE(reg->getOutIpMapId(QStringLiteral("10.1.1.1")), 6);
}

// The plan comes from the last two octets: the main port is 30000 + 4 * (256 * 1 + 10) = 31064 for
// 192.168.1.10. The next three ports serve sub0, sub1 and the snapshot, and the snapshot alone
// uses group 224.169.
void TestSubCardManage::calculateMulticastData()
{
    reg->setInputCardConf(card(4, QStringLiteral("input"), QStringLiteral("192.168.1.10")));
    const SUB_CARD_CONF known = reg->calculateMulticastData(QStringLiteral("192.168.1.10"));
    QCOMPARE(known.nIndexCard, 4);
    QCOMPARE(known.node_mMcastIp, QStringLiteral("224.168.1.10"));
    QCOMPARE(known.node_mMcastPort, quint16(31064));
    QCOMPARE(known.node_s0McastIp, QStringLiteral("224.168.1.10"));
    QCOMPARE(known.node_s0McastPort, quint16(31065));
    QCOMPARE(known.node_s1McastIp, QStringLiteral("224.168.1.10"));
    QCOMPARE(known.node_s1McastPort, quint16(31066));
    QCOMPARE(known.node_snapMcastIp, QStringLiteral("224.169.1.10"));
    QCOMPARE(known.node_snapMcastPort, quint16(31067));
    // The registry is not changed.
    QCOMPARE(reg->getCardConf(4).node_mMcastPort, quint16(0));

    // Unknown address: the plan on a default record (no node address: no stream source).
    const SUB_CARD_CONF unknown = reg->calculateMulticastData(QStringLiteral("192.168.1.11"));
    QCOMPARE(unknown.nIndexCard, -1);
    QVERIFY(unknown.node_ip.isEmpty());
    // Each address owns four ports, so the neighbour's block starts at 31064 + 4 = 31068.
    QCOMPARE(unknown.node_mMcastPort, quint16(31068));

    // An address that cannot be read yields no plan: empty groups and port 0, not ports computed
    // from a partial address.
    const SUB_CARD_CONF invalid = reg->calculateMulticastData(QStringLiteral("192.168.1"));
    QVERIFY(invalid.node_mMcastIp.isEmpty());
    QCOMPARE(invalid.node_mMcastPort, quint16(0));
}

void TestSubCardManage::numberingSaveAndReload()
{
    // The uuids include a comma, which also separates uuid and number in the file, and characters
    // beyond ASCII or with a meaning in INI files.
    const QList<QPair<QString, int>> entries = {{QStringLiteral("uuid-b"), 2},
                                                {QStringLiteral("uuid-a"), 7},
                                                {QStringLiteral("odd,uuid"), 3},
                                                {QString::fromUtf8("节点;#$"), 5}};
    for (const auto &e : entries) {
        SUB_CARD_CONF c;
        c.uuid = e.first;
        c.nIndexCard = e.second;
        reg->setInputSourceMap(c);
    }
    reg->saveInputSourceMap();

    {
        // The inner scope closes this QSettings object before the registry reads the file again.
        QSettings s(ScreenModeFile::path(), QSettings::IniFormat);
        QCOMPARE(s.beginReadArray(QStringLiteral("InputSourceMap")), 4);
        s.setArrayIndex(0); // ascending uuid order
        // The last comma is the separator, so this entry means uuid "odd,uuid" with number 3.
        QCOMPARE(s.value(QStringLiteral("InputSourceMapData")).toString(), QStringLiteral("odd,uuid,3"));
        s.setArrayIndex(1);
        QCOMPARE(s.value(QStringLiteral("InputSourceMapData")).toString(), QStringLiteral("uuid-a,7"));
        s.endArray();
    }

    reg->inputSourceMap.clear();
    // The result is the highest number read, 7 out of 2, 7, 3 and 5, not the count of entries.
    QCOMPARE(reg->readInputSourceMap(), 7);
    for (const auto &e : entries)
        QCOMPARE(reg->getInputSourceIndex(e.first), e.second);
    QCOMPARE(reg->inputSourceMap.size(), 4);
}

void TestSubCardManage::savingReplacesOldEntries()
{
    // Other parts of the file stay; the array shrinks with the map.
    {
        // Leaving the scope writes the foreign key to disk before the registry saves into the same
        // file.
        QSettings s(ScreenModeFile::path(), QSettings::IniFormat);
        s.setValue(QStringLiteral("Other/key"), 42);
    }
    SUB_CARD_CONF c;
    for (int i = 1; i <= 3; ++i) {
        c.uuid = QStringLiteral("u%1").arg(i);
        c.nIndexCard = i;
        reg->setInputSourceMap(c);
    }
    reg->saveInputSourceMap();
    // Three entries are on disk and the map restarts with a single one, so the next save has to
    // remove two stored entries.
    reg->inputSourceMap.clear();
    c.uuid = QStringLiteral("only");
    c.nIndexCard = 9;
    reg->setInputSourceMap(c);
    reg->saveInputSourceMap();

    QSettings s(ScreenModeFile::path(), QSettings::IniFormat);
    QCOMPARE(s.value(QStringLiteral("Other/key")).toInt(), 42);
    // Array entries are numbered from 1 in the file, so this is the former second entry. Were it
    // left, a reader that goes by stored keys could bring it back.
    QVERIFY(!s.contains(QStringLiteral("InputSourceMap/2/InputSourceMapData")));
    reg->inputSourceMap.clear();
    QCOMPARE(reg->readInputSourceMap(), 9);
    QCOMPARE(reg->inputSourceMap.keys(), QStringList{QStringLiteral("only")});
}

void TestSubCardManage::outIpMapSaveAndReload()
{
    reg->setOutIpMapId(QStringLiteral("10.0.0.2"), 3);
    reg->setOutIpMapId(QStringLiteral("10.0.0.1"), 1);
    reg->saveOutIpMapId();
    {
        QSettings s(ScreenModeFile::path(), QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("OutIpMapId/1/OutIpMapIdData")).toString(), QStringLiteral("10.0.0.1,1"));
        QCOMPARE(s.value(QStringLiteral("OutIpMapId/size")).toInt(), 2);
        // The test writes the hidden node itself, through the same array layout, because it only
        // checks reading here.
        s.beginWriteArray(QStringLiteral("HideOutputNode"));
        s.setArrayIndex(0);
        s.setValue(QStringLiteral("outputNodeUuid"), QStringLiteral("hidden-1"));
        s.endArray();
    }
    reg->outIpMapId.clear();
    reg->readOutIpMapId();
    QCOMPARE(reg->getOutIpMapId(QStringLiteral("10.0.0.2")), 3);
    QCOMPARE(reg->getOutIpMapId(QStringLiteral("10.0.0.1")), 1);
    reg->readHiddenOutputUuids();
    QCOMPARE(reg->hiddenOutputUuids, QStringList{QStringLiteral("hidden-1")});
}

void TestSubCardManage::parseMapEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("number");
    // A valid entry needs a number after its last comma. Everything before that comma is the key,
    // even when it is empty or has commas itself: "a,b,c,4" gives "a,b,c" and 4.
    QTest::newRow("plain") << "abc,12" << true << "abc" << 12;
    QTest::newRow("comma in key") << "a,b,c,4" << true << "a,b,c" << 4;
    QTest::newRow("empty key") << ",4" << true << "" << 4;
    QTest::newRow("no comma") << "abc" << false << "" << 0;
    QTest::newRow("no number") << "abc," << false << "" << 0;
    QTest::newRow("not a number") << "abc,x" << false << "" << 0;
    QTest::newRow("empty") << "" << false << "" << 0;
}

void TestSubCardManage::parseMapEntry()
{
    QFETCH(QString, entry);
    QFETCH(bool, ok);
    QFETCH(QString, key);
    QFETCH(int, number);
    QString k;
    int n = 0;
    QCOMPARE(MSubCardManage::parseMapEntry(entry, &k, &n), ok);
    // On failure the outputs are not looked at, so callers must test the result before using them.
    if (ok) {
        QCOMPARE(k, key);
        QCOMPARE(n, number);
    }
}

void TestSubCardManage::handEditedEntryWithComma()
{
    // QFile does not create missing folders, so the folder is made before the file is opened.
    QDir().mkpath(QStringLiteral("config"));
    QFile f(ScreenModeFile::path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Unquoted comma, an entry without a number, a gap and a damaged size.
    f.write("[InputSourceMap]\n1\\InputSourceMapData=abc,6\n2\\InputSourceMapData=broken\n"
            "4\\InputSourceMapData=d,8\nsize=2000000000\n");
    f.close();
    // 8 is the higher of the two readable numbers. The entry without a number is skipped, the gap
    // at 3 does not stop the reading, and the size is not used as a loop bound.
    QCOMPARE(reg->readInputSourceMap(), 8);
    QCOMPARE(reg->getInputSourceIndex(QStringLiteral("abc")), 6);
    QCOMPARE(reg->getInputSourceIndex(QStringLiteral("d")), 8);
    // Only "abc" and "d" made it in; "broken" left no partial entry.
    QCOMPARE(reg->inputSourceMap.size(), 2);
}

// One entry numbered a hundred million beside a size of a hundred million once
// walked every number below it at start.
void TestSubCardManage::hugeEntryNumberReadsStoredEntriesOnly()
{
    {
        // Each array gets one entry at a huge position, so reading has to go by the keys that
        // exist. A loop up to the size would run a hundred million times or more.
        QSettings s(ScreenModeFile::path(), QSettings::IniFormat);
        s.setValue(QStringLiteral("InputSourceMap/100000000/InputSourceMapData"), QStringLiteral("zz,5"));
        s.setValue(QStringLiteral("InputSourceMap/size"), 100000000);
        s.setValue(QStringLiteral("OutIpMapId/2000000000/OutIpMapIdData"), QStringLiteral("10.0.0.9,4"));
        s.setValue(QStringLiteral("OutIpMapId/size"), 2000000000);
        s.setValue(QStringLiteral("HideOutputNode/1999999999/outputNodeUuid"), QStringLiteral("far"));
        s.setValue(QStringLiteral("HideOutputNode/size"), 2000000000);
    }
    QCOMPARE(reg->readInputSourceMap(), 5);
    QCOMPARE(reg->getInputSourceIndex(QStringLiteral("zz")), 5);
    reg->readOutIpMapId();
    QCOMPARE(reg->getOutIpMapId(QStringLiteral("10.0.0.9")), 4);
    reg->readHiddenOutputUuids();
    QCOMPARE(reg->hiddenOutputUuids, QStringList{QStringLiteral("far")});
}

void TestSubCardManage::videoStreamCards()
{
    // 150 is a custom stream number; 1 and 2 are ordinary cards that an update must leave in
    // place.
    reg->inputCardNumbers = {1, 150, 2};
    {
        // Without a database only the old custom numbers go.
        reg->updateVideoStreamCards();
        QCOMPARE(reg->inputCardNumbers, (QList<int>{1, 2}));
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(QStringLiteral("log.db"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The inserts below give their values by position, so they depend on this column order;
        // videoStreamIndex, the card number, is the last.
        QVERIFY(q.exec(QStringLiteral("create table VideoStream (id integer primary key, inputGroupName text, "
                                      "videoStreamName text, videoStreamIpAddress text, mainStream text, "
                                      "subStream text, videoStreamIndex integer)")));
        QVERIFY(q.exec(QStringLiteral("insert into VideoStream values (1, 'g', 'cam1', '10.0.0.9', "
                                      "'rtsp://10.0.0.9/0', '', 101)")));
        QVERIFY(q.exec(QStringLiteral("insert into VideoStream values (2, 'g', 'cam2', '10.0.0.8', "
                                      "'rtsp://10.0.0.8/0', '', 100)")));
        // 200 has no row in the table and must go, although it lies in the custom range.
        reg->inputCardNumbers.append(200);
        reg->updateVideoStreamCards();
        // A second update with the same table must not list the numbers twice.
        reg->updateVideoStreamCards();
        // Custom numbers follow the ordinary ones in row order, 101 before 100, not sorted by
        // number.
        QCOMPARE(reg->inputCardNumbers, (QList<int>{1, 2, 101, 100}));
        db.close();
    }
    // Done after the inner scope so that no QSqlDatabase or QSqlQuery still uses the connection
    // when it is removed.
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

QTEST_MAIN(TestSubCardManage)
#include "tst_subcardmanage.moc"
