// Input groups: the dialog's reading and writing of "config/Local_Config.dat", its
// drag and drop between the two input lists, and the input node page and input tree
// following each change.
#include "fakeinputnodepage.h"
#include "homepagewidget.h"
#include "messagecatcher.h"
#include "minputgroupdialog.h"
#include "minputlistwidget.h"
#include "msubcardmanage.h"
#include "pagepeers.h"
#include "projectlistwidget.h"
#include "scansetup.h"
#include "secondclick.h"
#include "titlebar.h"
#include "wallhost.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

const char kFile[] = "config/Local_Config.dat";

struct Group
{
    int index;
    QString name;
    QStringList members; // stored "card,name," entries
};

// order: the group index of each [Order] slot, 0 for an emptied slot.
void writeFixture(const QList<int> &order, const QList<Group> &groups)
{
    QSettings s(QString::fromLatin1(kFile), QSettings::IniFormat);
    s.beginWriteArray(QStringLiteral("Order"), order.size());
    for (int i = 0; i < order.size(); ++i) {
        if (order.at(i) == 0)
            continue;
        s.setArrayIndex(i);
        s.setValue(QStringLiteral("groupIndex"), order.at(i));
    }
    s.endArray();
    for (const Group &g : groups) {
        const QString section = QStringLiteral("InputGroup%1").arg(g.index);
        s.setValue(section + QStringLiteral("/Name"), g.name);
        s.setValue(section + QStringLiteral("/Index"), g.index);
        s.beginWriteArray(section, g.members.size());
        for (int i = 0; i < g.members.size(); ++i) {
            s.setArrayIndex(i);
            s.setValue(QStringLiteral("cardIndex"), g.members.at(i));
        }
        s.endArray();
    }
}

// Group index of every [Order] slot 1..size, 0 for a slot without keys.
QList<int> storedOrder()
{
    QSettings s(QString::fromLatin1(kFile), QSettings::IniFormat);
    const int size = s.beginReadArray(QStringLiteral("Order"));
    QList<int> order;
    for (int i = 0; i < size; ++i) {
        s.setArrayIndex(i);
        order << s.value(QStringLiteral("groupIndex"), 0).toInt();
    }
    s.endArray();
    return order;
}

// Values as read back (a list value would mean a "," broke the entry).
QVariantList storedMembers(int index)
{
    QSettings s(QString::fromLatin1(kFile), QSettings::IniFormat);
    const int size = s.beginReadArray(QStringLiteral("InputGroup%1").arg(index));
    QVariantList members;
    for (int i = 0; i < size; ++i) {
        s.setArrayIndex(i);
        members << s.value(QStringLiteral("cardIndex"));
    }
    s.endArray();
    return members;
}

QVariant storedValue(const QString &key)
{
    QSettings s(QString::fromLatin1(kFile), QSettings::IniFormat);
    return s.value(key);
}

void addInput(int card, const QString &name, bool online)
{
    SUB_CARD_CONF conf;
    conf.node_model = QStringLiteral("input");
    conf.nIndexCard = card;
    conf.strName = name;
    conf.online = online;
    conf.uuid = card < 100 ? QStringLiteral("uuid-%1").arg(card) : QString();
    MSubCardManage::getInstance()->setInputCardConf(conf);
}

QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int r = 0; r < list->count(); ++r)
        out << list->item(r)->text();
    return out;
}

QMimeData *payload(const QByteArray &bytes)
{
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(WallMime::InputListMime), bytes);
    return mime;
}

// A drop as the platform delivers it to the list's viewport; true when accepted.
bool drop(ProjectListWidget *list, QMimeData *mime, const QPoint &pos)
{
    std::unique_ptr<QMimeData> owned(mime);
    QDragEnterEvent enter(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &enter);
    QDropEvent event(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &event);
    return event.isAccepted() && event.dropAction() == Qt::MoveAction;
}

// Drags the item of card in from onto pos of to, the drag ending as its drop decided.
bool dragCard(ProjectListWidget *from, int card, ProjectListWidget *to, const QPoint &pos)
{
    QListWidgetItem *item = from->item(from->rowOfCard(card));
    QMimeData *mime = from->prepareDrag(item);
    if (!mime)
        return false;
    const bool accepted = drop(to, mime, pos);
    from->finishDrag(accepted ? Qt::MoveAction : Qt::IgnoreAction);
    return accepted;
}

QPoint onRow(ProjectListWidget *list, int row)
{
    return list->visualItemRect(list->item(row)).center() - QPoint(0, 5);
}

