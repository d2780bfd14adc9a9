/*
 * Builds the wall editor page and moves walls between the store and the screen. Choosing a tree
 * row, group or screen number parses the stored text into the form, lays out the tiles and opens
 * the windows; saving formats the form and open windows back into text. refreshTreeListRight
 * rebuilds the tree and the shared wall model from the file and can re-program the outputs. Two
 * locks order this: m_formMuted stops form changes made by code from loading a wall, and m_busy
 * turns handlers away while a command sequence pauses.
 */
#include "screengroupmanagementwidget.h"

#include "closerequest.h"
#include "cwindowmapwidget.h"
#include "fhelper.h"
#include "mscreengroupmanage.h"
#include "mscreenmapviewwidget.h"
#include "mscreenviewwidget.h"
#include "msubcardmanage.h"
#include "outputnodelist.h"
#include "pagepeers.h"
#include "planrunner.h"
#include "protocol/wallconfigcodec.h"
#include "protocol/wallplans.h"
#include "splicingscreentreewidget.h"
#include "udpcommunication.h"
#include "walllayoutfile.h"
#include "wallstore.h"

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
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Group rows: -1 in Qt::UserRole, the stored index in the next role. Wall entries:
// group and screen number; their texts are the WallStore's.
constexpr int kGroupRole = Qt::UserRole;
// For a wall row this is the screen number, written as a string when the file is loaded and as an
// int when a wall is saved. Readers use toInt(), which takes both.
constexpr int kIndexRole = Qt::UserRole + 1;

// The IPv4 subnets of this host's interfaces: their network and broadcast addresses
// are no node's.
QList<WallConfigCodec::Subnet> localSubnets()
{
    // An interface with several addresses gives one entry for each IPv4 address. The network is
    // the address masked bit by bit: a last byte of 20 under a mask byte of 0 becomes 0.
    QList<WallConfigCodec::Subnet> subnets;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const QList<QNetworkAddressEntry> entries = i.addressEntries();
        for (const QNetworkAddressEntry &e : entries) {
            // The mask arithmetic below works on 32-bit addresses, so IPv6 entries are left out.
            if (e.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            const quint32 mask = e.netmask().toIPv4Address();
            subnets.append({e.ip().toIPv4Address() & mask, mask});
        }
    }
    return subnets;
}
} // namespace

// Set by getInstance and cleared by the destructor, so it does not dangle whichever way the page
// is deleted.
ScreenGroupManagementWidget *ScreenGroupManagementWidget::s_instance = nullptr;

// Deleting a null pointer does nothing, so this may be called without a page. The next getInstance
// builds a new one.
void ScreenGroupManagementWidget::resetInstance()
{
    delete s_instance; // the destructor clears the pointer
}

// Creates the page on first use and without a parent. The second test, under the mutex, keeps a
// caller that had to wait there from creating another one.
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

// The order matters: initLayout places the widgets initUi made, and initConnections searches for
// buttons that must exist by then. Signals are connected last, so the values set in initUi do not
// start a load.
ScreenGroupManagementWidget::ScreenGroupManagementWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("ScreenGroupManagementWidget");
    setAttribute(Qt::WA_StyledBackground);
    curWallMode = VWP::SPLICESCREEN;

    initUi();
    initLayout();
    initConnections();
    // The page is registered as the map's host before the first refresh and as the link's peer
    // after it, when the tree is filled. The refresh with false loads the tree and the wall model
    // without programming outputs.
    Peers<MapViewHost>::set(this);
    refreshTreeListRight(false);
    Peers<LinkWallEditorPeer>::set(this);
}

ScreenGroupManagementWidget::~ScreenGroupManagementWidget()
{
    // Unregistered first, so nobody finds this page through Peers while it is being taken apart.
    Peers<LinkWallEditorPeer>::remove(this);
    Peers<MapViewHost>::remove(this);
    // The constructor can also be called directly; such a page leaves the shared pointer alone.
    if (s_instance == this)
        s_instance = nullptr;
}

// ---- Widgets --------------------------------------------------------------------------------

