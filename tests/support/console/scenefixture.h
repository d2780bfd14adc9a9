#ifndef SCENEFIXTURE_H
#define SCENEFIXTURE_H

#include "linkpeers.h"

#include <QStringList>
#include <QWidget>

class MScreenViewWidget;
class MSenceListWidget;

// The home page as the scene list, its dialogs and the link see it, without the rest
// of the page: the current group, the notice parent, and the scene calls forwarded to
// the list. Registered as the link's console peer while it lives.
class SceneConsole : public LinkConsolePeer
{
public:
    SceneConsole();
    ~SceneConsole() override;

    int group = 1;
    QWidget *notices = nullptr;
    MSenceListWidget *list = nullptr;
    bool toolbarEnabled = true;

    bool isHomePageVisible() const override { return true; }
    QWidget *noticeParent() const override { return notices; }
    int currentGroupIndex() const override { return group; }
    void refreshInputTree() override { }
    void addSceneItem(int id, const QString &name) override;
    int selectSceneRow(int id) override;
    void setSceneControlsDisabled(bool disabled) override;
    void setTopToolbarEnabled(bool enabled) override { toolbarEnabled = enabled; }
    void sceneNamesReceived(int group) override;
};

// A working folder of its own, fresh wall and scene models, and a window holding the
// live wall view beside a scene list (handed the view, as the home page does).
class SceneFixture
{
public:
    SceneFixture();
    ~SceneFixture();
    SceneFixture(const SceneFixture &) = delete;
    SceneFixture &operator=(const SceneFixture &) = delete;

    // group's wall record: type, wall id, bound decoder and decoder list.
    static void setWall(int group, int type, int wallId, const QString &bindIp,
                        const QStringList &bindIps = QStringList());
    // The view shows one window (or none).
    void setWindowShown(bool shown);
    // Writes a small picture of colour as scene id's snapshot.
    static void writeSnapshot(int id, Qt::GlobalColor colour);

    QWidget host;
    MScreenViewWidget *view = nullptr;
    MSenceListWidget *list = nullptr;
    SceneConsole console;

private:
    QString m_oldDir;
    class QTemporaryDir *m_dir = nullptr;
};

#endif // SCENEFIXTURE_H
