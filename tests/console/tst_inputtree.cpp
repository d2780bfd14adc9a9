// The home page's input list: the tree by input group with the custom streams of a
// real SQLite "log.db", the search, the selection, the drag of an input and the
// refresh button with its timers.
#include "fakenode.h"
#include "inputdragdata.h"
#include "linkreset.h"
#include "minputlistwidget.h"
#include "msubcardmanage.h"
#include "sendrecorder.h"
#include "udpcommunication.h"
#include "wallhost.h"

#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A tree whose drags are recorded instead of run (a drag needs a display).
class RecordingTree : public MInputTreeList
{
public:
    QList<QByteArray> drags;

protected:
    Qt::DropAction execDrag(QMimeData *mime) override
    {
        drags.append(mime->data(QLatin1String(WallMime::InputListMime)));
        delete mime;
        return Qt::IgnoreAction;
    }
};

void addInput(int card, const QString &name, const QString &ip, bool online)
{
    SUB_CARD_CONF conf;
    conf.nIndexCard = card;
    conf.node_model = QStringLiteral("input");
    conf.strName = name;
    conf.node_ip = ip;
    conf.online = online;
    MSubCardManage::getInstance()->setInputCardConf(conf);
}

// "config/Local_Config.dat" as the input-group dialog writes it: groups are listed in
// [Order] slot order, an emptied slot of a deleted group keeps no keys.
void writeGroupFile()
{
    QSettings s(QStringLiteral("config/Local_Config.dat"), QSettings::IniFormat);
    s.setValue(QStringLiteral("Order/1/groupIndex"), 2);
    s.setValue(QStringLiteral("Order/3/groupIndex"), 1);
    s.setValue(QStringLiteral("Order/size"), 3);
    s.setValue(QStringLiteral("InputGroup2/Name"), QStringLiteral("大厅"));
    s.setValue(QStringLiteral("InputGroup2/Index"), 2);
    s.setValue(QStringLiteral("InputGroup2/1/cardIndex"), QStringLiteral("3,beta-stored,"));
    s.setValue(QStringLiteral("InputGroup2/2/cardIndex"), QStringLiteral("7,Ghost,"));
    s.setValue(QStringLiteral("InputGroup2/3/cardIndex"), QStringLiteral("8,two fields"));
    s.setValue(QStringLiteral("InputGroup2/4/cardIndex"), QStringLiteral("x,NoNumber,"));
    s.setValue(QStringLiteral("InputGroup2/5/cardIndex"), QStringLiteral("9,Nine,spare"));
    s.setValue(QStringLiteral("InputGroup2/size"), 5);
    s.setValue(QStringLiteral("InputGroup1/Name"), QStringLiteral("Cameras"));
    s.setValue(QStringLiteral("InputGroup1/Index"), 1);
    s.setValue(QStringLiteral("InputGroup1/1/cardIndex"), QStringLiteral("5,Five-stored,"));
    s.setValue(QStringLiteral("InputGroup1/size"), 1);
}

bool openDatabase()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QStringLiteral("log.db"));
    return db.open();
}

void closeDatabase()
{
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

// Rows of the stream table; every value bound, card numbers as the file holds them.
bool writeStreams(const QList<QVariantList> &rows)
{
    QSqlQuery q;
    if (!q.exec(QStringLiteral("drop table if exists VideoStream"))
        || !q.exec(QStringLiteral("create table VideoStream (id text, inputGroupName text, videoStreamName text, "
                                  "videoStreamIpAddress text, mainStream text, subStream text, "
                                  "videoStreamIndex)")))
        return false;
    for (const QVariantList &row : rows) {
        if (!q.prepare(QStringLiteral("insert into VideoStream values (?, ?, ?, ?, ?, ?, ?)")))
            return false;
        for (const QVariant &v : row)
            q.addBindValue(v);
        if (!q.exec())
            return false;
    }
    return true;
}

QStringList childTexts(const QTreeWidgetItem *group, bool visibleOnly = false)
{
    QStringList texts;
    for (int i = 0; group && i < group->childCount(); ++i) {
        if (!visibleOnly || !group->child(i)->isHidden())
            texts << group->child(i)->text(0);
    }
    return texts;
}

QTreeWidgetItem *findRow(QTreeWidget *tree, int card)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->parent() && (*it)->data(0, MInputTreeList::CardRole).toInt() == card)
            return *it;
    }
    return nullptr;
}

} // namespace

