/*
 * Builds the home page around the live wall view and turns clicks on its toolbar, group bar and
 * scene list into changes of the shared models and the wall. Most of it hangs on curGroupIndex:
 * switchScreenGroup sets it, rewrites that group's screen grid in the model, replays the saved
 * layout through the toolbar's click handler and, after a short pause, has the wall show the
 * group. The wall's host is registered before the widgets are built and deleted after the wall
 * view. Some calls let events run while they wait, so the page may be gone or the group changed
 * when they return; the methods concerned check before going on. The first show starts a timed
 * search that ends by showing group 1.
 */
#include "homepagewidget.h"

#include "broadcastingwindow.h"
#include "busyoverlayguard.h"
#include "waiting_interface.h"
#include "cscreenwidget.h"
#include "fhelper.h"
#include "minputgroupdialog.h"
#include "minputlistwidget.h"
#include "mleftwidget.h"
#include "mpreviewlistwidget.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "msencelistwidget.h"
#include "msencemanage.h"
#include "msubcardmanage.h"
#include "outputgroupwidget.h"
#include "pagescreenmodeconfig.h"
#include "scenepollfile.h"
#include "screengrid.h"
#include "timesource.h"
#include "toptoolbarwidget.h"
#include "udpcommunication.h"

#include <QDebug>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

namespace {

// What the live wall view asks of the page above it.
class HomeWallHost : public WallHost
{
public:
    explicit HomeWallHost(HomePageWidget *page)
        : m_page(page)
    {
    }

    int curGroupIndex() const override { return m_page->curGroupIndex; }
    int selectedInputIndex() const override
    {
        return m_page->leftWidget()->inputListWidget()->treeList()->currentInputIndex();
    }
    int selectedInputKind() const override
    {
        return m_page->leftWidget()->inputListWidget()->treeList()->currentInputKind();
    }
    QWidget *noticeParent() const override { return m_page->noticeParent(); }
    bool itemPlayerIsPlaying(PreviewVideoRenderer *renderer) const override
    {
        return MSubCardManage::getInstance()->itemPlayerIsPlaying(renderer);
    }
    bool isItemShowCard(int nIndexCard) const override
    {
        return MSubCardManage::getInstance()->isItemShowCard(nIndexCard);
    }
    void play(PreviewVideoRenderer *renderer, int nIndexCard) override
    {
        MSubCardManage::getInstance()->play(renderer, nIndexCard);
    }
    void stopVideoRenderer(PreviewVideoRenderer *renderer) override
    {
        MSubCardManage::getInstance()->stopVideoRenderer(renderer);
    }

private:
    // Not owned. The page creates this host and deletes it in its own destructor, so the pointer
    // holds for the host's whole life.
    HomePageWidget *m_page;
};

bool isGroupNumber(int group)
{
    return group >= MScreenGroupManage::MinGroup && group <= MScreenGroupManage::MaxGroup;
}

// The layout a layout button stands for: its saved "LayoutMode", else the text the
// button has without saved layouts.
QString effectiveLayoutMode(const QPushButton *button, int index)
{
    // The fallback table is indexed from Layout1, so index must lie between Layout1 and Layout4. A
    // Layout3 button without the property gives defaults[2], "3x3".
    const QString mode = button->property("LayoutMode").toString();
    if (!mode.isEmpty())
        return mode;
    static const char *const defaults[] = {"1x1", "2x2", "3x3", "4x4"};
    return QLatin1String(defaults[index - TopToolbarWidget::Layout1]);
}

} // namespace

HomePageWidget *HomePageWidget::s_instance = nullptr;

void HomePageWidget::resetInstance()
{
    delete s_instance; // the destructor clears the pointer
}

// Builds the page on first use; the second test under the lock keeps a thread that waited for it
// from building another. s_instance is set only once the constructor has returned, so nothing the
// constructor runs may call this: it would wait on a mutex its own thread holds.
HomePageWidget *HomePageWidget::getInstance()
{
    if (!s_instance) {
        static QMutex mutex;
        QMutexLocker locker(&mutex);
        if (!s_instance)
            s_instance = new HomePageWidget();
    }
    return s_instance;
}

