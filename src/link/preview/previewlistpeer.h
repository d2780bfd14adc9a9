#ifndef PREVIEWLISTPEER_H
#define PREVIEWLISTPEER_H

class QWidget;

// The home page's preview row as the preview players see it. The home page
// implements it and registers itself when it is built; with none registered the
// players hand out no tiles.
class PreviewListPeer
{
public:
    virtual ~PreviewListPeer() = default;
    // Wraps a renderer's widget in preview tile index and shows it.
    virtual void addPreviewWidget(QWidget *video, int index) = 0;

    // A later registration replaces an earlier one.
    static void registerPeer(PreviewListPeer *peer);
    // Withdraws peer if it is the one registered (safe from any destructor).
    static void removePeer(const PreviewListPeer *peer);
    static PreviewListPeer *peer();
};

#endif // PREVIEWLISTPEER_H