QPoint belowLast(ProjectListWidget *list)
{
    return QPoint(10, list->viewport()->height() - 2);
}

// Answers the next name entry with name (confirmed) and reports the text it offered.
void answerName(const QString &name, QString *offered = nullptr, bool *seen = nullptr)
{
    answerNextModal([name, offered, seen](QWidget *modal) {
        auto *entry = qobject_cast<scanSetup *>(modal);
        if (!entry)
            return;
        if (seen)
            *seen = true;
        if (offered)
            *offered = entry->m_pNameEdit->text();
        entry->m_pNameEdit->setText(name);
        entry->okButton()->click();
    });
}

} // namespace

class TestInputGroups : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadFollowsOrderSlots();
    void addTakesSmallestFreeIndexAndNewSlot();
    void deleteLeavesSlotEmpty();
    void noFreeIndexRefusesAdd();
    void okWithNoMembers();
    void okWritesEachCardOnce();
    void commaInNameAndStoredNames();
    void dropPosition_data();
    void dropPosition();
    void moveWithinList_data();
    void moveWithinList();
    void dropRefusesOtherPayloads_data();
    void dropRefusesOtherPayloads();
    void switchingGroupRestoresFromFile();
    void renameSavesMembers();
    void memberButtons();
    void laterOkSendsLeaversBack();
    void failedWritesAreShown_data();
    void failedWritesAreShown();
    void unwrittenNodeTableIsShown();
    void openedFromNodePageAndClosed();
    void groupEditsRefusedWhileNaming_data();
    void groupEditsRefusedWhileNaming();
    void dialogGoesWhileNaming_data();
    void dialogGoesWhileNaming();
    void openerOpensOneDialog();

private:
    MInputGroupDialog *openDialog();
    // True when the input tree was rebuilt since markTree().
    void markTree();
    bool treeRebuilt() const;
    // Cards under the input tree's top-level row text; {-2} when there is no such row.
    QList<int> treeGroup(const QString &text) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeInputNodePage> m_page;
    std::unique_ptr<MInputListWidget> m_tree;
    std::unique_ptr<MInputGroupDialog> m_dialog;
};

void TestInputGroups::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QVERIFY(QDir().mkpath(QStringLiteral("config")));
    addInput(1, QStringLiteral("Cam A"), true);
    addInput(2, QStringLiteral("Cam B"), true);
    addInput(3, QStringLiteral("Cam C"), false);
    addInput(4, QStringLiteral("Cam,D"), true);
    addInput(120, QStringLiteral("Stream"), true); // a custom stream, never a member
    m_page.reset(new FakeInputNodePage);
    m_tree.reset(new MInputListWidget);
}