void ScreenGroupManagementWidget::initUi()
{
    const bool english = FHelper::nLanguage == 1;
    // The name is more than a label: onButClicked chooses the action by it.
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
    // A width of 0 leaves the edit without a fixed size, as the five edits of the side panel need
    // to fill their grid column.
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
    // Enabled by a click on a wall row; a group row, or the deletion itself, disables it again.
    m_deleteScreenGroupBtn->setEnabled(false);

    m_pGroupCombo = new QComboBox(this);
    m_pGroupCombo->setObjectName("groupComboBox");
    m_pGroupCombo->setMinimumWidth(120);
    // With a QStyledItemDelegate the style sheet's item rules also apply to the entries of the
    // popup list.
    m_pGroupCombo->setItemDelegate(new QStyledItemDelegate(m_pGroupCombo));
    m_pScreenIdLabel = makeLabel(tr("屏号:"));
    m_pScreenIdSpin = makeSpin("screenIdSpinBox", 1, 576, 60);
    m_pScreenIdSpin->setValue(1);
    // Hidden, but still part of the page's state: together with currentGroup() its value says
    // which stored wall the form stands for.
    m_pScreenIdLabel->hide();
    m_pScreenIdSpin->hide();
    m_pNameEdit = makeEdit("wallNameEdit", 100, 25);
    // The spins clamp what is set: 12 rows would show as 8. As the layout and the saved text read
    // the spins, they get the clamped number.
    m_pRowSpin = makeSpin("rowSpinBox", 1, 8, 60);
    m_pColumnSpin = makeSpin("columnSpinBox", 1, 14, 60);
    m_pScreenWidthEdit = makeEdit("screenWidthEdit", 70, 25);
    m_pScreenHeightEdit = makeEdit("screenHeightEdit", 70, 25);
    m_pScreenWidthEdit->setText("1920");
    m_pScreenHeightEdit->setText("1080");
    m_newBuiltBut = makeButton(tr("配置"), "newBuiltBut", 70);

    // A button used as a heading. It is connected like the others, but onButClicked has no branch
    // for its name.
    m_pOutputCaption = new QPushButton(tr("输出列表"), this);
    m_pOutputCaption->setObjectName("outputListCaption");
    m_pOutputCaption->setProperty("Type", "HeaderBtn");
    m_pOutputCaption->setStyleSheet("QPushButton{border: none;}");

    // OutputNodeList makes the table and answers for its rows; m_pOutputList is a second pointer
    // to it, used for placing it and for asking whether it is empty.
    m_outputs = new OutputNodeList(this);
    m_pOutputList = m_outputs->table();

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
    // Results, not input: setSplicingLayout writes them from the map's wall size, and applyWall
    // reads them back.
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
    // As wide as the tree column below, so the mode button starts where the right-hand part
    // begins.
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
    // Three buttons of at least 60 px, two gaps of 6 and margins of 6 on both sides make 204 px,
    // which leaves 26 for the panel's own margins. A wider button or a fourth one would not fit.
    m_pWidgetLeft->setFixedWidth(230);
    auto *panel = new QVBoxLayout(m_pWidgetLeft);
    panel->setSpacing(12);
    panel->addWidget(m_pSingleCaption);
    auto *grid = new QGridLayout();
    grid->setSpacing(10);
    grid->setContentsMargins(6, 6, 6, 6);
    // Label and edit are paired here, and the position in the list is the grid row.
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
    // The search is recursive, so it also reaches buttons that the layouts have moved into child
    // widgets. A button created after this call has to be connected by hand.
    const QList<QPushButton *> buttons = findChildren<QPushButton *>();
    for (QPushButton *b : buttons)
        connect(b, &QPushButton::clicked, this, &ScreenGroupManagementWidget::onButClicked);
    connect(m_pTree, &QTreeWidget::itemClicked, this, &ScreenGroupManagementWidget::onTreeItemClicked);
    // Both signals also fire when code changes the value, not just the user. That is why code that
    // fills the form holds m_formMuted.
    connect(m_pGroupCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ScreenGroupManagementWidget::onComboBoxIndexChanged);
    connect(m_pScreenIdSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ScreenGroupManagementWidget::onSpinBoxvalueChanged);
}