class TestInputTree : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void treeByGroup();
    void customStreams();
    void shownNames();
    void streamTableFaults_data();
    void streamTableFaults();
    void missingGroupFile();
    void search_data();
    void search();
    void selection();
    void dragGate();
    void dragPayload_data();
    void dragPayload();
    void refreshButton();
    void refreshFindsNodes();

private:
    QTemporaryDir *m_dir = nullptr;
};

void TestInputTree::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
    resetLinkSingletons();
    addInput(1, QStringLiteral("Alpha"), QStringLiteral("10.0.0.1"), true);
    addInput(2, QString(), QStringLiteral("10.0.0.2"), true);  // never named
    addInput(3, QString(), QStringLiteral("10.0.0.3"), false); // grouped, no name yet
    addInput(5, QStringLiteral("Five"), QStringLiteral("10.0.0.5"), true);
    addInput(9, QStringLiteral("Nine"), QStringLiteral("10.0.0.9"), false);
    addInput(120, QStringLiteral("Old stream"), QStringLiteral("10.0.1.20"), true);
    writeGroupFile();
}

void TestInputTree::cleanup()
{
    closeDatabase();
    resetLinkSingletons();
    QDir::setCurrent(QDir::tempPath());
    delete m_dir;
    m_dir = nullptr;
}

void TestInputTree::treeByGroup()
{
    MInputListWidget list;
    QTreeWidget *tree = list.treeList();
    QCOMPARE(tree->topLevelItemCount(), 3);
    QTreeWidgetItem *byDefault = tree->topLevelItem(0);
    QTreeWidgetItem *hall = tree->topLevelItem(1);
    QTreeWidgetItem *cameras = tree->topLevelItem(2);
    // Groups in [Order] slot order, whatever their numbers.
    QCOMPARE(byDefault->text(0), QStringLiteral("默认分组"));
    QCOMPARE(hall->text(0), QStringLiteral("大厅"));
    QCOMPARE(cameras->text(0), QStringLiteral("Cameras"));
    for (QTreeWidgetItem *group : {byDefault, hall, cameras}) {
        QCOMPARE(group->data(0, MInputTreeList::CardRole).toInt(), -1);
        QVERIFY(group->font(0).bold());
        QVERIFY(group->isExpanded());
    }

    // Grouped nodes only under their group; card numbers from 100 up never by default;
    // a node without a name shows its address.
    QCOMPARE(childTexts(byDefault), (QStringList{QStringLiteral("Alpha"), QStringLiteral("10.0.0.2")}));
    // Short and unreadable entries are skipped; a third field is shown in brackets.
    QCOMPARE(childTexts(hall),
             (QStringList{QStringLiteral("beta-stored"), QStringLiteral("Ghost"), QStringLiteral("Nine(spare)")}));
    QCOMPARE(childTexts(cameras), QStringList{QStringLiteral("Five")});

    // Online inputs bold green, the others (also the member never found) white.
    QTreeWidgetItem *alpha = byDefault->child(0);
    QCOMPARE(alpha->foreground(0).color(), QColor(0, 255, 0));
    QVERIFY(alpha->font(0).bold());
    QCOMPARE(alpha->toolTip(0), QStringLiteral("Alpha(IP: 10.0.0.1, nIndexCard: 1)"));
    QTreeWidgetItem *ghost = hall->child(1);
    QCOMPARE(ghost->foreground(0).color(), QColor(255, 255, 255));
    QVERIFY(!ghost->font(0).bold());
    QCOMPARE(ghost->data(0, MInputTreeList::CardRole).toInt(), 7);
    QCOMPARE(ghost->toolTip(0), QStringLiteral("Ghost(IP: , nIndexCard: 7)"));

    // The registry learns the stored names: the known node takes it, the unknown
    // member is filed among the cards that are not inputs.
    MSubCardManage *reg = MSubCardManage::getInstance();
    QCOMPARE(reg->getCardConf(3).strName, QStringLiteral("beta-stored"));
    QCOMPARE(reg->getCardConf(3).node_ip, QStringLiteral("10.0.0.3"));
    QCOMPARE(reg->getCardConf(7).strName, QStringLiteral("Ghost"));
    QVERIFY(!reg->inputCardNumbers.contains(7));
    QCOMPARE(reg->getCardConf(5).strName, QStringLiteral("Five"));
}

