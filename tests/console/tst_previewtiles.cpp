// The home page's preview tiles: the strip's pages and checked tile, drops of an
// input, the drag of a tile, the tile's height and paint, and the video shown while
// its player plays (controlled players, and the FFmpeg players against a real RTSP
// server).
#include "console/strippeer.h"
#include "fakenode.h"
#include "inputdragdata.h"
#include "linkreset.h"
#include "mpreviewlistwidget.h"
#include "msubcardmanage.h"
#include "preview/msubcardmanageprivate.h"
#include "preview/previewlistpeer.h"
#include "preview/previewrenderer.h"
#include "previewcontrolwidget.h"
#include "rtspserverprocess.h"
#include "wallhost.h"

#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A player the test starts by hand: it "plays" once the test says so.
class ControlledPlayer : public PreviewPlayer
{
public:
    using PreviewPlayer::PreviewPlayer;
    // Every address asked for, in order. Tests compare the whole list, so an unexpected second
    // opening fails as well.
    QStringList opened;
    // Nothing else reports a start, so a player stays in its connecting state until a test calls
    // this.
    void startPlaying() { reportStarted(); }
    void fail() { reportError(PreviewError{1, QStringLiteral("gone")}); }

protected:
    // Only records the address: no network is used and no result is reported.
    void startStream(const QString &url) override { opened.append(url); }
    void stopStream() override { }
};

// A tile whose drags are recorded instead of run (a drag needs a display).
class RecordingTile : public PreviewControlWidget
{
public:
    using PreviewControlWidget::PreviewControlWidget;
    // One map per drag, from format to payload, copied because the mime data is gone by the time a
    // test looks.
    QList<QMap<QString, QByteArray>> drags;

protected:
    // Takes over the mime data as a real drag would: the entries are copied first, then the object
    // is deleted. The returned IgnoreAction stands for a drag that no target accepted.
    Qt::DropAction execDrag(QMimeData *mime) override
    {
        QMap<QString, QByteArray> entries;
        for (const QString &format : mime->formats())
            entries.insert(format, mime->data(format));
        drags.append(entries);
        delete mime;
        return Qt::IgnoreAction;
    }
};

// Leaves subStream unset, so the played address has to be derived from the node's IP; a test that
// wants a custom stream sets it afterwards.
void addInput(int card, const QString &name, const QString &ip)
{
    SUB_CARD_CONF conf;
    conf.nIndexCard = card;
    conf.node_model = QStringLiteral("input");
    conf.strName = name;
    conf.node_ip = ip;
    conf.online = true;
    MSubCardManage::getInstance()->setInputCardConf(conf);
}

// A drop of payload under the input format (and nothing else) at the tile's centre.
bool drop(QWidget *tile, const QByteArray &payload, const QString &format = QLatin1String(WallMime::InputListMime))
{
    // Lives on the stack, which is enough because the events hold only a pointer to it and
    // sendEvent returns after they are handled.
    QMimeData mime;
    mime.setData(format, payload);
    const QPoint at = tile->rect().center();
    QDragEnterEvent enter(at, Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &enter);
    // As in a real drag, a refused enter means that no drop follows. A false result can therefore
    // come from the enter or from the drop itself.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &move);
    QDropEvent event(at, Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &event);
    return event.isAccepted();
}

} // namespace

class TestPreviewTiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pages_data();
    void pages();
    void checkedTile();
    void dropPlaysTheInput();
    void dropsIgnored_data();
    void dropsIgnored();
    void dropWithoutVideo();
    void videoFollowsPlayState();
    void tileDrag_data();
    void tileDrag();
    void heightAndPaint_data();
    void heightAndPaint();
    void destroyedTileReturnsRenderer();
    void realStream();

private:
    // A strip with the registry's twelve tile renderers on controlled players.
    void makeStrip();
    ControlledPlayer *widgetPlayer(int card) const;

    // Becomes the current directory for the whole run, so the relative path of the background
    // picture resolves inside it.
    QTemporaryDir m_dir;
    // Stays null in tests that build their own strip; cleanup() may delete it all the same.
    MPreviewListWidget *m_strip = nullptr;
    StripPeer *m_peer = nullptr;
};

void TestPreviewTiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // The tiles' background picture (read once, on the first paint).
    QVERIFY(QDir().mkpath(QStringLiteral("style/image")));
    QImage background(64, 36, QImage::Format_RGB32);
    // A strong red, so that heightAndPaint() can recognise it with wide tolerances after JPEG
    // compression and scaling.
    background.fill(QColor(200, 10, 10));
    QVERIFY(background.save(QStringLiteral("style/image/bg.jpg")));
}

void TestPreviewTiles::init()
{
    // Qt Test calls init() before every data row, not once per test. The inputs are added after
    // the reset so that it cannot take them away again.
    resetLinkSingletons();
    addInput(3, QStringLiteral("Lobby"), QStringLiteral("10.0.0.3"));
    addInput(150, QStringLiteral("Camera"), QStringLiteral("10.0.1.50"));
}

// Also runs when a check made the test return early. The peer goes before the strip it was built
// on, and both pointers are cleared so that the next row does not delete them twice.
void TestPreviewTiles::cleanup()
{
    delete m_peer;
    m_peer = nullptr;
    delete m_strip;
    m_strip = nullptr;
    resetLinkSingletons();
}

// Builds the strip in a fixed order: strip and peer, then the player factory, then the players,
// then the renderers. The tiles come from registering the renderers; no test adds them by hand
// here.
void TestPreviewTiles::makeStrip()
{
    m_strip = new MPreviewListWidget;
    m_peer = new StripPeer(m_strip);
    MSubCardManage *reg = MSubCardManage::getInstance();
    // Has to be set before initPlayer(), or the players would not be the controlled ones that
    // widgetPlayer() casts to.
    reg->previewPlayers()->setPlayerFactory([](QObject *parent) { return new ControlledPlayer(parent); });
    QVERIFY(reg->initPlayer());
    reg->registerHomePageRenderers();
    QCOMPARE(m_strip->tiles().size(), 12);
    // A new strip reports page 1, so one step up puts tiles 0 to 5 on show, the ones the tests
    // use.
    m_strip->onUpPage();
}

ControlledPlayer *TestPreviewTiles::widgetPlayer(int card) const
{
    // The unchecked cast holds only after makeStrip(), whose factory creates ControlledPlayer
    // objects. realStream() runs other players and must not use this helper.
    return static_cast<ControlledPlayer *>(MSubCardManage::getInstance()->previewPlayers()->widgetPlayer(card));
}

void TestPreviewTiles::pages_data()
{
    QTest::addColumn<int>("tiles");
    // Paging has to behave the same on a strip without tiles: the page numbers and button states
    // below are checked for both rows.
    QTest::newRow("players not started") << 0;
    QTest::newRow("twelve") << 12;
}

void TestPreviewTiles::pages()
{
    QFETCH(int, tiles);
    MPreviewListWidget strip;
    QCOMPARE(strip.objectName(), QStringLiteral("MPreviewListWidget"));
    QCOMPARE(strip.m_pPreviewLabel->text(), QStringLiteral("信号预览"));
    for (int i = 0; i < tiles; ++i)
        strip.addPreviewWidget(new QWidget);
    QCOMPARE(strip.tiles().size(), tiles);
    // Before the first paging the strip stands on page 1 with both buttons enabled; the buttons
    // follow the page only from the first step on.
    QCOMPARE(strip.currentPage(), 1);
    QVERIFY(strip.upButton()->isEnabled());
    QVERIFY(strip.downButton()->isEnabled());

    // Uses isVisibleTo() because the strip is never shown here: isVisible() would be false for
    // every tile, whatever the page.
    auto visible = [&] {
        QList<int> shown;
        for (int i = 0; i < strip.tiles().size(); ++i) {
            if (strip.tiles().at(i)->isVisibleTo(&strip))
                shown << i;
        }
        return shown;
    };
    // Six tiles to a page: 0 to 5 on page 0 and 6 to 11 on page 1.
    const QList<int> first = tiles ? QList<int>{0, 1, 2, 3, 4, 5} : QList<int>{};
    const QList<int> second = tiles ? QList<int>{6, 7, 8, 9, 10, 11} : QList<int>{};
    strip.onUpPage();
    QCOMPARE(strip.currentPage(), 0);
    QVERIFY(!strip.upButton()->isEnabled());
    QVERIFY(strip.downButton()->isEnabled());
    QCOMPARE(visible(), first);
    // Again on page 0: it stays, the tiles' visibility is applied once more.
    if (tiles)
        strip.tiles().at(8)->show();
    // Tile 8 belongs to page 1 and was just shown by hand, so this call has to hide it again
    // although the page number does not change.
    strip.onUpPage();
    QCOMPARE(strip.currentPage(), 0);
    QCOMPARE(visible(), first);
    QTest::mouseClick(strip.downButton(), Qt::LeftButton);
    QCOMPARE(strip.currentPage(), 1);
    QVERIFY(strip.upButton()->isEnabled());
    QVERIFY(!strip.downButton()->isEnabled());
    QCOMPARE(visible(), second);
    // Called directly because the disabled button would swallow a click; the slot itself must stop
    // at the last page.
    strip.onDownPage();
    QCOMPARE(strip.currentPage(), 1);
    QCOMPARE(visible(), second);
}

