#ifndef MSENCELISTWIDGET_H
#define MSENCELISTWIDGET_H

#include "guard.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

class QListWidget;
class QListWidgetItem;
class QMenu;
class QMimeData;
class QPushButton;
class MScreenViewWidget;
class QTimer;

// The home page's right-hand column: one tile per scene stored on the current wall's
// decoder, with its snapshot, and the buttons that poll, save, call, delete and clear
// scenes. The scene commands go to the wall's bound decoder.
class MSenceListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MSenceListWidget(QWidget *parent = nullptr);
    ~MSenceListWidget() override;

    // Writes "data/snaps/<id>.jpg" of the live wall view after delayMs; the page host
    // registers it (without one no snapshot is taken).
    using SnapshotTaker = std::function<void(int id, int delayMs)>;
    static void setSnapshotTaker(SnapshotTaker taker);
    static void takeSnapshot(int id, int delayMs);
    static QString snapshotPath(int id);

    // Names the operator types go into "{SaveScene;id;n,"name"}", replies split at ","
    // and the polling file's "#" and ";": true when name holds one of those characters.
    static bool nameHasSeparator(const QString &name);
    static QString separatorNotice();

    // Adds scene id (1..128) in number order, or renames its tile in place.
    void addSceneItem(int nIndexScene, const QString &name);
    // Empties the list and asks group's wall for its scene names.
    void requestSceneNames(int nGroupIndex);
    // The link parsed a scene-name reply of group's wall.
    void sceneNamesReceived(int nGroupIndex);
    // Whether a reply came since the last requestSceneNames (of that group).
    bool sceneNamesAnswered() const { return m_bNamesAnswered; }
    // Selects the first row of scene id; that row, or -1.
    int selectSceneRow(int id);
    // The list and the save, call, delete and clear buttons; polling stays usable.
    void setSceneControlsDisabled(bool disabled);
    // Snapshot of the current scene (after a call).
    void updateScenePreviewImage();

    // Drag of the current tile: its data, and what the end of the drag does (a drop
    // with any action calls the scene).
    QMimeData *sceneMimeData() const;
    void sceneDragFinished(Qt::DropAction action);
    // The tile's context menu (rename), null when pos (viewport coordinates) is on no tile.
    QMenu *buildContextMenu(const QPoint &pos);

    // The live wall view beside the list, which the home page hands it; null when
    // none was handed or it is gone. The save dialog saves the windows it shows.
    void setWallView(MScreenViewWidget *view);
    MScreenViewWidget *wallView() const;

    QListWidget *listWidget() const { return m_pListWidget; }
    QPushButton *roundButton() const { return m_pRoundButton; }
    QPushButton *saveButton() const { return m_pSaveButton; }
    QPushButton *callButton() const { return m_pCallButton; }
    QPushButton *deleteButton() const { return m_pDeleteButton; }
    QPushButton *clearButton() const { return m_pClearButton; }
    QTimer *snapshotTimer() const { return m_pSnapTimer; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A scene was called on group's wall: the home page shows the group again
    // without asking for its scene names.
    void sceneCalled(int group);

public slots:
    void onSenceCall(QListWidgetItem *item);
    void onSenceCall();
    void onSenceDel();
    void onSenceClear();
    void onReName();
    void onSenceSave();
    void onSenceRound();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initLayout();
    void startSceneDrag();
    QListWidgetItem *itemOfScene(int id) const;

    QListWidget *m_pListWidget = nullptr;
    QPushButton *m_pRoundButton = nullptr;
    QPushButton *m_pSaveButton = nullptr;
    QPushButton *m_pCallButton = nullptr;
    QPushButton *m_pDeleteButton = nullptr;
    QPushButton *m_pClearButton = nullptr;
    QWidget *m_bodyWidget = nullptr;
    QTimer *m_pSnapTimer = nullptr;
    QPoint m_pressPos;
    int m_nRequestedGroup = -1;
    bool m_bNamesAnswered = false;
    // A handler with a nested event loop (dialog, pause, drag) is running.
    Guard m_busy;

    QPointer<MScreenViewWidget> m_wallView;

    static SnapshotTaker s_snapshotTaker;
};

#endif // MSENCELISTWIDGET_H
