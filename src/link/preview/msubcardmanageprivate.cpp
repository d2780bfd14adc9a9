/*
 * Connects preview renderers to two fixed pools of players, one for graphics item renderers (kind
 * 0) and one for widget renderers (kind 1). initPlayer has to succeed before play or a refresh can
 * start anything. rendererCard holds the card a renderer asked for and rendererPlayer the pool
 * index that feeds it; play fills both, while stopVideoRenderer and rendererDestroyed clear them.
 * Widget slots are tied to card numbers, but item slots are handed out again whenever the list of
 * shown cards changes. Player errors and starts feed shared counters that decide how long failed
 * players are retried.
 */
#include "msubcardmanageprivate.h"

#include "ffmpegpreviewplayer.h"
#include "previewlistpeer.h"
#include "previewrenderer.h"

#include <QDebug>
#include <QGraphicsScene>

MSubCardManagePrivate::MSubCardManagePrivate(QObject *parent)
    : QObject(parent)
{
}

MSubCardManagePrivate::~MSubCardManagePrivate()
{
    // Must come first: deleting a renderer below would otherwise call rendererDestroyed and change
    // the maps and players during teardown.
    for (const QMetaObject::Connection &c : qAsConst(m_rendererWatch))
        disconnect(c);
    // Released window renderers that no item took back belong to nobody else.
    for (PreviewVideoRenderer *r : freeRenderers.value(0)) {
        // An item with a parent or a scene is deleted by that owner, so deleting it here as well
        // would free it twice.
        QGraphicsItem *item = r->graphicsItem();
        if (item && !item->parentItem() && !item->scene())
            delete r;
    }
    // The players (children) stop and join their decode threads as they go.
    qDeleteAll(itemPlayersList);
    // Deleting a player also takes it off this object's child list, so the QObject destructor does
    // not delete it again.
    qDeleteAll(widgetplayersList);
}

PreviewPlayer *MSubCardManagePrivate::makePlayer()
{
    if (m_playerFactory)
        return m_playerFactory(this);
    return new FfmpegPreviewPlayer(this);
}

// Wires a player once, when its pool is built. Only widget players forward their state changes;
// item players reach refreshPlayState through the error and start counters alone.
void MSubCardManagePrivate::connectPlayer(PreviewPlayer *player, bool widgetPool)
{
    connect(player, &PreviewPlayer::error, this, [this, player](const PreviewError &e) { playerError(player, e); });
    connect(player, &PreviewPlayer::started, this, [this, player] { onStartPlay(player); });
    // A live stream that ends is played again, as an endless repeat.
    connect(player, &PreviewPlayer::ended, player, [player] { player->restartLater(kRestartDelayMs); });
    if (widgetPool)
        connect(player, &PreviewPlayer::stateChanged, this, &MSubCardManagePrivate::onPlayerStateChanged);
}

bool MSubCardManagePrivate::initPlayer()
{
    if (m_poolsReady)
        return true;
    // The FFmpeg check matters only for the built-in player; an injected factory brings its own.
    if (!m_playerFactory && !FfmpegPreviewPlayer::isSupported()) {
        qWarning() << "MSubCardManage::initPlayer---FFmpeg lacks RTSP, H.264 or swscale support";
        return false;
    }
    // Players are cheap until they play: a decode thread exists only while playing.
    for (int i = 0; i < kPoolSize; ++i) {
        PreviewPlayer *p = makePlayer();
        if (!p)
            return false;
        connectPlayer(p, false);
        itemPlayersList.append(p);
    }
    for (int i = 0; i < kPoolSize; ++i) {
        PreviewPlayer *p = makePlayer();
        if (!p)
            return false;
        connectPlayer(p, true);
        widgetplayersList.append(p);
    }
    // -1 marks a free item slot. The widget table is fixed instead: slot i belongs to card i, so
    // card 5 is found at index 5 and cards outside the pool are not found.
    itemSlotCards.clear();
    widgetCardList.clear();
    for (int i = 0; i < kPoolSize; ++i) {
        itemSlotCards.append(-1);
        widgetCardList.append(i);
    }
    m_poolsReady = true;
    return true;
}