void TestInputTree::customStreams()
{
    QVERIFY(openDatabase());
    QVERIFY(writeStreams({
        {"1", "Cameras", "Cam A", "10.0.2.1", "rtsp://10.0.2.1/main", "rtsp://10.0.2.1/sub", 101},
        {"2", "Cameras", "Cam B", "10.0.2.2", "rtsp://10.0.2.2/main", "", "102"},
        {"3", "Nowhere", "Cam C", "10.0.2.3", "", "", 150},
    }));
    MInputListWidget list;
    QTreeWidget *tree = list.treeList();
    QTreeWidgetItem *cameras = tree->topLevelItem(2);
    QCOMPARE(childTexts(cameras),
             (QStringList{QStringLiteral("Five"), QStringLiteral("Cam A"), QStringLiteral("Cam B")}));
    QTreeWidgetItem *camA = cameras->child(1);
    QCOMPARE(camA->data(0, MInputTreeList::CardRole).toInt(), 101);
    QCOMPARE(camA->data(0, MInputTreeList::NameRole).toString(), QStringLiteral("Cam A"));
    QCOMPARE(camA->foreground(0).color(), QColor(0, 255, 0));
    QCOMPARE(camA->toolTip(0), QStringLiteral("Cam A(IP: 10.0.2.1, nIndexCard: 101)"));

    // Every row is registered as an online input, also the one no group lists.
    MSubCardManage *reg = MSubCardManage::getInstance();
    const SUB_CARD_CONF a = reg->getCardConf(101);
    QCOMPARE(a.node_model, QStringLiteral("input"));
    QVERIFY(a.online);
    QCOMPARE(a.mainStream, QStringLiteral("rtsp://10.0.2.1/main"));
    QCOMPARE(a.subStream, QStringLiteral("rtsp://10.0.2.1/sub"));
    QCOMPARE(reg->getCardConf(150).strName, QStringLiteral("Cam C"));
    QVERIFY(!findRow(tree, 150));
    QVERIFY(reg->inputCardNumbers.contains(102));

    // The registry's own reading of the table takes the same numbers.
    reg->inputCardNumbers = {1, 2};
    reg->updateVideoStreamCards();
    QCOMPARE(reg->inputCardNumbers, (QList<int>{1, 2, 101, 102, 150}));
}

// Each rebuild tells the names the tree shows, by card, exactly as its rows show
// them (the preview tiles take their titles from here): the address of a node
// without a name, the stored name of a group member, the bracketed extra text, the
// streams under a group; a stream no group lists is not shown and has no name here.
void TestInputTree::shownNames()
{
    QVERIFY(openDatabase());
    QVERIFY(writeStreams({
        {"1", "Cameras", "Cam A", "10.0.2.1", "", "", 101},
        {"3", "Nowhere", "Cam C", "10.0.2.3", "", "", 150},
    }));
    MInputListWidget list;
    QSignalSpy shown(&list, &MInputListWidget::inputNamesShown);
    const QHash<int, QString> expected{
        {1, QStringLiteral("Alpha")},   {2, QStringLiteral("10.0.0.2")},    {3, QStringLiteral("beta-stored")},
        {7, QStringLiteral("Ghost")},   {9, QStringLiteral("Nine(spare)")}, {5, QStringLiteral("Five")},
        {101, QStringLiteral("Cam A")},
    };
    QCOMPARE(list.shownNames(), expected);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(findRow(list.treeList(), it.key())->text(0), it.value());

    // A rename the registry learnt shows at the next rebuild, once.
    addInput(1, QStringLiteral("Alpha 2"), QStringLiteral("10.0.0.1"), true);
    list.refreshTreeList();
    QCOMPARE(shown.count(), 1);
    QCOMPARE(list.shownNames().value(1), QStringLiteral("Alpha 2"));
}

// Rows of a hand-made table that would take over an input node's record or do not
// say which card they are are skipped; the rows beside them still count.
void TestInputTree::streamTableFaults_data()
{
    QTest::addColumn<QVariant>("card");
    QTest::addColumn<bool>("shown");
    QTest::newRow("100") << QVariant(100) << true;
    QTest::newRow("200 as text") << QVariant("200") << true;
    QTest::newRow("an input node's number") << QVariant(5) << false;
    QTest::newRow("99") << QVariant(99) << false;
    QTest::newRow("201") << QVariant(201) << false;
    QTest::newRow("negative") << QVariant(-100) << false;
    QTest::newRow("text") << QVariant("cam") << false;
    QTest::newRow("hexadecimal") << QVariant("0x70") << false;
    QTest::newRow("empty") << QVariant("") << false;
    QTest::newRow("null") << QVariant() << false;
}

