#include "homepagewidget.h"

#include "busyoverlayguard.h"
#include "waiting_interface.h"
#include "fhelper.h"
#include "minputlistwidget.h"
#include "mleftwidget.h"
#include "mpreviewlistwidget.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "msencelistwidget.h"
#include "msubcardmanage.h"
#include "outputgroupwidget.h"
#include "pagescreenmodeconfig.h"
#include "toptoolbarwidget.h"
#include "udpcommunication.h"

#include <QVariant>
#include <QDebug>
#include <QHBoxLayout>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// What the live wall view asks of the page above it.
class HomeWallHost : public WallHost
{
public:
    explicit HomeWallHost(HomePageWidget *page) : m_page(page) {}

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
    HomePageWidget *m_page;
};

} // namespace

HomePageWidget *HomePageWidget::s_instance = nullptr;

void HomePageWidget::resetInstance()
{
    delete s_instance;     // the destructor clears the pointer
}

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
    WallHost::registerHost(m_pWallHost);

    m_pTopToolbar = new TopToolbarWidget(this);
    m_pLeftWidget = new MLeftWidget(this);
    m_pScreenView = new MScreenViewWidget(this);
    m_pOutputGroup = new OutputGroupWidget(this);
    m_pSenceList = new MSenceListWidget(this);
    m_pPreviewList = new MPreviewListWidget(this);

    auto *centre = new QVBoxLayout();
    centre->setSpacing(4);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(m_pTopToolbar);
    centre->addWidget(m_pScreenView, 1);
    centre->addWidget(m_pOutputGroup);
    centre->addWidget(m_pPreviewList);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_pLeftWidget);
    layout->addLayout(centre, 1);
    layout->addWidget(m_pSenceList);

    for (QPushButton *button : qAsConst(m_pTopToolbar->butList))
        connect(button, &QPushButton::clicked, this, &HomePageWidget::onPushButtonClicked);
    connect(m_pOutputGroup, &OutputGroupWidget::signalModeChanged, this, &HomePageWidget::switchScreenGroup);

    readConfg();

    LinkPeers::setConsole(this);
    PagePeers::setHomePage(this);
    PreviewListPeer::registerPeer(this);
    BusyOverlayGuard::setOverlayTarget(this);
}

HomePageWidget::~HomePageWidget()
{
    LinkPeers::remove(static_cast<LinkConsolePeer *>(this));
    PagePeers::remove(static_cast<HomePagePeer *>(this));
    PreviewListPeer::removePeer(this);
    if (BusyOverlayGuard::overlayTarget() == this)
        BusyOverlayGuard::setOverlayTarget(nullptr);
    if (WallHost::instance() == m_pWallHost)
        WallHost::registerHost(nullptr);
    // The wall view's items may still ask the host while the children go.
    delete m_pScreenView;
    m_pScreenView = nullptr;
    delete m_pWallHost;
    if (s_instance == this)
        s_instance = nullptr;
}

void HomePageWidget::switchScreenGroup(int group)
{
    if (group >= MScreenGroupManage::MinGroup && group <= MScreenGroupManage::MaxGroup)
        curGroupIndex = group;
    qDebug() << "HomePageWidget::switchScreenGroup---curGroupIndex =" << curGroupIndex;
    FHelper::Sleep(100);
    m_pScreenView->switchGroup();
}

void HomePageWidget::switchOutputGroup(int group)
{
    if (group >= 1 && group <= m_pOutputGroup->butList.size())
        m_pOutputGroup->butList.at(group - 1)->setChecked(true);
    switchScreenGroup(group);
}

void HomePageWidget::refreshOutputGroup()
{
    switchOutputGroup(curGroupIndex);
}

void HomePageWidget::readConfg()
{
    MSubCardManage *registry = MSubCardManage::getInstance();
    UdpCommunication::getInstance()->nInputCount = registry->readInputSourceMap();
    registry->readOutIpMapId();
    registry->readHiddenOutputUuids();
    QSettings settings("config/PageScreenModeConfig.dat", QSettings::IniFormat);
    PageScreenModeConfig::apply(settings, *MScreenGroupManage::getInstance());
}

void HomePageWidget::renameOutputGroup(const QString &oldText, const QString &newText)
{
    m_pOutputGroup->renameGroupButton(oldText, newText);
}

void HomePageWidget::setGroupWallSize(int, int, int)
{
    // The screen grid comes with the full page.
}

bool HomePageWidget::isHomePageVisible() const
{
    return isVisible();
}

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
    m_pSenceList->addSceneItem(id, name);
}

int HomePageWidget::selectSceneRow(int id)
{
    return m_pSenceList->selectSceneRow(id);
}

void HomePageWidget::setSceneControlsDisabled(bool disabled)
{
    m_pSenceList->setSceneControlsDisabled(disabled);
}

void HomePageWidget::setTopToolbarEnabled(bool enabled)
{
    m_pTopToolbar->setEnabled(enabled);
}

void HomePageWidget::addPreviewWidget(QWidget *video, int)
{
    // The registry hands the renderers over in tile order.
    m_pPreviewList->addPreviewWidget(video);
}

void HomePageWidget::onPushButtonClicked(bool checked)
{
    auto *button = qobject_cast<QPushButton *>(sender());
    const int index = m_pTopToolbar->butList.indexOf(button);
    if (index == TopToolbarWidget::MatrixMode) {
        bMatrixMode = checked;
        if (checked)
            FHelper::bFullScreenMode = false;
    } else if (index == TopToolbarWidget::FullScreen) {
        FHelper::bFullScreenMode = checked;
    }
}

void HomePageWidget::showEvent(QShowEvent *event)
{
    if (!m_bShown) {
        m_bShown = true;
        QTimer::singleShot(1000, this, &HomePageWidget::firstShowSearch);
        QTimer::singleShot(3000, this, [this] { switchOutputGroup(1); });
    }
    QWidget::showEvent(event);
}

void HomePageWidget::firstShowSearch()
{
    m_pLeftWidget->inputListWidget()->onRefreshSignalSource();
    UdpCommunication *link = UdpCommunication::getInstance();
    MSubCardManage::getInstance()->clearOutputCards();
    link->startScan(Protocol::NodeSide::Output);
}
