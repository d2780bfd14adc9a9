#include "cscreenwidget.h"
#include "cwindowwidget.h"
#include "fakewallhost.h"
#include "fhelper.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "preview/msubcardmanageprivate.h"
#include "preview/previewrenderer.h"
#include "rtspserverprocess.h"
#include "wallviewfixture.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QOpenGLWidget>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

using namespace WallViewFixture;

// The preview players of the node registry behind the wall host, for the picture
// with a live preview.
class PreviewWallHost : public FakeWallHost
{
public:
    explicit PreviewWallHost(MSubCardManagePrivate *players)
        : d(players)
    {
    }
    bool itemPlayerIsPlaying(PreviewVideoRenderer *r) const override { return d->itemPlayerIsPlaying(r); }
    bool isItemShowCard(int n) const override { return d->isItemShowCard(n); }
    void play(PreviewVideoRenderer *r, int n) override { d->play(r, n); }
    void stopVideoRenderer(PreviewVideoRenderer *r) override { d->stopVideoRenderer(r); }
    QImage latestFrame(PreviewVideoRenderer *r) const override { return WallHost::latestFrame(r); }
    QGraphicsItem *rendererItem(PreviewVideoRenderer *r) const override { return WallHost::rendererItem(r); }
    QObject *frameNotifier(PreviewVideoRenderer *r) const override { return WallHost::frameNotifier(r); }
    void setPictureSize(PreviewVideoRenderer *r, const QSize &size) override { WallHost::setPictureSize(r, size); }

private:
    MSubCardManagePrivate *d;
};

class TestMScreenViewWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void construction();
    void fitScale_data();
    void fitScale();
    void shownViewScalesAndCentres_data();
    void shownViewScalesAndCentres();
    void emptyGroup();
    void screenItemsReusedByPosition();
    void screenItemsGetWallId();
    void windowPool();
    void freeWindowIsLowestInStackingOrder();
    void clearWindowHidesAndForgets();
    void switchGroupShowsHostGroup();
    void screenshot();

private:
    FakeWallHost *m_host = nullptr;
};

void TestMScreenViewWidget::init()
{
    resetModel();
    m_host = new FakeWallHost();
}

void TestMScreenViewWidget::cleanup()
{
    delete m_host;
    m_host = nullptr;
    resetModel();
    FHelper::bFullScreenMode = false;
}

void TestMScreenViewWidget::construction()
{
    MScreenViewWidget view;
    QCOMPARE(view.m_curGroupIndex, 1);
    QCOMPARE(view.m_oldGroupIndex, 1);
    QCOMPARE(view.graphicsView()->objectName(), QStringLiteral("ScreenCon"));
    QCOMPARE(view.minimumHeight(), 300);
    QCOMPARE(view.graphicsView()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view.graphicsView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view.graphicsView()->scene(), view.graphicsScene());
    QCOMPARE(view.graphicsScene()->parent(), view.graphicsView());
    QCOMPARE(view.graphicsScene()->backgroundBrush().color(), QColor(21, 59, 115));
    QCOMPARE(view.backgroundItem()->scene(), view.graphicsScene());
    // Offscreen there is no display with OpenGL: the raster viewport draws.
    QVERIFY(!view.usesOpenGLViewport());
    QVERIFY(!qobject_cast<QOpenGLWidget *>(view.graphicsView()->viewport()));
    QVERIFY(!MScreenViewWidget::openGLViewportAvailable());
}

void TestMScreenViewWidget::fitScale_data()
{
    QTest::addColumn<QSize>("wall");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<double>("scale");

    QTest::newRow("3840x1080 in 1920x540") << QSize(3840, 1080) << QSize(1920, 540) << 0.5;
    QTest::newRow("3840x1080 in 1920x1080 narrower wins") << QSize(3840, 1080) << QSize(1920, 1080) << 0.5;
    QTest::newRow("800x600 in 1920x1080 true size") << QSize(800, 600) << QSize(1920, 1080) << 1.0;
    QTest::newRow("no screens") << QSize(0, 0) << QSize(1920, 1080) << 1.0;
    QTest::newRow("view without area") << QSize(3840, 2160) << QSize(0, 0) << 1.0;
    QTest::newRow("nothing at all") << QSize(0, 0) << QSize(0, 0) << 1.0;
    QTest::newRow("tall wall") << QSize(1920, 4320) << QSize(1920, 1080) << 0.25;
}