void TestPreviewTiles::checkedTile()
{
    MPreviewListWidget strip;
    for (int i = 0; i < 3; ++i)
        strip.addPreviewWidget(nullptr);
    strip.resize(1200, 200);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    const QList<PreviewControlWidget *> tiles = strip.tiles();
    for (PreviewControlWidget *tile : tiles)
        QVERIFY(!tile->m_bChecked);
    // Two left presses in a row: the second must clear the first tile's mark, so that one tile at
    // most is checked.
    QTest::mousePress(tiles.at(1), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mousePress(tiles.at(2), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mousePress(tiles.at(0), Qt::RightButton, Qt::NoModifier, QPoint(10, 10)); // only the left button
    QCOMPARE(tiles.at(0)->m_bChecked, false);
    QCOMPARE(tiles.at(1)->m_bChecked, false);
    QCOMPARE(tiles.at(2)->m_bChecked, true);
    // Only a tile of the strip checks.
    QMetaObject::invokeMethod(&strip, "onCurWidgetChecked");
    // The call by name has no sender, so the strip cannot tell which tile was meant and must leave
    // the present mark alone.
    QCOMPARE(tiles.at(2)->m_bChecked, true);
}

void TestPreviewTiles::dropPlaysTheInput()
{
    makeStrip();
    PreviewControlWidget *tile = m_strip->tiles().at(2);
    QCOMPARE(tile->m_strTitle, QStringLiteral("无信号"));
    // The payload is the card number as decimal text, here the input "Lobby" added by init().
    QVERIFY(drop(tile, "3"));
    QCOMPARE(tile->m_nIndexCard, 3);
    QCOMPARE(tile->m_strTitle, QStringLiteral("Lobby"));
    // Built from the node's IP with the path "/2", since this input has no stream address of its
    // own.
    QCOMPARE(widgetPlayer(3)->opened, QStringList{QStringLiteral("rtsp://10.0.0.3/2")});
    // Another input replaces it; a custom stream plays its own address.
    MSubCardManage *reg = MSubCardManage::getInstance();
    // A local copy: the change reaches the registry only through setInputCardConf(), and has to do
    // so before the drop that looks the address up.
    SUB_CARD_CONF camera = reg->getCardConf(150);
    camera.subStream = QStringLiteral("rtsp://10.0.1.50/sub");
    reg->setInputCardConf(camera);
    QVERIFY(drop(tile, "150"));
    QCOMPARE(tile->m_strTitle, QStringLiteral("Camera"));
    QCOMPARE(widgetPlayer(150)->opened, QStringList{QStringLiteral("rtsp://10.0.1.50/sub")});
}

void TestPreviewTiles::dropsIgnored_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("format");
    QTest::newRow("group row") << QByteArray("-1") << QString::fromLatin1(WallMime::InputListMime);
    QTest::newRow("not decimal") << QByteArray("3x") << QString::fromLatin1(WallMime::InputListMime);
    QTest::newRow("blank") << QByteArray(" 3") << QString::fromLatin1(WallMime::InputListMime);
    // The length is given because the payload begins with a zero byte; without it the literal
    // would end there and the array would be empty.
    QTest::newRow("item-view stream") << QByteArray("\x00\x00\x00\x01\x00\x00\x00\x00", 8)
                                      << QString::fromLatin1(WallMime::InputListMime);
    // The payload alone would be a valid card, so only the format can be the reason for refusing
    // it.
    QTest::newRow("other format") << QByteArray("3") << QStringLiteral("text/plain");
}

void TestPreviewTiles::dropsIgnored()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, format);
    makeStrip();
    PreviewControlWidget *tile = m_strip->tiles().at(0);
    QVERIFY(!drop(tile, payload, format));
    QCOMPARE(tile->m_nIndexCard, -1);
    QCOMPARE(tile->m_strTitle, QStringLiteral("无信号"));
    // Looks at the whole pool and not just card 3, so that a payload misread as another card is
    // noticed too.
    for (int i = 0; i < MSubCardManagePrivate::kPoolSize; ++i)
        QVERIFY(widgetPlayer(i)->opened.isEmpty());
}