HomePageWidget::HomePageWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("HomePageWidget");
    setAttribute(Qt::WA_StyledBackground);

    // The wall view asks its host for the group while it is built.
    m_pWallHost = new HomeWallHost(this);
    Peers<WallHost>::set(m_pWallHost);

    initUi();
    initLayout();
    initConnect();

    // Registered only now, after initUi and initConnect, because the peer calls go straight to the
    // child widgets without null checks.
    Peers<LinkConsolePeer>::set(this);
    Peers<HomePagePeer>::set(this);
    new InputGroupDialogOpener(m_pLeftWidget->inputListWidget(), this);
    Peers<PreviewListPeer>::set(this);
    BusyOverlayGuard::setOverlayTarget(this);
}

// Withdraws the page from the places where others look it up, then takes the wall view down by
// hand instead of leaving it to QWidget's destructor. The host answers through the page's other
// widgets, which still exist at this point.
HomePageWidget::~HomePageWidget()
{
    Peers<LinkConsolePeer>::remove(this);
    Peers<HomePagePeer>::remove(this);
    Peers<PreviewListPeer>::remove(this);
    // Cleared only while it still names this page, so a target set later by another widget is
    // kept.
    if (BusyOverlayGuard::overlayTarget() == this)
        BusyOverlayGuard::setOverlayTarget(nullptr);
    Peers<WallHost>::remove(m_pWallHost);
    // The wall view's items may still ask the host while the children go.
    delete m_pScreenViewWidget;
    m_pScreenViewWidget = nullptr;
    delete m_pWallHost;
    if (s_instance == this)
        s_instance = nullptr;
}

void HomePageWidget::initUi()
{
    m_pMiddleWidget = new QWidget(this);
    m_pMiddleWidget->setObjectName("middleWdit");
    m_pMiddleWidget->setMinimumWidth(1030);

    m_pPreviewListWidget = new MPreviewListWidget(this);
    // The preview button under the wall names the strip already.
    m_pPreviewListWidget->previewLabel()->hide();
    m_pLeftWidget = new MLeftWidget(this);
    // The host finds the selected input through the left widget, so that one has to exist before
    // the wall view that can ask for it.
    m_pScreenViewWidget = new MScreenViewWidget(m_pMiddleWidget);
    m_pSenceListWidget = new MSenceListWidget(m_pMiddleWidget);
    m_pSenceListWidget->setWallView(m_pScreenViewWidget);
    m_pTopToolbarWidget = new TopToolbarWidget(this);
    m_pOutputGroupWidget = new OutputGroupWidget(this);

    m_pPreviewButton = new QPushButton(tr("输入预览"), this);
    m_pPreviewButton->setObjectName("PreviewButton");
    m_pPreviewButton->setFixedSize(FHelper::nLanguage == 1 ? QSize(130, 30) : QSize(100, 30));

    readConfg();
    MSenceManage::getInstance()->readPreviewSceneConfig();
    // initConnect has not run yet, so checking the first group button here cannot start a group
    // switch; the first switch comes from the timers started by showEvent.
    if (!m_pOutputGroupWidget->butList.isEmpty())
        m_pOutputGroupWidget->butList.first()->setChecked(true);
}

// Stacks toolbar, wall and group bar in a column between the left widget and the scene list, with
// the preview button and the preview strip below. The centre has the only stretch factor in the
// page layout, so it takes the spare height when the strip is hidden.
void HomePageWidget::initLayout()
{
    auto *middleLayout = new QVBoxLayout(m_pMiddleWidget);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(0);
    middleLayout->addSpacing(10);
    middleLayout->addWidget(m_pScreenViewWidget);

    auto *column = new QVBoxLayout();
    column->setContentsMargins(0, 3, 0, 3);
    column->setSpacing(0);
    column->addWidget(m_pTopToolbarWidget);
    column->addWidget(m_pMiddleWidget);
    column->addSpacing(10);
    column->addWidget(m_pOutputGroupWidget);

    auto *centre = new QWidget(this);
    centre->setObjectName("HomePageCenterWidget");
    auto *row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_pLeftWidget);
    row->addLayout(column);
    // The scene list was created as a child of the middle widget; adding it to this row makes it a
    // child of the centre widget instead.
    row->addWidget(m_pSenceListWidget);

    auto *buttonRow = new QHBoxLayout();
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addStretch();
    buttonRow->addWidget(m_pPreviewButton);
    buttonRow->addStretch();

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(6);
    page->addWidget(centre, 1);
    page->addLayout(buttonRow);
    page->addWidget(m_pPreviewListWidget, 0);
}

