/*
 * Lets the operator edit the input groups, with the group file as the source of what is shown:
 * selecting a group reads its members from there, and so does the list of ungrouped inputs.
 * Adding, renaming and deleting a group write at once, then tell the input node page, if one is
 * registered, and rebuild the input tree. A save compares the member list with the snapshot taken
 * at the last read or save to find the cards that left. Name entry and fade-out let events run in
 * between, so the slots check the naming lock and the closing flag first.
 */
#include "minputgroupdialog.h"
#include "dialogfade.h"
#include "fhelper.h"
#include "inputgroupfile.h"
#include "minputlistwidget.h"
#include "msubcardmanage.h"
#include "projectlistwidget.h"
#include "scansetup.h"
#include "settingssave.h"
#include "titlebar.h"

#include <QDebug>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const int kMinGroupIndex = 1;
const int kMaxGroupIndex = 199;

// Card number of a stored member ("card,name,"), taken from the text before the
// first ",". False for an entry that does not start with a number.
bool memberCard(const QString &entry, int *card)
{
    // The entry "12,Cam," gives 12. A failed conversion leaves 0 in card, which could pass for a
    // real number, so callers must look at the result first.
    bool ok = false;
    *card = entry.section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
    return ok;
}

QString memberName(const QString &entry)
{
    // The entry "12,Cam," gives "Cam"; an entry without a comma gives an empty name.
    return entry.section(QLatin1Char(','), 1, 1);
}

// The registry's record of card; null when it does not know the card, so that the
// input node page is not asked to find a row by an empty uuid.
bool knownCard(int card, SUB_CARD_CONF *conf)
{
    *conf = MSubCardManage::getInstance()->getCardConf(card);
    // The record must carry the very number asked for. conf is overwritten even when the answer is
    // false, so it may be used only after true.
    return conf->nIndexCard == card && !conf->uuid.isEmpty();
}

} // namespace

MInputGroupDialog::MInputGroupDialog(QWidget *parent, MInputListWidget *inputList)
    : FBaseDialog(parent)
    , m_pInputListWidget(inputList)
{
    setWindowTitle(tr("输入分组"));
    m_size = QSize(600, 400);
    resize(m_size);
    initTitleBar(30, QStringLiteral("FBaseDialogTitle"), tr("输入分组"), 12, false);
    buildLayout();

    connect(m_pAddGroupBut, &QPushButton::clicked, this, &MInputGroupDialog::onAddGroup);
    connect(m_pDelGroupBut, &QPushButton::clicked, this, &MInputGroupDialog::onDelGroup);
    connect(m_pMoveUpBut, &QPushButton::clicked, this, &MInputGroupDialog::onMoveUpClick);
    connect(m_pMoveDownBut, &QPushButton::clicked, this, &MInputGroupDialog::onMoveDownClick);
    connect(m_pDeleteBut, &QPushButton::clicked, this, &MInputGroupDialog::onDeleteClick);
    connect(m_pOkBut, &QPushButton::clicked, this, &MInputGroupDialog::onOkClick);
    connect(m_pGroupList, &QListWidget::currentItemChanged, this, &MInputGroupDialog::onGroupChanged);
    connect(m_pGroupList, &QListWidget::itemDoubleClicked, this, &MInputGroupDialog::onGroupReName);
    connect(m_titleBar, &TitleBar::send_close, this, &MInputGroupDialog::closeAnimation);

    // Loading comes after the connections because it relies on currentItemChanged: each group made
    // current fills the member list through onGroupChanged.
    loadInputGroups();
}

MInputGroupDialog::~MInputGroupDialog() = default;

QString MInputGroupDialog::configFilePath()
{
    return InputGroupFile::path();
}

int MInputGroupDialog::freeGroupIndex(const QList<int> &groupIndexes)
{
    // With 1, 2 and 4 in use the result is 3, so the number of a deleted group is given out again.
    const QSet<int> used(groupIndexes.cbegin(), groupIndexes.cend());
    for (int i = kMinGroupIndex; i <= kMaxGroupIndex; ++i) {
        if (!used.contains(i))
            return i;
    }
    return -1;
}