void TestInputTree::streamTableFaults()
{
    QFETCH(QVariant, card);
    QFETCH(bool, shown);
    QVERIFY(openDatabase());
    QVERIFY(writeStreams(
        {{"1", "Cameras", "Odd", "10.0.3.1", "", "", card}, {"2", "Cameras", "Good", "10.0.3.2", "", "", 130}}));
    MInputListWidget list;
    const QStringList cameras = childTexts(list.treeList()->topLevelItem(2));
    QCOMPARE(cameras.contains(QStringLiteral("Odd")), shown);
    QVERIFY(cameras.contains(QStringLiteral("Good")));
    // Input node 5 keeps its own record.
    MSubCardManage *reg = MSubCardManage::getInstance();
    QCOMPARE(reg->getCardConf(5).strName, QStringLiteral("Five"));
    QCOMPARE(reg->getCardConf(5).node_ip, QStringLiteral("10.0.0.5"));
    // The registry's own reading skips the same rows.
    reg->updateVideoStreamCards();
    QList<int> streams;
    for (int n : qAsConst(reg->inputCardNumbers)) {
        if (n >= 100)
            streams << n;
    }
    const QList<int> expected = shown ? QList<int>{card.toInt(), 130} : QList<int>{130};
    QCOMPARE(streams.mid(streams.size() - expected.size()), expected);
    QCOMPARE(streams.contains(120), false); // the old custom number went
}

void TestInputTree::missingGroupFile()
{
    QVERIFY(QFile::remove(QStringLiteral("config/Local_Config.dat")));
    QVERIFY(openDatabase());
    {
        // A table of another shape: fewer than seven columns.
        QSqlQuery q;
        QVERIFY(q.exec(QStringLiteral("create table VideoStream (id, inputGroupName, videoStreamName)")));
        QVERIFY(q.exec(QStringLiteral("insert into VideoStream values (1, '默认分组', 'short')")));
    }
    MInputListWidget list;
    QTreeWidget *tree = list.treeList();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(childTexts(tree->topLevelItem(0)),
             (QStringList{QStringLiteral("Alpha"), QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.3"),
                          QStringLiteral("Five"), QStringLiteral("Nine")}));
}

void TestInputTree::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("visible");
    const QStringList all{"Alpha", "10.0.0.2", "beta-stored", "Ghost", "Nine(spare)", "Five", "Cam A"};
    QTest::newRow("empty") << "" << all;
    QTest::newRow("blank is trimmed") << "   " << all;
    QTest::newRow("any case") << "ALP" << QStringList{"Alpha"};
    QTest::newRow("inside") << "a" << QStringList{"Alpha", "beta-stored", "Cam A"};
    QTest::newRow("stored name") << "BETA" << QStringList{"beta-stored"};
    // The nameless node is shown by its address, but the search compares its name.
    QTest::newRow("address") << "10.0" << QStringList{};
    QTest::newRow("trimmed") << "  ghost " << QStringList{"Ghost"};
    QTest::newRow("nothing") << "zz" << QStringList{};
}

void TestInputTree::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, visible);
    QVERIFY(openDatabase());
    QVERIFY(writeStreams({{"1", "Cameras", "Cam A", "10.0.2.1", "", "", 101}}));
    MInputListWidget list;
    QTreeWidget *tree = list.treeList();
    list.findEdit()->setText(text); // filters at every edit
    QStringList shown;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QVERIFY(!tree->topLevelItem(i)->isHidden()); // groups stay, even when empty
        shown += childTexts(tree->topLevelItem(i), true);
    }
    QCOMPARE(shown, visible);

    // The button applies the same filter; a rebuild shows every row again while
    // the text stays in the box.
    list.findEdit()->blockSignals(true);
    list.findEdit()->setText(QStringLiteral("five"));
    list.findEdit()->blockSignals(false);
    QTest::mouseClick(list.findButton(), Qt::LeftButton);
    QCOMPARE(childTexts(tree->topLevelItem(2), true), QStringList{QStringLiteral("Five")});
    list.refreshTreeList();
    QCOMPARE(childTexts(tree->topLevelItem(2), true).size(), 2);
    QCOMPARE(list.findEdit()->text(), QStringLiteral("five"));
}

