#include "screengroupmanagementwidget.h"

#include "atablewidgetitem.h"
#include "closerequest.h"
#include "ctablewidgetipitem.h"
#include "cwindowmapwidget.h"
#include "fhelper.h"
#include "mscreengroupmanage.h"
#include "mscreenmapviewwidget.h"
#include "mscreenviewwidget.h"
#include "msencemanage.h"
#include "msubcardmanage.h"
#include "pagepeers.h"
#include "protocol/wallconfigcodec.h"
#include "settingssave.h"
#include "splicingscreentreewidget.h"
#include "udpcommunication.h"
#include "walllayoutfile.h"
#include "wallviewlinkpeer.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Group rows: -1 in Qt::UserRole, the stored index and the name in the next roles.
// Wall entries: group, screen number and the whole NodeConfig text.
constexpr int kGroupRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;
constexpr int kNodeConfigRole = Qt::UserRole + 2;
// Output list: the node uuid on column 0, the bound flag on column 2.
constexpr int kUuidRole = Qt::UserRole;
constexpr int kBoundRole = Qt::UserRole;
constexpr int kColumns = 4;

const QColor kBoundColour(46, 230, 185);
const QColor kUnboundColour(255, 255, 255, 255);

static_assert(WallLayoutFile::kMaxRows == MSubCardManage::kMaxOutputNodes, "the output list follows the registry");
static_assert(WallLayoutFile::kMaxGroups == MScreenGroupManage::MaxGroup, "groups the wall model numbers");

// The IPv4 subnets of this host's interfaces: their network and broadcast addresses
// are no node's.
QList<WallConfigCodec::Subnet> localSubnets()
{
    QList<WallConfigCodec::Subnet> subnets;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const QList<QNetworkAddressEntry> entries = i.addressEntries();
        for (const QNetworkAddressEntry &e : entries) {
            if (e.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            const quint32 mask = e.netmask().toIPv4Address();
            subnets.append({e.ip().toIPv4Address() & mask, mask});
        }
    }
    return subnets;
}
} // namespace

ScreenGroupManagementWidget *ScreenGroupManagementWidget::s_instance = nullptr;

void ScreenGroupManagementWidget::resetInstance()
{
    delete s_instance;     // the destructor clears the pointer
}

ScreenGroupManagementWidget *ScreenGroupManagementWidget::getInstance()
{
    if (!s_instance) {
        static QMutex mutex;
        QMutexLocker locker(&mutex);
        if (!s_instance)
            s_instance = new ScreenGroupManagementWidget();
    }
    return s_instance;
}

ScreenGroupManagementWidget::ScreenGroupManagementWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("ScreenGroupManagementWidget");
    setAttribute(Qt::WA_StyledBackground);
    for (int c = 1; c <= 4; ++c)
        m_sortOrderMap.insert(c, true);
    curWallMode = VWP::SPLICESCREEN;

    initUi();
    initLayout();
    initConnections();
    MapViewHost::setHost(this);
    refreshTreeListRight(false);
    LinkPeers::setWallEditor(this);
}

ScreenGroupManagementWidget::~ScreenGroupManagementWidget()
{
    LinkPeers::remove(static_cast<LinkWallEditorPeer *>(this));
    MapViewHost::remove(this);
    if (s_instance == this)
        s_instance = nullptr;
}

// ---- Widgets --------------------------------------------------------------------------------

void ScreenGroupManagementWidget::initUi()
{
    const bool english = FHelper::nLanguage == 1;
    auto makeButton = [this](const QString &text, const char *name, int minWidth) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedHeight(25);
        b->setMinimumWidth(minWidth);
        return b;
    };
    auto makeLabel = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        m_labels.append(l);
        return l;
    };
    auto makeEdit = [this](const char *name, int w, int h) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (w > 0)
            e->setFixedSize(w, h);
        return e;
    };
    auto makeSpin = [this](const char *name, int min, int max, int w) {
        auto *s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(min, max);
        s->setFixedSize(w, 25);
        return s;
    };

    m_spliceManagementBut = new QPushButton(tr("拼接屏配置"), this);
    m_spliceManagementBut->setObjectName("m_spliceManagementBut");
    m_spliceManagementBut->setCheckable(true);
    m_spliceManagementBut->setFixedHeight(30);
    m_spliceManagementBut->setMinimumWidth(english ? 120 : 100);

    m_pTree = new SplicingScreenTreeWidget(this);
    m_ModifyGroupName = makeButton(tr("修改名称"), "m_ModifyGroupName", 70);
    if (english)
        m_ModifyGroupName->setMinimumWidth(100);
    m_deleteScreenGroupBtn = makeButton(tr("删除"), "m_deleteScreenGroupBtn", 70);
    m_deleteScreenGroupBtn->setEnabled(false);

    m_pGroupCombo = new QComboBox(this);
    m_pGroupCombo->setObjectName("groupComboBox");
    m_pGroupCombo->setMinimumWidth(120);
    m_pGroupCombo->setItemDelegate(new QStyledItemDelegate(m_pGroupCombo));
    m_pScreenIdLabel = makeLabel(tr("屏号:"));
    m_pScreenIdSpin = makeSpin("screenIdSpinBox", 1, 576, 60);
    m_pScreenIdSpin->setValue(1);
    m_pScreenIdLabel->hide();
    m_pScreenIdSpin->hide();
    m_pNameEdit = makeEdit("wallNameEdit", 100, 25);
    m_pRowSpin = makeSpin("rowSpinBox", 1, 8, 60);
    m_pColumnSpin = makeSpin("columnSpinBox", 1, 14, 60);
    m_pScreenWidthEdit = makeEdit("screenWidthEdit", 70, 25);
    m_pScreenHeightEdit = makeEdit("screenHeightEdit", 70, 25);
    m_pScreenWidthEdit->setText("1920");
    m_pScreenHeightEdit->setText("1080");
    m_newBuiltBut = makeButton(tr("配置"), "newBuiltBut", 70);

    m_pOutputCaption = new QPushButton(tr("输出列表"), this);
    m_pOutputCaption->setObjectName("outputListCaption");
    m_pOutputCaption->setProperty("Type", "HeaderBtn");
    m_pOutputCaption->setStyleSheet("QPushButton{border: none;}");

    m_pOutputList = new QTableWidget(0, kColumns, this);
    m_pOutputList->setObjectName("outputListTable");
    m_pOutputList->setHorizontalHeaderLabels({tr("序号"), tr("名称"), "IP", tr("视频墙名称")});
    m_pOutputList->verticalHeader()->hide();
    m_pOutputList->setSortingEnabled(false);
    QHeaderView *header = m_pOutputList->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setHighlightSections(false);
    header->setStyleSheet("QHeaderView::section {background-color:#153A71;font-size:14px;color: white;}");
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    // The wall name's header is the longest (in English): it takes its room first.
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    m_pOutputList->setColumnWidth(0, 60);
    header->setDefaultAlignment(Qt::AlignCenter);
    m_pOutputList->verticalHeader()->setDefaultSectionSize(40);
    m_pOutputList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pOutputList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pOutputList->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_pMapView = new MScreenMapViewWidget(this);

    m_pSingleCaption = new QPushButton(tr("单屏设置"), this);
    m_pSingleCaption->setObjectName("singleScreenCaption");
    m_pSingleCaption->setFixedHeight(34);
    m_pSingleCaption->setProperty("Type", "HeaderBtn");
    m_pSingleCaption->setStyleSheet("QPushButton{border: none;}");
    m_pBindIpEdit = makeEdit("bindIpEdit", 0, 0);
    m_pXEdit = makeEdit("xEdit", 0, 0);
    m_pYEdit = makeEdit("yEdit", 0, 0);
    m_pWidthEdit = makeEdit("widthEdit", 0, 0);
    m_pHeightEdit = makeEdit("heightEdit", 0, 0);
    // Three in a row must fit the fixed 230 px side panel with gaps between them.
    m_newSingleScreenBut = makeButton(tr("新增"), "newSingleScreenBut", 60);
    m_modifyBut = makeButton(tr("修改"), "modifyBut", 60);
    m_deleteBut = makeButton(tr("删除"), "deleteBut", 60);
    m_unbindBut = makeButton(tr("解除绑定"), "unbindBut", 100);
    m_unbindAllBut = makeButton(tr("解除所有绑定"), "unbindAllBut", 100);

    m_pTotalWidthEdit = makeEdit("totalWidthEdit", 80, 25);
    m_pTotalHeightEdit = makeEdit("totalHeightEdit", 80, 25);
    m_pTotalWidthEdit->setReadOnly(true);
    m_pTotalHeightEdit->setReadOnly(true);
    m_pUuidSpin = makeSpin("uuidSpinBox", WallConfigCodec::kFirstWallId, WallConfigCodec::kLastWallId, 80);
    m_okBut = makeButton(tr("确定"), "okBut", 70);
}

