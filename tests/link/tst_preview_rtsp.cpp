// Preview players against a real RTSP server (GStreamer's, on loopback).
#include "preview/ffmpegpreviewplayer.h"
#include "preview/msubcardmanageprivate.h"
#include "preview/previewrenderer.h"

#include "rtspserverprocess.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

// The dominant colour at the centre of an image, as (r, g, b).
QColor centreColour(const QImage &img)
{
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

bool isRed(const QColor &c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}
bool isBlue(const QColor &c)
{
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
}

} // namespace

class TestPreviewRtsp : public QObject
{
    Q_OBJECT

private:
    RtspServerProcess m_server;       // rtsp://127.0.0.1/2: red
    RtspServerProcess m_customServer; // rtsp://127.0.0.1:8554/cam: blue
    QMap<int, PreviewCardSource> m_cards;

    MSubCardManagePrivate *makeRegistry()
    {
        auto *d = new MSubCardManagePrivate(this);
        d->setCardLookup([this](int n) { return m_cards.value(n); });
        return d;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(554, {QStringLiteral("/2=red")}), qPrintable(m_server.errorText()));
        QVERIFY2(m_customServer.start(8554, {QStringLiteral("/cam=blue")}), qPrintable(m_customServer.errorText()));
        m_cards[1] = PreviewCardSource{QStringLiteral("127.0.0.1"), QString(), QString()};
        m_cards[150] = PreviewCardSource{QStringLiteral("127.0.0.1"), QStringLiteral("rtsp://127.0.0.1/2"),
                                         QStringLiteral("rtsp://127.0.0.1:8554/cam")};
        m_cards[7] = PreviewCardSource{QStringLiteral("127.0.0.2"), QString(), QString()};
    }

    void cleanupTestCase()
    {
        m_server.stop();
        m_customServer.stop();
    }

    // A discovered node at 127.0.0.1 plays "rtsp://127.0.0.1/2" on a tile.
    void tilePlaysNode()
    {
        auto *d = makeRegistry();
        QVERIFY(d->initPlayer());
        QSignalSpy refresh(d, &MSubCardManagePrivate::refreshPlayState);
        std::unique_ptr<PreviewVideoRenderer> tile(d->getVideoRenderer(true));
        tile->widget()->resize(160, 90);
        QSignalSpy started(d->widgetPlayer(1), &PreviewPlayer::started);
        d->play(tile.get(), 1);
        QCOMPARE(d->widgetPlayer(1)->source(), QStringLiteral("rtsp://127.0.0.1/2"));
        QVERIFY(started.wait(30000));
        QVERIFY(d->widgetPlayerIsPlaying(tile.get()));
        QCOMPARE(d->nStartCount, 1);
        QVERIFY(refresh.count() >= 2); // the play request and the start
        QTRY_VERIFY_WITH_TIMEOUT(tile->framesPresented() >= 3, 30000);
        QCOMPARE(tile->currentFrame().size(), QSize(480, 270));
        const QImage shown = tile->widget()->grab().toImage();
        QCOMPARE(shown.size(), QSize(160, 90));
        QVERIFY2(isRed(centreColour(shown)), qPrintable(centreColour(shown).name()));

        d->stopVideoRenderer(tile.get());
        QVERIFY(!d->widgetPlayer(1)->isActive());
        QVERIFY(!tile->hasFrame());
        const quint64 frames = tile->framesPresented();
        QTest::qWait(300);
        QCOMPARE(tile->framesPresented(), frames); // released: nothing drawn any more
    }

    // A custom stream previews its own sub-stream URL in a window renderer.
    void windowPlaysCustomStream()
    {
        auto *d = makeRegistry();
        QVERIFY(d->initPlayer());
        QGraphicsScene scene(0, 0, 320, 180);
        d->refreshItemShowList({150});
        auto *item = static_cast<PreviewGraphicsItemRenderer *>(d->getVideoRenderer(false));
        scene.addItem(item);
        item->setRect(QRectF(0, 0, 320, 180));
        d->play(item, 150);
        QCOMPARE(d->itemPlayer(0)->source(), QStringLiteral("rtsp://127.0.0.1:8554/cam"));
        QTRY_VERIFY_WITH_TIMEOUT(d->itemPlayerIsPlaying(item), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(item->hasFrame(), 30000);
        QImage canvas(320, 180, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        {
            QPainter p(&canvas);
            scene.render(&p);
        }
        QVERIFY2(isBlue(centreColour(canvas)), qPrintable(centreColour(canvas).name()));

        // The card changes to the node form while playing: the player restarts on it.
        m_cards[150].subStream.clear();
        m_cards[150].mainStream.clear();
        d->play(item, 150);
        QCOMPARE(d->itemPlayer(0)->source(), QStringLiteral("rtsp://127.0.0.1/2"));
        QTRY_VERIFY_WITH_TIMEOUT(item->hasFrame() && isRed(centreColour(item->currentFrame())), 30000);
        m_cards[150].subStream = QStringLiteral("rtsp://127.0.0.1:8554/cam");
        m_cards[150].mainStream = QStringLiteral("rtsp://127.0.0.1/2");
    }

    // Nothing listens at 127.0.0.2: an error within 5 s, then a restart about 1 s later.
    void noServerErrorAndDelayedRestart()
    {
        auto *d = makeRegistry();
        QVERIFY(d->initPlayer());
        std::unique_ptr<PreviewVideoRenderer> tile(d->getVideoRenderer(true));
        QSignalSpy errors(d->widgetPlayer(7), &PreviewPlayer::error);
        QElapsedTimer t;
        t.start();
        d->play(tile.get(), 7);
        QVERIFY(errors.wait(30000));
        const qint64 first = t.elapsed();
        QVERIFY(qvariant_cast<PreviewError>(errors.at(0).at(0)).isError());
        QCOMPARE(d->nErrorCount, 1);
        QVERIFY(d->widgetPlayer(7)->restartPending());
        QVERIFY(!d->widgetPlayerIsPlaying(tile.get()));
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 2, 30000);
        QVERIFY2(t.elapsed() - first >= 900, qPrintable(QString::number(t.elapsed() - first)));
        QCOMPARE(d->nErrorCount, 2);
        d->stopVideoRenderer(tile.get());
        QVERIFY(!d->widgetPlayer(7)->restartPending());
    }

    // A window preview of an input whose port refuses connections: the player retries
    // after its pause, and the window's renderer never announces a picture, so the
    // window is never repainted for it (the wall view repaints only on a new picture).
    void refusedPortAnnouncesNoPicture()
    {
        auto *d = makeRegistry();
        QVERIFY(d->initPlayer());
        d->refreshItemShowList({7});
        auto *item = static_cast<PreviewGraphicsItemRenderer *>(d->getVideoRenderer(false));
        std::unique_ptr<PreviewGraphicsItemRenderer> owner(item);
        QSignalSpy pictures(item, &PreviewGraphicsItemRenderer::frameChanged);
        QSignalSpy errors(d->itemPlayer(0), &PreviewPlayer::error);
        d->play(item, 7);
        QCOMPARE(d->itemPlayer(0)->source(), QStringLiteral("rtsp://127.0.0.2/2"));
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 3, 30000);
        QVERIFY(d->itemPlayer(0)->restartPending() || d->itemPlayer(0)->isActive());
        QCOMPARE(pictures.count(), 0);
        QVERIFY(!item->hasFrame());
        d->stopVideoRenderer(item);
    }

    // A server that accepts and then says nothing: the 5000 ms time-out ends the wait.
    void silentServerTimesOut()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress(QStringLiteral("127.0.0.3")), 554));
        FfmpegPreviewPlayer player;
        QSignalSpy errors(&player, &PreviewPlayer::error);
        player.setSource(QStringLiteral("rtsp://127.0.0.3/2"));
        QElapsedTimer t;
        t.start();
        player.play();
        QVERIFY(player.isActive());
        QVERIFY(errors.wait(30000));
        QVERIFY2(t.elapsed() >= 4500, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!player.isActive());

        // Stopping while the connection hangs does not wait for the time-out.
        player.play();
        QTest::qWait(200);
        t.restart();
        player.stop();
        QVERIFY(!player.isActive());
        // Waiting for the time-out would take the rest of its 5000 ms.
        QVERIFY2(t.elapsed() < 4000, qPrintable(QString::number(t.elapsed())));
    }

    // Only RTSP and its transports are opened, whatever URL a record carries.
    void protocolWhitelist_data()
    {
        // A real video file that FFmpeg would play if the file protocol were open.
        static QTemporaryDir dir;
        const QString video = dir.filePath(QStringLiteral("red.mkv"));
        if (!QFile::exists(video)) {
            QProcess::execute(QStringLiteral("ffmpeg"),
                              {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                               QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("color=red:s=64x36:r=5"),
                               QStringLiteral("-t"), QStringLiteral("2"), QStringLiteral("-c:v"),
                               QStringLiteral("libx264"), video});
        }
        QVERIFY(QFile::exists(video));
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << QStringLiteral("file:") + video;
        QTest::newRow("plain path") << video;
        QTest::newRow("http") << "http://127.0.0.1:8554/cam";
        QTest::newRow("concat") << QStringLiteral("concat:") + video + QStringLiteral("|") + video;
        QTest::newRow("subfile") << QStringLiteral("subfile,,start,0,end,0,,:") + video;
    }
    void protocolWhitelist()
    {
        QFETCH(QString, url);
        FfmpegPreviewPlayer player;
        QSignalSpy errors(&player, &PreviewPlayer::error);
        QSignalSpy started(&player, &PreviewPlayer::started);
        player.setSource(url);
        player.play();
        QVERIFY(errors.wait(30000));
        QCOMPARE(started.count(), 0);
    }

    // Deleting a playing player (as at exit) ends its decode thread.
    void deletePlayingPlayer()
    {
        auto *player = new FfmpegPreviewPlayer;
        PreviewWidgetRenderer tile;
        player->addOutput(&tile);
        player->setSource(QStringLiteral("rtsp://127.0.0.1/2"));
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(tile.hasFrame(), 30000);
        delete player; // returns: the decode thread ended
        const quint64 frames = tile.framesPresented();
        QTest::qWait(200);
        QCOMPARE(tile.framesPresented(), frames);
    }

    // Pictures decoded while the GUI thread is busy do not queue up: per player at most
    // one of them (the newest) reaches the renderers once the GUI thread is free again,
    // whatever the number of players.
    void busyGuiTakesOnePicturePerPlayer()
    {
        constexpr int kPlayers = 6;
        auto steadyNs = [] {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
        std::vector<std::unique_ptr<FfmpegPreviewPlayer>> players;
        std::vector<std::unique_ptr<PreviewWidgetRenderer>> tiles;
        std::vector<QVector<qint64>> delivered(kPlayers);
        for (int i = 0; i < kPlayers; ++i) {
            players.emplace_back(new FfmpegPreviewPlayer);
            tiles.emplace_back(new PreviewWidgetRenderer);
            tiles.back()->resize(160, 90);
            players.back()->addOutput(tiles.back().get());
            connect(players.back().get(), &FfmpegPreviewPlayer::frameDelivered,
                    [&delivered, i](qint64 received) { delivered[size_t(i)].append(received); });
            players.back()->setSource(QStringLiteral("rtsp://127.0.0.1/2"));
            players.back()->play();
            // One after the other: the test server's shared pipeline now and then
            // stalls a client when several join at the same moment (seen on a loaded
            // machine, two runs in five); what is tested here starts after the joins.
            QTRY_VERIFY_WITH_TIMEOUT(tiles.back()->hasFrame(), 30000);
        }
        int fromPause = 0;
        for (int pause = 0; pause < 5 && fromPause < kPlayers; ++pause) {
            QCoreApplication::processEvents();
            for (auto &d : delivered)
                d.clear();
            const qint64 pauseStart = steadyNs();
            QThread::msleep(700); // the GUI thread busy; the decode threads go on
            const qint64 pauseEnd = steadyNs();
            QCoreApplication::processEvents();
            for (int i = 0; i < kPlayers; ++i) {
                const auto &d = delivered[size_t(i)];
                const int waited = int(std::count_if(d.begin(), d.end(), [&](qint64 r) { return r < pauseEnd; }));
                QVERIFY2(waited <= 1,
                         qPrintable(QStringLiteral("player %1: %2 pictures of the pause").arg(i).arg(waited)));
                if (std::any_of(d.begin(), d.end(), [&](qint64 r) { return r >= pauseStart && r < pauseEnd; }))
                    ++fromPause;
            }
        }
        // The decode threads did run during the pauses: what waited was theirs.
        QVERIFY(fromPause > 0);
        const quint64 before = tiles.front()->framesPresented();
        QTRY_VERIFY_WITH_TIMEOUT(tiles.front()->framesPresented() > before + 3, 10000);
    }
};

QTEST_MAIN(TestPreviewRtsp)
#include "tst_preview_rtsp.moc"