void MSubCardManagePrivate::registerHomePageRenderers(const QList<int> &inputCardNumbers)
{
    // Without a peer no widget renderers are made, but the card list is still taken over below.
    if (PreviewListPeer *peer = Peers<PreviewListPeer>::get()) {
        for (int i = 0; i < kHomePageRenderers; ++i) {
            auto *r = new PreviewWidgetRenderer();
            track(r);
            allRenderers[1].append(r);
            peer->addPreviewWidget(r, i);
        }
    }
    refreshItemShowList(inputCardNumbers);
}

// Idempotent, so callers may track a renderer again: a second connection would run
// rendererDestroyed twice. The kind is stored now because it can no longer be asked of a renderer
// whose destroyed signal has arrived.
void MSubCardManagePrivate::track(PreviewVideoRenderer *renderer)
{
    if (m_rendererKind.contains(renderer))
        return;
    m_rendererKind.insert(renderer, renderer->kind());
    m_rendererWatch.insert(renderer, connect(renderer->rendererObject(), &QObject::destroyed, this,
                                             [this, renderer] { rendererDestroyed(renderer); }));
}

void MSubCardManagePrivate::rendererDestroyed(PreviewVideoRenderer *renderer)
{
    // The renderer is gone: only its address is used from here on.
    const int kind = m_rendererKind.take(renderer);
    m_rendererWatch.remove(renderer);
    allRenderers[kind].removeAll(renderer);
    freeRenderers[kind].removeAll(renderer);
    rendererCard.remove(renderer);
    if (!rendererPlayer.contains(renderer))
        return;
    const int c = rendererPlayer.take(renderer);
    // The index means nothing without the kind, since both pools count from 0.
    const QList<PreviewPlayer *> &pool = kind == 1 ? widgetplayersList : itemPlayersList;
    if (PreviewPlayer *p = pool.value(c)) {
        p->dropDestroyedOutput(renderer);
        // As if released: a tile's player stops with its renderer.
        if (kind == 1)
            p->stop();
    }
    // An item player may still feed other renderers, so it is stopped only if this was its last
    // output.
    detectsVideoOutputobject();
}

// Widget renderers are made new on each call, while item renderers are recycled from the front of
// the free list. A recycled one loses its old rectangle and picture so that the previous card does
// not show through.
PreviewVideoRenderer *MSubCardManagePrivate::getVideoRenderer(bool widget)
{
    PreviewVideoRenderer *r = nullptr;
    if (widget) {
        r = new PreviewWidgetRenderer();
    } else {
        QList<PreviewVideoRenderer *> &free = freeRenderers[0];
        if (!free.isEmpty()) {
            auto *item = static_cast<PreviewGraphicsItemRenderer *>(free.takeFirst());
            item->setRect(QRectF());
            item->clearFrame();
            r = item;
        } else {
            r = new PreviewGraphicsItemRenderer();
        }
    }
    track(r);
    allRenderers[r->kind()].append(r);
    return r;
}

// Also hands the card back to the caller, for its log lines. With no lookup set, the URL is built
// from a default-constructed card.
QString MSubCardManagePrivate::cardUrl(int nIndexCard, PreviewCardSource *card) const
{
    *card = m_cardLookup ? m_cardLookup(nIndexCard) : PreviewCardSource();
    return previewStreamUrl(*card);
}

// The pool must be the one of the renderer's kind, because the stored index is looked up in it. A
// renderer moving from slot 2 to slot 5 is taken off player 2 before player 5 gets it, so two
// streams never paint into it.
void MSubCardManagePrivate::attach(PreviewVideoRenderer *renderer, const QList<PreviewPlayer *> &pool, int index)
{
    auto it = rendererPlayer.find(renderer);
    if (it != rendererPlayer.end() && it.value() != index) {
        if (PreviewPlayer *old = pool.value(it.value()))
            old->removeOutput(renderer);
    }
    pool.at(index)->addOutput(renderer);
    rendererPlayer.insert(renderer, index);
}

