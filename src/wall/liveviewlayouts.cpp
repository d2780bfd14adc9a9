// The live wall view's layouts on the devices: what the view shows goes to the wall's
// decoders as a command plan (windows, then their sound), run by the link's runner.
#include "mscreenviewwidget.h"

#include "busyoverlayguard.h"
#include "waiting_interface.h"
#include "closerequest.h"
#include "cscreenwidget.h"
#include "cwindowwidget.h"
#include "datagramlog.h"
#include "fhelper.h"
#include "mscreengroupmanage.h"
#include "msubcardmanage.h"
#include "planrunner.h"
#include "protocol/liveviewplans.h"
#include "protocol/wallcommands.h"
#include "udpcommunication.h"
#include "wallhost.h"
#include "walllayout.h"

#include <QDebug>
#include <QHash>
#include <QPointer>
#include <QVector>

#include <algorithm>

void MScreenViewWidget::oneInputSwitchAllOutput(int nIndex)
{
    qDebug() << "一切所有开窗：开始";
    const int kind = WallHost::instance()->selectedInputKind();
    // A copy: the layouts below pause and let other handlers run.
    const QList<CScreenWidget *> screens = listScreenWidget;
    QPointer<MScreenViewWidget> self(this);
    for (CScreenWidget *screen : screens) {
        pWinCurrent = getFreeWindow();
        if (!pWinCurrent)
            break;
        CWindowWidget *win = pWinCurrent;
        WINDOW_CONF rec = win->getWindowConf();
        rec.nIndexCard = nIndex;
        rec.nCardType = kind;
        takeScreenWall(&rec, screen->getScreenConf());
        const QRectF g = screen->geometry();
        rec.nX = int(g.x());
        rec.nY = int(g.y());
        rec.nWidth = int(g.width());
        rec.nHeight = int(g.height());
        win->setWindowConf(rec, true);
        win->pScreenWidget = screen;
        showWindow(win, true);
        win->maximizeToScreen();
        standardOpenWindow(win, false);
        // A close asked for in a layout's pause ends the series there.
        if (!self || CloseRequest::isSet())
            return;
    }
    qDebug() << "一切所有开窗：结束";
}

QList<CWindowWidget *> MScreenViewWidget::layoutWindows() const
{
    QVector<QRectF> screens;
    screens.reserve(listScreenWidget.size());
    for (CScreenWidget *s : listScreenWidget) {
        if (s->isVisible())
            screens << s->mapRectToScene(s->boundingRect());
    }
    QList<CWindowWidget *> windows;
    for (CWindowWidget *w : listWindowWidget) {
        if (!w->isVisible())
            continue;
        const QRectF r = w->mapRectToScene(w->boundingRect());
        for (const QRectF &s : qAsConst(screens)) {
            if (r.intersects(s)) {
                windows << w;
                break;
            }
        }
    }
    // The pool is in stacking order after raising and lowering, but a redraw gives
    // windows the layers the decoders reported.
    std::stable_sort(windows.begin(), windows.end(), CWindowWidget::sortByZValue);
    return windows;
}

void MScreenViewWidget::standardOpenWindow(CWindowWidget *pWin, bool closeOneself)
{
    MSubCardManage *registry = MSubCardManage::getInstance();
    const QString group = Protocol::wallGroup();
    const int id = MScreenGroupManage::getInstance()->getGroupSpliceWallConf(m_curGroupIndex).nSpliceUuid;

    QList<CWindowWidget *> windows = layoutWindows();
    if (closeOneself)
        windows.removeAll(pWin);

    if (windows.isEmpty()) {
        ++m_nLayoutsSent;
        runLayout(LiveViewPlans::emptyLayout(group, id));
        return;
    }

    // Every source is checked before anything goes out: a refused layout must not
    // leave the wall emptied by the layer pre-clear.
    QStringList entries;
    QList<CWindowWidget *> refused;
    SUB_CARD_CONF top;
    // Many windows show the same input: look each one up once per layout.
    QHash<int, QPair<SUB_CARD_CONF, SUB_CARD_CONF>> sources;
    for (CWindowWidget *w : qAsConst(windows)) {
        const WINDOW_CONF rec = w->getWindowConf();
        auto found = sources.constFind(rec.nIndexCard);
        if (found == sources.cend()) {
            const SUB_CARD_CONF card = registry->getCardConf(rec.nIndexCard);
            const SUB_CARD_CONF plan = card.node_ip.isEmpty() ? SUB_CARD_CONF()
                                                              : registry->calculateMulticastData(card.node_ip);
            found = sources.insert(rec.nIndexCard, qMakePair(card, plan));
        }
        const SUB_CARD_CONF &card = found->first;
        const SUB_CARD_CONF &plan = found->second;
        const QString entry = WallLayout::windowEntry(card, plan, rec.bMainStream,
                                                      QRect(rec.nX, rec.nY, rec.nWidth, rec.nHeight));
        if (entry.isEmpty()) {
            refused << w;
            continue;
        }
        entries << entry;
        // The top window's audio, always from its main stream.
        top = plan;
    }
    if (!refused.isEmpty()) {
        // Hidden and no longer open, so the pool slot comes back.
        for (CWindowWidget *w : qAsConst(refused)) {
            w->hide();
            listOpenWindowWidget.removeAll(w);
        }
        FHelper::HintMessage(WallHost::instance()->noticeParent(), tr("请重新选择输入源!"), FHelper::ErrorNotice);
        return;
    }

    bool clearFirst = false;
    for (CWindowWidget *w : qAsConst(windows)) {
        WINDOW_CONF rec = w->getWindowConf();
        if (!rec.bLayerChanged)
            continue;
        qDebug() << "MScreenViewWidget::standardOpenWindow---"
                 << "窗口图层顺序变化，先清窗再开窗 " << id;
        clearFirst = true;
        rec.bLayerChanged = false;
        w->setWindowConf(rec, false);
        break;
    }
    for (CWindowWidget *w : qAsConst(windows)) {
        WINDOW_CONF rec = w->getWindowConf();
        rec.nScreenConf.nSpliceUuid = id;
        w->setWindowConf(rec, false);
    }

    qDebug() << "MScreenViewWidget::standardOpenWindow---"
             << "开窗指令: " << DatagramLog::cut(WallCommands::setWindows(id, entries)) << "目标ip: " << group;
    ++m_nLayoutsSent;
    // In matrix mode the sound goes per screen right away; otherwise the group's
    // sound follows a pause, and matrix mode may have come on in it.
    const bool matrixFirst = bMatrixMode;
    if (!runLayout(LiveViewPlans::layout(group, id, entries, clearFirst, top.node_mMcastIp, top.node_mMcastPort,
                                         !matrixFirst)))
        return;
    if (bMatrixMode)
        switchMatrixAudio(closeOneself ? pWin : nullptr);
}