void ScreenGroupManagementWidget::initLayout()
{
    auto *root = new QVBoxLayout(this);
    root->setSpacing(15);
    root->setContentsMargins(10, 10, 10, 20);

    auto *headerRow = new QHBoxLayout();
    headerRow->setSpacing(6);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addSpacing(200);
    headerRow->addWidget(m_spliceManagementBut);
    headerRow->addStretch();
    root->addLayout(headerRow);

    auto *body = new QHBoxLayout();
    body->setSpacing(0);
    body->setContentsMargins(0, 0, 0, 0);
    root->addLayout(body, 1);

    auto *leftWidget = new QWidget(this);
    leftWidget->setFixedWidth(200);
    auto *left = new QVBoxLayout(leftWidget);
    left->setSpacing(10);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(m_pTree);
    auto *treeButtons = new QHBoxLayout();
    treeButtons->setSpacing(10);
    treeButtons->setContentsMargins(0, 0, 3, 0);
    treeButtons->addStretch();
    treeButtons->addWidget(m_ModifyGroupName);
    treeButtons->addStretch();
    treeButtons->addWidget(m_deleteScreenGroupBtn);
    treeButtons->addStretch();
    left->addLayout(treeButtons);
    body->addWidget(leftWidget);

    auto *right = new QVBoxLayout();
    right->setSpacing(0);
    right->setContentsMargins(0, 0, 0, 0);
    body->addLayout(right, 1);

    m_pTopWidget = new QWidget(this);
    m_pTopWidget->setObjectName("ScreenGroupManagementTopWidget");
    auto *form = new QHBoxLayout(m_pTopWidget);
    form->setSpacing(6);
    form->setContentsMargins(6, 0, 0, 6);
    form->addWidget(new QLabel(tr("分组名称:"), m_pTopWidget));
    form->addWidget(m_pGroupCombo);
    form->addWidget(m_pScreenIdLabel);
    form->addWidget(m_pScreenIdSpin);
    form->addWidget(new QLabel(tr("名称:"), m_pTopWidget));
    form->addWidget(m_pNameEdit);
    form->addWidget(new QLabel(tr("拼接规模 行:"), m_pTopWidget));
    form->addWidget(m_pRowSpin);
    form->addWidget(new QLabel(tr("列:"), m_pTopWidget));
    form->addWidget(m_pColumnSpin);
    form->addWidget(new QLabel(tr("单屏图像大小:"), m_pTopWidget));
    form->addWidget(m_pScreenWidthEdit);
    auto *times = new QLabel("X", m_pTopWidget);
    times->setStyleSheet("QLabel{font-size:16px;}");
    form->addWidget(times);
    form->addWidget(m_pScreenHeightEdit);
    form->addWidget(m_newBuiltBut);
    form->addStretch();
    right->addWidget(m_pTopWidget);

    auto *lower = new QHBoxLayout();
    lower->setSpacing(0);
    lower->setContentsMargins(0, 0, 0, 0);
    right->addLayout(lower, 1);

    m_pOutputColumn = new QWidget(this);
    m_pOutputColumn->setFixedWidth(400);
    m_pOutputColumn->setStyleSheet("QWidget{border-left:1px solid #959EAA;border-bottom:1px solid #959EAA;}");
    auto *outputs = new QVBoxLayout(m_pOutputColumn);
    outputs->setSpacing(0);
    outputs->setContentsMargins(0, 0, 0, 0);
    outputs->addWidget(m_pOutputCaption);
    outputs->addWidget(m_pOutputList);
    lower->addWidget(m_pOutputColumn);

    auto *mapColumn = new QVBoxLayout();
    mapColumn->setSpacing(10);
    lower->addLayout(mapColumn, 1);

    auto *mapRow = new QHBoxLayout();
    mapRow->setSpacing(15);
    mapRow->addWidget(m_pMapView, 1);

    m_pWidgetLeft = new QWidget(this);
    m_pWidgetLeft->setObjectName("widgetLeft");
    m_pWidgetLeft->setFixedWidth(230);
    auto *panel = new QVBoxLayout(m_pWidgetLeft);
    panel->setSpacing(12);
    panel->addWidget(m_pSingleCaption);
    auto *grid = new QGridLayout();
    grid->setSpacing(10);
    grid->setContentsMargins(6, 6, 6, 6);
    const QList<QPair<QString, QLineEdit *>> rows = {{tr("绑定IP:"), m_pBindIpEdit},
                                                     {tr("起始X:"), m_pXEdit},
                                                     {tr("起始Y:"), m_pYEdit},
                                                     {tr("宽度W:"), m_pWidthEdit},
                                                     {tr("高度H:"), m_pHeightEdit}};
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(new QLabel(rows.at(i).first, m_pWidgetLeft), i, 0);
        grid->addWidget(rows.at(i).second, i, 1);
    }
    panel->addLayout(grid);
    auto *windowButtons = new QHBoxLayout();
    windowButtons->setSpacing(6);
    windowButtons->setContentsMargins(6, 0, 6, 6);
    windowButtons->addWidget(m_newSingleScreenBut);
    windowButtons->addWidget(m_modifyBut);
    windowButtons->addWidget(m_deleteBut);
    panel->addLayout(windowButtons);
    auto *bindButtons = new QHBoxLayout();
    bindButtons->setSpacing(6);
    bindButtons->setContentsMargins(6, 0, 6, 6);
    bindButtons->addWidget(m_unbindBut);
    bindButtons->addWidget(m_unbindAllBut);
    bindButtons->addStretch();
    panel->addLayout(bindButtons);
    panel->addStretch();
    mapRow->addWidget(m_pWidgetLeft);
    mapColumn->addLayout(mapRow, 1);

    auto *bottom = new QHBoxLayout();
    bottom->setSpacing(15);
    bottom->addSpacing(10);
    bottom->addWidget(new QLabel(tr("总拼接大小 宽:"), this));
    bottom->addWidget(m_pTotalWidthEdit);
    bottom->addWidget(new QLabel(tr("高:"), this));
    bottom->addWidget(m_pTotalHeightEdit);
    bottom->addWidget(new QLabel(tr("墙UUID:"), this));
    bottom->addWidget(m_pUuidSpin);
    bottom->addStretch();
    bottom->addWidget(m_okBut);
    bottom->addSpacing(50);
    mapColumn->addLayout(bottom);
}