void ScreenGroupManagementWidget::showEvent(QShowEvent *event)
{
    // The flag turns true once the first show is done. Later shows return early and keep the form,
    // the map and the list as they were left.
    QWidget::showEvent(event);
    if (m_bFirstShow)
        return;
    // The output rows are read first, then the tree is loaded again, which also enters the wall
    // names by address.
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
    m_outputs->insertRowData(cells, data);
}

void ScreenGroupManagementWidget::insertTabelData(int row, int column, const QString &text, const QString &data)
{
    m_outputs->insertTabelData(row, column, text, data);
}

// Starts a new search for output nodes. The old rows are hidden, not removed, and come back as
// their nodes answer.
void ScreenGroupManagementWidget::getOutputNodeList()
{
    m_outputs->hideAll();
    UdpCommunication *link = UdpCommunication::getInstance();
    // A scan still running is ended before the new one is set up, and the registry is emptied
    // before the request goes out. Emptied afterwards, it could lose nodes that had already
    // answered.
    link->endScan();
    link->setScanFollowUp(Protocol::NodeSide::Output, false);
    // A search starts from what answers now. The list stays bounded all the same: a
    // full list gives up rows of nodes the registry no longer holds first.
    MSubCardManage::getInstance()->clearOutputCards();
    link->sendDiscovery(Protocol::NodeSide::Output);
}

void ScreenGroupManagementWidget::setOutputNodeRow(const QStringList &fields)
{
    m_outputs->setNodeRow(fields);
}

void ScreenGroupManagementWidget::refreshBindMarks()
{
    m_outputs->refreshBindMarks();
}

void ScreenGroupManagementWidget::sortTableByCol(int column)
{
    m_outputs->sortByColumn(column);
}

QMap<QString, QString> ScreenGroupManagementWidget::ipWallNameMap() const
{
    return m_outputs->wallNames();
}

// ---- Binding --------------------------------------------------------------------------------

void ScreenGroupManagementWidget::bindWindow(CWindowMapWidget *window)
{
    if (!window)
        return;
    // Gives the window the output selected in the list and shows the window in the side panel. A
    // bound output is refused before anything changes, so its wall keeps it.
    bool bound = false;
    const QString address = m_outputs->selectedAddress(&bound);
    if (bound) {
        notice(tr("当前IP已经绑定!"), FHelper::ErrorNotice);
        return;
    }
    if (!address.isEmpty()) {
        // An address belongs to one window of the map. If window 1 holds A, not applied yet and so
        // not marked as bound, and A is now given to window 2, window 1 loses it here.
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
        // The output may have been unbound earlier in this session. Its pending release is
        // withdrawn, or the next "确定" would plan to release an output that is in use again.
        m_unbindIpList.removeOne(address);
    }
    // The panel is filled even when no output was selected, so the call also serves to show a
    // window's values. Fractions are cut off: 199.7 appears as 199.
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
    // The group's position counted from 1, as the filling code stored it in the entry. An empty
    // chooser gives 0, which saveOutputGroupLayout refuses.
    return m_pGroupCombo->currentData(Qt::UserRole).toInt();
}

int ScreenGroupManagementWidget::pageScreenNumber() const
{
    return m_pScreenIdSpin->value();
}

