// The buttons of the wall editor page: window commands of the map, "配置", "确定"
// (store and program the wall), deleting a wall and renaming an output group.
#include "screengroupmanagementwidget.h"

#include "busyoverlayguard.h"
#include "waiting_interface.h"
#include "cscreenwidget.h"
#include "cwindowmapwidget.h"
#include "cwindowwidget.h"
#include "fhelper.h"
#include "livewallpeer.h"
#include "mscreengroupmanage.h"
#include "mscreenmapviewwidget.h"
#include "mscreenviewwidget.h"
#include "pagepeers.h"
#include "planrunner.h"
#include "protocol/wallcommands.h"
#include "protocol/wallconfigcodec.h"
#include "protocol/wallplans.h"
#include "scansetup.h"
#include "splicingscreentreewidget.h"
#include "outputnodelist.h"
#include "udpcommunication.h"
#include "wallstore.h"

#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <climits>

// Picks the action by the sender's object name, so the names initUi gives the buttons are the keys
// here and have to be changed in both places. initConnections also connects the two caption
// buttons; a name without a branch falls through and nothing happens, as does a direct call, where
// sender() is null and the name stays empty.
void ScreenGroupManagementWidget::onButClicked()
{
    const QString name = sender() ? sender()->objectName() : QString();
    qDebug() << "mObjectName = " << name;
    // The command sequences and the rename dialog hold m_busy while the event loop goes on
    // running, so clicks still arrive in that time. They are dropped here, not queued.
    if (m_busy.isLocked())
        return;
    if (name == QLatin1String("m_spliceManagementBut")) {
        qDebug() << "拼接屏配置";
        switchToSpliceMode();
        getOutputNodeList();
    } else if (name == QLatin1String("newBuiltBut")) {
        qDebug() << "设置";
        // Tested before the layout because buildScreenGrid clears the screen page before it looks
        // at the size: a refused size would leave the map without tiles.
        if (screenSizeRefused())
            return;
        // The flag reaches screenLayout as openWindows. The paths that load a stored wall pass
        // false and open the stored windows themselves.
        setSplicingLayout(true);
    } else if (name == QLatin1String("newSingleScreenBut")) {
        qDebug() << "新增屏";
        newWindow();
    } else if (name == QLatin1String("modifyBut")) {
        qDebug() << "修改";
        modifyWindow();
    } else if (name == QLatin1String("deleteBut")) {
        qDebug() << "删除屏";
        deleteWindow();
    } else if (name == QLatin1String("unbindBut")) {
        qDebug() << "解除绑定";
        unbindWindow();
    } else if (name == QLatin1String("unbindAllBut")) {
        qDebug() << "解除所有绑定";
        unbindAllWindows();
    } else if (name == QLatin1String("okBut")) {
        qDebug() << "应用";
        applyWall();
    } else if (name == QLatin1String("m_ModifyGroupName")) {
        renameGroup();
    } else if (name == QLatin1String("m_deleteScreenGroupBtn")) {
        deleteWall();
    }
}

// ---- Window commands ------------------------------------------------------------------------

bool ScreenGroupManagementWidget::screenSizeRefused()
{
    // True means refused with the notice already shown, so callers simply return. Both sides have
    // to pass; one bad edit is enough to refuse.
    if (WallForm::isScreenSide(m_pScreenWidthEdit->text()) && WallForm::isScreenSide(m_pScreenHeightEdit->text()))
        return false;
    notice(tr("单屏图像大小必须为1到16384的整数！"), FHelper::ErrorNotice);
    return true;
}

