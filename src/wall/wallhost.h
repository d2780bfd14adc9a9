#ifndef WALLHOST_H
#define WALLHOST_H

#include "peers.h"

#include <QImage>
#include <QSize>
#include <QString>

class QGraphicsItem;
class QObject;
class QWidget;
class PreviewVideoRenderer;

// Drag formats: an input dragged from the input tree carries its number as
// decimal text under InputListMime (-1 for a group row); the scene list's drags
// carry SceneMime.
namespace WallMime {
constexpr char InputListMime[] = "application/x-qabstractitemmodeldatalist";
constexpr char SceneMime[] = "application/x-qabstractitemmodelscenedata";
constexpr char UserTypeMime[] = "userdata/type";
} // namespace WallMime

// Matrix mode of the operator console: while set, window items refuse editing,
// no swipe opens a window and the wall view sends audio per screen. Written by the
// home page's matrix-mode button; false at start.
extern bool bMatrixMode;

// The live wall view and its items reach the home page above them through this
// interface, and the preview players through it as well so that tests can stand in
// for them. The home page registers its implementation in Peers<> at construction
// (a host withdraws itself when it goes); until then (and in tests) the defaults
// answer: group 1, no input selected, no notice parent, and the node registry's
// preview players (MSubCardManage). Node records come from the registry
// directly.
class WallHost
{
public:
    virtual ~WallHost();

    // The registered host, or the built-in default; never null.
    static WallHost *instance();

    // ---- Home page ----
    // Output group (1..34) the home page shows.
    virtual int curGroupIndex() const { return 1; }
    // Input number of the input tree's current row; -1 when no input is selected.
    virtual int selectedInputIndex() const { return -1; }
    // Kind of the input tree's current row.
    virtual int selectedInputKind() const { return 0; }
    // Widget the error notices of the wall view slide over. (The busy overlay finds
    // the home page through BusyOverlayGuard's own registration.)
    virtual QWidget *noticeParent() const { return nullptr; }

    // ---- Preview players (default: the registry's); a window shows its renderer's
    // newest picture ----
    virtual bool itemPlayerIsPlaying(PreviewVideoRenderer *renderer) const;
    virtual bool isItemShowCard(int nIndexCard) const;
    virtual void play(PreviewVideoRenderer *renderer, int nIndexCard);
    virtual void stopVideoRenderer(PreviewVideoRenderer *renderer);
    // Newest picture the renderer received; null when none.
    virtual QImage latestFrame(PreviewVideoRenderer *renderer) const;
    // The renderer's graphics item (stacked just above its window), or null.
    virtual QGraphicsItem *rendererItem(PreviewVideoRenderer *renderer) const;
    // An object whose frameChanged() signal says the renderer has a new picture (or
    // none any more), or null.
    virtual QObject *frameNotifier(PreviewVideoRenderer *renderer) const;
    // The picture size in device pixels the window paints the renderer's pictures at.
    virtual void setPictureSize(PreviewVideoRenderer *renderer, const QSize &size);
};

#endif // WALLHOST_H
