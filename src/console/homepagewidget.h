#ifndef HOMEPAGEWIDGET_H
#define HOMEPAGEWIDGET_H

#include "guard.h"
#include "linkpeers.h"
#include "pagepeers.h"
#include "preview/previewlistpeer.h"
#include "wallhost.h"

#include <QString>
#include <QWidget>

class MLeftWidget;
class MPreviewListWidget;
class MScreenViewWidget;
class MSenceListWidget;
class OutputGroupWidget;
class QPushButton;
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

    // Reads the wall layouts, wall records, input numbering, output address map and
    // hidden output nodes of the screen-mode file (ScreenModeFile) and the scene tour
    // settings (ScenePollFile) into the models. Writes nothing.
    void readConfg();
    // Selects the layout button of the current group's split-window layout (the
    // first button whose layout text matches, else "布局一") and clicks it.
    void switchSplitWindowMode();
    // Rebuilds the default screens of the current group as a rows x cols grid.
    void setScreenGrid(int rows, int cols);
    // Shows the current output group once more.
    void refreshOutputGroup() override;
    // The output-group button showing oldText shows newText.
    void renameOutputGroup(const QString &oldText, const QString &newText) override;
    // The wall editor resized group's wall: the shown group is rebuilt at once; every
    // group keeps the size as the layout of its current screen-mode key.
    void setGroupWallSize(int group, int rows, int cols) override;

    MScreenViewWidget *screenViewWidget() const { return m_pScreenViewWidget; }
    TopToolbarWidget *topToolbarWidget() const { return m_pTopToolbarWidget; }
    OutputGroupWidget *outputGroupWidget() const { return m_pOutputGroupWidget; }
    MLeftWidget *leftWidget() const { return m_pLeftWidget; }
    MPreviewListWidget *previewListWidget() const { return m_pPreviewListWidget; }
    MSenceListWidget *senceListWidget() const { return m_pSenceListWidget; }
    QPushButton *previewButton() const { return m_pPreviewButton; }
    QWidget *middleWidget() const { return m_pMiddleWidget; }
    // Split-window layout kept while matrix mode forces "1x1"; empty before.
    QString savedSplitWindowMode() const { return m_splitWindowMode; }
    // Whether the first-show search has run.
    bool isStarted() const { return m_bShown; }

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
    // Shows group nGroupIndex (1..34; any other number keeps the current group):
    // default screens from its layout, its layout button, with refreshPlan its scene
    // names; then, after a 100 ms pause handling events, the wall view shows it and
    // asks its devices for their windows. Tool bar and canvas stay off while the
    // devices poll the group's scenes.
    void switchScreenGroup(int nGroupIndex, bool refreshPlan);
    void switchScreenGroup(int nGroupIndex);
    void switchScreenGroup();
    // A click of the output-group bar.
    void switchOutputGroup(int curOutputGroup);
    void onPreviewButtonClicked();
    // The nine tool-bar actions, told apart by the sender's place in the bar.
    void onPushButtonClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    explicit HomePageWidget(QWidget *parent = nullptr);
    void initUi();
    void initLayout();
    void initConnect();
    // First-show search: input nodes through the input list, output nodes on port 3700.
    void firstShowSearch();
    void onInitialGroupTimeout();
    void setMatrixMode(bool on);
    void switchAllOutputs();
    void clearAllWindows();
    void repaintScreens();

    static HomePageWidget *s_instance;

    QString m_splitWindowMode;
    // Group and screen-mode key whose layout matrix mode forced to "1x1": the saved
    // text goes back there even when matrix mode ends in another group.
    int m_nSplitModeGroup = -1;
    int m_nSplitModeKey = -1;
    bool m_bShown = false;
    // Counts group switches, so a switch finishing its pause after a newer one
    // started leaves the wall view to the newer one.
    int m_nSwitchSerial = 0;
    Guard m_switchingAll;

    QWidget *m_pMiddleWidget = nullptr;
    MScreenViewWidget *m_pScreenViewWidget = nullptr;
    MSenceListWidget *m_pSenceListWidget = nullptr;
    MLeftWidget *m_pLeftWidget = nullptr;
    TopToolbarWidget *m_pTopToolbarWidget = nullptr;
    OutputGroupWidget *m_pOutputGroupWidget = nullptr;
    MPreviewListWidget *m_pPreviewListWidget = nullptr;
    QPushButton *m_pPreviewButton = nullptr;
    WallHost *m_pWallHost = nullptr;
};

#endif // HOMEPAGEWIDGET_H