void ScreenGroupManagementWidget::onTreeItemClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (m_busy.isLocked() || !item)
        return;
    // Remembered for renameGroup. It has to be reset wherever the tree's rows are deleted.
    m_curTreeItem = item;
    // The pending releases belong to the wall shown so far and must not be applied to the next
    // one.
    m_unbindIpList.clear();
    // The setters below would otherwise fire the chooser and spin handlers, which close the
    // windows and load a wall while the form is half filled.
    GuardLocker muted(m_formMuted, this);
    if (QTreeWidgetItem *groupRow = item->parent()) {
        m_deleteScreenGroupBtn->setEnabled(true);
        // The store finds a wall by its group's position, from 1, and its screen number. The row's
        // text plays no part, so equal wall names do not matter.
        const QString text = m_store.wall(m_pTree->indexOfTopLevelItem(groupRow) + 1,
                                          item->data(0, kIndexRole).toInt());
        WallConfigCodec::NodeConfig c;
        if (WallConfigCodec::parseNodeConfig(text, &c)) {
            qDebug() << "groupIndex.toInt() " << c.group - 1;
            // Comes before the fields are filled because it refills the chooser and sets the
            // screen size back to 1920 by 1080.
            switchToSpliceMode();
            m_spliceManagementBut->setChecked(true);
            setWindowEditEnabled(true);
            // A wall row starts a search just when the list has no rows at all, whereas a group
            // row starts one with each click.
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
            // Reads rows, columns and screen size from the form, so those have to be set by now.
            // It also clears the map, so the stored windows can be opened only after it.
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
        // A group row prepares a new wall: 1x1 with the default screen size, named after the
        // group, with a proposed identifier. Nothing is stored before "确定".
        getOutputNodeList();
        switchToSpliceMode();
        m_pRowSpin->setValue(1);
        m_pColumnSpin->setValue(1);
        m_pNameEdit->setText(m_pGroupCombo->currentText());
        setSplicingLayout(false);
        setWindowEditEnabled(true);
        proposeWallId();
    }
}

void ScreenGroupManagementWidget::onComboBoxIndexChanged(int index)
{
    Q_UNUSED(index)
    if (m_formMuted.isLocked() || m_busy.isLocked())
        return;
    closeAllMapWindows();
    // The map is empty at this point. A position outside the model's range loads nothing and
    // leaves the other fields as they are.
    const int group = currentGroup();
    if (group >= MScreenGroupManage::MinGroup && group <= MScreenGroupManage::MaxGroup)
        loadNodeConfig(m_store.wall(group, m_pScreenIdSpin->value()));
}

void ScreenGroupManagementWidget::onSpinBoxvalueChanged(int value)
{
    Q_UNUSED(value)
    if (m_formMuted.isLocked() || m_busy.isLocked())
        return;
    // Windows of the wall shown before go first; the text loaded next may be empty, which gives a
    // blank 1x1 form.
    closeAllMapWindows();
    loadNodeConfig(m_store.wall(currentGroup(), m_pScreenIdSpin->value()));
}

// Fills the form and the map from a stored text, or sets up a blank wall when the text is empty or
// does not parse. Unlike a click in the tree it leaves the current row, the pending releases and
// the output list alone.
void ScreenGroupManagementWidget::loadNodeConfig(const QString &text)
{
    GuardLocker muted(m_formMuted, this);
    WallConfigCodec::NodeConfig c;
    if (!text.isEmpty() && WallConfigCodec::parseNodeConfig(text, &c)) {
        m_pNameEdit->setText(c.name);
        m_pRowSpin->setValue(c.rows);
        m_pColumnSpin->setValue(c.columns);
        m_pUuidSpin->setValue(c.wallId);
        // Width and height are used as a pair: if one is missing, both are replaced by the
        // default.
        if (!c.screenWidth.isEmpty() && !c.screenHeight.isEmpty()) {
            m_pScreenWidthEdit->setText(c.screenWidth);
            m_pScreenHeightEdit->setText(c.screenHeight);
        } else {
            m_pScreenWidthEdit->setText("1920");
            m_pScreenHeightEdit->setText("1080");
            proposeWallId();
        }
        // Same order as after a click in the tree: fields, then tiles, then windows, since each
        // step builds on the one before.
        setSplicingLayout(false);
        openStoredWindows(c.windowsText);
    } else {
        m_pRowSpin->setValue(1);
        m_pColumnSpin->setValue(1);
        m_pNameEdit->setText(m_pGroupCombo->currentText());
        setSplicingLayout(false);
        proposeWallId();
    }
}

void ScreenGroupManagementWidget::openStoredWindows(const QString &windowsField)
{
    // The map holds no more windows than its pool; a stored field may claim millions.
    const QString kept = windowsField.section(QLatin1Char(','), 0, WallConfigCodec::kMaxWindows - 1);
    // section() counts from 0 and includes its end, hence the - 1 above: a limit of 4 keeps parts
    // 0 to 3. The cut comes before the parsing, so an overlong field costs no list of windows.
    const QList<WallConfigCodec::WallWindow> windows = WallConfigCodec::readWindows(kept, true);
    for (const WallConfigCodec::WallWindow &w : windows)
        m_pMapView->openWindow(WallStore::windowRecord(w));
}