void TestInputGroups::cleanup()
{
    m_dialog.reset();
    m_tree.reset();
    m_page.reset();
    MSubCardManage::resetInstance();
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

MInputGroupDialog *TestInputGroups::openDialog()
{
    m_dialog.reset(new MInputGroupDialog(nullptr, m_tree.get()));
    m_dialog->show();
    if (!QTest::qWaitForWindowExposed(m_dialog.get()))
        return nullptr;
    return m_dialog.get();
}

void TestInputGroups::markTree()
{
    m_tree->treeList()->addTopLevelItem(new QTreeWidgetItem(QStringList(QStringLiteral("marker"))));
}

bool TestInputGroups::treeRebuilt() const
{
    return m_tree->treeList()->findItems(QStringLiteral("marker"), Qt::MatchExactly).isEmpty();
}

QList<int> TestInputGroups::treeGroup(const QString &text) const
{
    const QList<QTreeWidgetItem *> rows = m_tree->treeList()->findItems(text, Qt::MatchExactly);
    if (rows.isEmpty())
        return {-2};
    QList<int> cards;
    for (int i = 0; i < rows.first()->childCount(); ++i)
        cards << rows.first()->child(i)->data(0, Qt::UserRole).toInt();
    return cards;
}

// Groups show in [Order] slot order, emptied slots skipped; the last one is shown;
// the ungrouped list holds the registry's input nodes in no group, sorted.
void TestInputGroups::loadFollowsOrderSlots()
{
    writeFixture({4, 0, 1, 2}, {{1, QStringLiteral("One"), {QStringLiteral("3,Cam C,")}},
                                {2, QStringLiteral("Two"), {QStringLiteral("1,Cam A,"), QStringLiteral("7,Gone,")}},
                                {4, QStringLiteral("Four"), {}}});
    m_page->chooser = {{QStringLiteral("默认分组"), 0}, {"Four", 4}, {"One", 1}, {"Two", 2}};
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    QCOMPARE(texts(d->groupList()), QStringList({"Four", "One", "Two"}));
    QCOMPARE(d->currentGroupIndex(), 2);
    // Card 7 is not known: it keeps its number with an empty name.
    QCOMPARE(d->memberList()->cards(), QList<int>({1, 7}));
    QCOMPARE(texts(d->memberList()), QStringList({"Cam A", ""}));
    QCOMPARE(d->inputList()->cards(), QList<int>({2, 4}));
    QCOMPARE(d->inputList()->currentRow(), 0);
    QCOMPARE(m_page->calls.constLast(), QStringLiteral("scan"));
    QCOMPARE(m_page->shownGroup(), QStringLiteral("Two"));
    QCOMPARE(m_page->rowGroup(QStringLiteral("uuid-2")), 0);
    QCOMPARE(m_page->rowGroup(QStringLiteral("uuid-4")), 0);
}

void TestInputGroups::addTakesSmallestFreeIndexAndNewSlot()
{
    writeFixture({1, 2, 4}, {{1, "A", {}}, {2, "B", {}}, {4, "D", {}}});
    m_page->chooser = {{QStringLiteral("默认分组"), 0}, {"A", 1}, {"B", 2}, {"D", 4}};
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);

    QString offered;
    markTree();
    answerName(QStringLiteral("  Third  "), &offered);
    d->onAddGroup();
    QCOMPARE(offered, QStringLiteral("输入分组3"));
    QCOMPARE(storedOrder(), QList<int>({1, 2, 4, 3}));
    QCOMPARE(storedValue("InputGroup3/Name").toString(), QStringLiteral("Third"));
    QCOMPARE(storedValue("InputGroup3/Index").toInt(), 3);
    QCOMPARE(texts(d->groupList()), QStringList({"A", "B", "D", "Third"}));
    QCOMPARE(d->currentGroupIndex(), 3);
    QCOMPARE(m_page->chooserNames(), QStringList({"默认分组", "A", "B", "D", "Third"}));
    QCOMPARE(m_page->shownGroup(), QStringLiteral("Third"));
    QVERIFY(treeRebuilt());

    answerName(QStringLiteral("Fifth"), &offered);
    d->onAddGroup();
    QCOMPARE(offered, QStringLiteral("输入分组5"));
    QCOMPARE(storedOrder(), QList<int>({1, 2, 4, 3, 5}));

    // A cancelled or blank entry adds nothing.
    const int calls = m_page->calls.size();
    answerNextModal([](QWidget *m) { qobject_cast<scanSetup *>(m)->cancelButton()->click(); });
    d->onAddGroup();
    QCOMPARE(storedOrder(), QList<int>({1, 2, 4, 3, 5}));
    QCOMPARE(m_page->calls.size(), calls);
}

// Deleting the group of slot 2 of 3 empties that slot; the next group goes after the
// last slot and the display order skips the empty one.
void TestInputGroups::deleteLeavesSlotEmpty()
{
    writeFixture({1, 2, 3}, {{1, "A", {"1,Cam A,"}}, {2, "B", {"2,Cam B,", "4,Cam D,"}}, {3, "C", {}}});
    m_page->chooser = {{QStringLiteral("默认分组"), 0}, {"A", 1}, {"B", 2}, {"C", 3}};
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    d->groupList()->setCurrentRow(1);
    QCOMPARE(d->memberList()->cards(), QList<int>({2, 4}));

    markTree();
    d->onDelGroup();
    QCOMPARE(storedOrder(), QList<int>({1, 0, 3}));
    QVERIFY(!storedValue("InputGroup2/Name").isValid());
    QVERIFY(storedMembers(2).isEmpty());
    QCOMPARE(texts(d->groupList()), QStringList({"A", "C"}));
    QVERIFY(m_page->calls.contains(QStringLiteral("del 2")));
    QCOMPARE(m_page->chooserNames(), QStringList({"默认分组", "A", "C"}));
    QCOMPARE(m_page->rowGroup(QStringLiteral("uuid-2")), 0);
    QCOMPARE(m_page->rowGroup(QStringLiteral("uuid-4")), 0);
    QVERIFY(treeRebuilt());
    // Whatever group is current now shows its own members; the deleted ones are free.
    QVERIFY(d->groupList()->currentItem());
    QCOMPARE(m_page->shownGroup(), d->groupList()->currentItem()->text());
    QCOMPARE(d->inputList()->cards(), QList<int>({2, 3, 4}));
    QCOMPARE(treeGroup(QStringLiteral("B")), QList<int>({-2}));
    QCOMPARE(treeGroup(QStringLiteral("默认分组")), QList<int>({2, 3, 4}));

    answerName(QStringLiteral("New"));
    d->onAddGroup();
    QCOMPARE(storedOrder(), QList<int>({1, 0, 3, 2}));
    MInputGroupDialog *again = openDialog();
    QCOMPARE(texts(again->groupList()), QStringList({"A", "C", "New"}));
}