void TestPreviewTiles::dropWithoutVideo()
{
    PreviewControlWidget tile;
    // The tile belongs to no strip and has no video, yet it accepts the drop and keeps the card.
    // The title stays as it was, although init() registered card 3 as "Lobby".
    QVERIFY(drop(&tile, "3"));
    QCOMPARE(tile.m_nIndexCard, 3);
    QCOMPARE(tile.m_strTitle, QStringLiteral("无信号"));
    QTest::qWait(300); // the three checks after the drop find no video
}

void TestPreviewTiles::videoFollowsPlayState()
{
    makeStrip();
    m_strip->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_strip));
    PreviewControlWidget *tile = m_strip->tiles().at(1);
    QWidget *video = tile->videoWidget();
    QVERIFY(video);
    // The video lies over the tile and would receive the drags meant for it, so it has to take
    // drops as well.
    QVERIFY(video->acceptDrops());
    QVERIFY(!video->isVisible());
    QVERIFY(drop(tile, "3"));
    // Lets the checks that follow a drop run out first. If the video appears later, that can come
    // only from the player's report.
    QTest::qWait(300);
    QVERIFY(!video->isVisible()); // connecting, not playing yet
    // A stream that starts late shows as soon as the registry reports it.
    widgetPlayer(3)->startPlaying();
    // Checked without running the event loop, so the report has to reach the tile within the
    // startPlaying() call.
    QVERIFY(video->isVisible());
    // A stream that fails leaves the background and the title; the next paint sees it.
    widgetPlayer(3)->fail();
    // repaint() paints before it returns, whereas update() would leave the paint to the event loop
    // and the next check would come too early.
    tile->repaint();
    QVERIFY(!video->isVisible());
}

void TestPreviewTiles::tileDrag_data()
{
    QTest::addColumn<int>("card");
    QTest::addColumn<bool>("drags");
    QTest::newRow("unbound") << -1 << false;
    QTest::newRow("input node") << 0 << true;
    QTest::newRow("custom stream") << 150 << true;
    // The last card that can be dragged: the rows set the limits at 0 and 254, with -1 and 255
    // just outside.
    QTest::newRow("254") << 254 << true;
    QTest::newRow("255") << 255 << false;
}