void HomePageWidget::initConnect()
{
    connect(m_pOutputGroupWidget, &OutputGroupWidget::signalModeChanged, this, &HomePageWidget::switchOutputGroup);
    connect(m_pPreviewButton, &QPushButton::clicked, this, &HomePageWidget::onPreviewButtonClicked);
    for (QPushButton *button : qAsConst(m_pTopToolbarWidget->butList))
        connect(button, &QPushButton::clicked, this, &HomePageWidget::onPushButtonClicked);
    // After a scene call the group is shown again without asking for its scene names.
    connect(m_pSenceListWidget, &MSenceListWidget::sceneCalled, this,
            [this](int group) { switchScreenGroup(group, false); });
    // A tile is titled with the name the input tree shows (after a rename, once the
    // tree shows the new one).
    MInputListWidget *inputs = m_pLeftWidget->inputListWidget();
    connect(inputs, &MInputListWidget::inputNamesShown, m_pPreviewListWidget, &MPreviewListWidget::setInputNames);
    // The signal reports only later changes, so the names the tree already shows are handed over
    // once by hand.
    m_pPreviewListWidget->setInputNames(inputs->shownNames());
}

// Makes a group current and shows it. A number outside the valid range leaves curGroupIndex alone,
// so the call shows the current group again. With refreshPlan the scene list also requests the
// group's scene names.
void HomePageWidget::switchScreenGroup(int nGroupIndex, bool refreshPlan)
{
    if (isGroupNumber(nGroupIndex))
        curGroupIndex = nGroupIndex;
    const int group = curGroupIndex;
    // Numbers each switch so that an overtaken one can tell. If the switch to group 2 gets serial
    // 5 and a click on group 3 during its pause gets 6, the first call wakes, finds 5 != 6 and
    // leaves the wall to the later one.
    const int serial = ++m_nSwitchSerial;
    qDebug() << "HomePageWidget::switchScreenGroup---curGroupIndex =" << group << "refreshPlan =" << refreshPlan;

    // Keep the bar in step when the group was chosen elsewhere (first show, scene call).
    if (group >= 1 && group <= m_pOutputGroupWidget->butList.size())
        m_pOutputGroupWidget->butList.at(group - 1)->setChecked(true);

    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    int rows = 0;
    int cols = 0;
    ScreenGrid::parseLayout(model->getScreenMode(group, model->getScreenModeIndex(group)), &rows, &cols);
    // The grid goes into the model before the wall's switchGroup runs below, so the wall finds the
    // new group's screens there.
    setScreenGrid(rows, cols);
    switchSplitWindowMode();
    if (refreshPlan)
        m_pSenceListWidget->requestSceneNames(group);

    // Events run during the pause, so the page can be deleted in it; members may be touched again
    // only after this pointer has been tested.
    QPointer<HomePageWidget> self(this);
    FHelper::Sleep(100);
    // A switch started during the pause has shown its own group already.
    if (!self || serial != m_nSwitchSerial)
        return;

    m_pScreenViewWidget->switchGroup();

    // While the group's scene tour runs, the wall view, the toolbar and the scene controls are
    // locked together. Setting all three on every switch also unlocks them when the new group has
    // no tour running.
    const bool polling = MSenceManage::getInstance()->isGroupPolling(curGroupIndex);
    m_pScreenViewWidget->graphicsView()->setEnabled(!polling);
    m_pTopToolbarWidget->setEnabled(!polling);
    m_pSenceListWidget->setSceneControlsDisabled(polling);
}

void HomePageWidget::switchScreenGroup(int nGroupIndex)
{
    switchScreenGroup(nGroupIndex, true);
}

void HomePageWidget::switchScreenGroup()
{
    // Relies on -1 lying below MinGroup: the range test fails and the current group is kept.
    switchScreenGroup(-1, true);
}

void HomePageWidget::switchOutputGroup(int curOutputGroup)
{
    qDebug() << "354---当前输出分组编号 = " << curOutputGroup;
    switchScreenGroup(curOutputGroup, true);
}

void HomePageWidget::refreshOutputGroup()
{
    switchOutputGroup(curGroupIndex);
}