void TestMScreenViewWidget::fitScale()
{
    QFETCH(QSize, wall);
    QFETCH(QSize, view);
    QFETCH(double, scale);
    QCOMPARE(MScreenViewWidget::fitScale(wall.width(), wall.height(), view.width(), view.height()), scale);
}

void TestMScreenViewWidget::shownViewScalesAndCentres_data()
{
    QTest::addColumn<QSize>("viewSize");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QSize>("screenSize");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("sceneTopLeft");

    QTest::newRow("3840x1080 in 1920x540") << QSize(1920, 540) << 2 << QSize(1920, 1080) << 0.5 << QPointF(0, 0);
    QTest::newRow("800x600 in 1920x1080 centred")
        << QSize(1920, 1080) << 1 << QSize(800, 600) << 1.0 << QPointF(-560, -240);
}

void TestMScreenViewWidget::shownViewScalesAndCentres()
{
    QFETCH(QSize, viewSize);
    QFETCH(int, cols);
    QFETCH(QSize, screenSize);
    QFETCH(double, scale);
    QFETCH(QPointF, sceneTopLeft);

    setGrid(1, 1, cols, screenSize.width(), screenSize.height());
    MScreenViewWidget view;
    QSignalSpy scaleSpy(&view, &MScreenViewWidget::setfScaleValueMin);
    showView(&view, viewSize);

    QCOMPARE(view.m_nWallWidth, cols * screenSize.width());
    QCOMPARE(view.m_nWallHeight, screenSize.height());
    QCOMPARE(view.fScaleValueMin, scale);
    QCOMPARE(view.graphicsView()->transform(), QTransform::fromScale(scale, scale));
    QVERIFY(!scaleSpy.isEmpty());
    QCOMPARE(scaleSpy.last().at(0).toDouble(), scale);
    const QRectF sceneRect = view.graphicsScene()->sceneRect();
    QCOMPARE(sceneRect.topLeft(), sceneTopLeft);
    QCOMPARE(view.wallRect(), QRectF(0, 0, view.m_nWallWidth, view.m_nWallHeight));
    // The wall's centre is the viewport's centre.
    const QPoint centre = toViewport(&view, view.wallRect().center());
    QVERIFY(qAbs(centre.x() - viewSize.width() / 2) <= 1);
    QVERIFY(qAbs(centre.y() - viewSize.height() / 2) <= 1);
    // Every item received the scale.
    QCOMPARE(view.getScreenList().first()->fScaleValueMin, scale);
}

void TestMScreenViewWidget::emptyGroup()
{
    MScreenViewWidget view;
    showView(&view, QSize(1000, 500));
    QCOMPARE(view.m_nWallWidth, 0);
    QCOMPARE(view.m_nWallHeight, 0);
    QCOMPARE(view.fScaleValueMin, 1.0);
    QVERIFY(view.wallRect().isEmpty());
    QVERIFY(view.getScreenList().isEmpty());
    QCOMPARE(view.getScreenList(), view.listScreenWidget);
}