void TestPreviewTiles::tileDrag()
{
    QFETCH(int, card);
    QFETCH(bool, drags);
    MPreviewListWidget strip;
    auto *tile = new RecordingTile;
    auto *other = new RecordingTile;
    for (RecordingTile *t : {tile, other}) {
        t->setParent(&strip);
        t->resize(320, 170);
        t->show();
    }
    // The tiles were parented by hand instead of added through addPreviewWidget(), so the signal
    // that marks the pressed tile is connected here. The other tile is never pressed and needs no
    // connection.
    QObject::connect(tile, &PreviewControlWidget::curWidgetChecked, &strip, &MPreviewListWidget::onCurWidgetChecked);
    tile->m_nIndexCard = card;

    const QPoint start(50, 50);
    // One pixel beyond the platform's start distance, so the test does not depend on its setting.
    const int far = QApplication::startDragDistance() + 1;
    auto move = [&](const QPoint &p) {
        // A move has no button of its own; the left button being held goes into the argument for
        // the pressed buttons.
        QMouseEvent e(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tile, &e);
    };
    // Moving with the button held but no press on the tile starts nothing.
    move(start + QPoint(far, 0));
    QVERIFY(tile->drags.isEmpty());

    QTest::mousePress(tile, Qt::LeftButton, Qt::NoModifier, start);
    move(start + QPoint(1, 0));
    QVERIFY(tile->drags.isEmpty());
    move(start + QPoint(far, 0));
    move(start + QPoint(far + 4, 0)); // one drag per press
    // Both long moves pass the start distance, so a tile that did not remember its drag would
    // record two.
    QCOMPARE(tile->drags.size(), drags ? 1 : 0);
    // The press checked the tile first.
    QVERIFY(tile->m_bChecked);
    if (drags) {
        // The same decimal text that a drop expects, so a dragged tile can be dropped on another
        // one.
        QCOMPARE(tile->drags.first().value(QLatin1String(WallMime::InputListMime)), QByteArray::number(card));
        QCOMPARE(tile->drags.first().value(QLatin1String(WallMime::UserTypeMime)), QByteArray("Preview"));
        // Exactly these two entries; an additional format would fail here.
        QCOMPARE(tile->drags.first().size(), 2);
    }
    QVERIFY(other->drags.isEmpty());
}

void TestPreviewTiles::heightAndPaint_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The rows fit nine sixteenths of the width less 10: 320 gives 180 - 10 = 170.
    QTest::newRow("320") << 320 << 170;
    QTest::newRow("160") << 160 << 80;
    // 321 * 9 / 16 is 180.56; the fraction is dropped, so the height stays at 170.
    QTest::newRow("321") << 321 << 170;
    QTest::newRow("1920") << 1920 << 1070;
    // Nine sixteenths of 10 is about 5, less than the 10 taken off, so the result is held at 0
    // instead of turning negative.
    QTest::newRow("too narrow for a picture") << 10 << 0;
}

void TestPreviewTiles::heightAndPaint()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QCOMPARE(PreviewControlWidget::heightForWidth16x9(width), height);
    // The remaining checks need a real tile and run for one row only; the other rows test just the
    // calculation.
    if (width != 320)
        return;

    PreviewControlWidget tile;
    // Starts with a height that does not fit the width, so the tile has to correct it to 170
    // itself.
    tile.resize(320, 50);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    // Waits, because the height may be corrected only after the window has been shown and events
    // have run.
    QTRY_COMPARE_WITH_TIMEOUT(tile.height(), 170, 30000);
    QCOMPARE(tile.minimumHeight(), 170);
    QCOMPARE(tile.maximumHeight(), 170);

    // Painting does not change the size it paints at.
    QImage before = tile.grab().toImage();
    QCOMPARE(tile.size(), QSize(320, 170));
    QCOMPARE(before.size(), QSize(320, 170));
    // Title band in the tile's colour, the background picture below it.
    QCOMPARE(QColor(before.pixel(5, 5)), QColor(14, 39, 39));
    const QColor picture(before.pixel(160, 100));
    QVERIFY2(picture.red() > 150 && picture.green() < 60, qPrintable(picture.name()));
    // The title is drawn white in the band.
    bool white = false;
    // Searches an area around the middle of the band (x = 160), because the exact place of the
    // letters depends on the font.
    for (int x = 120; x < 200 && !white; ++x) {
        for (int y = 5; y < 20 && !white; ++y)
            white = QColor(before.pixel(x, y)).lightness() > 200;
    }
    QVERIFY(white);

    tile.m_bChecked = true;
    QCOMPARE(QColor(tile.grab().toImage().pixel(5, 5)), QColor(2, 85, 85));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&tile, &enter);
    QVERIFY(tile.m_bHover);
    // The tile is still checked at this point, so both states apply and the hover colour has to
    // take precedence.
    QCOMPARE(QColor(tile.grab().toImage().pixel(5, 5)), QColor(3, 95, 95)); // hover wins
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&tile, &leave);
    QVERIFY(!tile.m_bHover);

    // The picture is read once: a different file on disk does not change the tiles.
    QImage other(64, 36, QImage::Format_RGB32);
    other.fill(QColor(10, 10, 200));
    QVERIFY(other.save(QStringLiteral("style/image/bg.jpg")));
    // A new tile, made after the file was replaced. It still has to paint red, so the picture is
    // shared between tiles and not read once for each.
    PreviewControlWidget second;
    second.resize(320, 170);
    const QColor again(second.grab().toImage().pixel(160, 100));
    QVERIFY2(again.red() > 150, qPrintable(again.name()));
}