void TestInputTree::selection()
{
    MInputListWidget list;
    MInputTreeList *tree = list.treeList();
    QCOMPARE(tree->m_nCurCardIndex, -1);

    // A group row as the first choice selects nothing.
    tree->setCurrentItem(tree->topLevelItem(1));
    QCOMPARE(tree->currentItem(), nullptr);
    QCOMPARE(tree->m_nCurCardIndex, -1);

    QTreeWidgetItem *five = findRow(tree, 5);
    tree->setCurrentItem(five);
    QCOMPARE(tree->m_nCurCardIndex, 5);
    QCOMPARE(tree->currentInputIndex(), 5);
    // Group rows do not stay selected: the input stays current.
    tree->setCurrentItem(tree->topLevelItem(0));
    QCOMPARE(tree->currentItem(), five);
    QCOMPARE(tree->m_nCurCardIndex, 5);

    // A rebuild keeps the selection on the same input.
    list.refreshTreeList();
    QVERIFY(tree->currentItem());
    QCOMPARE(tree->currentItem()->data(0, MInputTreeList::CardRole).toInt(), 5);

    // Its node gone: no row is current, but the number stays for "switch all".
    QSettings(QStringLiteral("config/Local_Config.dat"), QSettings::IniFormat).remove(QStringLiteral("InputGroup1"));
    MSubCardManage::getInstance()->clearInputCards();
    MSubCardManage::getInstance()->inputCardNumbers.clear();
    list.refreshTreeList();
    QCOMPARE(tree->currentItem(), nullptr);
    QCOMPARE(tree->m_nCurCardIndex, 5);
}

void TestInputTree::dragGate()
{
    // A recording tree with the rows the list builds.
    MInputListWidget list;
    RecordingTree recording;
    RecordingTree *tree = &recording;
    for (int i = 0; i < list.treeList()->topLevelItemCount(); ++i)
        tree->addTopLevelItem(list.treeList()->topLevelItem(i)->clone());
    tree->expandAll();
    tree->resize(200, 500);
    tree->show();
    QVERIFY(QTest::qWaitForWindowExposed(tree));

    QWidget *viewport = tree->viewport();
    const int far = QApplication::startDragDistance() + 2;
    auto press = [&](const QPoint &p) { QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, p); };
    auto move = [&](const QPoint &p) {
        QMouseEvent e(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    };
    auto release = [&](const QPoint &p) { QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, p); };

    QTreeWidgetItem *alpha = findRow(tree, 1);
    const QPoint onAlpha = tree->visualItemRect(alpha).center();
    press(onAlpha);
    QCOMPARE(tree->m_nCurCardIndex, 1);
    move(onAlpha + QPoint(1, 0)); // not yet far enough
    QVERIFY(tree->drags.isEmpty());
    move(onAlpha + QPoint(far, 0));
    QCOMPARE(tree->drags, QList<QByteArray>{"1"});
    move(onAlpha + QPoint(far + 5, 0)); // one drag per press
    QCOMPARE(tree->drags.size(), 1);
    release(onAlpha);

    // Pressed on no row: nothing to drag.
    const QPoint below(20, viewport->height() - 3);
    QVERIFY(!tree->itemAt(below));
    press(below);
    move(below + QPoint(0, -far));
    QCOMPARE(tree->drags.size(), 1);
    release(below);

    // A group row drags -1 and clears the selected number, its input row stays current.
    const QPoint onGroup = tree->visualItemRect(tree->topLevelItem(1)).center();
    press(onGroup);
    move(onGroup + QPoint(far, 0));
    QCOMPARE(tree->drags.last(), QByteArray("-1"));
    QCOMPARE(tree->m_nCurCardIndex, -1);
    QCOMPARE(tree->currentItem(), alpha);
    release(onGroup);

    // The pressed row went in a rebuild before the drag started.
    press(onAlpha);
    tree->clear();
    move(onAlpha + QPoint(far, 0));
    QCOMPARE(tree->drags.size(), 2);
}

void TestInputTree::dragPayload_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("card");
    QTest::newRow("12") << QByteArray("12") << true << 12;
    QTest::newRow("group row") << QByteArray("-1") << true << -1;
    QTest::newRow("zero") << QByteArray("0") << true << 0;
    QTest::newRow("largest") << QByteArray("2147483647") << true << 2147483647;
    QTest::newRow("too large") << QByteArray("2147483648") << false << 0;
    QTest::newRow("eleven digits") << QByteArray("00000000012") << false << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
    QTest::newRow("minus only") << QByteArray("-") << false << 0;
    QTest::newRow("plus") << QByteArray("+3") << false << 0;
    QTest::newRow("leading blank") << QByteArray(" 3") << false << 0;
    QTest::newRow("line end") << QByteArray("3\n") << false << 0;
    QTest::newRow("hexadecimal") << QByteArray("0x3") << false << 0;
    QTest::newRow("full-width digits") << QByteArray("\xef\xbc\x93") << false << 0;
    QTest::newRow("NUL inside") << QByteArray("3\0"
                                              "4",
                                              3)
                                << false << 0;
    // What Qt's own item views put under the same format name.
    QTest::newRow("item-view stream") << QByteArray("\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01", 12) << false
                                      << 0;
}

