/*
 * Shows a screen group's scenes as picture tiles sorted by scene number and turns clicks, drags
 * and the context menu into commands for the group's decoder. The number stored under Qt::UserRole
 * ties a tile to its snapshot file, its MSenceManage records and the wall command.
 * requestSceneNames empties the list and asks the decoder for names; addSceneItem puts tiles in.
 * Dialogs and drags run nested event loops, so their handlers hold m_busy to keep one another out,
 * and those that go on afterwards first check that this widget still exists.
 */
#include "msencelistwidget.h"

#include "broadcastingwindow.h"
#include "busyoverlayguard.h"
#include "waiting_interface.h"
#include "fhelper.h"
#include "linkpeers.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "msencemanage.h"
#include "msencesavedialog.h"
#include "protocol/protocolconstants.h"
#include "protocol/wallcommands.h"
#include "scansetup.h"
#include "udpcommunication.h"
#include "wallhost.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

// Static, so one taker serves every list; while none is set, takeSnapshot does nothing.
MSenceListWidget::SnapshotTaker MSenceListWidget::s_snapshotTaker;

namespace {

// Relative to the working directory, as the snapshot paths are; shown for a scene that has no
// snapshot file.
const char kDefaultIcon[] = "style/image/video.jpg";

// Without a registered console peer the answer is group 1, so the handlers still have a group to
// work on.
int currentGroup()
{
    LinkConsolePeer *console = Peers<LinkConsolePeer>::get();
    return console ? console->currentGroupIndex() : 1;
}

QWidget *homeNoticeParent()
{
    LinkConsolePeer *console = Peers<LinkConsolePeer>::get();
    return console ? console->noticeParent() : nullptr;
}

// Gives 0 for a null item, and also for a tile that carries no number.
int sceneNumber(const QListWidgetItem *item)
{
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Sends text to the group's bound decoder; nothing without one.
void sendToWall(const SCREEN_MAP_CONF &wall, const QString &text)
{
    if (!wall.nBindIp.isEmpty())
        UdpCommunication::getInstance()->send(wall.nBindIp, Protocol::kWallPort, text);
}

} // namespace

MSenceListWidget::MSenceListWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MSenceListWidget"));
    setFixedWidth(150);

    m_pListWidget = new QListWidget(this);
    m_pListWidget->setSpacing(10);
    m_pListWidget->setIconSize(QSize(125, 70));
    m_pListWidget->setViewMode(QListView::IconMode);
    m_pListWidget->setFlow(QListView::LeftToRight);
    m_pListWidget->setMovement(QListView::Static);
    m_pListWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pListWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // An item view receives its mouse and context menu events on the viewport, so the filter has
    // to sit there and not on the list.
    m_pListWidget->viewport()->installEventFilter(this);

    m_pRoundButton = new QPushButton(tr("场景轮巡"), this);
    m_pSaveButton = new QPushButton(tr("场景保存"), this);
    m_pCallButton = new QPushButton(tr("场景调用"), this);
    m_pDeleteButton = new QPushButton(tr("场景删除"), this);
    m_pClearButton = new QPushButton(tr("场景清除"), this);

    m_pSnapTimer = new QTimer(this);
    // Starting a running timer again restarts its wait. Several scene calls in quick succession
    // therefore end in one snapshot, taken for the tile selected when the time is up.
    m_pSnapTimer->setSingleShot(true);
    connect(m_pSnapTimer, &QTimer::timeout, this, &MSenceListWidget::updateScenePreviewImage);

    initLayout();

    connect(m_pCallButton, &QPushButton::clicked, this, qOverload<>(&MSenceListWidget::onSenceCall));
    connect(m_pDeleteButton, &QPushButton::clicked, this, &MSenceListWidget::onSenceDel);
    connect(m_pClearButton, &QPushButton::clicked, this, &MSenceListWidget::onSenceClear);
    connect(m_pSaveButton, &QPushButton::clicked, this, &MSenceListWidget::onSenceSave);
    connect(m_pRoundButton, &QPushButton::clicked, this, &MSenceListWidget::onSenceRound);
    connect(m_pListWidget, &QListWidget::itemDoubleClicked, this,
            qOverload<QListWidgetItem *>(&MSenceListWidget::onSenceCall));
}