// Turns the five edits of the side panel into a window, checked against the size of the wall on
// the map, not against the row and column spins. The record is written after the checks have
// passed, and just in its address and rectangle; on false it is as the caller gave it.
bool ScreenGroupManagementWidget::panelWindow(WINDOW_CONF *record)
{
    WallForm::PanelWindow w;
    const WallForm::PanelError error = WallForm::checkPanel(
        m_pBindIpEdit->text(), m_pXEdit->text(), m_pYEdit->text(), m_pWidthEdit->text(), m_pHeightEdit->text(),
        m_pMapView->virtualWallWidth(), m_pMapView->virtualWallHeight(), &w);
    switch (error) {
    case WallForm::PanelError::None:
        break;
    case WallForm::PanelError::BadAddress:
        notice(tr("绑定IP格式错误！"), FHelper::ErrorNotice);
        return false;
    case WallForm::PanelError::NotInteger:
        notice(tr("起始位置和宽高必须为整数！"), FHelper::ErrorNotice);
        return false;
    case WallForm::PanelError::TooSmall:
        notice(tr("窗口宽高不能小于100！"), FHelper::ErrorNotice);
        return false;
    case WallForm::PanelError::OutsideWall:
        notice(tr("窗口超出拼接墙范围！"), FHelper::ErrorNotice);
        return false;
    }
    record->nBindIp = w.bindIp;
    record->nX = w.x;
    record->nY = w.y;
    record->nWidth = w.width;
    record->nHeight = w.height;
    return true;
}

void ScreenGroupManagementWidget::newWindow()
{
    WINDOW_CONF rec;
    if (!panelWindow(&rec))
        return;
    m_pMapView->openWindow(rec);
}

void ScreenGroupManagementWidget::modifyWindow()
{
    // The selection counts while that window is in the map's open list; otherwise the button does
    // nothing.
    CWindowMapWidget *w = m_pMapView->selectedWindow();
    if (!w || !m_pMapView->getOpenWindowList().contains(w))
        return;
    // Starts from the window's own record, so what the panel does not show survives the change.
    WINDOW_CONF rec = w->getWindowConf();
    if (!panelWindow(&rec))
        return;
    w->setWindowConf(rec, true);
}

void ScreenGroupManagementWidget::deleteWindow()
{
    CWindowMapWidget *w = m_pMapView->selectedWindow();
    if (!w || !m_pMapView->getOpenWindowList().contains(w))
        return;
    // The address is read before the window is closed. It waits in m_unbindIpList until the next
    // "确定" hands it to WallPlans::apply; clicking a tree row before that empties the list.
    const QString ip = w->getWindowConf().nBindIp;
    m_unbindIpList.append(ip);
    MScreenGroupManage::getInstance()->removeIp(ip);
    m_pMapView->getcloseCWindowWidget(w);
}

void ScreenGroupManagementWidget::unbindWindow()
{
    CWindowMapWidget *w = m_pMapView->selectedWindow();
    if (!w || !m_pMapView->getOpenWindowList().contains(w))
        return;
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    WINDOW_CONF rec = w->getWindowConf();
    // A selected window with an address is the first choice: it loses the address but stays open.
    // The output list is consulted just when the window has none.
    if (!rec.nBindIp.isEmpty()) {
        m_unbindIpList.append(rec.nBindIp);
        qDebug() << "2----解除绑定的IP = " << rec.nBindIp;
        model->removeIp(rec.nBindIp);
        rec.nBindIp.clear();
        w->setWindowConf(rec, false);
        return;
    }
    // The selected window is unbound already, so the current row of the output list names the
    // output to release. No window of the map changes in this case.
    QString ip;
    if (!m_outputs->currentAddress(&ip))
        return;
    // Only outputs of the wall in the form: another wall's output would be released
    // while that wall still uses it.
    if (!storedAddresses(currentGroup(), m_pScreenIdSpin->value()).contains(ip)) {
        notice(tr("该输出不属于当前视频墙！"), FHelper::ErrorNotice);
        return;
    }
    m_unbindIpList.append(ip);
    model->removeIp(ip);
    qDebug() << "1----解除绑定的IP = " << ip;
}

