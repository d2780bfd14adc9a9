#ifndef STRIPPEER_H
#define STRIPPEER_H

#include "preview/previewlistpeer.h"

class MPreviewListWidget;

// The home page's part in handing the renderers over, registered while it lives:
// the strip gets one tile for each renderer.
class StripPeer : public PreviewListPeer
{
public:
    explicit StripPeer(MPreviewListWidget *strip);
    ~StripPeer() override;
    void addPreviewWidget(QWidget *video, int index) override;

private:
    MPreviewListWidget *m_strip;
};

#endif // STRIPPEER_H