MSenceListWidget::~MSenceListWidget() = default;

void MSenceListWidget::setSnapshotTaker(SnapshotTaker taker)
{
    s_snapshotTaker = std::move(taker);
}

void MSenceListWidget::takeSnapshot(int id, int delayMs)
{
    // A copy: the taker pauses, and may be replaced meanwhile.
    const SnapshotTaker taker = s_snapshotTaker;
    if (taker)
        taker(id, delayMs);
}

QString MSenceListWidget::snapshotPath(int id)
{
    // Scene 7 gives data/snaps/7.jpg. The number alone makes the name; the group plays no part in
    // it.
    return QStringLiteral("data/snaps/%1.jpg").arg(id);
}

bool MSenceListWidget::nameHasSeparator(const QString &name)
{
    // One hit is enough to refuse a name: "Hall;2" is refused, "Hall 2" passes. An empty name has
    // no hit, so callers must test for that themselves.
    static const QString separators = QStringLiteral("\";,{}#");
    for (const QChar c : name) {
        if (separators.contains(c))
            return true;
    }
    return false;
}

QString MSenceListWidget::separatorNotice()
{
    return tr("名称不能包含字符 \" ; , { } #");
}

void MSenceListWidget::initLayout()
{
    auto *header = new QLabel(tr("场景列表"), this);
    header->setObjectName(QStringLiteral("SceneListHeadLabel"));
    header->setFixedSize(95, 30);
    header->setAlignment(Qt::AlignCenter);
    auto *headerRow = new QHBoxLayout;
    headerRow->addStretch();
    headerRow->addWidget(header);
    headerRow->addStretch();

    m_bodyWidget = new QWidget(this);
    m_bodyWidget->setObjectName(QStringLiteral("m_bodyWidget"));
    auto *body = new QVBoxLayout(m_bodyWidget);
    body->setContentsMargins(0, 0, 0, 0);
    // The list and buttons were created as children of this widget. Under m_bodyWidget they can be
    // hidden, shown or disabled as one block, while the header stays outside it.
    m_pListWidget->setParent(m_bodyWidget);
    body->addWidget(m_pListWidget);
    for (QPushButton *b : {m_pRoundButton, m_pSaveButton, m_pCallButton, m_pDeleteButton, m_pClearButton}) {
        b->setParent(m_bodyWidget);
        body->addWidget(b);
    }

    auto *column = new QVBoxLayout(this);
    column->setSpacing(6);
    column->setContentsMargins(6, 0, 6, 6);
    column->addLayout(headerRow);
    column->addWidget(m_bodyWidget);
}

void MSenceListWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QStyleOption option;
    // A plain QWidget subclass does not draw its style sheet background by itself; drawing
    // PE_Widget with an option filled from this widget makes those rules take effect.
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void MSenceListWidget::setWallView(MScreenViewWidget *view)
{
    m_wallView = view;
}

MScreenViewWidget *MSenceListWidget::wallView() const
{
    return m_wallView;
}

// Returns null when no tile has the number. Use it after an event loop has run, when an item
// pointer taken earlier may no longer be valid.
QListWidgetItem *MSenceListWidget::itemOfScene(int id) const
{
    for (int row = 0; row < m_pListWidget->count(); ++row) {
        QListWidgetItem *item = m_pListWidget->item(row);
        if (sceneNumber(item) == id)
            return item;
    }
    return nullptr;
}