void ScreenGroupManagementWidget::unbindAllWindows()
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    // The windows stay open and lose their addresses. Their releases are collected for the next
    // "确定", as in unbindWindow.
    const QList<CWindowMapWidget *> open = m_pMapView->getOpenWindowList();
    for (CWindowMapWidget *w : open) {
        WINDOW_CONF rec = w->getWindowConf();
        m_unbindIpList.append(rec.nBindIp);
        model->removeIp(rec.nBindIp);
        rec.nBindIp.clear();
        w->setWindowConf(rec, false);
    }
}

// ---- "确定" ---------------------------------------------------------------------------------

void ScreenGroupManagementWidget::applyWall()
{
    // Lock and overlay live as long as this scope, so the early returns below need no cleanup of
    // their own.
    GuardLocker busy(m_busy, this);
    BusyOverlayGuard overlay(true);
    if (screenSizeRefused())
        return;
    // The wall stored must be the wall on the map.
    if (formLayout() != m_laidOut) {
        // Example: the map was laid out with 2 rows and the spin now says 3. m_laidOut still holds
        // 2, so nothing is stored until "配置" runs setSplicingLayout again.
        notice(tr("拼接规模或单屏大小已修改，请先点击“配置”！"), FHelper::ErrorNotice);
        return;
    }
    const int group = currentGroup();
    const int screen = m_pScreenIdSpin->value();
    // Has to be read before saveOutputGroupLayout, which replaces the stored text of this wall.
    // Afterwards the store would give the new addresses, and the plan could not tell which outputs
    // the wall had before.
    const QStringList before = storedAddresses(group, screen);
    if (!saveOutputGroupLayout())
        return;

    // Everything the sequence needs is read before its first pause.
    const int wallId = m_pUuidSpin->value();
    const QString name = m_pNameEdit->text().trimmed();
    const int rows = m_pRowSpin->value();
    const int columns = m_pColumnSpin->value();
    const qint64 totalWidth = m_pTotalWidthEdit->text().trimmed().toLongLong();
    const qint64 totalHeight = m_pTotalHeightEdit->text().trimmed().toLongLong();
    QList<WallPlans::MapWindow> windows;
    for (const WINDOW_CONF &w : openWindowRecords())
        windows.append({WallStore::storedWindow(w), w.nScreenConf.nSpliceUuid});
    const QString wallGroup = Protocol::wallGroup();
    const int screenWidth = m_pScreenWidthEdit->text().trimmed().toInt();
    const int screenHeight = m_pScreenHeightEdit->text().trimmed().toInt();
    // The plan is made from the new windows, the addresses stored until now and the outputs
    // unbound since. It is complete before the run, so later edits in the form do not reach it.
    const WallPlans::Apply plan = WallPlans::apply(wallId, totalWidth, totalHeight, windows, before, m_unbindIpList,
                                                   wallGroup);
    const bool bound = plan.anyBound();
    // Screen numbers count from 1, the model's screen configurations from 0: screen 1 has key 0.
    const int key = screen - 1;

    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    // Declared outside the handler because the kRecord step fills it and bindScreens needs it
    // after the run.
    SCREEN_MAP_CONF record;
    PlanRunner runner;
    // Lets the wall model and the output list follow the plan step by step, told apart by step
    // name. The captures by reference hold because run() is finished before these locals go.
    runner.onUpdate = [&](const CommandStep &step) {
        if (step.name == WallPlans::kBind) {
            model->addIp(step.address);
            m_outputs->setWallName(step.address, name);
        } else if (step.name == WallPlans::kRelease) {
            model->removeIp(step.address);
            m_outputs->removeWallName(step.address);
        } else if (step.name == WallPlans::kMarks) {
            refreshBindMarks();
        } else if (step.name == WallPlans::kRecord) {
            qDebug() << "1248---allBindIpList = " << model->getIpList();
            qDebug() << "isBind = " << bound << "groupIndex = " << group << "allBindIpList = " << plan.allBound
                     << "bindIpList = " << plan.bound;
            // These releases are part of the running plan; left in the list, they would be planned
            // again by the next "确定".
            m_unbindIpList.clear();

            if (LiveWallPeer *live = Peers<LiveWallPeer>::get())
                live->clearGroupWindows(group);

            // Starts from the group's record so that fields not set here are kept, above all the
            // window list saveOutputGroupLayout has just put there.
            record = model->getGroupSpliceWallConf(group);
            record.screenGroupType = curWallMode;
            record.nWidth = screenWidth;
            record.nHeight = screenHeight;
            // The totals are 64 bits wide and the record's fields are int: 3000000000 would be
            // stored as 2147483647. An edit that holds no number gives 0.
            record.nSpliceWidth = int(qBound<qint64>(0, totalWidth, INT_MAX));
            record.nSpliceHeight = int(qBound<qint64>(0, totalHeight, INT_MAX));
            record.nSpliceUuid = wallId;
            record.layout = QStringLiteral("%1x%2").arg(rows).arg(columns);
            record.nBindIp = wallGroup;
            record.strBindName = name;
            record.bindIpList = plan.bound;
            record.allBindIpList = plan.allBound;

            SCREEN_CONF screenConf = model->getScreenConf(group, key);
            // Without a bound output the screen gets an empty address; the wall view is told the
            // same below through releaseScreens.
            screenConf.nOutPutIp = bound ? wallGroup : QString();
            screenConf.nScreenConf = record;
            qDebug() << "1264---nScreenConf.nScreenConf.nWidth = " << record.nWidth
                     << "nScreenConf.nScreenConf.nHeight = " << record.nHeight;
            model->setScreenConf(group, key, screenConf);
            model->setSpliceWallConf(group, record);
        }
    };
    // The page may go in a pause: then nothing of it is touched again.
    if (!runner.run(plan.steps, this))
        return;

    // Looked up again: the view may have gone during the pause.
    if (LiveWallPeer *live = Peers<LiveWallPeer>::get()) {
        if (bound)
            live->bindScreens(group, key, record, wallGroup);
        else
            live->releaseScreens(group, key);
    }

    // The files that failed are remembered and reported at the end, when the model and the home
    // page already show the new wall.
    const QStringList unsaved = saveAllConfig();
    model->setScreenMode(group, model->getScreenModeIndex(group), QStringLiteral("%1x%2").arg(rows).arg(columns));
    if (HomePagePeer *home = Peers<HomePagePeer>::get()) {
        home->setGroupWallSize(group, rows, columns);
        home->refreshOutputGroup();
    }
    noticeSaveFailures(unsaved);
}