void TestInputGroups::noFreeIndexRefusesAdd()
{
    QList<int> order;
    QList<Group> groups;
    for (int i = 1; i <= 199; ++i) {
        order << i;
        groups.append({i, QString::number(i), {}});
    }
    writeFixture(order, groups);
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    QCOMPARE(d->groupList()->count(), 199);

    MessageCatcher catcher;
    const int calls = m_page->calls.size();
    d->onAddGroup(); // must not open the name entry
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.lastBoxText(), QStringLiteral("分组已超过上限!"));
    QCOMPARE(d->groupList()->count(), 199);
    QCOMPARE(storedOrder().size(), 199);
    QCOMPARE(m_page->calls.size(), calls);
    QCOMPARE(MInputGroupDialog::freeGroupIndex({1, 2, 3, 5}), 4);
    QCOMPARE(MInputGroupDialog::freeGroupIndex({}), 1);
}

// Every former member goes back to group 0 and "size" becomes 0.
void TestInputGroups::okWithNoMembers()
{
    writeFixture({1}, {{1, "A", {"1,Cam A,", "2,Cam B,", "3,Cam C,", "4,Cam D,"}}});
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    while (d->memberList()->count() > 0) {
        d->memberList()->setCurrentRow(0);
        d->onDeleteClick();
    }
    QCOMPARE(d->inputList()->cards(), QList<int>({1, 2, 3, 4}));

    MessageCatcher catcher;
    m_page->calls.clear();
    markTree();
    d->onOkClick();
    QCOMPARE(storedValue("InputGroup1/size").toInt(), 0);
    QVERIFY(storedMembers(1).isEmpty());
    QVERIFY(!storedValue("InputGroup1/1/cardIndex").isValid()); // no stale entries
    QCOMPARE(storedValue("InputGroup1/Name").toString(), QStringLiteral("A"));
    for (int card = 1; card <= 4; ++card)
        QVERIFY(m_page->calls.contains(QStringLiteral("leave uuid-%1").arg(card)));
    QCOMPARE(m_page->count("row "), 0);
    QCOMPARE(m_page->calls.constLast(), QStringLiteral("write"));
    QVERIFY(treeRebuilt());
    QCOMPARE(catcher.notices.size(), 1);
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("  保存成功!  "));
    QCOMPARE(catcher.lastNoticeKind(), 0);
}

// A card already in the target list is kept once, and OK writes each card once even
// when the file named one twice.
void TestInputGroups::okWritesEachCardOnce()
{
    writeFixture({1}, {{1, "A", {"1,Cam A,", "2,Cam B,", "1,Cam A,"}}});
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    QVERIFY(drop(d->memberList(), payload("2"), belowLast(d->memberList())));
    QCOMPARE(d->memberList()->cards(), QList<int>({1, 1, 2}));
    MessageCatcher catcher;
    d->onOkClick();
    QCOMPARE(storedMembers(1), QVariantList({"1,Cam A,", "2,Cam B,"}));
    QCOMPARE(m_page->rowGroup(QStringLiteral("uuid-1")), 1);
    QCOMPARE(m_page->rowGroup(QStringLiteral("uuid-2")), 1);
    QCOMPARE(m_page->count("leave "), 0);
}

// A "," in a node's name would shift the stored fields; a member whose node has not
// answered keeps the name the file had.
void TestInputGroups::commaInNameAndStoredNames()
{
    writeFixture({1}, {{1, "A", {"9,Old name,"}}});
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    QVERIFY(dragCard(d->inputList(), 4, d->memberList(), belowLast(d->memberList())));
    MessageCatcher catcher;
    d->onOkClick();
    const QVariantList stored = storedMembers(1);
    QCOMPARE(stored, QVariantList({"9,Old name,", "4,Cam D,"}));
    QCOMPARE(stored.at(1).type(), QVariant::String);
    QCOMPARE(m_page->rowGroup(QStringLiteral("uuid-4")), 1);

    MInputGroupDialog *again = openDialog();
    QCOMPARE(again->memberList()->cards(), QList<int>({9, 4}));
    QCOMPARE(texts(again->memberList()).at(1), QStringLiteral("Cam,D"));
    QVERIFY(!again->inputList()->cards().contains(4));
}