// Replaces the current group's screens in the model with a rows x cols grid and moves the
// numbering on. The start stored under key - 1 is where this screen mode's numbers begin; the one
// stored under key is where the next numbers begin. With first = 5 and four screens built, 9 is
// stored both as the next screen index and as the start under key.
void HomePageWidget::setScreenGrid(int rows, int cols)
{
    const int group = curGroupIndex;
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    // Cleared first, or screens of a larger earlier grid would remain beside the new ones.
    model->clearGroupScreens(group);
    const int key = model->getScreenModeIndex(group);
    const int first = model->getScreenModeStart(group, key - 1);

    const QList<SCREEN_CONF> screens = ScreenGrid::build(group, first, rows, cols,
                                                         model->getGroupSpliceWallConf(group));
    for (const SCREEN_CONF &screen : screens)
        model->setScreenConf(group, screen.nIndexScreen, screen);
    // An empty grid leaves the start under key - 1 as it was, and next then equals first.
    if (!screens.isEmpty())
        model->setScreenModeStart(group, key - 1, first);
    const int next = first + screens.size();
    model->setNextScreenIndex(group, next);
    model->setScreenModeStart(group, key, next);
}

// Brings the layout buttons in line with the layout saved for the current group and screen mode. A
// saved "3x3" picks the first button standing for "3x3"; if none matches, Layout1 is used and its
// layout becomes the saved one through the click below.
void HomePageWidget::switchSplitWindowMode()
{
    // Matrix mode keeps the layout buttons disabled and unchecked; the hand-made click below would
    // work even on a disabled button and overwrite the group's layout.
    if (bMatrixMode)
        return;
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    const QString mode = model->getSplitWindowMode(curGroupIndex, model->getScreenModeIndex(curGroupIndex));
    qDebug() << "HomePageWidget::switchScreenGroup()---m_splitWindowMode = " << mode;

    const QList<QPushButton *> buttons = m_pTopToolbarWidget->butList;
    QPushButton *target = buttons.at(TopToolbarWidget::Layout1);
    for (int i = TopToolbarWidget::Layout1; i <= TopToolbarWidget::Layout4; ++i) {
        if (effectiveLayoutMode(buttons.at(i), i) == mode) {
            target = buttons.at(i);
            break;
        }
    }
    target->setChecked(true);
    // setChecked does not emit clicked, so the signal is sent by hand. It runs
    // onPushButtonClicked, which stores the layout and repaints the screens.
    emit target->clicked(false);
}

// Loads the saved settings into the shared models: screen modes, the input and output maps, and
// the scene tours. The inner block ends the first QSettings object before the other files are
// read.
void HomePageWidget::readConfg()
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    {
        QSettings settings(ScreenModeFile::path(), QSettings::IniFormat);
        PageScreenModeConfig::apply(settings, *model);
    }
    MSubCardManage *registry = MSubCardManage::getInstance();
    UdpCommunication::getInstance()->nInputCount = registry->readInputSourceMap();
    registry->readOutIpMapId();
    registry->readHiddenOutputUuids();

    QSettings polls(QLatin1String(ScenePollFile::FileName), QSettings::IniFormat);
    ScenePollFile::read(polls, *MSenceManage::getInstance());
}

void HomePageWidget::renameOutputGroup(const QString &oldText, const QString &newText)
{
    m_pOutputGroupWidget->renameGroupButton(oldText, newText);
}

// Changes a group's wall size. The shown group is rebuilt at once; for another group only the text
// is stored, which switchScreenGroup parses when that group is next shown. Two rows and three
// columns are stored as "2x3".
void HomePageWidget::setGroupWallSize(int group, int rows, int cols)
{
    if (group == curGroupIndex) {
        // Order matters here: the old windows go before the screens they lie on are replaced, and
        // the windows are requested again only once the new screens are laid out.
        m_pScreenViewWidget->clearWindow();
        setScreenGrid(rows, cols);
        m_pScreenViewWidget->screenLayout();
        m_pScreenViewWidget->getWindows();
    }
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->setScreenMode(group, model->getScreenModeIndex(group), QStringLiteral("%1x%2").arg(rows).arg(cols));
}

bool HomePageWidget::isHomePageVisible() const
{
    return isVisible();
}