void ScreenGroupManagementWidget::proposeWallId()
{
    // Changes the spin and nothing else. The identifier is claimed when saveOutputGroupLayout
    // calls claimId, so a wall that is not saved uses none up.
    m_pUuidSpin->setValue(WallConfigCodec::proposeWallId(m_store.usedIds(), m_pUuidSpin->value()));
}

void ScreenGroupManagementWidget::closeAllMapWindows()
{
    // Walks its own copy of the list, because closing a window takes it off the map's open
    // windows.
    const QList<CWindowMapWidget *> open = m_pMapView->getOpenWindowList();
    for (CWindowMapWidget *w : open)
        m_pMapView->getcloseCWindowWidget(w);
}

QList<WINDOW_CONF> ScreenGroupManagementWidget::openWindowRecords() const
{
    // Copies of the records in the order of the open windows, so callers may keep them while
    // windows change or close.
    QList<WINDOW_CONF> records;
    const QList<CWindowMapWidget *> open = m_pMapView->getOpenWindowList();
    for (CWindowMapWidget *w : open)
        records.append(w->getWindowConf());
    return records;
}

WallForm::Layout ScreenGroupManagementWidget::formLayout() const
{
    // The size is taken as raw text, not as a number, so even a space typed after "配置" makes the
    // form differ from m_laidOut.
    return {m_pRowSpin->value(), m_pColumnSpin->value(), m_pScreenWidthEdit->text(), m_pScreenHeightEdit->text()};
}

void ScreenGroupManagementWidget::setSplicingLayout(bool openWindows)
{
    const int rows = m_pRowSpin->value();
    const int columns = m_pColumnSpin->value();
    const int screen = m_pScreenIdSpin->value();
    const int group = currentGroup();
    // Old windows go first, then the tiles are put into the model, and screenLayout draws the map
    // from there. The total size is known to the map after that, so it is read last.
    m_pMapView->clearWindows(group, true);
    buildScreenGrid(rows, columns);
    qDebug() << "curWallMode = " << curWallMode << "groupIndex = " << group << "nIndexScreen = " << screen;
    m_pMapView->screenLayout(group, screen, openWindows, curWallMode);
    m_pTotalWidthEdit->setText(QString::number(m_pMapView->virtualWallWidth()));
    m_pTotalHeightEdit->setText(QString::number(m_pMapView->virtualWallHeight()));
    // Remembers what the map was built from. applyWall compares it with the form and refuses to
    // store a wall that is not the one on the map.
    m_laidOut = formLayout();
}