void TestInputGroups::dropPosition_data()
{
    QTest::addColumn<bool>("onFirstRow");
    QTest::addColumn<QList<int>>("members");
    QTest::addColumn<int>("currentCard");
    QTest::newRow("on the first row") << true << QList<int>({3, 1, 2}) << 3;
    QTest::newRow("below the last row") << false << QList<int>({1, 2, 3}) << -1;
}

// From the ungrouped list into the members: placed at the row under the drop point
// (and current), or appended with no current item; the source item goes.
void TestInputGroups::dropPosition()
{
    QFETCH(bool, onFirstRow);
    QFETCH(QList<int>, members);
    QFETCH(int, currentCard);
    writeFixture({1}, {{1, "A", {"1,Cam A,", "2,Cam B,"}}});
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    ProjectListWidget *to = d->memberList();
    const QPoint pos = onFirstRow ? onRow(to, 0) : belowLast(to);
    QVERIFY(dragCard(d->inputList(), 3, to, pos));
    QCOMPARE(to->cards(), members);
    QCOMPARE(ProjectListWidget::cardOf(to->currentItem()), currentCard);
    QCOMPARE(d->inputList()->cards(), QList<int>({4}));
    QCOMPARE(to->item(to->rowOfCard(3))->text(), QStringLiteral("Cam C"));
    // Nothing reaches the file or the node page before OK.
    QCOMPARE(storedMembers(1), QVariantList({"1,Cam A,", "2,Cam B,"}));
    QCOMPARE(m_page->rowGroup(QStringLiteral("uuid-3")), 0);
}

void TestInputGroups::moveWithinList_data()
{
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("ontoRow"); // -1: below the last row
    QTest::addColumn<QList<int>>("after");
    QTest::newRow("first onto third") << 0 << 2 << QList<int>({2, 1, 3, 4});
    QTest::newRow("last onto first") << 3 << 0 << QList<int>({4, 1, 2, 3});
    QTest::newRow("onto itself") << 1 << 1 << QList<int>({1, 2, 3, 4});
    QTest::newRow("first below the last") << 0 << -1 << QList<int>({2, 3, 4, 1});
}

// The finished drag deletes the item it started from, not the dropped (current) one.
void TestInputGroups::moveWithinList()
{
    QFETCH(int, fromRow);
    QFETCH(int, ontoRow);
    QFETCH(QList<int>, after);
    writeFixture({1}, {{1, "A", {"1,Cam A,", "2,Cam B,", "3,Cam C,", "4,Cam D,"}}});
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    ProjectListWidget *list = d->memberList();
    const int card = list->cards().at(fromRow);
    const QPoint pos = ontoRow < 0 ? belowLast(list) : onRow(list, ontoRow);
    QVERIFY(dragCard(list, card, list, pos));
    QCOMPARE(list->cards(), after);
    if (ontoRow >= 0)
        QCOMPARE(ProjectListWidget::cardOf(list->currentItem()), card);
}

void TestInputGroups::dropRefusesOtherPayloads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("group row") << QByteArray("-1");
    QTest::newRow("custom stream") << QByteArray("120");
    QTest::newRow("trailing text") << QByteArray("3a");
    QTest::newRow("blank") << QByteArray(" 3");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("overflow") << QByteArray("99999999999999999999");
    QTest::newRow("item-model stream") << QByteArray("\x00\x00\x00\x01\x00\x00\x00\x00", 8);
}

// Only plain decimal input cards are dropped; a refused drop leaves the source item.
void TestInputGroups::dropRefusesOtherPayloads()
{
    QFETCH(QByteArray, bytes);
    writeFixture({1}, {{1, "A", {"1,Cam A,"}}});
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    QVERIFY(!drop(d->memberList(), payload(bytes), belowLast(d->memberList())));
    QCOMPARE(d->memberList()->cards(), QList<int>({1}));

    // The source keeps its item when the drag ends without a move.
    ProjectListWidget *from = d->inputList();
    delete from->prepareDrag(from->item(0));
    from->finishDrag(Qt::IgnoreAction);
    QCOMPARE(from->cards(), QList<int>({2, 3, 4}));
    // And no stale mark lets a later drop count that item as being dragged.
    QVERIFY(drop(from, payload("2"), belowLast(from)));
    QCOMPARE(from->cards(), QList<int>({3, 4, 2}));
}