void TestInputTree::dragPayload()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, ok);
    QFETCH(int, card);
    int parsed = 99;
    QCOMPARE(InputDragData::parseCard(payload, &parsed), ok);
    if (ok)
        QCOMPARE(parsed, card);

    // What the tree and a tile put on a drag parses back.
    std::unique_ptr<QMimeData> fromTree(InputDragData::treeMimeData(12));
    QCOMPARE(fromTree->formats(), QStringList{QLatin1String(WallMime::InputListMime)});
    QCOMPARE(fromTree->data(QLatin1String(WallMime::InputListMime)), QByteArray("12"));
    std::unique_ptr<QMimeData> fromTile(InputDragData::tileMimeData(150));
    QCOMPARE(fromTile->data(QLatin1String(WallMime::InputListMime)), QByteArray("150"));
    QCOMPARE(fromTile->data(QLatin1String(WallMime::UserTypeMime)), QByteArray("Preview"));
    QVERIFY(InputDragData::cardFromMime(fromTile.get(), &parsed));
    QCOMPARE(parsed, 150);
}

void TestInputTree::refreshButton()
{
    MInputListWidget list;
    SendRecorder sends;
    UdpCommunication *link = UdpCommunication::getInstance();
    QTest::mouseClick(list.refreshButton(), Qt::LeftButton);
    QVERIFY(!list.refreshButton()->isEnabled());
    QCOMPARE(sends.texts(QStringLiteral("239.255.255.250"), 11), QStringList{QStringLiteral("FIND_NODE_UNI")});
    QVERIFY(link->bScan);
    QVERIFY(link->isInputConfigurationButClicked);
    // The registry's inputs are forgotten until the nodes answer again; the tree
    // follows a second later.
    QVERIFY(MSubCardManage::getInstance()->getCardConf(1).nIndexCard == -1);
    QCOMPARE(list.treeList()->topLevelItem(0)->childCount(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(list.refreshButton()->isEnabled(), 30000);
    // Rebuilt from the emptied registry: the members under their stored names, offline.
    QTRY_COMPARE_WITH_TIMEOUT(childTexts(list.treeList()->topLevelItem(2)), QStringList{QStringLiteral("Five-stored")},
                              30000);
    QCOMPARE(list.treeList()->topLevelItem(2)->child(0)->foreground(0).color(), QColor(Qt::white));
}

// The refresh searches the network: fake input nodes answer and the rebuilt tree
// lists them online.
void TestInputTree::refreshFindsNodes()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    QVERIFY(QFile::remove(QStringLiteral("config/Local_Config.dat")));
    MSubCardManage::getInstance()->clearInputCards();
    MSubCardManage::getInstance()->inputCardNumbers.clear();
    FakeNodeSet nodes;
    QVERIFY2(nodes.start(2, 0, 2), qPrintable(nodes.errorString()));
    nodes.inputs().at(0)->setField(QStringLiteral("node_name"), QStringLiteral("Lobby"));
    nodes.inputs().at(1)->setField(QStringLiteral("node_name"), QStringLiteral("Stage"));
    UdpCommunication *link = UdpCommunication::getInstance();
    link->udpBind(QStringLiteral("127.0.0.1"));
    QVERIFY(link->isBound());

    MInputListWidget list;
    QCOMPARE(list.treeList()->topLevelItem(0)->childCount(), 0);
    list.onRefreshSignalSource();
    for (FakeNode *node : nodes.inputs())
        QVERIFY(node->waitForDatagrams(1, 30000, 11));
    QCOMPARE(nodes.inputs().at(0)->receivedOnPort(11).first().bytes, QByteArray("FIND_NODE_UNI"));
    QTRY_COMPARE_WITH_TIMEOUT(childTexts(list.treeList()->topLevelItem(0)).size(), 2, 30000);
    QStringList names = childTexts(list.treeList()->topLevelItem(0));
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("Lobby"), QStringLiteral("Stage")}));
    QCOMPARE(list.treeList()->topLevelItem(0)->child(0)->foreground(0).color(), QColor(0, 255, 0));
}

VELKORA_ISOLATED_TEST_MAIN(TestInputTree)
#include "tst_inputtree.moc"