void ScreenGroupManagementWidget::initConnections()
{
    const QList<QPushButton *> buttons = findChildren<QPushButton *>();
    for (QPushButton *b : buttons)
        connect(b, &QPushButton::clicked, this, &ScreenGroupManagementWidget::onButClicked);
    connect(m_pTree, &QTreeWidget::itemClicked, this, &ScreenGroupManagementWidget::onTreeItemClicked);
    connect(m_pOutputList, &QTableWidget::cellDoubleClicked, this,
            &ScreenGroupManagementWidget::onTableWidgetCellDoubleClicked);
    connect(m_pGroupCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ScreenGroupManagementWidget::onComboBoxIndexChanged);
    connect(m_pScreenIdSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ScreenGroupManagementWidget::onSpinBoxvalueChanged);
    connect(m_pOutputList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ScreenGroupManagementWidget::sortTableByCol);
}

void ScreenGroupManagementWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_bFirstShow)
        return;
    readOutputGroupList();
    refreshTreeListRight(false);
    m_bFirstShow = true;
}

void ScreenGroupManagementWidget::notice(const QString &text, int kind)
{
    FHelper::HintMessage(this, text, kind);
}

// ---- Output list ----------------------------------------------------------------------------

void ScreenGroupManagementWidget::insertRowData(const QStringList &cells, const QString &data)
{
    qDebug() << "1918---columnDataList = " << cells;
    if (cells.size() != kColumns)
        return;
    const int row = m_pOutputList->rowCount();
    m_pOutputList->insertRow(row);
    for (int c = 0; c < m_pOutputList->columnCount(); ++c)
        insertTabelData(row, c, cells.at(c), data);
    m_uuidRows.insert(data, row);
    m_pOutputList->scrollToTop();
}

void ScreenGroupManagementWidget::insertTabelData(int row, int column, const QString &text, const QString &data)
{
    if (column < 0 || column >= kColumns)
        return;
    QTableWidgetItem *item = nullptr;
    if (column == 0) {
        item = new ATableWidgetItem(text);
        item->setData(kUuidRole, data);
    } else if (column == 2) {
        item = new CTableWidgetIPItem(text);
    } else {
        item = new QTableWidgetItem(text);
    }
    item->setTextAlignment(Qt::AlignCenter);
    item->setFont(QFont("Microsoft YaHei"));
    m_pOutputList->setItem(row, column, item);
}

int ScreenGroupManagementWidget::rowOfUuid(const QString &uuid) const
{
    const int row = m_uuidRows.value(uuid, -1);
    if (row < 0 || row >= m_pOutputList->rowCount())
        return -1;
    const QTableWidgetItem *first = m_pOutputList->item(row, 0);
    return first && first->data(kUuidRole).toString() == uuid ? row : -1;
}

void ScreenGroupManagementWidget::rebuildUuidRows()
{
    m_uuidRows.clear();
    for (int r = 0; r < m_pOutputList->rowCount(); ++r) {
        if (const QTableWidgetItem *first = m_pOutputList->item(r, 0)) {
            const QString uuid = first->data(kUuidRole).toString();
            if (!m_uuidRows.contains(uuid))
                m_uuidRows.insert(uuid, r);
        }
    }
}

void ScreenGroupManagementWidget::getOutputNodeList()
{
    for (int r = 0; r < m_pOutputList->rowCount(); ++r)
        m_pOutputList->setRowHidden(r, true);
    UdpCommunication *link = UdpCommunication::getInstance();
    link->endScan();
    link->setScanFollowUp(Protocol::NodeSide::Output, false);
    // The registry keeps what it knows: emptied at every visit of this page, its cap
    // on output nodes would never be reached and the list would grow by a full
    // registry at every search.
    link->sendDiscovery(Protocol::NodeSide::Output);
}

