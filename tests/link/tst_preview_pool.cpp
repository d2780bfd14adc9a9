// Pool, URL and restart-policy logic of the preview players, against fake players.
#include "preview/msubcardmanageprivate.h"
#include "preview/previewlistpeer.h"
#include "preview/previewrenderer.h"
#include "preview/previewsource.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

class FakePlayer : public PreviewPlayer
{
public:
    using PreviewPlayer::PreviewPlayer;
    int starts = 0;
    int stops = 0;
    QString lastStarted;
    void succeed() { reportStarted(); }
    void fail() { reportError(PreviewError{-111, QStringLiteral("Connection refused")}); }
    void present(const QImage &img) { presentFrame(img); }

protected:
    void startStream(const QString &url) override
    {
        ++starts;
        lastStarted = url;
    }
    void stopStream() override { ++stops; }
};

class FakePreviewList : public PreviewListPeer
{
public:
    QList<QPair<QWidget *, int>> tiles;
    void addPreviewWidget(QWidget *video, int index) override { tiles.append({video, index}); }
};

} // namespace

class TestPreviewPool : public QObject
{
    Q_OBJECT

private:
    QMap<int, PreviewCardSource> m_cards;
    MSubCardManagePrivate *makeRegistry()
    {
        auto *d = new MSubCardManagePrivate(this);
        d->setPlayerFactory([](QObject *parent) { return new FakePlayer(parent); });
        d->setCardLookup([this](int n) { return m_cards.value(n); });
        return d;
    }
    static FakePlayer *fake(PreviewPlayer *p) { return static_cast<FakePlayer *>(p); }

private slots:
    void init()
    {
        m_cards.clear();
        m_cards[5] = PreviewCardSource{QStringLiteral("192.168.1.25"), QString(), QString()};
        m_cards[150] = PreviewCardSource{QStringLiteral("10.0.0.9"), QStringLiteral("rtsp://10.0.0.9/main"),
                                         QStringLiteral("rtsp://10.0.0.9/sub")};
    }

    void url_data()
    {
        QTest::addColumn<QString>("nodeIp");
        QTest::addColumn<QString>("mainStream");
        QTest::addColumn<QString>("subStream");
        QTest::addColumn<QString>("url");
        QTest::newRow("node address") << "192.168.1.25"
                                      << ""
                                      << ""
                                      << "rtsp://192.168.1.25/2";
        QTest::newRow("custom stream, both urls: sub") << "10.0.0.9"
                                                       << "rtsp://a/main"
                                                       << "rtsp://a/sub"
                                                       << "rtsp://a/sub";
        QTest::newRow("custom stream, main only") << "10.0.0.9"
                                                  << "rtsp://a/main"
                                                  << ""
                                                  << "rtsp://a/main";
        QTest::newRow("sub only, no address") << ""
                                              << ""
                                              << "rtsp://a/sub"
                                              << "rtsp://a/sub";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << "";
        QTest::newRow("address with %1 stays literal") << "%1%2"
                                                       << ""
                                                       << ""
                                                       << "rtsp://%1%2/2";
    }
    void url()
    {
        QFETCH(QString, nodeIp);
        QFETCH(QString, mainStream);
        QFETCH(QString, subStream);
        QFETCH(QString, url);
        QCOMPARE(previewStreamUrl(PreviewCardSource{nodeIp, mainStream, subStream}), url);
    }