void MSenceListWidget::addSceneItem(int nIndexScene, const QString &name)
{
    // Numbers outside the range of MSenceManage are dropped silently, so no tile is made for them.
    if (nIndexScene < MSenceManage::MinScene || nIndexScene > MSenceManage::MaxScene)
        return;
    QListWidgetItem *item = nullptr;
    // The end of the list is the default, kept when no tile has a higher number. With tiles 2, 5
    // and 9, adding 7 stops at 9 and inserts at row 2, adding 12 appends, and adding 5 updates the
    // tile that is there.
    int insertRow = m_pListWidget->count();
    for (int row = 0; row < m_pListWidget->count(); ++row) {
        QListWidgetItem *candidate = m_pListWidget->item(row);
        const int n = sceneNumber(candidate);
        if (n == nIndexScene) {
            item = candidate;
            break;
        }
        // Stopping at the first higher number relies on the list being sorted, which inserting
        // here preserves.
        if (n > nIndexScene) {
            insertRow = row;
            break;
        }
    }
    const bool isNew = !item;
    if (isNew) {
        item = new QListWidgetItem;
        // The hint is 20 pixels taller than the 70 pixel icon, which leaves room for the name
        // below the picture.
        item->setSizeHint(QSize(125, 90));
        item->setTextAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    }
    item->setText(name);
    const QString snap = snapshotPath(nIndexScene);
    // A fresh QIcon each time: the file may have changed under the same name.
    item->setIcon(QIcon(QFileInfo(snap).isFile() ? snap : QString::fromLatin1(kDefaultIcon)));
    item->setData(Qt::UserRole, nIndexScene);
    // Only a new tile is inserted, and only once it is filled in; the list owns it from then on.
    // An existing tile keeps its row.
    if (isNew)
        m_pListWidget->insertItem(insertRow, item);
}

void MSenceListWidget::requestSceneNames(int nGroupIndex)
{
    m_pListWidget->clear();
    // Noted before anything is sent, and the answered flag reset with it. If one of the checks
    // below returns early, the flag stays false because no request went out.
    m_nRequestedGroup = nGroupIndex;
    m_bNamesAnswered = false;
    MSenceManage::getInstance()->clearDeviceSceneIds(nGroupIndex);

    const SCREEN_MAP_CONF wall = MScreenGroupManage::getInstance()->getSpliceWallConf(nGroupIndex);
    if (wall.nBindIp.isEmpty())
        return;
    QString target = wall.nBindIp;
    // For these two group types the request goes to the first entry of bindIpList instead of
    // nBindIp. The test above still applies, so nBindIp must be set for them as well.
    if (wall.screenGroupType == VWP::SPLICESCREEN || wall.screenGroupType == VWP::SYNTHESISMODULE) {
        if (wall.bindIpList.isEmpty())
            return;
        target = wall.bindIpList.first();
        if (target.isEmpty())
            return;
    }
    UdpCommunication::getInstance()->send(target, Protocol::kWallPort, WallCommands::getSceneNames(wall.nSpliceUuid));
}

void MSenceListWidget::sceneNamesReceived(int nGroupIndex)
{
    // An answer for another group, such as one asked for before the user switched, does not count
    // for the current request.
    if (nGroupIndex == m_nRequestedGroup)
        m_bNamesAnswered = true;
}

// Makes the scene's tile the current one, which is what onSenceCall works on. Returns its row, or
// -1 with the selection unchanged when the scene has no tile.
int MSenceListWidget::selectSceneRow(int id)
{
    for (int row = 0; row < m_pListWidget->count(); ++row) {
        if (sceneNumber(m_pListWidget->item(row)) == id) {
            m_pListWidget->setCurrentRow(row);
            return row;
        }
    }
    return -1;
}

// The tour button is left out on purpose of this set: it stays usable while the list and the other
// four buttons are disabled.
void MSenceListWidget::setSceneControlsDisabled(bool disabled)
{
    m_pListWidget->setDisabled(disabled);
    m_pCallButton->setDisabled(disabled);
    m_pDeleteButton->setDisabled(disabled);
    m_pClearButton->setDisabled(disabled);
    m_pSaveButton->setDisabled(disabled);
}

// The argument is not needed: the press that begins a double click has already made the tile
// current.
void MSenceListWidget::onSenceCall(QListWidgetItem *item)
{
    Q_UNUSED(item)
    onSenceCall();
}