void TestMScreenViewWidget::screenItemsReusedByPosition()
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->setScreenConf(1, 0, screen(0, 0, 0, 1920, 1080));
    model->setScreenConf(1, 5, screen(5, 1920, 0, 1920, 1080));
    model->setScreenConf(1, 6, screen(6, 0, 1080, 1920, 1080));

    MScreenViewWidget view;
    QCOMPARE(view.listScreenWidgetPool.size(), 3);
    QCOMPARE(view.listScreenWidget, view.listScreenWidgetPool);
    QCOMPARE(view.m_nWallWidth, 3840);
    QCOMPARE(view.m_nWallHeight, 2160);
    for (CScreenWidget *s : view.listScreenWidget) {
        QVERIFY(s->isVisible());
        QCOMPARE(s->parentItem(), view.backgroundItem());
    }
    QCOMPARE(view.listScreenWidget.at(1)->pos(), QPointF(1920, 0));
    QCOMPARE(view.listScreenWidget.at(1)->size(), QSizeF(1920, 1080));
    QCOMPARE(view.listScreenWidget.at(2)->getScreenConf().nIndexScreen, 6);
    CScreenWidget *third = view.listScreenWidgetPool.at(2);

    model->clearGroupScreens(1);
    model->setScreenConf(1, 2, screen(2, 100, 50, 640, 480));
    view.screenLayout();

    QCOMPARE(view.listScreenWidgetPool.size(), 3);
    QCOMPARE(view.listScreenWidget.size(), 1);
    QCOMPARE(view.listScreenWidget.first(), third);
    QCOMPARE(third->getScreenConf().nIndexScreen, 2);
    QCOMPARE(third->pos(), QPointF(100, 50));
    QVERIFY(!view.listScreenWidgetPool.at(0)->isVisible());
    QVERIFY(!view.listScreenWidgetPool.at(1)->isVisible());
    QCOMPARE(view.m_nWallWidth, 740);
    QCOMPARE(view.m_nWallHeight, 530);
}

void TestMScreenViewWidget::screenItemsGetWallId()
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    SCREEN_MAP_CONF wall;
    wall.nSpliceUuid = 42;
    model->setSpliceWallConf(1, wall);
    setGrid(1, 1, 2);
    MScreenViewWidget view;
    for (CScreenWidget *s : view.getScreenList())
        QCOMPARE(s->getScreenConf().nScreenConf.nSpliceUuid, 42);
    QCOMPARE(model->getScreenConf(1, 0).nScreenConf.nSpliceUuid, -1);
}

void TestMScreenViewWidget::windowPool()
{
    MScreenViewWidget view;
    QCOMPARE(view.listWindowWidget.size(), 300);
    for (int i = 0; i < 300; ++i) {
        CWindowWidget *w = view.listWindowWidget.at(i);
        QCOMPARE(w->getWindowConf().nIndexWindow, i);
        QCOMPARE(w->getWindowConf().nLayer, i);
        QCOMPARE(w->zValue(), double(i));
        QVERIFY(!w->isVisible());
        QCOMPARE(w->scene(), view.graphicsScene());
        QCOMPARE(w->type(), int(QGraphicsItem::UserType + 2));
        // Pool items are reused: closing never deletes them.
        QVERIFY(!w->testAttribute(Qt::WA_DeleteOnClose));
    }
    QCOMPARE(QSet<CWindowWidget *>(view.listWindowWidget.begin(), view.listWindowWidget.end()).size(), 300);

    // Windows i and i + 36 share a colour; neighbours differ.
    auto fill = [&](int i) {
        CWindowWidget *w = view.listWindowWidget.at(i);
        w->resize(200, 200);
        QImage img(200, 200, QImage::Format_ARGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        QStyleOptionGraphicsItem option;
        w->paint(&p, &option, nullptr);
        p.end();
        return img.pixelColor(100, 150);
    };
    QCOMPARE(fill(0), fill(36));
    QCOMPARE(fill(299), fill(299 - 36));
    QVERIFY(fill(0) != fill(1));
    QCOMPARE(fill(5).rgb(), FHelper::indexToColor(5, 36).darker(200).rgb());

    // Every pool item follows the view's scale.
    emit view.setfScaleValueMin(0.5);
    CWindowWidget *w = view.listWindowWidget.at(123);
    w->resize(400, 300);
    w->setfScaleValueMin(0.5);
    QCOMPARE(w->closeButton()->pos(), QPointF(350, 0));
}

void TestMScreenViewWidget::freeWindowIsLowestInStackingOrder()
{
    MScreenViewWidget view;
    CWindowWidget *first = view.getFreeWindow();
    QCOMPARE(first, view.listWindowWidget.at(0));
    view.listOpenWindowWidget << first;
    QCOMPARE(view.getFreeWindow(), view.listWindowWidget.at(1));

    // After a restack the position in the list decides, and the window takes it as Z.
    view.listWindowWidget.move(5, 1);
    CWindowWidget *moved = view.listWindowWidget.at(1);
    QCOMPARE(view.getFreeWindow(), moved);
    QCOMPARE(moved->zValue(), 1.0);
    QCOMPARE(moved->getWindowConf().nIndexWindow, 5);

    view.listOpenWindowWidget = view.listWindowWidget;
    QCOMPARE(view.getFreeWindow(), static_cast<CWindowWidget *>(nullptr));
}

void TestMScreenViewWidget::clearWindowHidesAndForgets()
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    setGrid(1, 1, 1);
    MScreenViewWidget view;

    QList<WINDOW_CONF> stored;
    for (int n : {3, 7}) {
        WINDOW_CONF rec;
        rec.nIndexWindow = n;
        stored << rec;
        view.listWindowWidget.at(n)->show();
    }
    WINDOW_CONF outOfPool;
    outOfPool.nIndexWindow = 9999;
    stored << outOfPool;
    model->setWindowList(1, stored);
    WINDOW_CONF second;
    second.nIndexWindow = 20;
    model->insertWindow2(1, second);
    view.listWindowWidget.at(20)->show();
    CWindowWidget *open = view.listWindowWidget.at(10);
    open->show();
    view.listOpenWindowWidget << open;

    view.clearWindow();

    for (int n : {3, 7, 10, 20})
        QVERIFY2(!view.listWindowWidget.at(n)->isVisible(), qPrintable(QString::number(n)));
    QVERIFY(view.listOpenWindowWidget.isEmpty());
    QVERIFY(model->getWindowList(1).isEmpty());
    QCOMPARE(model->getWindowList2(1).size(), 1);
    // Hidden, not deleted: the pool is whole.
    QCOMPARE(view.listWindowWidget.size(), 300);
    QCOMPARE(view.listWindowWidget.at(10), open);
}