bool ScreenGroupManagementWidget::dropUnregisteredRow()
{
    const MSubCardManage *registry = MSubCardManage::getInstance();
    const QStringList ips = MScreenGroupManage::getInstance()->getIpList();
    const QSet<QString> bound(ips.cbegin(), ips.cend());
    // Rows of nodes the registry no longer holds, those not shown and not bound first.
    int best = -1;
    int bestRank = 3;
    for (int r = 0; r < m_pOutputList->rowCount() && bestRank > 0; ++r) {
        const QTableWidgetItem *first = m_pOutputList->item(r, 0);
        if (first && registry->outputCardMap.contains(first->data(kUuidRole).toString()))
            continue;
        const QTableWidgetItem *ipItem = m_pOutputList->item(r, 2);
        const bool isBound = ipItem && bound.contains(ipItem->text());
        const int rank = (m_pOutputList->isRowHidden(r) ? 0 : 1) + (isBound ? 1 : 0);
        if (rank < bestRank) {
            best = r;
            bestRank = rank;
        }
    }
    if (best < 0)
        return false;
    m_pOutputList->removeRow(best);
    rebuildUuidRows();
    return true;
}

void ScreenGroupManagementWidget::setOutputNodeRow(const QStringList &fields)
{
    if (fields.size() < 3)
        return;
    const QString name = fields.at(0);
    const QString ip = fields.at(1);
    const QString uuid = fields.at(2);
    const int row = rowOfUuid(uuid);
    bool complete = row >= 0;
    for (int c = 0; complete && c < kColumns; ++c)
        complete = m_pOutputList->item(row, c) != nullptr;
    if (complete) {
        m_pOutputList->item(row, 1)->setText(name);
        m_pOutputList->item(row, 2)->setText(ip);
        m_pOutputList->item(row, 3)->setText(m_ipWallNameMap.value(ip));
        m_pOutputList->setRowHidden(row, false);
    } else {
        // A row per registered node, never more rows than the registry holds nodes.
        if (m_pOutputList->rowCount() >= WallLayoutFile::kMaxRows && !dropUnregisteredRow()) {
            qWarning() << "ScreenGroupManagementWidget::setOutputNodeRow---the output list is full, row refused:"
                       << uuid << ip;
            return;
        }
        insertRowData({QString::number(m_pOutputList->rowCount() + 1), name, ip, m_ipWallNameMap.value(ip)}, uuid);
    }
    refreshBindMarks();
}

void ScreenGroupManagementWidget::refreshBindMarks()
{
    if (m_pOutputList->columnCount() != kColumns)
        return;
    const QStringList ips = MScreenGroupManage::getInstance()->getIpList();
    const QSet<QString> bound(ips.cbegin(), ips.cend());
    for (int r = 0; r < m_pOutputList->rowCount(); ++r) {
        QTableWidgetItem *ipItem = m_pOutputList->item(r, 2);
        if (!ipItem)
            continue;
        QTableWidgetItem *wallItem = m_pOutputList->item(r, 3);
        if (!wallItem) {
            insertTabelData(r, 3, QString(), QString());
            wallItem = m_pOutputList->item(r, 3);
        }
        const bool isBound = bound.contains(ipItem->text());
        ipItem->setData(kBoundRole, isBound ? 1 : 0);
        ipItem->setForeground(isBound ? kBoundColour : kUnboundColour);
        wallItem->setText(isBound ? m_ipWallNameMap.value(ipItem->text()) : QString());
    }
    m_pOutputList->clearSelection();
}

void ScreenGroupManagementWidget::sortTableByCol(int column)
{
    const bool ascending = m_sortOrderMap.value(column, false);
    m_pOutputList->sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_sortOrderMap.insert(column, !ascending);
    rebuildUuidRows();
}

void ScreenGroupManagementWidget::onTableWidgetCellDoubleClicked(int row, int column)
{
    QTableWidgetItem *item = m_pOutputList->item(row, column);
    if (item && item->isSelected())
        m_pOutputList->clearSelection();
}

// ---- Binding --------------------------------------------------------------------------------

void ScreenGroupManagementWidget::bindWindow(CWindowMapWidget *window)
{
    if (!window)
        return;
    QString address;
    const QList<QTableWidgetItem *> selected = m_pOutputList->selectedItems();
    if (!selected.isEmpty()) {
        const QTableWidgetItem *ipItem = m_pOutputList->item(selected.first()->row(), 2);
        if (ipItem && ipItem->data(kBoundRole).toBool()) {
            notice(tr("当前IP已经绑定!"), FHelper::ErrorNotice);
            return;
        }
        if (ipItem)
            address = ipItem->text().trimmed();
    }
    if (!address.isEmpty()) {
        const QList<CWindowMapWidget *> open = m_pMapView->getOpenWindowList();
        for (CWindowMapWidget *w : open) {
            WINDOW_CONF rec = w->getWindowConf();
            if (rec.nBindIp == address) {
                rec.nBindIp.clear();
                w->setWindowConf(rec, false);
            }
        }
        WINDOW_CONF rec = window->getWindowConf();
        rec.nBindIp = address;
        window->setWindowConf(rec, false);
        m_unbindIpList.removeOne(address);
    }
    const QRectF g = window->geometry();
    m_pBindIpEdit->setText(window->getWindowConf().nBindIp);
    m_pXEdit->setText(QString::number(int(g.x())));
    m_pYEdit->setText(QString::number(int(g.y())));
    m_pWidthEdit->setText(QString::number(int(g.width())));
    m_pHeightEdit->setText(QString::number(int(g.height())));
}

// ---- Tree and form --------------------------------------------------------------------------

int ScreenGroupManagementWidget::currentGroup() const
{
    return m_pGroupCombo->currentData(Qt::UserRole).toInt();
}

int ScreenGroupManagementWidget::pageScreenNumber() const
{
    return m_pScreenIdSpin->value();
}