    void loggableUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("logged");
        QTest::newRow("plain") << "rtsp://10.0.0.9/2"
                               << "rtsp://10.0.0.9/2";
        QTest::newRow("user and password") << "rtsp://admin:secret@10.0.0.9:554/sub"
                                           << "rtsp://admin:***@10.0.0.9:554/sub";
        QTest::newRow("user only") << "rtsp://admin@10.0.0.9/sub"
                                   << "rtsp://admin@10.0.0.9/sub";
        QTest::newRow("@ in the path only") << "rtsp://10.0.0.9:554/a@b"
                                            << "rtsp://10.0.0.9:554/a@b";
        QTest::newRow("no scheme") << "admin:x@y"
                                   << "admin:x@y";
    }
    void loggableUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, logged);
        QCOMPARE(previewLoggableUrl(url), logged);
    }

    void pools()
    {
        auto *d = makeRegistry();
        QVERIFY(d->initPlayer());
        QVERIFY(d->initPlayer()); // a second call keeps the pools
        QCOMPARE(d->itemPlayersList.size(), 200);
        QCOMPARE(d->widgetplayersList.size(), 200);
        QCOMPARE(d->itemSlotCards, QList<int>(QVector<int>(200, -1).toList()));
        QCOMPARE(d->widgetCardList.first(), 0);
        QCOMPARE(d->widgetCardList.last(), 199);
        for (PreviewPlayer *p : d->itemPlayersList + d->widgetplayersList)
            QVERIFY(p->source().isEmpty() && !p->isActive());
    }

    // A drop of card 5 on a tile plays its address URL in widget player 5; a second
    // tile shares player 5; releasing one stops player 5 for both.
    void widgetSharingAndRelease()
    {
        auto *d = makeRegistry();
        QVERIFY(d->initPlayer());
        QSignalSpy refresh(d, &MSubCardManagePrivate::refreshPlayState);
        std::unique_ptr<PreviewVideoRenderer> tileA(d->getVideoRenderer(true));
        std::unique_ptr<PreviewVideoRenderer> tileB(d->getVideoRenderer(true));
        QVERIFY(tileA->widget() && tileB->widget());
        QCOMPARE(d->allRenderers[1].size(), 2);

        d->play(tileA.get(), 5);
        FakePlayer *p5 = fake(d->widgetPlayer(5));
        QCOMPARE(p5->source(), QStringLiteral("rtsp://192.168.1.25/2"));
        QCOMPARE(p5->starts, 1);
        QCOMPARE(refresh.count(), 1);
        QVERIFY(!d->widgetPlayerIsPlaying(tileA.get()));
        p5->succeed();
        QVERIFY(d->widgetPlayerIsPlaying(tileA.get()));

        d->play(tileB.get(), 5);
        QCOMPARE(p5->starts, 1); // shared, not restarted
        QCOMPARE(p5->outputs().size(), 2);
        QCOMPARE(d->rendererPlayer.value(tileB.get()), 5);

        d->stopVideoRenderer(tileA.get());
        QVERIFY(!p5->isActive());
        QVERIFY(!d->widgetPlayerIsPlaying(tileA.get()));
        QVERIFY(!d->widgetPlayerIsPlaying(tileB.get()));
        QCOMPARE(d->freeRenderers[1], QList<PreviewVideoRenderer *>{tileA.get()});
        QVERIFY(!d->rendererCard.contains(tileA.get()));
        QCOMPARE(p5->outputs(), QList<PreviewVideoRenderer *>{tileB.get()});

        // Moving tile B to another card leaves player 5 and joins that card's player.
        d->play(tileB.get(), 150);
        QVERIFY(p5->outputs().isEmpty());
        QCOMPARE(d->widgetPlayer(150)->source(), QStringLiteral("rtsp://10.0.0.9/sub"));
        // Cards without a widget player.
        d->play(tileB.get(), 200);
        d->play(tileB.get(), 201);
        QCOMPARE(d->rendererPlayer.value(tileB.get()), 150);
        QCOMPARE(d->rendererCard.value(tileB.get()), 200);
    }

    void sourceChangeRestarts()
    {
        auto *d = makeRegistry();
        QVERIFY(d->initPlayer());
        std::unique_ptr<PreviewVideoRenderer> tile(d->getVideoRenderer(true));
        d->play(tile.get(), 5);
        FakePlayer *p5 = fake(d->widgetPlayer(5));
        p5->succeed();
        m_cards[5].node_ip = QStringLiteral("192.168.1.26"); // the node moved
        d->play(tile.get(), 5);
        QCOMPARE(p5->starts, 2);
        QCOMPARE(p5->stops, 1);
        QCOMPARE(p5->lastStarted, QStringLiteral("rtsp://192.168.1.26/2"));

        // A card without any URL leaves the source as it was.
        m_cards[5] = PreviewCardSource();
        d->play(tile.get(), 5);
        QCOMPARE(p5->source(), QStringLiteral("rtsp://192.168.1.26/2"));
    }

    // Item slots: first free slot for a new card, freed (renderers released) when the
    // card disappears; a window renderer waiting for its card plays once it has a slot.
    void itemSlots()
    {
        auto *d = makeRegistry();
        QVERIFY(d->initPlayer());
        QGraphicsScene scene;
        PreviewVideoRenderer *waiting = d->getVideoRenderer(false);
        scene.addItem(waiting->graphicsItem());
        QVERIFY(!waiting->widget());
        d->play(waiting, 5); // not shown yet: only recorded
        QCOMPARE(d->rendererCard.value(waiting), 5);
        QVERIFY(!d->rendererPlayer.contains(waiting));

        d->refreshItemShowList({7, 5});
        QCOMPARE(d->itemSlotCards.mid(0, 3), (QList<int>{7, 5, -1}));
        QVERIFY(d->isItemShowCard(5));
        QCOMPARE(d->rendererPlayer.value(waiting), 1);
        FakePlayer *slot1 = fake(d->itemPlayer(1));
        QCOMPARE(slot1->source(), QStringLiteral("rtsp://192.168.1.25/2"));
        QVERIFY(slot1->isActive());
        slot1->succeed();
        QVERIFY(d->itemPlayerIsPlaying(waiting));
        QVERIFY(!d->widgetPlayerIsPlaying(waiting));

        // A second window on the same card shares slot 1.
        PreviewVideoRenderer *second = d->getVideoRenderer(false);
        scene.addItem(second->graphicsItem());
        d->play(second, 5);
        QCOMPARE(slot1->outputs().size(), 2);
        d->stopVideoRenderer(second);
        QVERIFY(slot1->isActive()); // the other window still shows it

        // Card 5 disappears: its renderers are released, its slot freed, its player stopped.
        d->refreshItemShowList({7, 9});
        QCOMPARE(d->itemSlotCards.mid(0, 3), (QList<int>{7, 9, -1}));
        QVERIFY(!d->rendererCard.contains(waiting));
        QVERIFY(d->freeRenderers[0].contains(waiting));
        QVERIFY(!slot1->isActive());
        QVERIFY(!d->itemPlayerIsPlaying(waiting));

        // Released window renderers are reused, the first one first.
        QCOMPARE(d->freeRenderers[0], (QList<PreviewVideoRenderer *>{second, waiting}));
        QCOMPARE(d->getVideoRenderer(false), second);
        QCOMPARE(d->freeRenderers[0], QList<PreviewVideoRenderer *>{waiting});
    }

    void itemSlotsFull()
    {
        auto *d = makeRegistry();
        QVERIFY(d->initPlayer());
        QList<int> cards;
        for (int i = 0; i < 200; ++i)
            cards << i;
        d->refreshItemShowList(cards);
        QVERIFY(!d->itemSlotCards.contains(-1));
        QGraphicsScene scene;
        PreviewVideoRenderer *r = d->getVideoRenderer(false);
        scene.addItem(r->graphicsItem());
        d->refreshItemShowList(cards + QList<int>{200});
        d->play(r, 200);
        QVERIFY(d->isItemShowCard(200));
        QVERIFY(!d->rendererPlayer.contains(r)); // no slot: the window stays dark
        QVERIFY(!d->itemSlotCards.contains(200));
        // Freeing one slot gives it to the next new card.
        d->refreshItemShowList(cards.mid(1) + QList<int>{200, 42000});
        QCOMPARE(d->itemSlotCards.first(), 42000);
    }

    // A renderer deleted by its owner is forgotten everywhere and never drawn to.
    void destroyedRenderers()
    {
        auto *d = makeRegistry();
        QVERIFY(d->initPlayer());
        auto *tile = d->getVideoRenderer(true);
        d->play(tile, 5);
        FakePlayer *p5 = fake(d->widgetPlayer(5));
        p5->succeed();
        delete tile->widget();
        QVERIFY(p5->outputs().isEmpty());
        QVERIFY(!p5->isActive());
        QVERIFY(d->allRenderers[1].isEmpty());
        QVERIFY(!d->rendererPlayer.contains(tile) && !d->rendererCard.contains(tile));
        p5->present(QImage(4, 4, QImage::Format_RGB32)); // nothing to draw to

        // A released window renderer whose item went with its scene is not reused.
        d->refreshItemShowList({5});
        PreviewVideoRenderer *item;
        {
            QGraphicsScene scene;
            item = d->getVideoRenderer(false);
            scene.addItem(item->graphicsItem());
            d->play(item, 5);
            QCOMPARE(fake(d->itemPlayer(0))->outputs().size(), 1);
            d->stopVideoRenderer(item);
            QCOMPARE(d->freeRenderers[0].size(), 1);
        }
        QVERIFY(d->freeRenderers[0].isEmpty());
        PreviewVideoRenderer *fresh = d->getVideoRenderer(false);
        QVERIFY(fresh);
        QVERIFY(d->allRenderers[0].contains(fresh));
        delete fresh->graphicsItem();
        QVERIFY(d->allRenderers[0].isEmpty());
    }

    void homePageRenderers()
    {
        auto *d = makeRegistry();
        QVERIFY(d->initPlayer());
        d->registerHomePageRenderers({5});
        QVERIFY(d->allRenderers[1].isEmpty()); // no preview row: nothing happens
        QCOMPARE(d->itemSlotCards.first(), 5);

        FakePreviewList list;
        Peers<PreviewListPeer>::set(&list);
        d->registerHomePageRenderers({5});
        Peers<PreviewListPeer>::remove(&list);
        QCOMPARE(list.tiles.size(), 12);
        QCOMPARE(d->allRenderers[1].size(), 12);
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(list.tiles.at(i).second, i);
            QCOMPARE(static_cast<QWidget *>(d->allRenderers[1].at(i)->widget()), list.tiles.at(i).first);
        }
        qDeleteAll(QList<QWidget *>{list.tiles.at(0).first}); // a tile goes away
        QCOMPARE(d->allRenderers[1].size(), 11);
        for (auto &t : list.tiles.mid(1))
            delete t.first;
        QVERIFY(Peers<PreviewListPeer>::get() == nullptr);
    }

    // The restart counters: every error restarts its player after a pause; the 20th
    // error in a row starts a cycle (and tells the tiles); after 182 errors without a
    // start nothing restarts; any start resets the counters; the first 3 starts emit.
    void errorCounters()
    {
        auto *d = makeRegistry();
        QVERIFY(d->initPlayer());
        QSignalSpy refresh(d, &MSubCardManagePrivate::refreshPlayState);
        FakePlayer *p = fake(d->itemPlayer(3));
        p->setSource(QStringLiteral("rtsp://127.0.0.1/2"));

        p->play();
        p->fail();
        QCOMPARE(d->nErrorCount, 1);
        QVERIFY(p->restartPending());
        QCOMPARE(p->starts, 1); // not at once
        QCOMPARE(refresh.count(), 0);

        for (int i = 2; i < 20; ++i)
            p->fail();
        QCOMPARE(d->nErrorCount, 19);
        QCOMPARE(refresh.count(), 0);
        p->fail(); // the 20th
        QCOMPARE(d->nErrorCount, 2);
        QCOMPARE(d->nErrorCycles, 1);
        QCOMPARE(refresh.count(), 1);
        QVERIFY(p->restartPending());

        for (int i = 21; i <= 182; ++i)
            p->fail();
        QCOMPARE(d->nErrorCycles, 10);
        QCOMPARE(refresh.count(), 10);
        QVERIFY(p->restartPending()); // the 182nd still restarts
        p->stop();
        p->fail(); // the 183rd
        QCOMPARE(d->nErrorCount, 3);
        QVERIFY(!p->restartPending());
        QCOMPARE(refresh.count(), 10);

        // A start anywhere resets all counters; only the first three starts emit.
        refresh.clear();
        FakePlayer *other = fake(d->itemPlayer(4));
        for (int i = 0; i < 5; ++i)
            other->succeed();
        QCOMPARE(d->nStartCount, 5);
        QCOMPARE(d->nErrorCount, 0);
        QCOMPARE(d->nErrorCycles, 0);
        QCOMPARE(refresh.count(), 3);
        p->fail();
        QCOMPARE(d->nStartCount, 0);
        QVERIFY(p->restartPending());
        // No-error reports count for nothing.
        emit p->error(PreviewError{});
        QCOMPARE(d->nErrorCount, 1);
    }

    // Window renderers draw the latest picture into their rect, cropped to the region
    // of interest; an empty rect or no picture draws nothing.
    void itemRendererDrawing()
    {
        QImage frame(40, 20, QImage::Format_RGB32);
        frame.fill(Qt::red);
        for (int y = 10; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                frame.setPixel(x, y, qRgb(0, 0, 255));
        QGraphicsScene scene(0, 0, 80, 40);
        PreviewGraphicsItemRenderer item;
        scene.addItem(&item);
        auto render = [&scene] {
            QImage canvas(80, 40, QImage::Format_RGB32);
            canvas.fill(Qt::black);
            QPainter p(&canvas);
            scene.render(&p);
            return canvas;
        };
        item.setRect(QRectF(0, 0, 80, 40));
        QCOMPARE(render().pixelColor(40, 20), QColor(Qt::black)); // no picture yet
        item.presentFrame(frame);
        QImage shown = render();
        QCOMPARE(shown.pixelColor(40, 5), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(40, 35), QColor(Qt::blue));
        item.setRegionOfInterest(QRectF(0, 0.5, 1, 0.5)); // the lower half only
        QCOMPARE(item.realRegionOfInterest(), QRectF(0, 10, 40, 10));
        shown = render();
        QCOMPARE(shown.pixelColor(40, 5), QColor(Qt::blue));
        item.setRect(QRectF());
        QCOMPARE(render().pixelColor(40, 35), QColor(Qt::black));
        scene.removeItem(&item);
    }

    void delayedRestartRuns()
    {
        auto *d = makeRegistry();
        QVERIFY(d->initPlayer());
        FakePlayer *p = fake(d->itemPlayer(0));
        p->setSource(QStringLiteral("rtsp://127.0.0.1/2"));
        p->play();
        QElapsedTimer t;
        t.start();
        p->fail();
        QTRY_COMPARE_WITH_TIMEOUT(p->starts, 2, 30000);
        QVERIFY(t.elapsed() >= 900);
        // A stopped player's pending restart is cancelled.
        p->fail();
        p->stop();
        QTest::qWait(1300);
        QCOMPARE(p->starts, 2);
    }
};

QTEST_MAIN(TestPreviewPool)
#include "tst_preview_pool.moc"