void TestPreviewTiles::destroyedTileReturnsRenderer()
{
    makeStrip();
    MSubCardManagePrivate *d = MSubCardManage::getInstance()->previewPlayers();
    PreviewControlWidget *tile = m_strip->tiles().at(4);
    // Kept so that the registry's table can be searched for it after the tile is gone.
    auto *renderer = dynamic_cast<PreviewVideoRenderer *>(tile->videoWidget());
    QVERIFY(renderer);
    QVERIFY(drop(tile, "3"));
    widgetPlayer(3)->startPlaying();
    QVERIFY(widgetPlayer(3)->hasOutputs());
    // Watches the video widget, which must be destroyed together with its tile, exactly once.
    QSignalSpy destroyed(tile->videoWidget(), &QObject::destroyed);
    delete tile;
    QCOMPARE(destroyed.count(), 1);
    // The player is still running; an output left in its list would point to the deleted renderer.
    QVERIFY(!widgetPlayer(3)->hasOutputs());
    // The pointer is dangling by now and serves only as a key to compare; it must not be
    // dereferenced.
    QVERIFY(!d->rendererCard.contains(renderer));
    // The registry's signal reaches no deleted tile.
    emit MSubCardManage::getInstance()->refreshPlayState();
}

// The FFmpeg players of the registry against GStreamer's RTSP server: a node at
// 127.0.0.1 dropped on a tile shows its picture there.
void TestPreviewTiles::realStream()
{
    // The address made from the node's IP names no port, so the players use RTSP's default, 554,
    // and the server has to listen there.
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace (port 554)");
    RtspServerProcess server;
    // The path "/2" is the one that the derived address ends in, and red is the colour looked for
    // in the received frame.
    QVERIFY2(server.start(554, {QStringLiteral("/2=red")}), qPrintable(server.errorText()));
    // Registers card 3 again with the local address, in place of the one from init().
    addInput(3, QStringLiteral("Lobby"), QStringLiteral("127.0.0.1"));

    m_strip = new MPreviewListWidget;
    m_peer = new StripPeer(m_strip);
    MSubCardManage *reg = MSubCardManage::getInstance();
    QVERIFY(reg->initPlayer());
    reg->registerHomePageRenderers();
    QCOMPARE(m_strip->tiles().size(), 12);
    m_strip->onUpPage();
    m_strip->resize(1600, 260);
    m_strip->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_strip));

    PreviewControlWidget *tile = m_strip->tiles().at(2);
    QVERIFY(drop(tile, "3"));
    QCOMPARE(tile->m_strTitle, QStringLiteral("Lobby"));
    QTRY_VERIFY_WITH_TIMEOUT(tile->videoWidget()->isVisible(), 30000);
    auto *renderer = dynamic_cast<PreviewVideoRenderer *>(tile->videoWidget());
    // A visible video does not yet prove a picture, so the frame is read only after at least one
    // has been presented.
    QTRY_VERIFY_WITH_TIMEOUT(renderer->framesPresented() > 0, 30000);
    const QImage frame = renderer->currentFrame();
    const QColor centre(frame.pixel(frame.width() / 2, frame.height() / 2));
    // Wide limits, because video compression and colour conversion shift the pure red a little.
    QVERIFY2(centre.red() > 150 && centre.green() < 100 && centre.blue() < 100, qPrintable(centre.name()));
    // The video sits under the title band.
    QCOMPARE(tile->videoWidget()->geometry().top(), PreviewControlWidget::TitleHeight);

    // The strip is taken down while the server is still running, so the stream does not break off
    // under a live tile. The cleared pointers leave cleanup() nothing to delete twice.
    delete m_peer;
    m_peer = nullptr;
    delete m_strip;
    m_strip = nullptr;
    server.stop();
}

VELKORA_ISOLATED_TEST_MAIN(TestPreviewTiles)
#include "tst_previewtiles.moc"