void ScreenGroupManagementWidget::onTreeItemClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (m_bBusy || !item)
        return;
    m_curTreeItem = item;
    m_unbindIpList.clear();
    ++m_nFormMuted;
    if (QTreeWidgetItem *groupRow = item->parent()) {
        Q_UNUSED(groupRow)
        m_deleteScreenGroupBtn->setEnabled(true);
        const QString text = item->data(0, kNodeConfigRole).toString();
        WallConfigCodec::NodeConfig c;
        if (WallConfigCodec::parseNodeConfig(text, &c)) {
            qDebug() << "groupIndex.toInt() " << c.group - 1;
            switchToSpliceMode();
            m_spliceManagementBut->setChecked(true);
            setWindowEditEnabled(true);
            if (m_pOutputList->rowCount() == 0)
                getOutputNodeList();
            m_pGroupCombo->setCurrentIndex(c.group - 1);
            m_pScreenIdSpin->setValue(c.screenNumber);
            m_pNameEdit->setText(c.name);
            m_pRowSpin->setValue(c.rows);
            m_pColumnSpin->setValue(c.columns);
            m_pScreenWidthEdit->setText(c.screenWidth);
            m_pScreenHeightEdit->setText(c.screenHeight);
            qDebug() << "uuid.toInt() = " << c.wallId;
            m_pUuidSpin->setValue(c.wallId);
            setSplicingLayout(false);
            openStoredWindows(c.windowsText);
        }
    } else {
        m_deleteScreenGroupBtn->setEnabled(false);
        // Groups are told apart by their position, as the chooser numbers them.
        const int position = m_pTree->indexOfTopLevelItem(item) + 1;
        const int index = m_pGroupCombo->findData(position, Qt::UserRole);
        qDebug() << "onTreeItemClicked---curGroupIndex = " << index << "groupIndex = " << position;
        if (index >= 0)
            m_pGroupCombo->setCurrentIndex(index);
        getOutputNodeList();
        switchToSpliceMode();
        m_pRowSpin->setValue(1);
        m_pColumnSpin->setValue(1);
        m_pNameEdit->setText(m_pGroupCombo->currentText());
        setSplicingLayout(false);
        setWindowEditEnabled(true);
        proposeWallId();
    }
    --m_nFormMuted;
}

void ScreenGroupManagementWidget::onComboBoxIndexChanged(int index)
{
    Q_UNUSED(index)
    if (m_nFormMuted > 0 || m_bBusy)
        return;
    closeAllMapWindows();
    const int group = currentGroup();
    if (group >= MScreenGroupManage::MinGroup && group <= MScreenGroupManage::MaxGroup)
        loadNodeConfig(m_nodeConfigMap.value(group).value(m_pScreenIdSpin->value()));
}

void ScreenGroupManagementWidget::onSpinBoxvalueChanged(int value)
{
    Q_UNUSED(value)
    if (m_nFormMuted > 0 || m_bBusy)
        return;
    closeAllMapWindows();
    loadNodeConfig(m_nodeConfigMap.value(currentGroup()).value(m_pScreenIdSpin->value()));
}

void ScreenGroupManagementWidget::loadNodeConfig(const QString &text)
{
    ++m_nFormMuted;
    WallConfigCodec::NodeConfig c;
    if (!text.isEmpty() && WallConfigCodec::parseNodeConfig(text, &c)) {
        m_pNameEdit->setText(c.name);
        m_pRowSpin->setValue(c.rows);
        m_pColumnSpin->setValue(c.columns);
        m_pUuidSpin->setValue(c.wallId);
        if (!c.screenWidth.isEmpty() && !c.screenHeight.isEmpty()) {
            m_pScreenWidthEdit->setText(c.screenWidth);
            m_pScreenHeightEdit->setText(c.screenHeight);
        } else {
            m_pScreenWidthEdit->setText("1920");
            m_pScreenHeightEdit->setText("1080");
            proposeWallId();
        }
        setSplicingLayout(false);
        openStoredWindows(c.windowsText);
    } else {
        m_pRowSpin->setValue(1);
        m_pColumnSpin->setValue(1);
        m_pNameEdit->setText(m_pGroupCombo->currentText());
        setSplicingLayout(false);
        proposeWallId();
    }
    --m_nFormMuted;
}

void ScreenGroupManagementWidget::openStoredWindows(const QString &windowsField)
{
    // The map holds no more windows than its pool; a stored field may claim millions.
    const QString kept = windowsField.section(QLatin1Char(','), 0, WallConfigCodec::kMaxWindows - 1);
    const QList<WallConfigCodec::WallWindow> windows = WallConfigCodec::readWindows(kept, true);
    for (const WallConfigCodec::WallWindow &w : windows) {
        WINDOW_CONF rec;
        rec.nBindIp = w.bindIp;
        rec.nX = w.x;
        rec.nY = w.y;
        rec.nWidth = w.width;
        rec.nHeight = w.height;
        m_pMapView->openWindow(rec);
    }
}

void ScreenGroupManagementWidget::proposeWallId()
{
    m_pUuidSpin->setValue(WallConfigCodec::proposeWallId(m_usedUuidList, m_pUuidSpin->value()));
}

void ScreenGroupManagementWidget::closeAllMapWindows()
{
    const QList<CWindowMapWidget *> open = m_pMapView->getOpenWindowList();
    for (CWindowMapWidget *w : open)
        m_pMapView->getcloseCWindowWidget(w);
}

QList<WINDOW_CONF> ScreenGroupManagementWidget::openWindowRecords() const
{
    QList<WINDOW_CONF> records;
    const QList<CWindowMapWidget *> open = m_pMapView->getOpenWindowList();
    for (CWindowMapWidget *w : open)
        records.append(w->getWindowConf());
    return records;
}

WallForm::Layout ScreenGroupManagementWidget::formLayout() const
{
    return {m_pRowSpin->value(), m_pColumnSpin->value(), m_pScreenWidthEdit->text(), m_pScreenHeightEdit->text()};
}

void ScreenGroupManagementWidget::setSplicingLayout(bool openWindows)
{
    const int rows = m_pRowSpin->value();
    const int columns = m_pColumnSpin->value();
    const int screen = m_pScreenIdSpin->value();
    const int group = currentGroup();
    m_pMapView->clearWindows(group, true);
    buildScreenGrid(rows, columns);
    qDebug() << "curWallMode = " << curWallMode << "groupIndex = " << group << "nIndexScreen = " << screen;
    m_pMapView->screenLayout(group, screen, openWindows, curWallMode);
    m_pTotalWidthEdit->setText(QString::number(m_pMapView->virtualWallWidth()));
    m_pTotalHeightEdit->setText(QString::number(m_pMapView->virtualWallHeight()));
    m_laidOut = formLayout();
}