// Notices belong to the widget around the page when there is one. Without a parent the page itself
// serves, and the cast is needed because this method is const.
QWidget *HomePageWidget::noticeParent() const
{
    return parentWidget() ? parentWidget() : const_cast<HomePageWidget *>(this);
}

void HomePageWidget::refreshInputTree()
{
    m_pLeftWidget->inputListWidget()->refreshTreeList();
}

void HomePageWidget::addSceneItem(int id, const QString &name)
{
    m_pSenceListWidget->addSceneItem(id, name);
}

int HomePageWidget::selectSceneRow(int id)
{
    return m_pSenceListWidget->selectSceneRow(id);
}

void HomePageWidget::setSceneControlsDisabled(bool disabled)
{
    m_pSenceListWidget->setSceneControlsDisabled(disabled);
}

void HomePageWidget::sceneNamesReceived(int group)
{
    m_pSenceListWidget->sceneNamesReceived(group);
}

void HomePageWidget::setTopToolbarEnabled(bool enabled)
{
    m_pTopToolbarWidget->setEnabled(enabled);
}

void HomePageWidget::addPreviewWidget(QWidget *video, int)
{
    // The registry hands the renderers over in tile order.
    m_pPreviewListWidget->addPreviewWidget(video);
}

void HomePageWidget::onPreviewButtonClicked()
{
    // isHidden() reports the strip's own state, so passing it to setVisible flips the strip
    // between shown and hidden.
    m_pPreviewListWidget->setVisible(m_pPreviewListWidget->isHidden());
}

// Handles every toolbar button; its position in butList decides the action, so the list's order
// has to match the TopToolbarWidget constants. It identifies the button through sender() and
// therefore works only when run by a signal; otherwise index is -1 and nothing happens.
void HomePageWidget::onPushButtonClicked()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    const int index = m_pTopToolbarWidget->butList.indexOf(button);
    if (index < 0)
        return;
    qDebug() << "HomePageWidget::onPushButtonClicked---" << button->text();

    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    switch (index) {
    case TopToolbarWidget::SwitchAll:
        switchAllOutputs();
        break;
    case TopToolbarWidget::MatrixMode:
        // clicked arrives after a checkable button has toggled, so isChecked() is already the
        // state the user wants.
        setMatrixMode(button->isChecked());
        break;
    case TopToolbarWidget::FullScreen:
        FHelper::bFullScreenMode = button->isChecked();
        qDebug() << "FHelper::bFullScreenMode = " << FHelper::bFullScreenMode;
        break;
    case TopToolbarWidget::Layout1:
    case TopToolbarWidget::Layout2:
    case TopToolbarWidget::Layout3:
    case TopToolbarWidget::Layout4:
        // Reached by a user's click and by switchSplitWindowMode. The layout is saved per group
        // and screen mode, so each combination keeps its own.
        model->setSplitWindowMode(curGroupIndex, model->getScreenModeIndex(curGroupIndex),
                                  effectiveLayoutMode(button, index));
        repaintScreens();
        break;
    case TopToolbarWidget::Refresh:
        m_pScreenViewWidget->clearWindow();
        m_pScreenViewWidget->getWindows();
        break;
    case TopToolbarWidget::ClearScreen:
        clearAllWindows();
        break;
    default:
        break;
    }
}

// Turning matrix mode on saves the current layout, forces "1x1" and disables the full screen and
// layout buttons; turning it off enables them and puts the saved layout back.
void HomePageWidget::setMatrixMode(bool on)
{
    const QList<QPushButton *> buttons = m_pTopToolbarWidget->butList;
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    const int key = model->getScreenModeIndex(curGroupIndex);
    if (on) {
        bMatrixMode = true;
        // Reset by hand because unchecking the button in the loop below emits no clicked signal,
        // so the handler that normally sets this flag does not run.
        FHelper::bFullScreenMode = false;
        buttons.at(TopToolbarWidget::SwitchAll)->setEnabled(true);
        for (int i = TopToolbarWidget::FullScreen; i <= TopToolbarWidget::Layout4; ++i) {
            QPushButton *b = buttons.at(i);
            // An exclusive button refuses to uncheck itself.
            const bool exclusive = b->autoExclusive();
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(exclusive);
            b->setEnabled(false);
        }
        // The group and key are kept with the layout because the user may change group before
        // leaving the mode. Turned on in group 2 with "3x3" and off while group 4 is shown, the
        // "3x3" still goes back to group 2.
        m_splitWindowMode = model->getSplitWindowMode(curGroupIndex, key);
        m_nSplitModeGroup = curGroupIndex;
        m_nSplitModeKey = key;
        model->setSplitWindowMode(curGroupIndex, key, QStringLiteral("1x1"));
    } else {
        bMatrixMode = false;
        buttons.at(TopToolbarWidget::SwitchAll)->setEnabled(false);
        for (int i = TopToolbarWidget::FullScreen; i <= TopToolbarWidget::Layout4; ++i)
            buttons.at(i)->setEnabled(true);
        if (!m_splitWindowMode.isEmpty())
            model->setSplitWindowMode(m_nSplitModeGroup, m_nSplitModeKey, m_splitWindowMode);
    }
    qDebug() << "1---splitWindowMode = " << m_splitWindowMode;
    repaintScreens();
}

