#include "minputlistwidget.h"

#include "inputgroupfile.h"
#include "inputdragdata.h"
#include "msubcardmanage.h"
#include "udpcommunication.h"
#include "videostreamtable.h"

#include <QApplication>
#include <QDebug>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QStyleOption>
#include <QTimer>
#include <QVariant>
#include <QVBoxLayout>

namespace {

const QString kDefaultGroup = QStringLiteral("默认分组");
const QColor kOnlineColour(0, 255, 0);
const QColor kOfflineColour(255, 255, 255);
constexpr int kRefreshTreeDelayMs = 1000;
constexpr int kRefreshPreviewDelayMs = 1500;
constexpr int kRefreshButtonPauseMs = 1000;

// One input group of the group file, in the order of its [Order] slot.
struct InputGroupSection
{
    QString name;
    QStringList members; // "cardIndex" texts: card, stored name, extra text
};

QList<InputGroupSection> readInputGroups()
{
    QList<InputGroupSection> groups;
    for (const InputGroupFile::Group &g : InputGroupFile::readGroups())
        groups.append({g.name, InputGroupFile::readMembers(g.index)});
    return groups;
}

// The card number of a group entry; false when the first field is no number.
bool memberCard(const QStringList &fields, int *card)
{
    bool ok = false;
    *card = fields.value(0).trimmed().toInt(&ok);
    return ok;
}

QString toolTipText(const QString &name, const QString &ip, int card)
{
    return QStringLiteral("%1(IP: %2, nIndexCard: %3)").arg(name, ip, QString::number(card));
}

} // namespace

// ---------------------------------------------------------------- MInputTreeList

MInputTreeList::MInputTreeList(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setIndentation(15);
    setIconSize(QSize(10, 10));
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Every row is one line; without this each layout measures every row's text.
    setUniformRowHeights(true);
    setDragEnabled(true);
    setAcceptDrops(false);
    connect(this, &QTreeWidget::currentItemChanged, this, &MInputTreeList::onCurSelectItemChanged);
}

void MInputTreeList::clear()
{
    m_pPressItem = nullptr;
    m_pressIndex = QPersistentModelIndex();
    QTreeWidget::clear();
}

QTreeWidgetItem *MInputTreeList::pressedItem() const
{
    return m_pressIndex.isValid() ? itemFromIndex(m_pressIndex) : nullptr;
}

void MInputTreeList::onCurSelectItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (!current)
        return;
    if (current->data(0, CardRole).toInt() == -1) {
        // Group rows do not stay selected: the previous input remains the selection.
        setCurrentItem(previous);
        return;
    }
    m_nCurCardIndex = current->data(0, CardRole).toInt();
    m_nCurCardType = current->data(0, KindRole).toInt();
}

void MInputTreeList::onSearch(const QString &text)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *group = topLevelItem(i);
        hideRow(group, false);
        for (int j = 0; j < group->childCount(); ++j) {
            QTreeWidgetItem *input = group->child(j);
            bool show = input->data(0, NameRole).toString().contains(text, Qt::CaseInsensitive);
            for (int k = 0; k < input->childCount(); ++k) {
                QTreeWidgetItem *leaf = input->child(k);
                const bool leafMatch = leaf->data(0, NameRole).toString().contains(text, Qt::CaseInsensitive);
                hideRow(leaf, !leafMatch);
                show = show || leafMatch;
            }
            hideRow(input, !show);
        }
    }
}

void MInputTreeList::hideRow(QTreeWidgetItem *item, bool hidden)
{
    // Hiding a row lays the view out again even when nothing changes.
    if (item->isHidden() != hidden)
        item->setHidden(hidden);
}

void MInputTreeList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->pos();
        m_pPressItem = itemAt(event->pos());
        m_pressIndex = m_pPressItem ? QPersistentModelIndex(indexFromItem(m_pPressItem)) : QPersistentModelIndex();
    }
    QTreeWidget::mousePressEvent(event);
}

