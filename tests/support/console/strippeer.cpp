/*
 * Registers itself as the preview list peer and passes renderers to the strip without their index.
 */
#include "strippeer.h"

#include "mpreviewlistwidget.h"

StripPeer::StripPeer(MPreviewListWidget *strip)
    : m_strip(strip)
{
    Peers<PreviewListPeer>::set(this);
}

StripPeer::~StripPeer()
{
    Peers<PreviewListPeer>::remove(this);
}

void StripPeer::addPreviewWidget(QWidget *video, int)
{
    m_strip->addPreviewWidget(video);
}