// Puts the selected input on all outputs of the wall, after closing the windows of the current
// group.
void HomePageWidget::switchAllOutputs()
{
    // A further click while an earlier run is still closing windows is dropped, so two runs cannot
    // overlap.
    if (m_switchingAll.isLocked())
        return;
    // Read before the windows are closed, so the input selected at the click is used even if the
    // selection changes meanwhile; -1 means none is selected.
    const int card = m_pLeftWidget->inputListWidget()->treeList()->currentInputIndex();
    if (card == -1) {
        FHelper::HintMessage(noticeParent(), tr("请选中要切换的输入源"), FHelper::ErrorNotice);
        return;
    }
    GuardLocker switching(m_switchingAll, this);
    m_pScreenViewWidget->closeAllWindows(curGroupIndex);
    // The page can be deleted while the windows close; its members must not be touched after that.
    if (!switching.ownerAlive())
        return;
    m_pScreenViewWidget->oneInputSwitchAllOutput(card);
}

// Asks for confirmation, then closes the windows of the current group. The box runs its own event
// loop, so the page's existence and the group are both tested again after the answer.
void HomePageWidget::clearAllWindows()
{
    const int group = curGroupIndex;
    QPointer<HomePageWidget> self(this);
    const bool accepted = BroadcastingWindow::ask(BroadcastingWindow::Confirm, tr("清屏"),
                                                  tr("确认清除当前分组所有窗口？"));
    if (!self || !accepted)
        return;
    // The question named the group shown when it was asked.
    if (group != curGroupIndex) {
        qWarning() << "HomePageWidget::clearAllWindows---group changed from" << group << "to" << curGroupIndex
                   << "while asking; nothing cleared";
        FHelper::HintMessage(noticeParent(), tr("分组已切换，未清屏!"), FHelper::ErrorNotice);
        return;
    }
    m_pScreenViewWidget->closeAllWindows(curGroupIndex);
}

void HomePageWidget::repaintScreens()
{
    const QList<CScreenWidget *> screens = m_pScreenViewWidget->getScreenList();
    // update() only schedules a repaint, so several calls in a row can be merged and the screens
    // draw once control is back in the event loop.
    for (CScreenWidget *screen : screens)
        screen->update();
}

void HomePageWidget::showEvent(QShowEvent *event)
{
    // Every show before the search has run arms one more.
    if (!m_bShown)
        TimeSource::singleShot(1000, this, [this] { firstShowSearch(); });
    QWidget::showEvent(event);
}

// Runs one second after a first show: refreshes the inputs, scans for outputs and, two seconds
// later, shows the first group, about three seconds after the page appeared.
void HomePageWidget::firstShowSearch()
{
    // Set here and not in showEvent, so later shows start no further search once this one has run.
    m_bShown = true;
    if (m_pLeftWidget)
        m_pLeftWidget->inputListWidget()->onRefreshSignalSource();
    // The old output cards are dropped before the scan starts, so clearing cannot discard what the
    // scan finds.
    MSubCardManage::getInstance()->clearOutputCards();
    UdpCommunication::getInstance()->startScan(Protocol::NodeSide::Output);
    TimeSource::singleShot(2000, this, [this] { onInitialGroupTimeout(); });
}

void HomePageWidget::onInitialGroupTimeout()
{
    // A full switch, so the scene names of group 1 are requested too.
    switchScreenGroup(1, true);
}
