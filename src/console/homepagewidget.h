#ifndef HOMEPAGEWIDGET_H
#define HOMEPAGEWIDGET_H

#include "linkpeers.h"
#include "pagepeers.h"
#include "preview/previewlistpeer.h"
#include "wallhost.h"

#include <QWidget>

class MLeftWidget;
class MPreviewListWidget;
class MScreenViewWidget;
class MSenceListWidget;
class OutputGroupWidget;
class TopToolbarWidget;

// The operator console (page 0 of the page host): the live wall view of the current
// output group with its tool bar and output-group bar, the input list, the preview
// row and the scene list. It is the device link's console peer, the wall view's
// host, the preview row the players fill and the page the busy overlay covers.
class HomePageWidget : public QWidget, public LinkConsolePeer, public PreviewListPeer, public HomePagePeer
{
    Q_OBJECT
public:
    static HomePageWidget *getInstance();
    // Tests: deletes the instance; the next getInstance() builds a fresh one.
    static void resetInstance();
    ~HomePageWidget() override;

    // Output group 1..34 shown; a number outside keeps the current one. Pauses
    // 100 ms handling events, then the wall view shows the group.
    void switchScreenGroup(int group);
    // The same, with the output-group bar's button of that group checked.
    void switchOutputGroup(int group);
    // Shows the current output group once more.
    void refreshOutputGroup() override;
    // Reads "config/PageScreenModeConfig.dat" into the wall model and the node registry.
    void readConfg();
    // The output-group button showing oldText shows newText.
    void renameOutputGroup(const QString &oldText, const QString &newText) override;
    void setGroupWallSize(int group, int rows, int cols) override;

    MScreenViewWidget *screenViewWidget() const { return m_pScreenView; }
    TopToolbarWidget *topToolbarWidget() const { return m_pTopToolbar; }
    OutputGroupWidget *outputGroupWidget() const { return m_pOutputGroup; }
    MLeftWidget *leftWidget() const { return m_pLeftWidget; }
    MPreviewListWidget *previewListWidget() const { return m_pPreviewList; }
    MSenceListWidget *senceListWidget() const { return m_pSenceList; }

    // Number (1..34) of the output group the page shows; 1 at start.
    int curGroupIndex = 1;

    // LinkConsolePeer
    bool isHomePageVisible() const override;
    QWidget *noticeParent() const override;
    int currentGroupIndex() const override { return curGroupIndex; }
    void refreshInputTree() override;
    void addSceneItem(int id, const QString &name) override;
    int selectSceneRow(int id) override;
    void setSceneControlsDisabled(bool disabled) override;
    void setTopToolbarEnabled(bool enabled) override;
    void sceneNamesReceived(int group) override;

    // PreviewListPeer
    void addPreviewWidget(QWidget *video, int index) override;

    // The wall view's host: the page's group and input selection, the registry's players.
    WallHost *wallHost() const { return m_pWallHost; }

public slots:
    void onPushButtonClicked(bool checked);

protected:
    void showEvent(QShowEvent *event) override;

private:
    explicit HomePageWidget(QWidget *parent = nullptr);
    // First-show discovery: input search, then the output nodes on port 3700.
    void firstShowSearch();

    static HomePageWidget *s_instance;

    MScreenViewWidget *m_pScreenView = nullptr;
    TopToolbarWidget *m_pTopToolbar = nullptr;
    OutputGroupWidget *m_pOutputGroup = nullptr;
    MLeftWidget *m_pLeftWidget = nullptr;
    MPreviewListWidget *m_pPreviewList = nullptr;
    MSenceListWidget *m_pSenceList = nullptr;
    WallHost *m_pWallHost = nullptr;
    bool m_bShown = false;
};

#endif // HOMEPAGEWIDGET_H
