#ifndef PREVIEWLISTPEER_H
#define PREVIEWLISTPEER_H

#include "peers.h"

class QWidget;

// The home page's preview row as the preview players see it. The home page
// implements it and registers itself in Peers<> when it is built; with none
// registered the players hand out no tiles.
class PreviewListPeer
{
public:
    virtual ~PreviewListPeer() = default;
    // Wraps a renderer's widget in preview tile index and shows it.
    virtual void addPreviewWidget(QWidget *video, int index) = 0;
};

#endif // PREVIEWLISTPEER_H