void TestInputGroups::switchingGroupRestoresFromFile()
{
    writeFixture({1, 2}, {{1, "A", {"1,Cam A,"}}, {2, "B", {"2,Cam B,"}}});
    m_page->chooser = {{QStringLiteral("默认分组"), 0}, {"A", 1}, {"B", 2}};
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    QCOMPARE(d->currentGroupIndex(), 2);
    QVERIFY(dragCard(d->inputList(), 3, d->memberList(), belowLast(d->memberList())));
    QVERIFY(dragCard(d->memberList(), 2, d->inputList(), belowLast(d->inputList())));
    QCOMPARE(d->memberList()->cards(), QList<int>({3}));

    d->groupList()->setCurrentRow(0);
    QCOMPARE(d->memberList()->cards(), QList<int>({1}));
    QCOMPARE(m_page->shownGroup(), QStringLiteral("A"));
    d->groupList()->setCurrentRow(1);
    QCOMPARE(d->memberList()->cards(), QList<int>({2}));
    QCOMPARE(d->inputList()->cards(), QList<int>({3, 4}));
    QCOMPARE(storedMembers(2), QVariantList({"2,Cam B,"}));
}

void TestInputGroups::renameSavesMembers()
{
    writeFixture({1}, {{1, "A", {"1,Cam A,"}}});
    m_page->chooser = {{QStringLiteral("默认分组"), 0}, {"A", 1}};
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    QVERIFY(dragCard(d->inputList(), 2, d->memberList(), belowLast(d->memberList())));

    MessageCatcher catcher;
    QString offered;
    markTree();
    answerName(QStringLiteral(" Lobby "), &offered);
    emit d->groupList()->itemDoubleClicked(d->groupList()->item(0));
    QCOMPARE(offered, QStringLiteral("A"));
    QCOMPARE(storedValue("InputGroup1/Name").toString(), QStringLiteral("Lobby"));
    QCOMPARE(d->groupList()->item(0)->text(), QStringLiteral("Lobby"));
    QCOMPARE(storedMembers(1), QVariantList({"1,Cam A,", "2,Cam B,"}));
    QCOMPARE(m_page->chooserNames(), QStringList({"默认分组", "Lobby"}));
    QCOMPARE(m_page->rowGroup(QStringLiteral("uuid-2")), 1);
    QVERIFY(treeRebuilt());
    QCOMPARE(treeGroup(QStringLiteral("Lobby")), QList<int>({1, 2}));
    QCOMPARE(treeGroup(QStringLiteral("默认分组")), QList<int>({3, 4}));
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("  保存成功!  "));
}

void TestInputGroups::failedWritesAreShown_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("ok") << "ok";
    QTest::newRow("rename") << "rename";
    QTest::newRow("add") << "add";
    // A delete writes through the same call; the blocked folder below cannot show it: a
    // file that cannot be read leaves no group behind to delete.
}