void ScreenGroupManagementWidget::buildScreenGrid(int rows, int columns)
{
    // 64 bits: a stored size is whatever the file says, and the tile positions are
    // products of it.
    const qint64 w = m_pScreenWidthEdit->text().trimmed().toLongLong();
    const qint64 h = m_pScreenHeightEdit->text().trimmed().toLongLong();
    const int group = currentGroup();
    const int screen = m_pScreenIdSpin->value();
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->clearGroupScreenPage(group, screen);
    // Only walls within the editor's own ranges get tiles; with them every position
    // and the wall's size fit in an int.
    if (w < 1 || w > WallConfigCodec::kMaxScreenSide || h < 1 || h > WallConfigCodec::kMaxScreenSide || rows < 1
        || rows > WallConfigCodec::kMaxRows || columns < 1 || columns > WallConfigCodec::kMaxColumns) {
        qWarning() << "ScreenGroupManagementWidget::buildScreenGrid---wall refused, outside the editor's ranges:"
                   << rows << "x" << columns << "screens of" << m_pScreenWidthEdit->text().left(20) << "x"
                   << m_pScreenHeightEdit->text().left(20);
        return;
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int i = r * columns + c;
            SCREEN_CONF s;
            s.nIndexScreen = i;
            s.nIndexScreenGroup = group;
            s.nIndexPage = screen;
            s.nRow = r;
            s.nColumn = c;
            s.nX = int(c * w);
            s.nY = int(r * h);
            s.nWidth = int(w);
            s.nHeight = int(h);
            s.scale = 1.0;
            model->setScreenPageConf(group, screen, i, s);
        }
    }
}

void ScreenGroupManagementWidget::switchToSpliceMode()
{
    curWallMode = VWP::SPLICESCREEN;
    ++m_nFormMuted;
    m_pRowSpin->setEnabled(true);
    m_pColumnSpin->setEnabled(true);
    m_pScreenWidthEdit->setEnabled(true);
    m_pScreenHeightEdit->setEnabled(true);
    closeAllMapWindows();
    refillGroupCombo();
    m_spliceManagementBut->setChecked(true);
    m_pScreenWidthEdit->setText("1920");
    m_pScreenHeightEdit->setText("1080");
    m_pScreenIdSpin->setRange(1, 576);
    --m_nFormMuted;
}

void ScreenGroupManagementWidget::refillGroupCombo()
{
    ++m_nFormMuted;
    const QString current = m_pGroupCombo->currentText();
    m_pGroupCombo->clear();
    int position = 0;
    const QList<QTreeWidgetItem *> groups = m_pTree->getTopLevelItemList();
    for (QTreeWidgetItem *g : groups) {
        if (g->text(0).isEmpty())
            continue;
        ++position;
        m_pGroupCombo->addItem(g->text(0));
        m_pGroupCombo->setItemData(position - 1, position, Qt::UserRole);
        m_pGroupCombo->setItemData(position - 1, g->text(0), Qt::UserRole + 1);
    }
    const int index = m_pGroupCombo->findText(current);
    if (index >= 0)
        m_pGroupCombo->setCurrentIndex(index);
    --m_nFormMuted;
}

void ScreenGroupManagementWidget::setWindowEditEnabled(bool enabled)
{
    for (QLineEdit *e : {m_pBindIpEdit, m_pXEdit, m_pYEdit, m_pWidthEdit, m_pHeightEdit})
        e->setEnabled(enabled);
    for (QPushButton *b : {m_newSingleScreenBut, m_modifyBut, m_deleteBut})
        b->setEnabled(enabled);
}

QTreeWidgetItem *ScreenGroupManagementWidget::wallEntry(int group, int screenNumber) const
{
    QTreeWidgetItem *groupRow = m_pTree->topLevelItem(group - 1);
    if (!groupRow)
        return nullptr;
    for (int c = 0; c < groupRow->childCount(); ++c) {
        QTreeWidgetItem *child = groupRow->child(c);
        if (child->data(0, kIndexRole).toInt() == screenNumber && !child->data(0, kNodeConfigRole).isNull())
            return child;
    }
    return nullptr;
}

QStringList ScreenGroupManagementWidget::storedAddresses(int group, int screenNumber) const
{
    QStringList addresses;
    WallConfigCodec::NodeConfig c;
    if (WallConfigCodec::parseNodeConfig(m_nodeConfigMap.value(group).value(screenNumber), &c)) {
        for (const WallConfigCodec::WallWindow &w : qAsConst(c.windows)) {
            if (!w.bindIp.isEmpty() && !addresses.contains(w.bindIp))
                addresses.append(w.bindIp);
        }
    }
    return addresses;
}

MScreenViewWidget *ScreenGroupManagementWidget::liveWallView() const
{
    auto *peer = dynamic_cast<WallViewLinkPeer *>(LinkPeers::wall());
    return peer ? peer->view() : nullptr;
}

// ---- File -----------------------------------------------------------------------------------