void ScreenGroupManagementWidget::buildScreenGrid(int rows, int columns)
{
    // 64 bits: a stored size is whatever the file says, and the tile positions are
    // products of it.
    const qint64 w = m_pScreenWidthEdit->text().trimmed().toLongLong();
    // Text that is no number gives 0, which the range test below refuses.
    const qint64 h = m_pScreenHeightEdit->text().trimmed().toLongLong();
    const int group = currentGroup();
    const int screen = m_pScreenIdSpin->value();
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    // Cleared before the ranges are tested, so a refused wall leaves an empty page and not the
    // tiles of the wall shown before.
    model->clearGroupScreenPage(group, screen);
    // Only walls within the editor's own ranges get tiles; with them every position
    // and the wall's size fit in an int.
    if (w < 1 || w > WallConfigCodec::kMaxScreenSide || h < 1 || h > WallConfigCodec::kMaxScreenSide || rows < 1
        || rows > WallConfigCodec::kMaxRows || columns < 1 || columns > WallConfigCodec::kMaxColumns) {
        // The size texts are cut to 20 characters because a stored field may be of any length.
        qWarning() << "ScreenGroupManagementWidget::buildScreenGrid---wall refused, outside the editor's ranges:"
                   << rows << "x" << columns << "screens of" << m_pScreenWidthEdit->text().left(20) << "x"
                   << m_pScreenHeightEdit->text().left(20);
        return;
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Tiles are numbered row by row. With 3 columns, row 1 and column 2 give 1 * 3 + 2 =
            // 5; at 1920 by 1080 that tile lies at x 3840, y 1080.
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

// Brings the page to its starting state for editing a wall: no windows, a fresh chooser, the
// default size. What the form showed before is lost in part, so callers fill it afterwards.
void ScreenGroupManagementWidget::switchToSpliceMode()
{
    curWallMode = VWP::SPLICESCREEN;
    // Covers the refilled chooser and the setRange below, which could otherwise start a load.
    // refillGroupCombo takes the same lock again inside this one.
    GuardLocker muted(m_formMuted, this);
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
}

void ScreenGroupManagementWidget::refillGroupCombo()
{
    GuardLocker muted(m_formMuted, this);
    const QString current = m_pGroupCombo->currentText();
    m_pGroupCombo->clear();
    int position = 0;
    const QList<QTreeWidgetItem *> groups = m_pTree->getTopLevelItemList();
    for (QTreeWidgetItem *g : groups) {
        if (g->text(0).isEmpty())
            continue;
        ++position;
        m_pGroupCombo->addItem(g->text(0));
        // Entry 0 carries 1, entry 1 carries 2 and so on; currentGroup() returns this number and
        // the store uses it as the group.
        m_pGroupCombo->setItemData(position - 1, position, Qt::UserRole);
        m_pGroupCombo->setItemData(position - 1, g->text(0), Qt::UserRole + 1);
    }
    // The selection is carried over by text. When the text is gone, the first entry stays current,
    // because QComboBox selects the first item added to an empty box.
    const int index = m_pGroupCombo->findText(current);
    if (index >= 0)
        m_pGroupCombo->setCurrentIndex(index);
}

void ScreenGroupManagementWidget::setWindowEditEnabled(bool enabled)
{
    // Covers the edits and the three window buttons. The two unbind buttons are not switched here.
    for (QLineEdit *e : {m_pBindIpEdit, m_pXEdit, m_pYEdit, m_pWidthEdit, m_pHeightEdit})
        e->setEnabled(enabled);
    for (QPushButton *b : {m_newSingleScreenBut, m_modifyBut, m_deleteBut})
        b->setEnabled(enabled);
}

QTreeWidgetItem *ScreenGroupManagementWidget::wallEntry(int group, int screenNumber) const
{
    // Returns null for a position outside the tree, so group 0, from an empty chooser, asks for
    // row -1 and ends here without an entry.
    QTreeWidgetItem *groupRow = m_pTree->topLevelItem(group - 1);
    if (!groupRow)
        return nullptr;
    for (int c = 0; c < groupRow->childCount(); ++c) {
        QTreeWidgetItem *child = groupRow->child(c);
        if (child->data(0, kIndexRole).toInt() == screenNumber)
            return child;
    }
    return nullptr;
}

QStringList ScreenGroupManagementWidget::storedAddresses(int group, int screenNumber) const
{
    return m_store.addresses(group, screenNumber);
}

// ---- File -----------------------------------------------------------------------------------

void ScreenGroupManagementWidget::refreshTreeListRight(bool reprogram)
{
    // A refresh during a pause would delete the rows and reset the model under the running
    // sequence, so the request is dropped.
    if (m_busy.isLocked())
        return;
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    GuardLocker muted(m_formMuted, this);
    const QString current = m_pGroupCombo->currentText();
    m_pGroupCombo->clear();
    // The bound addresses are collected anew while the walls are loaded below, so those of walls
    // no longer in the file disappear.
    model->clearIpList();
    // Items go with the tree: nothing may point at them afterwards.
    m_curTreeItem = nullptr;
    m_pTree->clearPressedItems();
    m_pTree->clear();
    m_store.load(WallStore::readGroups(FHelper::nLanguage), FHelper::nLanguage);
    const QList<WallLayoutFile::OutputGroup> groups = m_store.groups();

    QList<WallConfigCodec::Programming> programs;
    // The host's interfaces are asked just when outputs are to be programmed; a plain reload has
    // no use for them.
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
        const QString &name = g.name;
        // Gives the home page the stored name in place of the standard one: for p = 0 that is
        // "输出分组1". Groups past the standard count have no such name and pass an empty string.
        if (HomePagePeer *home = Peers<HomePagePeer>::get())
            home->renameOutputGroup(p < WallLayoutFile::kGroupCount ? tr("输出分组%1").arg(p + 1) : QString(), name);
        m_pGroupCombo->addItem(name);
        m_pGroupCombo->setItemData(p, p + 1, Qt::UserRole);
        m_pGroupCombo->setItemData(p, name, Qt::UserRole + 1);

        auto *groupRow = new QTreeWidgetItem(m_pTree, QStringList(name));
        groupRow->setToolTip(0, name);
        groupRow->setData(0, kGroupRole, -1);
        groupRow->setData(0, kIndexRole, g.index);
        groupRow->setFont(0, groupFont);

        for (const QString &text : g.walls) {
            auto *child = new QTreeWidgetItem(groupRow);
            child->setForeground(0, Qt::white);
            child->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
            WallConfigCodec::NodeConfig c;
            WallConfigCodec::parseNodeConfig(text, &c); // the store keeps only walls that parse
            // Counted before the window limit is tested, so the summary in the log includes
            // refused walls.
            ++walls;
            child->setText(0, c.name);
            child->setFont(0, wallFont);
            child->setData(0, kGroupRole, c.group);
            child->setData(0, kIndexRole, QString::number(c.screenNumber));

            // A wall with more windows than the wall view holds stays in the tree and
            // the file as it is, but the wall model and the nodes never get it.
            if (WallConfigCodec::windowCount(c) > WallConfigCodec::kMaxWindows) {
                refusedWalls << c.name.left(40);
                continue;
            }
            qDebug() << "753---wall" << c.wallId << "totalWidth = " << c.totalWidth()
                     << "totalHeigh = " << c.totalHeight();

            const QList<WallConfigCodec::WallWindow> parts = WallStore::loadIntoModel(c, model);
            // Enters which wall uses which output. When two walls hold the same address, the one
            // loaded later gives the name.
            for (const WallConfigCodec::WallWindow &w : parts) {
                if (!w.bindIp.isEmpty())
                    m_outputs->setWallName(w.bindIp, c.name);
            }
            if (reprogram) {
                // A wall outside the editor's ranges is in the tree and the model by now and is
                // just left out of the programming. The commands are collected here and sent after
                // the tree is complete.
                const QString problem = WallConfigCodec::recordProblem(c);
                if (problem.isEmpty())
                    programs += WallConfigCodec::reprogramming(c, subnets, &refusedAddresses);
                else
                    unprogrammed << QStringLiteral("%1 (%2)").arg(c.name.left(40), problem);
            }
        }
        groupRow->setExpanded(true);
    }
    qDebug() << "582----refreshTreeListRight---" << groups.size() << "groups," << walls << "walls,"
             << model->getIpList().size() << "bound outputs";
    if (!refusedWalls.isEmpty())
        qWarning().noquote() << "ScreenGroupManagementWidget::refreshTreeListRight---" << refusedWalls.size()
                             << "stored walls hold more than" << WallConfigCodec::kMaxWindows
                             << "windows and were not loaded, first:"
                             << refusedWalls.mid(0, 3).join(QStringLiteral(", "));
    // The choice made before the refresh is restored by name while the form is still muted, so
    // this loads no wall.
    const int index = m_pGroupCombo->findText(current);
    if (index >= 0)
        m_pGroupCombo->setCurrentIndex(index);
    m_pTree->expandAll();
    // The form is consistent again. During the programming below it is m_busy that holds the
    // handlers back.
    muted.release();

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
        // Keeps the first ones in the order of the file and drops the rest from this run; their
        // walls remain loaded.
        programs = programs.mid(0, MSubCardManage::kMaxOutputNodes);
    }

    // Sent once the tree stands: the pauses run other handlers, which must find the
    // page complete. A close request or a signal that arrives in a pause ends it.
    if (programs.isEmpty())
        return;
    // Taken this late so that a refresh with nothing to send never locks the page.
    GuardLocker busy(m_busy, this);
    PlanRunner runner;
    runner.keepGoing = [] { return !CloseRequest::isSet(); };
    // The page may be deleted during a pause, so the code after this line uses local variables and
    // no member.
    runner.run(WallPlans::reprogram(programs), this);
    // The runner counts steps while the message speaks of outputs, so the number is converted. It
    // falls short of the list when the run was ended early.
    const int sent = WallPlans::reprogrammed(runner.stepsDone());
    if (sent < programs.size())
        qWarning() << "ScreenGroupManagementWidget::refreshTreeListRight---closing: re-programming ended after" << sent
                   << "of" << programs.size() << "outputs";
}

