#ifndef FAKEWALLHOST_H
#define FAKEWALLHOST_H

#include "wallhost.h"

#include <QHash>
#include <QList>
#include <QMap>

// Home page and preview players as the wall view tests need them: every answer is
// a public member; calls are recorded. Registers itself while it lives.
class FakeWallHost : public WallHost
{
public:
    FakeWallHost();
    ~FakeWallHost() override;

    // Opaque renderer handle for tests (never dereferenced by the wall code).
    static PreviewVideoRenderer *handle(int n);

    int curGroupIndex() const override { return group; }
    int selectedInputIndex() const override { return selectedInput; }
    int selectedInputKind() const override { return selectedKind; }

    bool itemPlayerIsPlaying(PreviewVideoRenderer *renderer) const override { return playing.contains(renderer); }
    bool isItemShowCard(int nIndexCard) const override { return shownCards.contains(nIndexCard); }
    void play(PreviewVideoRenderer *renderer, int nIndexCard) override { plays << qMakePair(renderer, nIndexCard); }
    void stopVideoRenderer(PreviewVideoRenderer *renderer) override { stops << renderer; }
    QImage latestFrame(PreviewVideoRenderer *renderer) const override { return frames.value(renderer); }
    QGraphicsItem *rendererItem(PreviewVideoRenderer *renderer) const override { return items.value(renderer); }
    QObject *frameNotifier(PreviewVideoRenderer *renderer) const override { return notifiers.value(renderer); }
    void setPictureSize(PreviewVideoRenderer *renderer, const QSize &size) override
    {
        pictureSizes.insert(renderer, size);
    }

    int group = 1;
    int selectedInput = -1;
    int selectedKind = 0;
    QList<PreviewVideoRenderer *> playing;
    QList<int> shownCards;
    QHash<PreviewVideoRenderer *, QImage> frames;
    QHash<PreviewVideoRenderer *, QGraphicsItem *> items;
    // Objects with a frameChanged() signal standing for the renderers' new pictures.
    QHash<PreviewVideoRenderer *, QObject *> notifiers;
    QHash<PreviewVideoRenderer *, QSize> pictureSizes;
    QList<QPair<PreviewVideoRenderer *, int>> plays;
    QList<PreviewVideoRenderer *> stops;
};

#endif // FAKEWALLHOST_H