void MSenceListWidget::onSenceCall()
{
    if (m_busy.isLocked())
        return;
    QListWidgetItem *item = m_pListWidget->currentItem();
    if (!item) {
        FHelper::HintMessage(homeNoticeParent(), tr("请选中要调用的场景!"), FHelper::ErrorNotice);
        return;
    }
    GuardLocker running(m_busy, this);
    BusyOverlayGuard busy(true);
    UdpCommunication::getInstance()->bRoundBusy = true;

    const int group = currentGroup();
    const int n = sceneNumber(item);
    // The view is emptied whether or not the group has a decoder; without a bound address only the
    // command below is skipped.
    if (LinkWallPeer *view = Peers<LinkWallPeer>::get())
        view->clearWindow();
    qDebug() << "MSenceListWidget::onSenceCall---id = " << n;
    const SCREEN_MAP_CONF wall = MScreenGroupManage::getInstance()->getSpliceWallConf(group);
    sendToWall(wall, WallCommands::callScene(wall.nSpliceUuid, n));

    // Directly connected slots run inside this emit and may destroy the widget, so its life is
    // checked before the timer member is used.
    emit sceneCalled(group);
    if (!running.ownerAlive())
        return;
    // The picture is taken three seconds after the call, by updateScenePreviewImage.
    m_pSnapTimer->start(3000);
}

void MSenceListWidget::updateScenePreviewImage()
{
    const QListWidgetItem *item = m_pListWidget->currentItem();
    if (!item)
        return;
    const int n = sceneNumber(item);
    // takeSnapshot can pause and let other events run. The pointer turns null if this widget is
    // destroyed meanwhile, and no member may be used after that.
    QPointer<MSenceListWidget> self(this);
    takeSnapshot(n, 100);
    if (!self)
        return;
    const QString path = snapshotPath(n);
    qDebug() << "MSenceListWidget::updateScenePreviewImage---"
             << "fileIcon.fileName() = " << path;
    // The list may have been refilled during the snapshot's pause.
    QListWidgetItem *current = m_pListWidget->currentItem();
    // The number is compared again because the selection may have moved. If scene 4 was pictured
    // and 5 is now selected, tile 5 must not get the picture of 4.
    if (current && sceneNumber(current) == n && QFileInfo(path).isFile())
        current->setIcon(QIcon(path));
}

void MSenceListWidget::onSenceDel()
{
    if (m_busy.isLocked())
        return;
    // The lock covers the open question, so a second click or a drag cannot start another action
    // under it. It is released once the answer is in.
    GuardLocker asking(m_busy, this);
    const bool accepted = BroadcastingWindow::ask(BroadcastingWindow::Confirm, tr("场景删除"),
                                                  tr("确认删除已选定场景?"));
    if (!asking.ownerAlive())
        return;
    asking.release();
    if (!accepted)
        return;
    // Read after the question, not before it: the list may have been refilled while the dialog was
    // open, and an older pointer could dangle.
    QListWidgetItem *item = m_pListWidget->currentItem();
    if (!item) {
        FHelper::HintMessage(homeNoticeParent(), tr("请选中要删除的场景!"), FHelper::ErrorNotice);
        return;
    }
    // The number must be copied before the tile is deleted, as everything below depends on it.
    const int n = sceneNumber(item);
    const int group = currentGroup();
    // takeItem hands the tile over to the caller, so it has to be deleted here.
    delete m_pListWidget->takeItem(m_pListWidget->row(item));
    QFile::remove(snapshotPath(n));

    MSenceManage *scenes = MSenceManage::getInstance();
    scenes->delScene(n);
    scenes->delPlanScene(n);
    scenes->delPreviewScene(n);
    // Saved after delPreviewScene, so the stored preview configuration no longer holds the scene.
    scenes->savePreviewSceneConfig();
    MScreenGroupManage::getInstance()->clearWindows(group);

    const SCREEN_MAP_CONF wall = MScreenGroupManage::getInstance()->getSpliceWallConf(group);
    sendToWall(wall, WallCommands::deleteScene(wall.nSpliceUuid, n));
}