void ScreenGroupManagementWidget::refreshTreeListRight(bool reprogram)
{
    if (m_bBusy)
        return;
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    ++m_nFormMuted;
    m_usedUuidList.clear();
    const QString current = m_pGroupCombo->currentText();
    m_pGroupCombo->clear();
    model->clearIpList();
    // Items go with the tree: nothing may point at them afterwards.
    m_curTreeItem = nullptr;
    m_pTree->clearPressedItems();
    m_pTree->clear();
    m_nodeConfigMap.clear();

    QList<WallLayoutFile::OutputGroup> groups = WallLayoutFile::readGroups(QString::fromLatin1(WallLayoutFile::kLayoutFile));
    // A first installation has no file: the eight default groups make the editor usable.
    if (groups.isEmpty())
        groups = WallLayoutFile::defaultGroups(FHelper::nLanguage);

    QList<WallConfigCodec::Programming> programs;
    const QList<WallConfigCodec::Subnet> subnets = reprogram ? localSubnets() : QList<WallConfigCodec::Subnet>();
    QStringList refusedAddresses;
    QStringList refusedWalls;
    QStringList unprogrammed;
    int walls = 0;
    QFont groupFont = font();
    groupFont.setWeight(75);
    groupFont.setPixelSize(14);
    QFont wallFont = font();
    wallFont.setPixelSize(13);
    for (int p = 0; p < groups.size(); ++p) {
        const WallLayoutFile::OutputGroup &g = groups.at(p);
        const QString name = WallLayoutFile::shownGroupName(g.name, p + 1, FHelper::nLanguage);
        if (HomePagePeer *home = PagePeers::homePage())
            home->renameOutputGroup(p < WallLayoutFile::kGroupCount ? tr("输出分组%1").arg(p + 1) : QString(), name);
        m_pGroupCombo->addItem(name);
        m_pGroupCombo->setItemData(p, p + 1, Qt::UserRole);
        m_pGroupCombo->setItemData(p, name, Qt::UserRole + 1);

        auto *groupRow = new QTreeWidgetItem(m_pTree, QStringList(name));
        groupRow->setToolTip(0, name);
        groupRow->setData(0, kGroupRole, -1);
        groupRow->setData(0, kIndexRole, g.index);
        groupRow->setData(0, kNodeConfigRole, name);
        groupRow->setFont(0, groupFont);

        for (const QString &text : g.walls) {
            auto *child = new QTreeWidgetItem(groupRow);
            child->setForeground(0, Qt::white);
            child->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
            WallConfigCodec::NodeConfig c;
            if (!WallConfigCodec::parseNodeConfig(text, &c))
                continue;
            ++walls;
            // Sorted once at the end: sorting and logging the whole list for every
            // wall made a large file cost minutes and the day's log.
            m_usedUuidList.append(c.wallId);
            child->setText(0, c.name);
            child->setFont(0, wallFont);
            child->setData(0, kGroupRole, c.group);
            child->setData(0, kIndexRole, QString::number(c.screenNumber));
            child->setData(0, kNodeConfigRole, text);
            m_nodeConfigMap[c.group][c.screenNumber] = text;

            // A wall with more windows than the wall view holds stays in the tree and
            // the file as it is, but the wall model and the nodes never get it.
            if (WallConfigCodec::windowCount(c) > WallConfigCodec::kMaxWindows) {
                refusedWalls << c.name.left(40);
                continue;
            }
            qDebug() << "753---wall" << c.wallId << "totalWidth = " << c.totalWidth()
                     << "totalHeigh = " << c.totalHeight();

            SCREEN_MAP_CONF record = model->getGroupSpliceWallConf(c.group);
            QList<WINDOW_CONF> windows;
            const QList<WallConfigCodec::WallWindow> parts = WallConfigCodec::readWindows(c.windowsText, false);
            for (const WallConfigCodec::WallWindow &w : parts) {
                WINDOW_CONF rec;
                rec.nBindIp = w.bindIp;
                rec.nX = w.x;
                rec.nY = w.y;
                rec.nWidth = w.width;
                rec.nHeight = w.height;
                windows.append(rec);
                if (!w.bindIp.isEmpty()) {
                    m_ipWallNameMap.insert(w.bindIp, c.name);
                    model->addIp(w.bindIp);
                }
            }
            if (reprogram) {
                const QString problem = WallConfigCodec::recordProblem(c);
                if (problem.isEmpty())
                    programs += WallConfigCodec::reprogramming(c, subnets, &refusedAddresses);
                else
                    unprogrammed << QStringLiteral("%1 (%2)").arg(c.name.left(40), problem);
            }
            record.nWinConfList = windows;
            model->setSpliceWallConf(c.group, record);
        }
        groupRow->setExpanded(true);
    }
    std::sort(m_usedUuidList.begin(), m_usedUuidList.end());
    qDebug() << "582----refreshTreeListRight---" << groups.size() << "groups," << walls << "walls,"
             << model->getIpList().size() << "bound outputs";
    if (!refusedWalls.isEmpty())
        qWarning().noquote() << "ScreenGroupManagementWidget::refreshTreeListRight---" << refusedWalls.size()
                             << "stored walls hold more than" << WallConfigCodec::kMaxWindows
                             << "windows and were not loaded, first:"
                             << refusedWalls.mid(0, 3).join(QStringLiteral(", "));
    const int index = m_pGroupCombo->findText(current);
    if (index >= 0)
        m_pGroupCombo->setCurrentIndex(index);
    m_pTree->expandAll();
    --m_nFormMuted;

    if (!unprogrammed.isEmpty())
        qWarning().noquote() << "ScreenGroupManagementWidget::refreshTreeListRight---" << unprogrammed.size()
                             << "stored walls are outside the editor's ranges and are not programmed, first:"
                             << unprogrammed.mid(0, 3).join(QStringLiteral(", "));
    if (!refusedAddresses.isEmpty())
        qWarning().noquote() << "ScreenGroupManagementWidget::refreshTreeListRight---" << refusedAddresses.size()
                             << "stored outputs are no unicast node address and get no command, first:"
                             << refusedAddresses.mid(0, 5).join(QStringLiteral(", "));
    // The client uses at most the registry's number of output nodes; a file that asks
    // for more programmings than that is not worth a blocked page for minutes.
    if (programs.size() > MSubCardManage::kMaxOutputNodes) {
        qWarning() << "ScreenGroupManagementWidget::refreshTreeListRight---" << programs.size()
                   << "outputs to program, only the first" << MSubCardManage::kMaxOutputNodes << "are";
        programs = programs.mid(0, MSubCardManage::kMaxOutputNodes);
    }

    // Sent once the tree stands: the pauses run other handlers, which must find the
    // page complete. A close request or a signal that arrives in a pause ends it.
    if (programs.isEmpty())
        return;
    m_bBusy = true;
    UdpCommunication *link = UdpCommunication::getInstance();
    int sent = 0;
    for (const WallConfigCodec::Programming &p : qAsConst(programs)) {
        if (CloseRequest::isSet())
            break;
        link->send(p.address, Protocol::kWallPort, p.setVideoWall);
        FHelper::Sleep(5);
        if (CloseRequest::isSet())
            break;
        link->send(p.address, Protocol::kWallPort, p.setWindows);
        ++sent;
    }
    if (sent < programs.size())
        qWarning() << "ScreenGroupManagementWidget::refreshTreeListRight---closing: re-programming ended after"
                   << sent << "of" << programs.size() << "outputs";
    m_bBusy = false;
}

void ScreenGroupManagementWidget::readOutputGroupList()
{
    m_pOutputList->clearContents();
    m_pOutputList->setRowCount(0);
    m_uuidRows.clear();
    const QStringList rows = WallLayoutFile::readRows(QString::fromLatin1(WallLayoutFile::kListFile));
    for (const QString &text : rows) {
        const WallConfigCodec::RowData row = WallConfigCodec::parseRowData(text);
        const QString address = row.cells.value(2);
        if (!address.isEmpty())
            m_ipWallNameMap.insert(address, row.cells.value(3));
        insertRowData(row.cells, row.uuid);
    }
    m_spliceManagementBut->setChecked(true);
}

