/*
 * Builds a wall view and a scene list in one host window, inside a temporary working folder, and
 * forwards the link's scene calls to that list. The constructor changes folder before it resets
 * the link and wall singletons and creates the widgets, and the destructor undoes these steps in
 * reverse. setWall() and writeSnapshot() are static and act on the shared wall model and the
 * current folder, so they belong inside a fixture's lifetime.
 */
#include "scenefixture.h"

#include "linkreset.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "msencelistwidget.h"
#include "wallreset.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QTemporaryDir>

SceneConsole::SceneConsole()
{
    Peers<LinkConsolePeer>::set(this);
}

SceneConsole::~SceneConsole()
{
    Peers<LinkConsolePeer>::remove(this);
}

void SceneConsole::addSceneItem(int id, const QString &name)
{
    if (list)
        list->addSceneItem(id, name);
}

// Answers -1 while no list is attached.
int SceneConsole::selectSceneRow(int id)
{
    return list ? list->selectSceneRow(id) : -1;
}

void SceneConsole::setSceneControlsDisabled(bool disabled)
{
    if (list)
        list->setSceneControlsDisabled(disabled);
}

void SceneConsole::sceneNamesReceived(int g)
{
    if (list)
        list->sceneNamesReceived(g);
}

SceneFixture::SceneFixture()
{
    m_oldDir = QDir::currentPath();
    m_dir = new QTemporaryDir;
    QDir::setCurrent(m_dir->path());
    resetLinkSingletons();
    resetWallSingletons();

    view = new MScreenViewWidget(&host);
    list = new MSenceListWidget(&host);
    list->setWallView(view);
    auto *layout = new QHBoxLayout(&host);
    layout->addWidget(view, 1);
    layout->addWidget(list);
    host.resize(800, 500);
    console.notices = &host;
    console.list = list;
}

SceneFixture::~SceneFixture()
{
    setWindowShown(false);
    // console outlives this body as a member, so its pointer is cleared before the widget goes;
    // later scene calls then do nothing.
    console.list = nullptr;
    delete list;
    delete view;
    resetWallSingletons();
    resetLinkSingletons();
    // Leave the folder before m_dir is deleted, since that removes it.
    QDir::setCurrent(m_oldDir);
    delete m_dir;
}

void SceneFixture::setWall(int group, int type, int wallId, const QString &bindIp, const QStringList &bindIps)
{
    MScreenGroupManage *walls = MScreenGroupManage::getInstance();
    // Reads the record, changes four fields and writes it back, so the other fields keep their
    // values.
    SCREEN_MAP_CONF wall = walls->getSpliceWallConf(group);
    wall.screenGroupType = type;
    wall.nSpliceUuid = wallId;
    wall.nBindIp = bindIp;
    wall.bindIpList = bindIps;
    walls->setSpliceWallConf(group, wall);
}

void SceneFixture::setWindowShown(bool shown)
{
    if (!view)
        return;
    if (!shown) {
        view->listOpenWindowWidget.clear();
        return;
    }
    // Showing twice adds no second entry.
    if (view->listOpenWindowWidget.isEmpty())
        view->listOpenWindowWidget << view->getFreeWindow();
}

void SceneFixture::writeSnapshot(int id, Qt::GlobalColor colour)
{
    QDir().mkpath(QStringLiteral("data/snaps"));
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(colour);
    picture.save(MSenceListWidget::snapshotPath(id), "JPG", 100);
}