bool MScreenViewWidget::runLayout(const CommandPlan &plan)
{
    const int generation = ++m_nLayoutGeneration;
    PlanRunner runner;
    // The home page, and this view with it, may go during a pause; a layout sent
    // during the pause has sent its own, newer audio.
    runner.keepGoing = [this, generation] { return generation == m_nLayoutGeneration; };
    return runner.run(plan, this);
}

void MScreenViewWidget::switchMatrixAudio()
{
    switchMatrixAudio(nullptr);
}

void MScreenViewWidget::switchMatrixAudio(CWindowWidget *excluded)
{
    MSubCardManage *registry = MSubCardManage::getInstance();
    QList<LiveViewPlans::ScreenSound> sounds;
    for (CScreenWidget *screen : qAsConst(listScreenWidget)) {
        QList<CWindowWidget *> wins = windowsOver(screen);
        // A window being closed is still visible but has no sound any more.
        wins.removeAll(excluded);
        if (wins.isEmpty())
            continue;
        const QString ip = screen->strBindIp;
        if (!FHelper::IsIpAddress(ip))
            continue;
        qDebug() << "MScreenViewWidget::switchMatrixAudio()()---碰撞的窗口数量: " << wins.size();
        qDebug() << "MScreenViewWidget::switchMatrixAudio()()---curBindNodeIp = " << ip;
        for (CWindowWidget *w : qAsConst(wins)) {
            const WINDOW_CONF rec = w->getWindowConf();
            const SUB_CARD_CONF plan = registry->calculateMulticastData(registry->getCardConf(rec.nIndexCard).node_ip);
            sounds.append({ip, rec.nScreenConf.nSpliceUuid, plan.node_mMcastIp, plan.node_mMcastPort});
        }
    }
    PlanRunner runner;
    runner.run(LiveViewPlans::matrixAudio(sounds), this);
}

void MScreenViewWidget::closeAllWindows(int groupIndex)
{
    BusyOverlayGuard busy(true);
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    hideWindows(model->getWindowList(groupIndex));

    const SCREEN_MAP_CONF wall = model->getSpliceWallConf(WallHost::instance()->curGroupIndex());
    if (!wall.nBindIp.isEmpty()) {
        ++m_nLayoutsSent;
        QPointer<MScreenViewWidget> self(this);
        runLayout(LiveViewPlans::closeAll(wall.nBindIp, Protocol::wallGroup(), wall.nSpliceUuid));
        // The home page, and this view with it, may go during the pause.
        if (!self)
            return;
    }
    listOpenWindowWidget.clear();
    model->clearWindows(groupIndex);
    model->clearPreviewList(groupIndex);
}

void MScreenViewWidget::getWindows()
{
    UdpCommunication *link = UdpCommunication::getInstance();
    const SCREEN_GROUP_CONF group = MScreenGroupManage::getInstance()->getGroupConf(
        WallHost::instance()->curGroupIndex());
    for (auto it = group.screenMap.constBegin(); it != group.screenMap.constEnd(); ++it) {
        const SCREEN_CONF &s = it.value();
        const SCREEN_MAP_CONF &wall = s.nScreenConf;
        if (wall.screenGroupType == VWP::SYNTHESISMODULE || wall.screenGroupType == VWP::SPLICESCREEN) {
            // One decoder answers for a whole spliced wall.
            if (!wall.bindIpList.isEmpty() && !wall.bindIpList.first().isEmpty()) {
                link->send(wall.bindIpList.first(), Protocol::kWallPort, WallCommands::getWindows(wall.nSpliceUuid));
                return;
            }
            continue;
        }
        if (!s.nOutPutIp.isEmpty())
            link->send(s.nOutPutIp, Protocol::kWallPort, WallCommands::getWindows(wall.nSpliceUuid));
    }
}