// Each write of the group file that fails tells the operator which file, and never
// that it was saved.
void TestInputGroups::failedWritesAreShown()
{
    QFETCH(QString, action);
    writeFixture({1}, {{1, "A", {"1,Cam A,"}}});
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    // The folder gives way to a file: nothing below it can be written any more.
    QVERIFY(QDir(QStringLiteral("config")).removeRecursively());
    {
        QFile blocker(QStringLiteral("config"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    MessageCatcher catcher;
    if (action == QLatin1String("ok")) {
        d->onOkClick();
    } else if (action == QLatin1String("rename")) {
        answerName(QStringLiteral("Lobby"));
        emit d->groupList()->itemDoubleClicked(d->groupList()->item(0));
        QCOMPARE(d->groupList()->item(0)->text(), QStringLiteral("Lobby"));
    } else {
        answerName(QStringLiteral("New"));
        d->onAddGroup();
        QCOMPARE(d->groupList()->count(), 2);
    }
    QVERIFY(!catcher.notices.isEmpty());
    for (const MessageCatcher::Notice &n : catcher.notices)
        QVERIFY2(n.kind == 1 && n.text == QStringLiteral("配置文件保存失败: config/Local_Config.dat"),
                 qPrintable(n.text));
}

// The node table carries each member's group as well: "确认" once said "保存成功!"
// when only the group file had been written.
void TestInputGroups::unwrittenNodeTableIsShown()
{
    writeFixture({1}, {{1, "A", {"1,Cam A,"}}});
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    QVERIFY(drop(d->memberList(), payload("2"), belowLast(d->memberList())));
    m_page->writeSucceeds = false;
    MessageCatcher catcher;
    d->onOkClick();
    QCOMPARE(m_page->calls.constLast(), QStringLiteral("write"));
    QCOMPARE(storedMembers(1), QVariantList({"1,Cam A,", "2,Cam B,"})); // the group file itself is written
    QCOMPARE(catcher.notices.size(), 1);
    QVERIFY2(catcher.lastNoticeText().startsWith(QStringLiteral("配置文件保存失败: ")),
             qPrintable(catcher.lastNoticeText()));
    QCOMPARE(catcher.lastNoticeKind(), 1);

    // Written again, the same "确认" is a success.
    m_page->writeSucceeds = true;
    catcher.clear();
    d->onOkClick();
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("  保存成功!  "));
}

void TestInputGroups::memberButtons()
{
    writeFixture({1}, {{1, "A", {"1,Cam A,", "2,Cam B,", "3,Cam C,"}}});
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    ProjectListWidget *members = d->memberList();
    members->setCurrentRow(0);
    d->onMoveUpClick(); // at the top: nothing
    QCOMPARE(members->cards(), QList<int>({1, 2, 3}));
    d->onMoveDownClick();
    d->onMoveDownClick();
    QCOMPARE(members->cards(), QList<int>({2, 3, 1}));
    QCOMPARE(members->currentRow(), 2);
    d->onMoveDownClick(); // at the bottom: nothing
    QCOMPARE(members->cards(), QList<int>({2, 3, 1}));
    d->onMoveUpClick();
    QCOMPARE(members->cards(), QList<int>({2, 1, 3}));
    QCOMPARE(members->currentRow(), 1);

    d->onDeleteClick();
    QCOMPARE(members->cards(), QList<int>({2, 3}));
    QCOMPARE(d->inputList()->cards(), QList<int>({4, 1}));
    QCOMPARE(d->inputList()->item(1)->text(), QStringLiteral("Cam A"));
    // None of these writes the file.
    QCOMPARE(storedMembers(1), QVariantList({"1,Cam A,", "2,Cam B,", "3,Cam C,"}));
}

// An input added and confirmed, then taken out and confirmed again, goes back to
// group 0 on the node page.
void TestInputGroups::laterOkSendsLeaversBack()
{
    writeFixture({1}, {{1, "A", {}}});
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    MessageCatcher catcher;
    QVERIFY(dragCard(d->inputList(), 2, d->memberList(), belowLast(d->memberList())));
    d->onOkClick();
    QCOMPARE(m_page->rowGroup(QStringLiteral("uuid-2")), 1);
    d->memberList()->setCurrentRow(0);
    d->onDeleteClick();
    d->onOkClick();
    QCOMPARE(m_page->rowGroup(QStringLiteral("uuid-2")), 0);
    QVERIFY(storedMembers(1).isEmpty());
}

// The home page registers the opener; the node page's call runs the dialog modally
// without parent; the title bar's close fades it out and saves the node table.
void TestInputGroups::openedFromNodePageAndClosed()
{
    HomePageWidget *home = HomePageWidget::getInstance();
    QVERIFY(Peers<InputGroupDialogPeer>::get());
    HomePageWidget::resetInstance();
    QVERIFY(!Peers<InputGroupDialogPeer>::get());
    Q_UNUSED(home);

    writeFixture({1}, {{1, "A", {"1,Cam A,"}}});
    InputGroupDialogOpener opener(m_tree.get());
    QCOMPARE(Peers<InputGroupDialogPeer>::get(), static_cast<InputGroupDialogPeer *>(&opener));
    bool seen = false;
    bool parentless = false;
    bool disabledWhileFading = false;
    answerNextModal([&](QWidget *modal) {
        auto *d = qobject_cast<MInputGroupDialog *>(modal);
        if (!d)
            return;
        seen = true;
        parentless = d->parentWidget() == nullptr;
        emit d->m_titleBar->send_close();
        disabledWhileFading = !d->okButton()->isEnabled() && !d->memberList()->isEnabled();
    });
    m_page->calls.clear();
    QElapsedTimer clock;
    clock.start();
    Peers<InputGroupDialogPeer>::get()->openInputGroupDialog();
    QVERIFY(seen);
    QVERIFY(parentless);
    QVERIFY(disabledWhileFading);
    QVERIFY(clock.elapsed() >= 450);
    QVERIFY(m_page->calls.contains(QStringLiteral("show A")));
    QVERIFY(m_page->calls.contains(QStringLiteral("scan")));
    QCOMPARE(m_page->calls.last(), QStringLiteral("write"));
    QCOMPARE(m_page->count("write"), 1);
}

void TestInputGroups::groupEditsRefusedWhileNaming_data()
{
    QTest::addColumn<bool>("rename");
    QTest::newRow("add") << false;
    QTest::newRow("rename") << true;
}

// While a name entry is up, adding, deleting and renaming groups start nothing.
void TestInputGroups::groupEditsRefusedWhileNaming()
{
    QFETCH(bool, rename);
    writeFixture({1, 2}, {{1, "A", {}}, {2, "B", {}}});
    m_page->chooser = {{QStringLiteral("默认分组"), 0}, {"A", 1}, {"B", 2}};
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    QStringList opened;
    QStringList groupsMeanwhile;
    answerNextModal([&](QWidget *modal) {
        if (secondClickOpensModal([d] { d->onAddGroup(); }))
            opened << "add";
        if (secondClickOpensModal([d] { emit d->groupList()->itemDoubleClicked(d->groupList()->item(0)); }))
            opened << "rename";
        d->onDelGroup();
        groupsMeanwhile = texts(d->groupList());
        qobject_cast<scanSetup *>(modal)->cancelButton()->click();
    });
    if (rename)
        emit d->groupList()->itemDoubleClicked(d->groupList()->item(1));
    else
        d->onAddGroup();
    QCOMPARE(opened, QStringList());
    QCOMPARE(groupsMeanwhile, QStringList({"A", "B"}));
    QCOMPARE(storedOrder(), QList<int>({1, 2}));

    // Unlocked afterwards.
    answerName(QStringLiteral("C"));
    d->onAddGroup();
    QCOMPARE(texts(d->groupList()), QStringList({"A", "B", "C"}));
}

void TestInputGroups::dialogGoesWhileNaming_data()
{
    groupEditsRefusedWhileNaming_data();
}

// The dialog may be destroyed while its name entry is up: the answer then changes
// nothing and touches nothing of the dialog (the sanitizer build reports it if it does).
void TestInputGroups::dialogGoesWhileNaming()
{
    QFETCH(bool, rename);
    writeFixture({1}, {{1, "A", {}}});
    m_page->chooser = {{QStringLiteral("默认分组"), 0}, {"A", 1}};
    MInputGroupDialog *d = openDialog();
    QVERIFY(d);
    QPointer<MInputGroupDialog> watch(d);
    answerNextModal([this](QWidget *modal) {
        m_dialog.reset();
        auto *entry = qobject_cast<scanSetup *>(modal);
        entry->m_pNameEdit->setText(QStringLiteral("Late"));
        entry->okButton()->click();
    });
    m_page->calls.clear();
    if (rename)
        emit d->groupList()->itemDoubleClicked(d->groupList()->item(0));
    else
        d->onAddGroup();
    QVERIFY(!watch);
    QCOMPARE(storedOrder(), QList<int>({1}));
    QCOMPARE(storedValue("InputGroup1/Name").toString(), QStringLiteral("A"));
    QCOMPARE(m_page->chooserNames(), QStringList({"默认分组", "A"}));
}

// A second call while the group dialog is up opens no second one; the opener may go
// while its dialog runs.
void TestInputGroups::openerOpensOneDialog()
{
    writeFixture({1}, {{1, "A", {"1,Cam A,"}}});
    auto *opener = new InputGroupDialogOpener(m_tree.get());
    QPointer<InputGroupDialogOpener> watch(opener);
    bool secondOpened = true;
    answerNextModal([&](QWidget *modal) {
        secondOpened = secondClickOpensModal([opener] { opener->openInputGroupDialog(); });
        qobject_cast<QDialog *>(modal)->reject();
    });
    opener->openInputGroupDialog();
    QVERIFY(!secondOpened);

    // Unlocked afterwards: the next call opens the dialog; the opener goes meanwhile.
    bool seen = false;
    answerNextModal([&](QWidget *modal) {
        seen = qobject_cast<MInputGroupDialog *>(modal) != nullptr;
        delete opener;
        qobject_cast<QDialog *>(modal)->reject();
    });
    opener->openInputGroupDialog();
    QVERIFY(seen);
    QVERIFY(!watch);
    QVERIFY(!Peers<InputGroupDialogPeer>::get());
}

QTEST_MAIN(TestInputGroups)
#include "tst_inputgroups.moc"