void MSenceListWidget::onSenceClear()
{
    if (m_busy.isLocked())
        return;
    GuardLocker asking(m_busy, this);
    const bool accepted = BroadcastingWindow::ask(BroadcastingWindow::Confirm, tr("场景删除"), tr("确认清空所有场景?"));
    if (!asking.ownerAlive())
        return;
    asking.release();
    if (!accepted)
        return;
    const int group = currentGroup();
    // The files go first, because the numbers that name them are stored on the tiles and are lost
    // with clear().
    for (int row = 0; row < m_pListWidget->count(); ++row)
        QFile::remove(snapshotPath(sceneNumber(m_pListWidget->item(row))));
    m_pListWidget->clear();

    MSenceManage *scenes = MSenceManage::getInstance();
    scenes->clearScenes(group);
    scenes->clearPlanScenes(group);
    scenes->clearPreviewScenes(group);
    MScreenGroupManage::getInstance()->clearWindows(group);
    // Written after clearPreviewScenes, so that the cleared state is what gets saved.
    scenes->savePreviewSceneConfig();

    const SCREEN_MAP_CONF wall = MScreenGroupManage::getInstance()->getSpliceWallConf(group);
    sendToWall(wall, WallCommands::clearScenes(wall.nSpliceUuid));
}

void MSenceListWidget::onReName()
{
    if (m_busy.isLocked())
        return;
    const QListWidgetItem *item = m_pListWidget->currentItem();
    if (!item)
        return;
    // Number and name are copied before the dialog opens. The item pointer is not used afterwards,
    // since a refill during the dialog would delete the tile.
    const int n = sceneNumber(item);
    const QString oldName = item->text();

    GuardLocker asking(m_busy, this);
    QString name;
    const bool accepted = scanSetup::askName(scanSetup::Rename, tr("场景重命名"), oldName, &name);
    if (!asking.ownerAlive())
        return;
    asking.release();
    if (!accepted)
        return;
    if (name.isEmpty()) {
        FHelper::ShowMessageBoxError(nullptr, tr("名称不能为空!"));
        return;
    }
    if (nameHasSeparator(name)) {
        FHelper::HintMessage(homeNoticeParent(), separatorNotice(), FHelper::ErrorNotice);
        return;
    }
    const int group = currentGroup();
    const SCREEN_MAP_CONF wall = MScreenGroupManage::getInstance()->getSpliceWallConf(group);
    // A rename is sent as a save under the same number with the new name.
    sendToWall(wall, WallCommands::saveScene(wall.nSpliceUuid, n, name));

    MSenceManage *scenes = MSenceManage::getInstance();
    // The stored record is fetched and put back with just the name changed, so its other fields
    // survive the rename.
    SENCE_CONF record = scenes->getScene(n);
    record.strName = name;
    scenes->setScene(group, record);
    // The dialog's event loop may have refilled the list: find the tile again.
    if (QListWidgetItem *tile = itemOfScene(n))
        tile->setText(name);
}

void MSenceListWidget::onSenceSave()
{
    if (m_busy.isLocked())
        return;
    // Held until the dialog closes, so no delete, rename or drag can start from this list in the
    // meantime.
    GuardLocker running(m_busy, this);
    MSenceSaveDialog dialog;
    dialog.setSceneList(this);
    dialog.exec();
}

void MSenceListWidget::onSenceRound()
{
    if (m_busy.isLocked())
        return;
    // As with saving, the lock lasts as long as the dialog is open.
    GuardLocker running(m_busy, this);
    BroadcastingWindow dialog;
    dialog.setSceneList(this);
    dialog.setMode(BroadcastingWindow::SceneTour, tr("场景轮巡设置"));
    dialog.exec();
}

QMimeData *MSenceListWidget::sceneMimeData() const
{
    const QListWidgetItem *item = m_pListWidget->currentItem();
    if (!item)
        return nullptr;
    auto *mime = new QMimeData;
    // The number travels as decimal text: scene 12 is sent as the two characters "12".
    mime->setData(QLatin1String(WallMime::SceneMime), QByteArray::number(sceneNumber(item)));
    return mime;
}