void ScreenGroupManagementWidget::readOutputGroupList()
{
    m_outputs->read();
    m_spliceManagementBut->setChecked(true);
}

bool ScreenGroupManagementWidget::saveOutputGroupLayout()
{
    // Checks the form and puts the wall into the tree, the model and the store. Each false has
    // shown its notice and comes before any of the three gets the new wall, so a refused save
    // leaves the old one in place. Writing the files is left to saveAllConfig.
    const QString name = m_pNameEdit->text().trimmed();
    if (name.isEmpty()) {
        notice(tr("屏幕名称不能为空！"), FHelper::ErrorNotice);
        return false;
    }
    // These characters would break up the stored text: a ";" in the name, for instance, would
    // shift the fields after it when the text is split again.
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
    // Fetched once, so the stored text and the model's record describe the same windows.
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
        config.windows.append(WallStore::storedWindow(r));
    const QString text = WallConfigCodec::formatNodeConfig(config);

    QTreeWidgetItem *entry = nullptr;
    for (int c = 0; c < groupRow->childCount() && !entry; ++c) {
        if (groupRow->child(c)->data(0, kIndexRole).toInt() == screen)
            entry = groupRow->child(c);
    }
    // An identifier of another stored wall is refused whatever that wall binds: two
    // walls with one identifier would take each other's scene commands.
    const QStringList old = entry ? m_store.wall(group, screen).split(';') : QStringList();
    // The identifier is field 7 counted from 0, so at least 8 fields are needed to read it.
    // claimId is told the wall's own former identifier, so saving a wall again under the same one
    // can be told apart from taking another wall's.
    const bool hadId = old.size() >= 8;
    if (!m_store.claimId(uuid, hadId, hadId ? old.at(7).trimmed().toInt() : 0)) {
        notice(tr("当前uuid已经使用！"), FHelper::ErrorNotice);
        return false;
    }

    // The row is created after the identifier has been accepted, so a refused save adds no row to
    // the tree.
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

    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    // Just the window list changes here; the other fields are set by applyWall in its record step,
    // which builds on this record.
    SCREEN_MAP_CONF record = model->getGroupSpliceWallConf(group);
    record.nWinConfList = records;
    qDebug() << "1---saveOutputGroupLayout---outPutScreenMapConf.nWidth = " << record.nWidth
             << "outPutScreenMapConf.nHeight = " << record.nHeight;
    model->setSpliceWallConf(group, record);
    // From here on storedAddresses() gives the new outputs. Whoever needs the former ones has to
    // read them before calling this method.
    m_store.setWall(group, screen, text);
    return true;
}

QStringList ScreenGroupManagementWidget::saveOutputGroupConfig()
{
    // The output rows are handed over with each save because the store does not hold them itself.
    // The result lists the files that could not be written and is empty on success.
    return m_store.save(m_outputs->storedRows());
}

QStringList ScreenGroupManagementWidget::saveAllConfig()
{
    return m_store.saveAll(m_outputs->storedRows());
}

void ScreenGroupManagementWidget::noticeSaveFailures(const QStringList &files)
{
    if (files.isEmpty())
        return;
    // All failed files go into one notice, with the path separators of the platform.
    QStringList names;
    for (const QString &file : files)
        names << QDir::toNativeSeparators(file);
    notice(tr("配置文件保存失败: %1").arg(names.join(QStringLiteral(", "))), FHelper::ErrorNotice);
}
