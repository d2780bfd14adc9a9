// The registry's preview operations play the stream its own records name.
#include "msubcardmanage.h"
#include "preview/msubcardmanageprivate.h"
#include "preview/previewrenderer.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Stands in for the real player: it notes the address it was told to play and opens no stream, so
// the test needs no video source.
class RecordingPlayer : public PreviewPlayer
{
public:
    using PreviewPlayer::PreviewPlayer;
    QStringList started;

protected:
    void startStream(const QString &url) override { started.append(url); }
    void stopStream() override { }
};
} // namespace

class TestSubCardManagePreview : public QObject
{
    Q_OBJECT
    QList<RecordingPlayer *> m_players;

private slots:
    void initTestCase()
    {
        MSubCardManage *reg = MSubCardManage::getInstance();
        // The factory must be set before initPlayer() so that the players come from it. They are
        // given a parent, and the test keeps plain pointers to read their lists.
        reg->previewPlayers()->setPlayerFactory([this](QObject *parent) {
            auto *p = new RecordingPlayer(parent);
            m_players.append(p);
            return p;
        });
        QVERIFY(reg->initPlayer());
    }
    void playsTheRecordsStream_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("nodeIp");
        QTest::addColumn<QString>("subStream");
        QTest::addColumn<QString>("url");
        // An input node's address is built from its IP with path /2, while a custom stream,
        // numbered from 100, plays the subStream text of its record unchanged.
        QTest::newRow("input node") << 3 << "192.168.1.10"
                                    << ""
                                    << "rtsp://192.168.1.10/2";
        QTest::newRow("custom stream") << 120 << "10.0.0.9"
                                       << "rtsp://10.0.0.9/sub"
                                       << "rtsp://10.0.0.9/sub";
    }
    void playsTheRecordsStream()
    {
        QFETCH(int, card);
        QFETCH(QString, nodeIp);
        QFETCH(QString, subStream);
        QFETCH(QString, url);

        MSubCardManage *reg = MSubCardManage::getInstance();

        SUB_CARD_CONF conf;
        conf.nIndexCard = card;
        conf.node_ip = nodeIp;
        conf.subStream = subStream;
        if (card < 100) {
            conf.node_model = QStringLiteral("input");
            reg->setInputCardConf(conf);
        } else {
            reg->otherCardMap.insert(card, conf); // custom streams carry no node model
        }
        // refreshItemShowList() works from this list, so the card must be in it before the
        // refresh.
        reg->inputCardNumbers = {card};
        reg->refreshItemShowList();
        QVERIFY(reg->isItemShowCard(card));

        QSignalSpy playState(reg, &MSubCardManage::refreshPlayState);
        PreviewVideoRenderer *renderer = reg->getVideoRenderer(false);
        QVERIFY(renderer);
        reg->play(renderer, card);

        // Which player serves the renderer is left open, so the addresses of all players are
        // gathered. They pile up over the rows, which works because each row expects a different
        // one.
        QStringList all;
        for (RecordingPlayer *p : qAsConst(m_players))
            all += p->started;
        QVERIFY2(all.contains(url), qPrintable(all.join(QLatin1Char(' '))));
        reg->stopVideoRenderer(renderer);
        // Stopping must also end the renderer's playing state.
        QVERIFY(!reg->itemPlayerIsPlaying(renderer));
    }
};

QTEST_MAIN(TestSubCardManagePreview)
#include "tst_subcardmanage_preview.moc"