// ---- Deleting a wall ------------------------------------------------------------------------

void ScreenGroupManagementWidget::deleteWall()
{
    qDebug() << "删除屏组";
    GuardLocker busy(m_busy, this);
    BusyOverlayGuard overlay(true);
    m_unbindIpList.clear();
    // The wall the form holds is the one deleted, whatever tree row was pressed last.
    const int group = currentGroup();
    const int screen = m_pScreenIdSpin->value();
    // Looked up before anything is released: without a tree row for this group and screen, the
    // store, the model and the outputs stay untouched.
    QTreeWidgetItem *entry = wallEntry(group, screen);
    if (!entry)
        return;
    WallConfigCodec::NodeConfig stored;
    WallConfigCodec::parseNodeConfig(m_store.wall(group, screen), &stored);
    // The identifier comes from the stored text, not from the spin, which may have been changed
    // since the wall was loaded. The stored one is what has to become free again.
    const int wallId = stored.wallId;
    m_store.releaseId(wallId);

    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    // Joins the stored outputs with those on the map, which may differ after unsaved edits. Stored
    // A and B with B and C on the map give A, B and C, B being released once. It must happen
    // before removeWall, while the store can still answer.
    QStringList release = storedAddresses(group, screen);
    const QList<WINDOW_CONF> windows = openWindowRecords();
    for (const WINDOW_CONF &w : windows) {
        if (!w.nBindIp.isEmpty())
            release.append(w.nBindIp);
    }
    release.removeDuplicates();
    PlanRunner runner;
    runner.onUpdate = [&](const CommandStep &step) {
        if (step.name == WallPlans::kRelease) {
            model->removeIp(step.address);
            m_outputs->removeWallName(step.address);
        }
    };
    runner.run(WallPlans::deleteWall(wallId, release), this);
    refreshBindMarks();
    m_unbindIpList.clear();

    const int key = screen - 1;
    m_store.removeWall(group, screen);
    SCREEN_CONF conf = model->getScreenConf(group, key);
    // Default records take the place of the wall's, in the screen's configuration here and in the
    // group's below.
    conf.nScreenConf = SCREEN_MAP_CONF();
    conf.nOutPutIp.clear();
    model->setScreenConf(group, key, conf);
    model->setSpliceWallConf(group, SCREEN_MAP_CONF());
    if (LiveWallPeer *live = Peers<LiveWallPeer>::get())
        live->releaseScreens(group, key);

    const QList<CWindowMapWidget *> open = m_pMapView->getOpenWindowList();
    for (CWindowMapWidget *w : open) {
        WINDOW_CONF rec = w->getWindowConf();
        rec.nBindIp.clear();
        w->setWindowConf(rec, false);
        m_pMapView->getcloseCWindowWidget(w);
    }

    // The row is deleted next, and renameGroup would follow the old pointer. Deleting a
    // QTreeWidgetItem also takes it out of its tree.
    if (m_curTreeItem == entry)
        m_curTreeItem = nullptr;
    delete entry;
    m_pTree->clearPressedItems();
    m_deleteScreenGroupBtn->setEnabled(false);

    // A group without its wall goes back to 1x1, in the model and on the home page alike.
    model->setScreenMode(group, model->getScreenModeIndex(group), QStringLiteral("1x1"));
    if (HomePagePeer *home = Peers<HomePagePeer>::get()) {
        home->setGroupWallSize(group, 1, 1);
        home->refreshOutputGroup();
    }
    noticeSaveFailures(saveAllConfig());
}