void TestMScreenViewWidget::switchGroupShowsHostGroup()
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    setGrid(1, 1, 1);
    setGrid(2, 2, 2, 1280, 720);
    WINDOW_CONF rec;
    rec.nIndexWindow = 4;
    model->setWindowList(1, {rec});

    MScreenViewWidget view;
    view.listWindowWidget.at(4)->show();
    m_host->group = 2;
    view.switchGroup();

    QCOMPARE(view.m_curGroupIndex, 2);
    QCOMPARE(view.m_oldGroupIndex, 2);
    QCOMPARE(view.getScreenList().size(), 4);
    QCOMPARE(view.m_nWallWidth, 2560);
    QCOMPARE(view.m_nWallHeight, 1440);
    // The windows of the group shown before were cleared.
    QVERIFY(!view.listWindowWidget.at(4)->isVisible());
    QVERIFY(model->getWindowList(1).isEmpty());
}

// Picture of a 2 x 2 wall with three windows, one showing a preview frame. Runs only
// when VELKORA_WALL_SHOT names the file to write (under Xvfb with a real display).
void TestMScreenViewWidget::screenshot()
{
    const QString path = qEnvironmentVariable("VELKORA_WALL_SHOT");
    if (path.isEmpty())
        QSKIP("VELKORA_WALL_SHOT not set");

    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    SCREEN_MAP_CONF wall;
    wall.nSpliceUuid = 7;
    wall.strBindName = QStringLiteral("Wall A");
    wall.layout = QStringLiteral("2x2");
    wall.allBindIpList = QStringList{"192.168.1.21", "192.168.1.22", "-1", "192.168.1.24"};
    model->setSpliceWallConf(1, wall);
    const QList<SCREEN_CONF> screens = setGrid(1, 2, 2);
    for (SCREEN_CONF s : screens) {
        s.nScreenConf = wall;
        s.nOutPutIp = wall.allBindIpList.at(s.nIndexScreen);
        model->setScreenConf(1, s.nIndexScreen, s);
    }
    model->setSplitWindowMode(1, 1, QStringLiteral("2x2"));

    addInput(1, QStringLiteral("Camera 1"), QStringLiteral("192.168.1.101"), true);
    addInput(2, QStringLiteral("会议室"), QStringLiteral("192.168.1.102"), false);
    addInput(3, QStringLiteral("PC"), QStringLiteral("192.168.1.103"), true);

    MScreenViewWidget view;
    showView(&view, QSize(1280, 720));

    // A live preview from GStreamer's RTSP server when it runs here, else a still.
    RtspServerProcess server;
    QScopedPointer<MSubCardManagePrivate> players;
    QScopedPointer<PreviewWallHost> liveHost;
    PreviewVideoRenderer *renderer = nullptr;
    const bool live = server.start(8554, {QStringLiteral("/cam=ball")});
    if (live) {
        players.reset(new MSubCardManagePrivate());
        players->setCardLookup([](int) {
            const QString url = QStringLiteral("rtsp://127.0.0.1:8554/cam");
            return PreviewCardSource{QStringLiteral("127.0.0.1"), url, url};
        });
        QVERIFY(players->initPlayer());
        players->refreshItemShowList({1});
        delete m_host;
        m_host = nullptr;
        liveHost.reset(new PreviewWallHost(players.data()));
        renderer = players->getVideoRenderer(false);
        view.graphicsScene()->addItem(renderer->graphicsItem());
        players->play(renderer, 1);
    } else {
        qInfo() << "no RTSP server:" << server.errorText();
        QImage frame(640, 360, QImage::Format_RGB32);
        QPainter p(&frame);
        QLinearGradient g(0, 0, 640, 360);
        g.setColorAt(0, QColor(200, 60, 40));
        g.setColorAt(1, QColor(40, 60, 200));
        p.fillRect(frame.rect(), g);
        p.end();
        renderer = FakeWallHost::handle(1);
        m_host->frames.insert(renderer, frame);
        m_host->playing << renderer;
        m_host->shownCards << 1;
    }

    const QList<QRect> rects{QRect(200, 150, 1600, 900), QRect(1920, 0, 1920, 1080), QRect(1000, 1300, 2400, 700)};
    for (int i = 0; i < rects.size(); ++i) {
        CWindowWidget *w = view.getFreeWindow();
        WINDOW_CONF rec = w->getWindowConf();
        rec.nIndexCard = i + 1;
        rec.nX = rects[i].x();
        rec.nY = rects[i].y();
        rec.nWidth = rects[i].width();
        rec.nHeight = rects[i].height();
        w->show();
        w->setWindowConf(rec, true);
        w->setfScaleValueMin(view.fScaleValueMin);
        w->pScreenWidget = view.getScreenList().at(i);
        if (i == 0)
            w->setRenderer(renderer);
        view.listOpenWindowWidget << w;
    }
    if (live)
        QTRY_VERIFY_WITH_TIMEOUT(renderer->framesPresented() >= 10, 30000);
    QTest::qWait(300);
    // What the display shows (a grab of the widget does not read an OpenGL viewport
    // back everywhere), then the same wall through a raster viewport.
    QScreen *screen = view.windowHandle()->screen();
    QVERIFY(screen->grabWindow(view.winId()).save(path));
    qInfo() << "OpenGL viewport:" << view.usesOpenGLViewport();
    view.graphicsView()->setViewport(new QWidget());
    view.resize(view.size() + QSize(0, 1));
    view.resize(view.size() - QSize(0, 1));
    QTest::qWait(300);
    QVERIFY(screen->grabWindow(view.winId()).save(path + QStringLiteral(".raster.png")));
    // Hovered: the title strip shows above the cropped picture.
    hover(&view, QPointF(1000, 600));
    QTest::qWait(300);
    QVERIFY(screen->grabWindow(view.winId()).save(path + QStringLiteral(".hover.png")));
    view.clearWindow();
}

QTEST_MAIN(TestMScreenViewWidget)
#include "tst_mscreenviewwidget.moc"