void MSubCardManagePrivate::play(PreviewVideoRenderer *renderer, int nIndexCard)
{
    if (!renderer || !m_poolsReady || nIndexCard > kPoolSize)
        return;
    track(renderer);
    // Stored before the checks below: an item renderer whose card is not shown yet is found
    // through this entry when refreshItemVideoPlay adds the card.
    rendererCard.insert(renderer, nIndexCard);

    PreviewCardSource card;
    if (renderer->kind() == 1) {
        const int g = widgetCardList.indexOf(nIndexCard);
        if (g < 0)
            return;
        qDebug() << "1---nIndexVideo = " << g << "nIndexCard = " << nIndexCard;
        PreviewPlayer *player = widgetplayersList.at(g);
        const QString url = cardUrl(nIndexCard, &card);
        // An empty URL leaves the player's previous source in place.
        if (!url.isEmpty()) {
            if (card.subStream.isEmpty() && card.mainStream.isEmpty())
                qDebug() << "MSubCardManage::play---nIndexCard = " << nIndexCard
                         << "cardConf.node_ip = " << card.node_ip << "wStrURL = " << url << "type = " << 1;
            player->setSource(url);
        }
        attach(renderer, widgetplayersList, g);
        // A player that already runs is left alone, so a further renderer of the same card joins
        // the running stream.
        if (!player->isPlaying())
            player->play();
        qDebug() << "1---d->widgetplayersList[nIndexVideo]->isPlaying() = " << player->isPlaying()
                 << "nIndexVideo = " << g;
        emit refreshPlayState();
        return;
    }

    if (!itemShowInputCardList.contains(nIndexCard))
        return;
    const int h = itemSlotCards.indexOf(nIndexCard);
    if (h < 0)
        return; // plays once a later refresh gives the card a slot
    PreviewPlayer *player = itemPlayersList.at(h);
    const QString url = cardUrl(nIndexCard, &card);
    if (!url.isEmpty()) {
        if (card.subStream.isEmpty() && card.mainStream.isEmpty())
            qDebug() << "MSubCardManage::play---nIndexCard = " << nIndexCard << "cardConf.node_ip = " << card.node_ip
                     << "strURL = " << url << "type = " << 1;
        player->setSource(url);
    }
    attach(renderer, itemPlayersList, h);
    if (!player->isPlaying())
        player->play();
    // If attach moved the renderer away from another item player, that one may now have no outputs
    // and is stopped here.
    detectsVideoOutputobject();
}

// Detaches a renderer and puts it on the free list without deleting it. Calling this twice does no
// harm: the list takes it once, and the second call finds no player entry.
void MSubCardManagePrivate::stopVideoRenderer(PreviewVideoRenderer *renderer)
{
    if (!renderer)
        return;
    track(renderer); // a pooled renderer must be forgotten when it is deleted
    const int kind = renderer->kind();
    allRenderers[kind].removeAll(renderer);
    if (!freeRenderers[kind].contains(renderer))
        freeRenderers[kind].append(renderer);
    rendererCard.remove(renderer);
    auto it = rendererPlayer.find(renderer);
    if (it == rendererPlayer.end())
        return;
    const int c = it.value();
    // The sweep at the end covers only the item pool, so a widget player has to be stopped
    // explicitly.
    if (kind == 1) {
        if (PreviewPlayer *p = widgetplayersList.value(c)) {
            p->stop();
            p->removeOutput(renderer);
        }
    } else if (PreviewPlayer *p = itemPlayersList.value(c)) {
        p->removeOutput(renderer);
    }
    // Has to follow removeOutput, since the sweep judges a player by the outputs it still has.
    detectsVideoOutputobject();
    rendererPlayer.remove(renderer);
}

// Stops item players that no renderer watches. The card keeps its slot and the player its source,
// so a later play of that card finds the same player.
void MSubCardManagePrivate::detectsVideoOutputobject()
{
    for (PreviewPlayer *p : qAsConst(itemPlayersList)) {
        if (p->source().isEmpty() || p->hasOutputs())
            continue;
        // Only players that run or are about to run again need stopping.
        if (!p->isActive() && !p->restartPending())
            continue;
        qDebug() << previewLoggableUrl(p->source()) << "停止播放";
        p->stop();
    }
}

void MSubCardManagePrivate::refreshItemShowList(const QList<int> &inputCardNumbers)
{
    itemShowInputCardList = inputCardNumbers;
    refreshItemVideoPlay();
}