void MSenceListWidget::sceneDragFinished(Qt::DropAction action)
{
    // IgnoreAction means no target accepted the drop. With any other result the scene is called
    // from here, for the tile that is current now.
    if (action != Qt::IgnoreAction)
        onSenceCall();
}

void MSenceListWidget::startSceneDrag()
{
    if (m_busy.isLocked())
        return;
    QMimeData *mime = sceneMimeData();
    if (!mime)
        return;
    // A non-null mime object means there is a current item, so the number is valid here.
    const int n = sceneNumber(m_pListWidget->currentItem());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    // A missing or unreadable snapshot gives a null pixmap, and the drag then runs without a
    // picture of the scene.
    const QPixmap picture(snapshotPath(n));
    if (!picture.isNull())
        drag->setPixmap(picture.scaled(200, 150, Qt::IgnoreAspectRatio));
    // Half of 200 by 150, so the picture is centred on the pointer.
    drag->setHotSpot(QPoint(100, 75));
    GuardLocker dragging(m_busy, this);
    const Qt::DropAction action = drag->exec(Qt::LinkAction);
    if (!dragging.ownerAlive())
        return;
    // Must come before sceneDragFinished: onSenceCall returns at once while m_busy is locked, and
    // the drop would call nothing.
    dragging.release();
    sceneDragFinished(action);
}

// Gives null where there is no tile. Otherwise the caller has to delete the menu after use; its
// parent would keep it until this widget goes.
QMenu *MSenceListWidget::buildContextMenu(const QPoint &pos)
{
    // The event position is already the viewport's, where the tiles are.
    if (!m_pListWidget->itemAt(pos))
        return nullptr;
    auto *menu = new QMenu(this);
    menu->setStyleSheet(QStringLiteral(
        "QMenu {background-color:rgb(89,87,87);border: none;}QMenu::item {font-size: 11pt; color: "
        "rgb(225,225,225); min-width: 80px; min-height: 25px;border: 1px solid #036D6D;background-color:#000000;"
        "padding:2px 3px;}QMenu::item:selected {background-color: #1EC69C;}QMenu::item:pressed {border: 1px "
        "solid #036D6D;background-color: #1EC69C;}"));
    QAction *rename = menu->addAction(tr("重命名"));
    connect(rename, &QAction::triggered, this, &MSenceListWidget::onReName);
    return menu;
}

bool MSenceListWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched && watched == m_pListWidget->viewport()) {
        switch (event->type()) {
        case QEvent::ContextMenu: {
            const auto *e = static_cast<QContextMenuEvent *>(event);
            // While another action runs no menu opens, and the event goes on to the list.
            if (m_busy.isLocked())
                break;
            QMenu *menu = buildContextMenu(e->pos());
            if (menu) {
                // The menu is a child of this widget and may already be gone when exec returns.
                // The guard is then null, and deleting null does nothing.
                QPointer<QMenu> guard(menu);
                // The menu and its rename dialog run other handlers; this list may go.
                const QPointer<MSenceListWidget> self(this);
                menu->exec(m_pListWidget->viewport()->mapToGlobal(e->pos()));
                delete guard.data();
                if (!self)
                    return true; // the viewport went with it: nothing may reach it now
            }
            break;
        }
        case QEvent::MouseButtonPress: {
            const auto *e = static_cast<QMouseEvent *>(event);
            // Only remembered, not consumed: the list still gets the press and selects the tile
            // that a drag will carry.
            if (e->button() == Qt::LeftButton)
                m_pressPos = e->pos();
            break;
        }
        case QEvent::MouseMove: {
            const auto *e = static_cast<QMouseEvent *>(event);
            // Small movements during a click must not start a drag. With a start distance of 10,
            // moving from (20,20) to (26,25) counts 6 + 5 = 11 and starts one.
            if ((e->buttons() & Qt::LeftButton)
                && (e->pos() - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
                startSceneDrag();
            break;
        }
        default:
            break;
        }
    }
    // The base filter lets the event through, so the list keeps its own handling of clicks and
    // moves.
    return QWidget::eventFilter(watched, event);
}