void MInputTreeList::mouseMoveEvent(QMouseEvent *event)
{
    // The base class would start Qt's own item drag under the same format name.
    event->accept();
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if ((event->pos() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    QTreeWidgetItem *pressed = pressedItem();
    if (!pressed)
        return; // pressed on no row, or the row went in a rebuild
    if (!pressed->parent())
        m_nCurCardIndex = -1;
    // One drag per press: the drag runs its own event loop, in which the tree may be
    // rebuilt, and the button may still read as held once it returns.
    m_pPressItem = nullptr;
    m_pressIndex = QPersistentModelIndex();
    // The drag runs its own event loop: nothing of this tree is read after it.
    const int dragged = m_nCurCardIndex;
    const Qt::DropAction action = execDrag(InputDragData::treeMimeData(dragged));
    qDebug() << "MInputTreeList::mouseMoveEvent---drag of" << dragged << "ended with" << action;
}

void MInputTreeList::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
}

Qt::DropAction MInputTreeList::execDrag(QMimeData *mime)
{
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    return drag->exec(Qt::LinkAction);
}

// ---------------------------------------------------------------- MInputListWidget

MInputListWidget::MInputListWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MInputListWidget"));
    setMinimumSize(200, 100);

    auto *findWidget = new QWidget(this);
    findWidget->setObjectName(QStringLiteral("FindWidget"));
    findWidget->setFixedHeight(40);
    m_pFindEdit = new QLineEdit(findWidget);
    m_pFindEdit->setProperty("Type", QStringLiteral("InputFindEdit"));
    m_pFindEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pFindBtn = new QPushButton(findWidget);
    m_pFindBtn->setProperty("Type", QStringLiteral("InputFindBtn"));
    m_pFindBtn->setIcon(QIcon(QStringLiteral("style/image/findInput.png")));
    m_pFindBtn->setIconSize(QSize(28, 23));
    auto *findLayout = new QHBoxLayout(findWidget);
    findLayout->setContentsMargins(3, 0, 0, 0);
    findLayout->setSpacing(0);
    findLayout->addWidget(m_pFindEdit);
    findLayout->addWidget(m_pFindBtn);

    m_pInputTreeList = new MInputTreeList(this);

    m_pRefreshBut = new QPushButton(tr("刷新输入节点"), this);
    m_pRefreshBut->setObjectName(QStringLiteral("refreshBut"));
    m_pRefreshBut->setFixedHeight(32);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(3);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(findWidget);
    layout->addWidget(m_pInputTreeList);
    layout->addWidget(m_pRefreshBut);

    connect(m_pFindBtn, &QPushButton::clicked, this, &MInputListWidget::onFindClick);
    connect(m_pFindEdit, &QLineEdit::textChanged, this, &MInputListWidget::onTextChanged);
    connect(m_pRefreshBut, &QPushButton::clicked, this, &MInputListWidget::onRefreshSignalSource);
    connect(m_pRefreshBut, &QPushButton::clicked, this, &MInputListWidget::onRefreshButtonClicked);

    refreshTreeList();
}