void MSubCardManagePrivate::refreshItemVideoPlay()
{
    qDebug() << "1---d->itemLastShowInputCardList: " << itemLastShowInputCardList
             << "d->itemShowInputCardList = " << itemShowInputCardList;
    // The last list stays untouched here, so the first refresh after initPlayer sees each shown
    // card as new.
    if (!m_poolsReady)
        return;

    const QList<int> last = itemLastShowInputCardList;
    const QList<int> shown = itemShowInputCardList;
    // Hidden cards give up their slots before new ones look for any. With cards 1, 2, 3 in slots
    // 0, 1, 2 and a new list of 2, 3, 4, card 1 frees slot 0, card 4 takes it, and cards 2 and 3
    // play on undisturbed.
    for (int n : last) {
        if (shown.contains(n))
            continue;
        // Releasing pumps no events, but iterate over a copy all the same.
        const QList<PreviewVideoRenderer *> renderers = rendererCard.keys(n);
        for (PreviewVideoRenderer *r : renderers)
            stopVideoRenderer(r);
        const int slot = itemSlotCards.indexOf(n);
        if (slot >= 0)
            itemSlotCards[slot] = -1;
    }
    for (int n : shown) {
        if (last.contains(n))
            continue;
        const int slot = itemSlotCards.indexOf(-1);
        if (slot >= 0)
            itemSlotCards[slot] = n;
        // Writing -1 into a slot leaves it marked free, and a negative entry starts no renderer.
        if (n < 0)
            continue;
        const QList<PreviewVideoRenderer *> renderers = rendererCard.keys(n);
        for (PreviewVideoRenderer *r : renderers)
            play(r, n);
    }
    qDebug() << "2---d->itemLastShowInputCardList: " << itemLastShowInputCardList
             << "d->itemShowInputCardList = " << itemShowInputCardList;
    itemLastShowInputCardList = itemShowInputCardList;
}

bool MSubCardManagePrivate::itemPlayerIsPlaying(PreviewVideoRenderer *renderer) const
{
    auto it = rendererPlayer.constFind(renderer);
    // The kind has to be checked as well: index 3 alone could mean a player of either pool.
    // Untracked renderers yield -1 and match neither.
    if (it == rendererPlayer.constEnd() || m_rendererKind.value(renderer, -1) != 0)
        return false;
    PreviewPlayer *p = itemPlayersList.value(it.value());
    return p && p->isPlaying();
}

bool MSubCardManagePrivate::widgetPlayerIsPlaying(PreviewVideoRenderer *renderer) const
{
    auto it = rendererPlayer.constFind(renderer);
    if (it == rendererPlayer.constEnd() || m_rendererKind.value(renderer, -1) != 1)
        return false;
    PreviewPlayer *p = widgetplayersList.value(it.value());
    return p && p->isPlaying();
}

// Counts errors of all players together until any of them starts. Each time the count reaches
// kErrorsBeforeCycle it drops back to kErrorCycleRestart and one cycle is used up; after
// kMaxErrorCycles cycles, errors schedule no more restarts until a start resets the counters.
void MSubCardManagePrivate::playerError(PreviewPlayer *player, const PreviewError &e)
{
    if (!e.isError())
        return;
    ++nErrorCount;
    nStartCount = 0;
    if (nErrorCycles >= kMaxErrorCycles)
        return;
    // The delay keeps a stream that fails at once from being reopened in a tight loop.
    if (!player->isPlaying())
        player->restartLater(kRestartDelayMs);
    if (nErrorCount >= kErrorsBeforeCycle) {
        nErrorCount = kErrorCycleRestart;
        ++nErrorCycles;
        qWarning() << previewLoggableUrl(player->source()) << "播放错误" << e.text << "自动重新播放";
        emit refreshPlayState();
    }
}

// One successful start clears the error budget for both pools. Only the first three starts since
// the last error are logged and announced; from the fourth on this handler stays silent.
void MSubCardManagePrivate::onStartPlay(PreviewPlayer *player)
{
    ++nStartCount;
    nErrorCount = 0;
    nErrorCycles = 0;
    if (nStartCount <= 3) {
        qDebug() << previewLoggableUrl(player->source()) << "开始播放";
        emit refreshPlayState();
    }
}

// The signal carries neither player nor state, so listeners have to query, for instance through
// widgetPlayerIsPlaying.
void MSubCardManagePrivate::onPlayerStateChanged(PreviewPlayer::State)
{
    emit refreshPlayState();
}
