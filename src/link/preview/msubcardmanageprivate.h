#ifndef MSUBCARDMANAGEPRIVATE_H
#define MSUBCARDMANAGEPRIVATE_H

#include "previewplayer.h"
#include "previewsource.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>

#include <functional>

class PreviewVideoRenderer;

// The preview players of the node registry: a pool of 200 players for the home
// page's tiles (player i plays card i), a pool of 200 players for the video windows
// of the wall view (assigned to the shown input cards in slots), the renderers
// handed out, and the maps that bind renderers to players and cards. The registry
// forwards its preview operations here. GUI thread only.
class MSubCardManagePrivate : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPoolSize = 200;
    static constexpr int kHomePageRenderers = 12;
    // Pause before a failed player tries again (a refused connection would
    // otherwise reconnect in a tight loop).
    static constexpr int kRestartDelayMs = 1000;
    static constexpr int kErrorsBeforeCycle = 20;
    static constexpr int kErrorCycleRestart = 2;
    static constexpr int kMaxErrorCycles = 10;

    using PlayerFactory = std::function<PreviewPlayer *(QObject *parent)>;
    using CardLookup = std::function<PreviewCardSource(int nIndexCard)>;

    explicit MSubCardManagePrivate(QObject *parent = nullptr);
    ~MSubCardManagePrivate() override;

    // Where the stream fields of a card come from (the registry's records).
    void setCardLookup(CardLookup lookup) { m_cardLookup = std::move(lookup); }
    // Players are FFmpeg players unless a test supplies its own. Before initPlayer.
    void setPlayerFactory(PlayerFactory factory) { m_playerFactory = std::move(factory); }

    // Creates both pools (players without a source); true when they are usable.
    bool initPlayer();
    bool poolsReady() const { return m_poolsReady; }
    // Hands twelve widget renderers to the home page's preview row, then refreshes
    // the window previews for inputCardNumbers. Does nothing without a preview row.
    void registerHomePageRenderers(const QList<int> &inputCardNumbers);

    PreviewVideoRenderer *getVideoRenderer(bool widget);
    void play(PreviewVideoRenderer *renderer, int nIndexCard);
    void stopVideoRenderer(PreviewVideoRenderer *renderer);

    // inputCardNumbers: the registry's input cards offered for preview.
    void refreshItemShowList(const QList<int> &inputCardNumbers);
    void refreshItemVideoPlay();
    void detectsVideoOutputobject();

    bool isItemShowCard(int n) const { return itemShowInputCardList.contains(n); }
    bool itemPlayerIsPlaying(PreviewVideoRenderer *renderer) const;
    bool widgetPlayerIsPlaying(PreviewVideoRenderer *renderer) const;

    PreviewPlayer *itemPlayer(int i) const { return itemPlayersList.value(i); }
    PreviewPlayer *widgetPlayer(int i) const { return widgetplayersList.value(i); }

    // Members as the registry keeps them (read by tests and diagnostics).
    int nErrorCount = 0;
    int nStartCount = 0;
    int nErrorCycles = 0;
    QList<PreviewPlayer *> itemPlayersList;
    QList<PreviewPlayer *> widgetplayersList;
    QList<int> widgetCardList;
    QList<int> itemShowInputCardList;
    QList<int> itemLastShowInputCardList;
    QList<int> itemSlotCards;
    QMap<int, QList<PreviewVideoRenderer *>> freeRenderers;
    QMap<int, QList<PreviewVideoRenderer *>> allRenderers;
    QMap<PreviewVideoRenderer *, int> rendererPlayer;
    QMap<PreviewVideoRenderer *, int> rendererCard;

public slots:
    void playerError(PreviewPlayer *player, const PreviewError &e);
    void onStartPlay(PreviewPlayer *player);
    void onPlayerStateChanged(PreviewPlayer::State state);

signals:
    void refreshPlayState();

private:
    PreviewPlayer *makePlayer();
    void connectPlayer(PreviewPlayer *player, bool widgetPool);
    QString cardUrl(int nIndexCard, PreviewCardSource *card) const;
    void attach(PreviewVideoRenderer *renderer, const QList<PreviewPlayer *> &pool, int index);
    void track(PreviewVideoRenderer *renderer);
    void rendererDestroyed(PreviewVideoRenderer *renderer);

    bool m_poolsReady = false;
    CardLookup m_cardLookup;
    PlayerFactory m_playerFactory;
    // Every renderer this registry has seen, with its kind (known without touching it).
    QHash<PreviewVideoRenderer *, int> m_rendererKind;
    QHash<PreviewVideoRenderer *, QMetaObject::Connection> m_rendererWatch;
};

#endif // MSUBCARDMANAGEPRIVATE_H