void MInputListWidget::paintEvent(QPaintEvent *)
{
    // Lets the style sheet give the list its background.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void MInputListWidget::onFindClick()
{
    m_pInputTreeList->onSearch(m_pFindEdit->text().trimmed());
}

void MInputListWidget::onTextChanged(const QString &text)
{
    m_pInputTreeList->onSearch(text.trimmed());
}

void MInputListWidget::refreshTreeList()
{
    MInputTreeList *tree = m_pInputTreeList;
    const int remembered = tree->m_nCurCardIndex;
    tree->clear();
    m_shownNames.clear();

    MSubCardManage *registry = MSubCardManage::getInstance();
    const QList<int> cards = registry->inputCardNumbers;
    qDebug() << "当前输入节点列表序号 = " << cards;

    // Qt keeps a parsed settings file only while a QSettings object is open on it (one
    // of a thousand entries is too big for its cache of closed ones): one kept open
    // spares reading and parsing the whole group file at every rebuild. A change on
    // disk is still read, each new QSettings compares the file's size and time.
    const QString groupFile = QFileInfo(InputGroupFile::path()).absoluteFilePath();
    if (!m_pGroupFileOpen || m_pGroupFileOpen->fileName() != groupFile)
        m_pGroupFileOpen.reset(new QSettings(InputGroupFile::path(), QSettings::IniFormat));
    const QList<InputGroupSection> groups = readInputGroups();
    // Numbers the registry lists already: storing an unchanged record of one of
    // them changes nothing, and the registry's own check walks its whole list.
    const QSet<int> listed(cards.cbegin(), cards.cend());
    QSet<int> grouped;
    for (const InputGroupSection &group : groups) {
        for (const QString &member : group.members) {
            int card = 0;
            if (memberCard(member.split(QLatin1Char(',')), &card))
                grouped.insert(card);
        }
    }

    QFont groupFont = tree->font();
    groupFont.setPixelSize(15);
    groupFont.setWeight(75);
    QFont inputFont = tree->font();
    inputFont.setPixelSize(14);
    QFont onlineFont = inputFont;
    onlineFont.setWeight(75);
    const QBrush onlineBrush(kOnlineColour);
    const QBrush offlineBrush(kOfflineColour);

    // Rows are filled before they join the tree and join it group by group: a row
    // changed inside a shown tree costs a model notification per value.
    QList<QTreeWidgetItem *> groupRows;
    QTreeWidgetItem *current = nullptr;
    auto makeGroupRow = [&](const QString &text, const QString &name) {
        auto *row = new QTreeWidgetItem(QStringList(text));
        row->setData(0, MInputTreeList::CardRole, -1);
        row->setData(0, MInputTreeList::KindRole, -1);
        row->setData(0, MInputTreeList::NameRole, name);
        row->setFont(0, groupFont);
        groupRows.append(row);
        return row;
    };
    auto addInputRow = [&](QTreeWidgetItem *group, const QString &text, const QString &toolTip, int card,
                           const QString &name, bool online) {
        auto *row = new QTreeWidgetItem(QStringList(text));
        row->setToolTip(0, toolTip);
        row->setData(0, MInputTreeList::CardRole, card);
        row->setData(0, MInputTreeList::KindRole, 0);
        row->setData(0, MInputTreeList::NameRole, name);
        row->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
        row->setFont(0, online ? onlineFont : inputFont);
        row->setForeground(0, online ? onlineBrush : offlineBrush);
        group->addChild(row);
        if (card == remembered && !current)
            current = row;
        if (!m_shownNames.contains(card))
            m_shownNames.insert(card, text);
    };

    QTreeWidgetItem *defaultGroup = makeGroupRow(tr("默认分组"), kDefaultGroup);
    for (int card : cards) {
        if (grouped.contains(card) || card >= VideoStreamTable::kFirstCard)
            continue;
        const SUB_CARD_CONF conf = registry->getCardConf(card);
        addInputRow(defaultGroup, conf.strName.isEmpty() ? conf.node_ip : conf.strName,
                    toolTipText(conf.strName, conf.node_ip, card), card, conf.strName, conf.online);
    }

    for (const InputGroupSection &group : groups) {
        QTreeWidgetItem *groupRow = makeGroupRow(group.name, group.name);
        for (const QString &member : group.members) {
            const QStringList fields = member.split(QLatin1Char(','));
            int card = 0;
            if (fields.size() < 3)
                continue;
            if (!memberCard(fields, &card)) {
                qWarning() << "MInputListWidget::refreshTreeList---group entry without a card number:" << member;
                continue;
            }
            const QString &storedName = fields.at(1);
            const QString &extra = fields.at(2);
            const auto known = registry->inputCardMap.constFind(card);
            const bool unchanged = known != registry->inputCardMap.cend() && known->node_model == QLatin1String("input")
                                   && !known->strName.isEmpty() && known->nIndexCard == card && listed.contains(card);
            if (unchanged) {
                const QString text = extra.isEmpty() ? known->strName : QStringLiteral("%1(%2)").arg(storedName, extra);
                addInputRow(groupRow, text, toolTipText(storedName, known->node_ip, card), card, known->strName,
                            known->online);
                continue;
            }
            SUB_CARD_CONF conf = registry->getCardConf(card);
            if (conf.strName.isEmpty())
                conf.strName = storedName;
            const QString text = extra.isEmpty() ? conf.strName : QStringLiteral("%1(%2)").arg(storedName, extra);
            addInputRow(groupRow, text, toolTipText(storedName, conf.node_ip, card), card, conf.strName, conf.online);
            // A known node without a name takes the stored one; a member not found on
            // the network is kept under its stored name.
            conf.nIndexCard = card;
            registry->setInputCardConf(conf);
        }
    }
    tree->addTopLevelItems(groupRows);
    for (QTreeWidgetItem *row : qAsConst(groupRows))
        row->setExpanded(true);
    if (current)
        tree->setCurrentItem(current);

    addVideoStreamRows();
    // Every row was made visible: no filter to undo.
    tree->expandAll();
    emit inputNamesShown(m_shownNames);
}

void MInputListWidget::refreshVideoStreamTreeList()
{
    addVideoStreamRows();
    emit inputNamesShown(m_shownNames);
}

void MInputListWidget::addVideoStreamRows()
{
    MInputTreeList *tree = m_pInputTreeList;
    MSubCardManage *registry = MSubCardManage::getInstance();
    const QList<VideoStreamRow> rows = VideoStreamTable::readRows();
    if (rows.isEmpty())
        return;

    const QIcon icon(QStringLiteral("style/image/cardIcon/Signal_99.png"));
    QFont font = tree->font();
    font.setPixelSize(14);
    font.setWeight(75);
    const QBrush onlineBrush(kOnlineColour);
    const int remembered = tree->m_nCurCardIndex;
    // The first top-level row of each text, and the rows each one gains.
    QHash<QString, QTreeWidgetItem *> groupByName;
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
        groupByName.insert(tree->topLevelItem(i)->text(0), tree->topLevelItem(i));
    QList<QTreeWidgetItem *> groupsInOrder;
    QHash<QTreeWidgetItem *, QList<QTreeWidgetItem *>> newRows;
    QTreeWidgetItem *current = nullptr;

    for (const VideoStreamRow &stream : rows) {
        const int card = stream.videoStreamIndex;
        SUB_CARD_CONF conf = registry->getCardConf(card);
        conf.node_model = QStringLiteral("input");
        conf.uuid.clear();
        conf.nIndexCard = card;
        conf.online = true;
        conf.strName = stream.videoStreamName;
        conf.node_ip = stream.videoStreamIpAddress;
        conf.mainStream = stream.mainStream;
        conf.subStream = stream.subStream;
        conf.hw_name.clear();
        conf.tick_module.clear();
        conf.sync = false;
        registry->setInputCardConf(conf);

        QTreeWidgetItem *group = groupByName.value(stream.inputGroupName);
        if (!group)
            continue; // registered, but listed under no group
        auto *row = new QTreeWidgetItem(QStringList(stream.videoStreamName));
        row->setToolTip(0, toolTipText(stream.videoStreamName, stream.videoStreamIpAddress, card));
        row->setIcon(0, icon);
        row->setData(0, MInputTreeList::CardRole, card);
        row->setData(0, MInputTreeList::KindRole, 0);
        row->setData(0, MInputTreeList::NameRole, stream.videoStreamName);
        row->setFont(0, font);
        row->setForeground(0, onlineBrush);
        row->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
        if (!newRows.contains(group))
            groupsInOrder.append(group);
        if (!m_shownNames.contains(card))
            m_shownNames.insert(card, stream.videoStreamName);
        newRows[group].append(row);
        if (card == remembered && !current)
            current = row;
    }
    for (QTreeWidgetItem *group : qAsConst(groupsInOrder))
        group->addChildren(newRows.value(group));
    if (current && !tree->currentItem())
        tree->setCurrentItem(current);
}

void MInputListWidget::onRefreshSignalSource()
{
    MSubCardManage::getInstance()->clearInputCards();
    UdpCommunication *link = UdpCommunication::getInstance();
    // The link pushes the standard stream settings to the input nodes that answer.
    const bool sent = link->startScan(Protocol::NodeSide::Input, Protocol::kScanNormal, true);
    qDebug() << "UDP数据是否已发送: " << sent << "发送数据: " << Protocol::findRequest(Protocol::kScanNormal);
    QTimer::singleShot(kRefreshTreeDelayMs, this, &MInputListWidget::onRefreshTreeTimeout);
    QTimer::singleShot(kRefreshPreviewDelayMs, this, &MInputListWidget::onRefreshPreviewTimeout);
}

void MInputListWidget::onRefreshButtonClicked()
{
    m_pRefreshBut->setEnabled(false);
    QTimer::singleShot(kRefreshButtonPauseMs, this, &MInputListWidget::onRefreshButtonTimeout);
}

void MInputListWidget::onRefreshButtonTimeout()
{
    m_pRefreshBut->setEnabled(true);
}

void MInputListWidget::onRefreshTreeTimeout()
{
    refreshTreeList();
}

void MInputListWidget::onRefreshPreviewTimeout()
{
    MSubCardManage::getInstance()->refreshItemShowList();
}