bool ScreenGroupManagementWidget::saveOutputGroupLayout()
{
    const QString name = m_pNameEdit->text().trimmed();
    if (name.isEmpty()) {
        notice(tr("屏幕名称不能为空！"), FHelper::ErrorNotice);
        return false;
    }
    if (!WallConfigCodec::isStorableName(name)) {
        notice(tr("名称不能包含 ; , # $ 字符！"), FHelper::ErrorNotice);
        return false;
    }
    const int group = currentGroup();
    const int screen = m_pScreenIdSpin->value();
    QTreeWidgetItem *groupRow = m_pTree->topLevelItem(group - 1);
    if (group < 1 || !groupRow) {
        notice(tr("未找到输出分组，保存失败！"), FHelper::ErrorNotice);
        return false;
    }
    const int uuid = m_pUuidSpin->value();
    const QList<WINDOW_CONF> records = openWindowRecords();

    WallConfigCodec::NodeConfig config;
    config.group = group;
    config.screenNumber = screen;
    config.name = name;
    config.rows = m_pRowSpin->value();
    config.columns = m_pColumnSpin->value();
    config.screenWidth = m_pScreenWidthEdit->text().trimmed();
    config.screenHeight = m_pScreenHeightEdit->text().trimmed();
    config.wallId = uuid;
    for (const WINDOW_CONF &r : records)
        config.windows.append({r.nBindIp, r.nX, r.nY, r.nWidth, r.nHeight});
    const QString text = WallConfigCodec::formatNodeConfig(config);

    QTreeWidgetItem *entry = nullptr;
    for (int c = 0; c < groupRow->childCount() && !entry; ++c) {
        if (groupRow->child(c)->data(0, kIndexRole).toInt() == screen)
            entry = groupRow->child(c);
    }
    // An identifier of another stored wall is refused whatever that wall binds: two
    // walls with one identifier would take each other's scene commands.
    if (entry) {
        const QStringList old = entry->data(0, kNodeConfigRole).toString().split(';');
        const bool hadId = old.size() >= 8;
        const int oldId = hadId ? old.at(7).trimmed().toInt() : 0;
        if (hadId)
            m_usedUuidList.removeOne(oldId);
        if (m_usedUuidList.contains(uuid)) {
            if (hadId) {
                m_usedUuidList.append(oldId);
                std::sort(m_usedUuidList.begin(), m_usedUuidList.end());
            }
            notice(tr("当前uuid已经使用！"), FHelper::ErrorNotice);
            return false;
        }
    } else if (m_usedUuidList.contains(uuid)) {
        notice(tr("当前uuid已经使用！"), FHelper::ErrorNotice);
        return false;
    }
    m_usedUuidList.append(uuid);
    std::sort(m_usedUuidList.begin(), m_usedUuidList.end());

    if (!entry) {
        entry = new QTreeWidgetItem(groupRow);
        entry->setForeground(0, Qt::white);
        entry->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
        QFont f = font();
        f.setPixelSize(13);
        entry->setFont(0, f);
        entry->setData(0, kGroupRole, group);
        entry->setData(0, kIndexRole, screen);
    }
    entry->setText(0, name);
    entry->setToolTip(0, name);
    entry->setData(0, kNodeConfigRole, text);

    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    SCREEN_MAP_CONF record = model->getGroupSpliceWallConf(group);
    record.nWinConfList = records;
    qDebug() << "1---saveOutputGroupLayout---outPutScreenMapConf.nWidth = " << record.nWidth
             << "outPutScreenMapConf.nHeight = " << record.nHeight;
    model->setSpliceWallConf(group, record);
    m_nodeConfigMap[group][screen] = text;
    return true;
}

QStringList ScreenGroupManagementWidget::saveOutputGroupConfig()
{
    QStringList failed;
    const QList<QTreeWidgetItem *> groupRows = m_pTree->getTopLevelItemList();
    // Only the eight groups are written, so a damaged read never shrinks the files.
    if (groupRows.size() != WallLayoutFile::kGroupCount)
        return failed;
    QList<WallLayoutFile::OutputGroup> groups;
    for (const QTreeWidgetItem *row : groupRows) {
        WallLayoutFile::OutputGroup g;
        g.index = row->data(0, kIndexRole).toInt();
        g.name = row->text(0);
        for (int c = 0; c < row->childCount(); ++c) {
            const QString text = row->child(c)->data(0, kNodeConfigRole).toString();
            if (!text.isEmpty())
                g.walls.append(text);
        }
        groups.append(g);
    }
    if (!WallLayoutFile::writeGroups(QString::fromLatin1(WallLayoutFile::kLayoutFile), groups))
        failed << QString::fromLatin1(WallLayoutFile::kLayoutFile);

    QStringList rows;
    for (int r = 0; r < m_pOutputList->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < kColumns; ++c) {
            const QTableWidgetItem *item = m_pOutputList->item(r, c);
            cells.append(item ? item->text() : QString());
        }
        const QTableWidgetItem *first = m_pOutputList->item(r, 0);
        rows.append(WallConfigCodec::formatRowData(cells, first ? first->data(kUuidRole).toString() : QString()));
    }
    if (!WallLayoutFile::writeRows(QString::fromLatin1(WallLayoutFile::kListFile), rows))
        failed << QString::fromLatin1(WallLayoutFile::kListFile);
    return failed;
}

QStringList ScreenGroupManagementWidget::saveAllConfig()
{
    SettingsSave::clearFailures();
    QStringList failed = saveOutputGroupConfig();
    MSubCardManage::getInstance()->saveOutIpMapId();
    MSenceManage::getInstance()->savePreviewSceneConfig();
    MSubCardManage::getInstance()->saveInputSourceMap();
    MScreenGroupManage::getInstance()->saveScreenModeConfig();
    if (NodePagePeer *page = PagePeers::inputNodePage())
        page->writeNodeTable();
    if (NodePagePeer *page = PagePeers::outputNodePage())
        page->writeNodeTable();
    // Every writer reports its failure there; the names as the operator knows them.
    const QStringList reported = SettingsSave::failures();
    for (const QString &file : reported) {
        const QString name = QDir::current().relativeFilePath(file);
        if (!failed.contains(name))
            failed.append(name);
    }
    return failed;
}

void ScreenGroupManagementWidget::noticeSaveFailures(const QStringList &files)
{
    if (files.isEmpty())
        return;
    QStringList names;
    for (const QString &file : files)
        names << QDir::toNativeSeparators(file);
    notice(tr("配置文件保存失败：%1").arg(names.join(QStringLiteral(", "))), FHelper::ErrorNotice);
}