void MInputGroupDialog::buildLayout()
{
    auto *strip = new QWidget(this);
    strip->setProperty("Type", QStringLiteral("GroupBoxWidget"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setFixedHeight(120);
    m_pGroupList = new QListWidget(strip);
    m_pGroupList->setViewMode(QListView::IconMode);
    m_pGroupList->setIconSize(QSize(100, 70));
    m_pGroupList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Icon mode lets items be dragged about by default; Static keeps the groups in their places.
    m_pGroupList->setMovement(QListView::Static);
    m_pGroupList->setFlow(QListView::TopToBottom);
    m_pGroupList->setSpacing(6);
    auto *stripLayout = new QVBoxLayout(strip);
    stripLayout->setSpacing(3);
    stripLayout->setContentsMargins(0, 15, 0, 10);
    stripLayout->addWidget(m_pGroupList);

    m_pAddGroupBut = new QPushButton(tr("添加"), this);
    m_pDelGroupBut = new QPushButton(tr("删除"), this);
    auto *groupButtons = new QHBoxLayout;
    groupButtons->setSpacing(10);
    groupButtons->setContentsMargins(0, 0, 0, 0);
    groupButtons->addWidget(m_pAddGroupBut);
    groupButtons->addWidget(m_pDelGroupBut);
    groupButtons->addStretch();

    m_pInputList = new ProjectListWidget(this);
    m_pInputList->setObjectName(QStringLiteral("inputNodeList"));
    m_pMemberList = new ProjectListWidget(this);
    m_pMemberList->setObjectName(QStringLiteral("groupMemberList"));
    auto *inputColumn = new QVBoxLayout;
    inputColumn->setContentsMargins(0, 0, 0, 0);
    inputColumn->addWidget(new QLabel(tr("输入节点列表"), this));
    inputColumn->addWidget(m_pInputList);
    auto *memberColumn = new QVBoxLayout;
    memberColumn->setContentsMargins(0, 0, 0, 0);
    memberColumn->addWidget(new QLabel(tr("当前组输入节点列表"), this));
    memberColumn->addWidget(m_pMemberList);
    auto *lists = new QHBoxLayout;
    lists->setContentsMargins(0, 0, 0, 0);
    lists->addLayout(inputColumn);
    lists->addLayout(memberColumn);

    m_pMoveUpBut = new QPushButton(tr("上移"), this);
    m_pMoveDownBut = new QPushButton(tr("下移"), this);
    m_pDeleteBut = new QPushButton(tr("删除"), this);
    m_pOkBut = new QPushButton(tr("确认"), this);
    auto *memberButtons = new QHBoxLayout;
    memberButtons->setSpacing(10);
    memberButtons->setContentsMargins(0, 0, 30, 0);
    memberButtons->addStretch();
    for (QPushButton *b : {m_pMoveUpBut, m_pMoveDownBut, m_pDeleteBut, m_pOkBut}) {
        // At least 80 wide; the English texts need a little more under the style sheet.
        b->setMinimumWidth(80);
        memberButtons->addWidget(b);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->setContentsMargins(20, 29, 20, 9);
    layout->addWidget(strip);
    layout->addLayout(groupButtons);
    layout->addLayout(lists, 1);
    layout->addLayout(memberButtons);
}

QListWidgetItem *MInputGroupDialog::appendGroupItem(const QString &name, int index)
{
    auto *item = new QListWidgetItem(QIcon(QStringLiteral("style/image/screenImage.png")), name);
    // The index is the group's identity in this dialog. Texts change with a rename and rows shift
    // with a deletion, so lookups go by this value.
    item->setData(Qt::UserRole, index);
    m_pGroupList->addItem(item);
    return item;
}

QListWidgetItem *MInputGroupDialog::findGroupItem(int index) const
{
    for (int r = 0; r < m_pGroupList->count(); ++r) {
        if (m_pGroupList->item(r)->data(Qt::UserRole).toInt() == index)
            return m_pGroupList->item(r);
    }
    return nullptr;
}

QList<int> MInputGroupDialog::groupIndexes() const
{
    QList<int> indexes;
    for (int r = 0; r < m_pGroupList->count(); ++r)
        indexes << m_pGroupList->item(r)->data(Qt::UserRole).toInt();
    return indexes;
}

int MInputGroupDialog::currentGroupIndex() const
{
    const QListWidgetItem *item = m_pGroupList->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void MInputGroupDialog::refreshInputTree()
{
    // Null when no list was given or when it has been destroyed since; there is no tree to rebuild
    // then.
    if (m_pInputListWidget)
        m_pInputListWidget->refreshTreeList();
}

void MInputGroupDialog::loadInputGroups()
{
    QList<InputGroupFile::Group> groups;
    QSet<int> seen;
    for (const InputGroupFile::Group &g : InputGroupFile::readGroups()) {
        // A group named by two slots is shown once.
        if (seen.contains(g.index))
            continue;
        seen.insert(g.index);
        groups.append(g);
    }
    qDebug() << "MInputGroupDialog::loadInputGroups---groups" << groups.size();
    // Each group becomes current in turn, so the last one ends up shown.
    for (const InputGroupFile::Group &g : qAsConst(groups))
        m_pGroupList->setCurrentItem(appendGroupItem(g.name, g.index));
    // A file without groups makes no item current, so onGroupChanged does not run and the
    // ungrouped list is filled only by this call.
    refreshInputList();
    if (InputNodePagePeer *page = Peers<InputNodePagePeer>::get())
        page->scanNodeInformation();
}

void MInputGroupDialog::refreshInputList()
{
    m_pInputList->clear();
    // Collects the cards of every group in the file, not just the current one. Member moves that
    // are not saved yet do not count here.
    QSet<int> grouped;
    for (const QString &entry : InputGroupFile::readAllMembers()) {
        int card = -1;
        if (memberCard(entry, &card))
            grouped.insert(card);
    }

    MSubCardManage *registry = MSubCardManage::getInstance();
    QList<int> numbers = registry->inputCardNumbers;
    // unique drops only neighbouring duplicates, so the numbers are sorted first: 3, 1, 2, 1
    // becomes 1, 2, 3, and with card 2 in a group the list shows 1 and 3.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    InputNodePagePeer *page = Peers<InputNodePagePeer>::get();
    for (int card : qAsConst(numbers)) {
        if (grouped.contains(card))
            continue;
        const SUB_CARD_CONF conf = registry->getCardConf(card);
        // The record's own number decides: 0 to 99 is listed, while 100 and above or a negative
        // number is left out.
        if (conf.nIndexCard < 0 || conf.nIndexCard >= 100)
            continue;
        m_pInputList->addItem(ProjectListWidget::createInputItem(card));
        // A node without a uuid is still listed above, but the page is not asked to reset its row
        // to group 0.
        if (page && !conf.uuid.isEmpty())
            page->setInputTableWidgetGroup(conf, 0);
    }
    if (m_pInputList->count() > 0)
        m_pInputList->setCurrentRow(0);
}

bool MInputGroupDialog::saveInputGroup(int groupIndex, const QString &name, bool add)
{
    if (add)
        return InputGroupFile::addGroup(groupIndex, name);

    QStringList members;
    // The removal itself hands out the former members, since the file no longer tells afterwards
    // who belonged to the group.
    const bool saved = InputGroupFile::removeGroup(groupIndex, &members);
    qDebug() << "MInputGroupDialog::saveInputGroup---deleted" << groupIndex;
    InputNodePagePeer *page = Peers<InputNodePagePeer>::get();
    if (!page)
        return saved;
    for (const QString &entry : qAsConst(members)) {
        int card = -1;
        SUB_CARD_CONF conf;
        // The order of the tests matters: card holds a usable number only once memberCard has
        // succeeded.
        if (memberCard(entry, &card) && knownCard(card, &conf))
            page->setInputTableWidgetGroup(conf, 0);
    }
    return saved;
}

void MInputGroupDialog::noticeFailedSave(const QStringList &files)
{
    QStringList names;
    for (const QString &file : files)
        names << QDir::toNativeSeparators(QDir::current().relativeFilePath(file));
    // No file names arrive when, for example, a rename failed but the writes after it went
    // through; the notice then names the group file.
    if (names.isEmpty())
        names << configFilePath();
    FHelper::HintMessage(this, tr("配置文件保存失败: %1").arg(names.join(QStringLiteral(", "))), FHelper::ErrorNotice);
}

void MInputGroupDialog::onAddGroup()
{
    // The name entry's event loop can deliver another click, and the fade-out must not be joined
    // by a new change, so both states turn the request away.
    if (m_naming.isLocked() || m_bClosing)
        return;
    int index = freeGroupIndex(groupIndexes());
    if (index < 0) {
        FHelper::ShowMessageBoxError(this, tr("分组已超过上限!"));
        return;
    }

    QString name;
    // Holds the lock across the nested event loop. The dialog may be destroyed in that loop, so
    // ownerAlive has to be asked before any member is touched again.
    GuardLocker naming(m_naming, this);
    const bool accepted = scanSetup::askName(scanSetup::AddGroupName, tr("添加输入分组"), tr("输入分组%1").arg(index),
                                             &name);
    if (!naming.ownerAlive())
        return;
    // Released early, so the lock covers the name entry alone and not the writes and notices that
    // follow.
    naming.release();
    if (!accepted)
        return;
    if (name.isEmpty() || m_bClosing)
        return;
    // The groups may have changed while the name was typed, so the index chosen before the prompt
    // is checked again and replaced if it has been taken.
    if (groupIndexes().contains(index))
        index = freeGroupIndex(groupIndexes());
    if (index < 0) {
        FHelper::ShowMessageBoxError(this, tr("分组已超过上限!"));
        return;
    }

    qInfo() << "MInputGroupDialog::onAddGroup---" << name << index;
    const bool saved = saveInputGroup(index, name, true);
    if (InputNodePagePeer *page = Peers<InputNodePagePeer>::get())
        page->addInputGroup(name, index);
    // Must follow the file write and addInputGroup: making the item current runs onGroupChanged,
    // which reads the group's members from the file and passes its name to the page.
    m_pGroupList->setCurrentItem(appendGroupItem(name, index));
    refreshInputTree();
    if (!saved)
        noticeFailedSave();
}

void MInputGroupDialog::onDelGroup()
{
    if (m_naming.isLocked() || m_bClosing)
        return;
    QListWidgetItem *current = m_pGroupList->currentItem();
    if (!current)
        return;
    // Taken before the item is deleted; the steps below work by the index alone.
    const int index = current->data(Qt::UserRole).toInt();
    qInfo() << "MInputGroupDialog::onDelGroup---" << current->text() << index;
    {
        // The group left is shown below, once its old section is gone.
        const QSignalBlocker blocker(m_pGroupList);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete m_pGroupList->takeItem(m_pGroupList->row(current));
    }
    const bool saved = saveInputGroup(index, QString(), false);
    // The blocked signal kept onGroupChanged from running, and when this was the last group
    // nothing else would empty the member list and its records.
    m_pMemberList->clear();
    m_snapshot.clear();
    m_storedNames.clear();
    if (InputNodePagePeer *page = Peers<InputNodePagePeer>::get())
        page->delInputGroup(index);
    refreshInputTree();
    // The strip has already moved its selection to a remaining group without the dialog hearing of
    // it, so the handler is called directly. With no group left, only the ungrouped list needs
    // rebuilding.
    if (QListWidgetItem *now = m_pGroupList->currentItem())
        onGroupChanged(now, nullptr);
    else
        refreshInputList();
    if (!saved)
        noticeFailedSave();
}

void MInputGroupDialog::onGroupChanged(QListWidgetItem *current, QListWidgetItem *)
{
    if (!current)
        return;
    const int index = current->data(Qt::UserRole).toInt();
    const QString name = current->text();
    // Whatever belonged to the previous group is dropped, including member moves that were not
    // confirmed; the new contents come from the file.
    m_snapshot.clear();
    m_storedNames.clear();
    m_pMemberList->clear();
    const QStringList members = InputGroupFile::readMembers(index);
    for (const QString &entry : members) {
        int card = -1;
        // An unreadable entry enters neither the list nor the snapshot, so the next save writes
        // the group without it.
        if (!memberCard(entry, &card))
            continue;
        // A card stored twice shows up twice here; saveMembers writes it once.
        m_snapshot << card;
        m_storedNames.insert(card, memberName(entry));
        m_pMemberList->addItem(ProjectListWidget::createInputItem(card));
    }
    // Cards taken out of the previous group without a save were added to the ungrouped list;
    // reading the file again puts that right.
    refreshInputList();
    if (InputNodePagePeer *page = Peers<InputNodePagePeer>::get())
        page->setInputHeaderViewComboBoxCurruntGroupIndex(name);
}

void MInputGroupDialog::onGroupReName(QListWidgetItem *item)
{
    if (!item || m_naming.isLocked() || m_bClosing)
        return;
    // The item is found again by its index after the name entry's event loop.
    const int index = item->data(Qt::UserRole).toInt();
    QString name;
    GuardLocker naming(m_naming, this);
    const bool accepted = scanSetup::askName(scanSetup::Rename, tr("输入分组重命名"), item->text(), &name);
    if (!naming.ownerAlive())
        return;
    naming.release();
    if (!accepted)
        return;
    QListWidgetItem *renamed = findGroupItem(index);
    if (name.isEmpty() || !renamed || m_bClosing)
        return;

    qInfo() << "MInputGroupDialog::onGroupReName---" << index << name;
    const bool saved = InputGroupFile::renameGroup(index, name);
    renamed->setText(name);
    if (InputNodePagePeer *page = Peers<InputNodePagePeer>::get())
        page->setInputHeaderViewGroupName(name, index);
    refreshInputTree();
    // A rename also saves the current group's member list, pending moves included. Passing saved
    // on makes the one final notice cover both writes.
    saveMembers(saved);
}

void MInputGroupDialog::moveCurrentMember(int step)
{
    QListWidgetItem *current = m_pMemberList->currentItem();
    if (!current)
        return;
    const int row = m_pMemberList->row(current);
    const int target = row + step;
    if (target < 0 || target >= m_pMemberList->count())
        return;
    // takeItem detaches the item without deleting it, so the same item goes back in. The target
    // row fits the shortened list: moving B down in A, B, C leaves A, C, and inserting at 2 gives
    // A, C, B.
    m_pMemberList->takeItem(row);
    m_pMemberList->insertItem(target, current);
    // Taking the item out moved the selection elsewhere; restoring it lets repeated clicks carry
    // the same member further.
    m_pMemberList->setCurrentItem(current);
}

void MInputGroupDialog::onMoveUpClick()
{
    moveCurrentMember(-1);
}

void MInputGroupDialog::onMoveDownClick()
{
    moveCurrentMember(1);
}

void MInputGroupDialog::onDeleteClick()
{
    // Without a selection this passes null, which the slot ignores.
    onDelCurGroupInput(m_pMemberList->currentItem());
}

void MInputGroupDialog::onOkClick()
{
    // No write came before this one, so only the results of saveMembers itself decide the notice.
    saveMembers(true);
}

void MInputGroupDialog::saveMembers(bool savedBefore)
{
    if (m_bClosing)
        return;
    const QListWidgetItem *current = m_pGroupList->currentItem();
    if (!current)
        return;
    const int index = current->data(Qt::UserRole).toInt();
    // One entry per card, in list order.
    QList<int> written;
    QStringList entries;
    MSubCardManage *registry = MSubCardManage::getInstance();
    for (int r = 0; r < m_pMemberList->count(); ++r) {
        // The card number comes from the list item, so the order the operator arranged is the
        // order written to the file.
        const int card = ProjectListWidget::cardOf(m_pMemberList->item(r));
        if (written.contains(card))
            continue;
        written << card;
        // The registry's present name takes precedence, so a save also brings the stored name up
        // to date.
        QString name = registry->getCardConf(card).strName;
        // A node that has not answered yet keeps the name the file had for it.
        if (name.isEmpty())
            name = m_storedNames.value(card);
        // The entry's fields are split at ",".
        name.replace(QLatin1Char(','), QLatin1Char(' '));
        // Card 12 named "Hall,left" becomes "12,Hall left,". The closing comma yields an empty
        // third field, which the input tree needs: it skips entries with fewer than three fields.
        entries << QString::number(card) + QLatin1Char(',') + name + QLatin1Char(',');
    }
    // Both writes below record a failure there, under the file's name.
    SettingsSave::clearFailures();
    // writeMembers stands first so that it runs even when the earlier write failed; the other way
    // round, && would skip it.
    bool saved = InputGroupFile::writeMembers(index, entries) && savedBefore;
    qInfo() << "MInputGroupDialog::onOkClick---group" << index << "members" << written;

    // Cards in the snapshot but not written any more, each once: a snapshot of 1, 2, 3 and written
    // cards 3, 1, 4 leave card 2.
    QList<int> left;
    for (int card : qAsConst(m_snapshot)) {
        if (!written.contains(card) && !left.contains(card))
            left << card;
    }
    InputNodePagePeer *page = Peers<InputNodePagePeer>::get();
    if (page) {
        SUB_CARD_CONF conf;
        // A card the registry does not know is still kept in the file; only its update on the page
        // is skipped.
        for (int card : qAsConst(written)) {
            if (knownCard(card, &conf))
                page->setInputTableWidgetGroup(conf, index);
        }
        for (int card : qAsConst(left)) {
            if (knownCard(card, &conf))
                page->delInputTableWidgetGroup(conf);
        }
    }
    // What the file now holds, so a later "确认" sends back whoever leaves after this one.
    m_snapshot = written;
    // written and entries grew together, so position i means the same card in both. The names kept
    // are the ones with their commas already replaced.
    for (int i = 0; i < written.size(); ++i)
        m_storedNames.insert(written.at(i), memberName(entries.at(i)));

    // Has to follow writeMembers, because the tree reads the groups from the file.
    refreshInputTree();
    // The node table carries each member's group: a table left unwritten loses the
    // change at the next start as surely as the group file.
    if (page && !page->writeNodeTable())
        saved = false;
    if (!saved) {
        noticeFailedSave(SettingsSave::failures());
        return;
    }
    FHelper::HintMessage(this, tr("  保存成功!  "), FHelper::InfoNotice);
}

void MInputGroupDialog::onDelCurGroupInput(QListWidgetItem *item)
{
    // row gives -1 for an item that is not in the member list, so an item of another list is
    // ignored.
    if (!item || m_pMemberList->row(item) < 0)
        return;
    const int card = ProjectListWidget::cardOf(item);
    delete m_pMemberList->takeItem(m_pMemberList->row(item));
    // Kept once in the ungrouped list as well.
    for (int r = m_pInputList->count() - 1; r >= 0; --r) {
        // The loop runs from the end, so removing a row does not shift those still to be visited.
        if (ProjectListWidget::cardOf(m_pInputList->item(r)) == card)
            delete m_pInputList->takeItem(r);
    }
    // Only the two lists change here. The file and the page learn of the removal at the next save,
    // through the snapshot.
    m_pInputList->addItem(ProjectListWidget::createInputItem(card));
}

void MInputGroupDialog::closeAnimation()
{
    if (m_bClosing)
        return;
    // Set before anything else, so a second close request returns at once and the editing slots
    // refuse to start.
    m_bClosing = true;
    // Nothing may change the groups once the fade-out runs.
    for (QWidget *w : findChildren<QPushButton *>())
        w->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(m_pGroupList), static_cast<QWidget *>(m_pInputList),
                       static_cast<QWidget *>(m_pMemberList)})
        w->setEnabled(false);
    // The final table write and the close wait in the callback. It looks the page up at that
    // moment, since the page may have gone during the fade.
    DialogFade::fadeOut(this, nullptr, 500, [this] {
        if (InputNodePagePeer *page = Peers<InputNodePagePeer>::get())
            page->writeNodeTable();
        close();
    });
}

InputGroupDialogOpener::InputGroupDialogOpener(MInputListWidget *inputList, QObject *parent)
    : QObject(parent)
    , m_inputList(inputList)
{
    Peers<InputGroupDialogPeer>::set(this);
}

InputGroupDialogOpener::~InputGroupDialogOpener()
{
    // Otherwise the peer entry would go on pointing at a destroyed object.
    Peers<InputGroupDialogPeer>::remove(this);
}

void InputGroupDialogOpener::openInputGroupDialog()
{
    // A request made while the dialog is already open is dropped, so one opener shows one dialog
    // at a time.
    if (m_open.isLocked())
        return;
    // The modal run handles every event; the home page (and this) may go meanwhile.
    GuardLocker open(m_open, this);
    // The dialog lives on the stack without a parent, so no parent destroyed during the modal run
    // can delete it. It receives the input list up front and tracks it through its own QPointer.
    MInputGroupDialog dialog(nullptr, m_inputList);
    dialog.exec();
}