// ---- Renaming an output group ---------------------------------------------------------------

void ScreenGroupManagementWidget::renameGroup()
{
    if (!m_curTreeItem)
        return;
    // The group of the item clicked last: a wall entry stands for its group.
    QTreeWidgetItem *groupRow = m_curTreeItem->parent() ? m_curTreeItem->parent() : m_curTreeItem;
    // The position is kept across the dialog because the row pointer may not survive it.
    const int position = m_pTree->indexOfTopLevelItem(groupRow);
    if (position < 0)
        return;
    const QString old = groupRow->text(0);

    QString name;
    bool accepted = false;
    {
        // The block ends the lock with the dialog. The page itself may be destroyed while the
        // dialog is open; ownerAlive() tells, and no member may be touched after a false.
        GuardLocker busy(m_busy, this);
        accepted = scanSetup::askName(scanSetup::Rename, tr("输出分组重命名"), old, &name);
        if (!busy.ownerAlive())
            return;
    }
    // The tree may have been rebuilt during the dialog: the group is found again by
    // its position.
    groupRow = m_pTree->topLevelItem(position);
    if (!accepted || name.isEmpty() || !groupRow)
        return;
    groupRow->setText(0, name);
    groupRow->setToolTip(0, name);
    // The store counts groups from 1, the tree from 0: the first row is group 1.
    m_store.renameGroup(position + 1, name);
    const QStringList unsaved = saveOutputGroupConfig();
    // The home page is given the old name to find its group by, so old has to be read before the
    // row's text changes.
    if (HomePagePeer *home = Peers<HomePagePeer>::get())
        home->renameOutputGroup(old, name);
    refillGroupCombo();
    noticeSaveFailures(unsaved);
}
