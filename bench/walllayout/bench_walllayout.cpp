// Wall view figures on a wall of 8 x 8 full-HD screens with 300 open windows, each
// beside a baseline doing the same work in the same run, the two interleaved:
//   layout  - one whole "SetWindows" with its audio command 10 ms later, built and sent
//             by the view; baseline: the same look-ups (each input's record and stream
//             plan once per layout), the same entries and the same two sends with the
//             same pause. Wall time and the GUI thread's CPU time.
//   redraw  - a 300-window "GetWindows" report read and drawn, the canvas paint
//             included; baseline: 300 plain items placed and their plain view painted.
//   idle    - CPU of the free-running program with 300 windows whose previews have no
//             picture; baseline: the same program with no window open.
//   live    - CPU with 30 of the windows showing live previews from a local RTSP
//             server, at the stream's frame rate; baseline: 30 bare loops that open the
//             same stream with the same options, decode, convert to the size the
//             window paints and paint into a raster canvas.
//   drag    - a window dragged by mouse moves posted from a timer while the event loop
//             runs free with the 30 live previews: from each move to the end of the
//             repaint that shows it (paint and flush); baseline: the same moves on a
//             plain view of the same size showing the same rectangles as bare items.
// Each figure is printed as min / median / max over its rounds (at least 3); ratios
// are of the medians. The client's message log is on, at the level a fresh
// installation uses (everything), writing under a temporary folder.
// Runs in a private network namespace (the layouts go to the loopback only). The
// live part needs the RTSP server on port 554, that is the namespace as root:
//   scripts/netns.sh build-rel/bench/walllayout/bench_walllayout [rounds] [seconds]
// On a display, with the viewport the client chooses there (raster on a software
// OpenGL such as Xvfb's; VELKORA_CANVAS_VIEWPORT=opengl|raster forces one):
//   VELKORA_BENCH_DISPLAY=1 xvfb-run -a -s "-screen 0 1920x1080x24"
//     scripts/netns.sh build-rel/bench/walllayout/bench_walllayout 2>/dev/null

#include "benchcommon.h"
#include "benchrounds.h"
#include "benchwall.h"
#include "canvasviewport.h"
#include "cwindowwidget.h"
#include "fakenode.h"
#include "fakewallhost.h"
#include "fhelper.h"
#include "messagelog.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "msubcardmanage.h"
#include "preview/ffmpegpreviewplayer.h"
#include "preview/msubcardmanageprivate.h"
#include "preview/previewrenderer.h"
#include "preview/previewsource.h"
#include "protocol/wallcommands.h"
#include "rtspserverprocess.h"
#include "udpcommunication.h"
#include "walllayout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHash>
#include <QMouseEvent>
#include <QMutex>
#include <QTemporaryDir>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <time.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

using namespace bench;

constexpr int kInputs = 30;
constexpr int kLive = 30;
const char kStreamUrl[] = "rtsp://127.0.0.1/2";

QString inputIp(int i)
{
    return QStringLiteral("192.168.%1.%2").arg(1 + i / 200).arg(10 + i % 200);
}

// Input i+1 of the registry; the first kLive play the local test stream.
void buildModel()
{
    installWall();
    MSubCardManage *registry = MSubCardManage::getInstance();
    registry->inputCardMap.clear();
    registry->inputCardNumbers.clear();
    for (int i = 0; i < kWindows; ++i) {
        SUB_CARD_CONF card;
        card.nIndexCard = i + 1;
        card.node_model = QStringLiteral("input");
        card.strName = QStringLiteral("in%1").arg(i + 1);
        card.node_ip = inputIp(i);
        card.online = true;
        if (i < kLive) {
            card.subStream = QString::fromLatin1(kStreamUrl);
            registry->inputCardNumbers.append(card.nIndexCard);
        }
        if (i == kWindows - 1) {
            // An input whose RTSP port refuses connections.
            card.subStream = QStringLiteral("rtsp://127.0.0.5/2");
            registry->inputCardNumbers.append(card.nIndexCard);
        }
        registry->inputCardMap.insert(card.nIndexCard, card);
    }
}

// cardOf(i): the input window i shows.
template <typename CardOf> void openAll(MScreenViewWidget *view, CardOf cardOf)
{
    for (int i = 0; i < kWindows; ++i) {
        CWindowWidget *w = view->getFreeWindow();
        WINDOW_CONF rec = w->getWindowConf();
        rec.nIndexCard = cardOf(i);
        const QRect r = windowRect(i);
        rec.nX = r.x();
        rec.nY = r.y();
        rec.nWidth = r.width();
        rec.nHeight = r.height();
        w->setWindowConf(rec, true);
        view->showWindow(w, false);
    }
}

QByteArray report()
{
    QByteArray text = "{GetWindows;600001";
    for (int i = 0; i < kWindows; ++i) {
        const QRect r = windowRect(i);
        const int n = i % kInputs;
        const SUB_CARD_CONF plan = MSubCardManage::getInstance()->calculateMulticastData(inputIp(n));
        text += ";" + inputIp(n).toLatin1() + "-0,udp://" + plan.node_mMcastIp.toLatin1() + ":"
                + QByteArray::number(plan.node_mMcastPort) + "," + QByteArray::number(r.x()) + ","
                + QByteArray::number(r.y()) + "," + QByteArray::number(r.width()) + ","
                + QByteArray::number(r.height());
    }
    return text + "}";
}

// The wall host of the running client (the registry's players), with the renderers'
// frame signals: what the windows of a real client listen to.
class ClientHost : public FakeWallHost
{
public:
    bool itemPlayerIsPlaying(PreviewVideoRenderer *r) const override { return WallHost::itemPlayerIsPlaying(r); }
    bool isItemShowCard(int n) const override { return WallHost::isItemShowCard(n); }
    void play(PreviewVideoRenderer *r, int n) override { WallHost::play(r, n); }
    void stopVideoRenderer(PreviewVideoRenderer *r) override { WallHost::stopVideoRenderer(r); }
    QImage latestFrame(PreviewVideoRenderer *r) const override { return WallHost::latestFrame(r); }
    QGraphicsItem *rendererItem(PreviewVideoRenderer *r) const override { return WallHost::rendererItem(r); }
    QObject *frameNotifier(PreviewVideoRenderer *r) const override { return WallHost::frameNotifier(r); }
    void setPictureSize(PreviewVideoRenderer *r, const QSize &size) override { WallHost::setPictureSize(r, size); }
};

// Times the end of every repaint-and-flush of a top-level window.
class BenchApp : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool flush = event->type() == QEvent::UpdateRequest && receiver->isWidgetType()
                           && static_cast<QWidget *>(receiver)->isWindow();
        const bool result = QApplication::notify(receiver, event);
        if (flush && onFlush)
            onFlush(static_cast<QWidget *>(receiver));
        return result;
    }
    std::function<void(QWidget *)> onFlush;
};

void postMouse(QWidget *vp, QEvent::Type type, const QPoint &p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QCoreApplication::postEvent(
        vp, new QMouseEvent(type, QPointF(p), QPointF(vp->mapToGlobal(p)), button, buttons, Qt::NoModifier));
}

// One drag of a grab point from a to b in `steps` moves posted every intervalMs from a
// timer, the event loop running free; each step timed from its post to the end of the
// first repaint of the top-level window after the move was handled.
Stat timedDrag(BenchApp *app, QGraphicsView *view, const QPointF &a, const QPointF &b, int steps, int intervalMs)
{
    QWidget *vp = view->viewport();
    Stat stat;
    qint64 postedAt = 0;
    bool moved = false;
    struct Watch : QObject
    {
        bool *moved;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::MouseMove)
                *moved = true;
            return false;
        }
    } watch;
    watch.moved = &moved;
    vp->installEventFilter(&watch);
    QWidget *top = view->window();
    app->onFlush = [&](QWidget *w) {
        if (w == top && moved && postedAt) {
            stat.add(ms(nowNs() - postedAt));
            postedAt = 0;
            moved = false;
        }
    };
    postMouse(vp, QEvent::MouseButtonPress, view->mapFromScene(a), Qt::LeftButton, Qt::LeftButton);
    spin(50);
    int k = 0;
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(intervalMs);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++k > steps) {
            timer.stop();
            loop.quit();
            return;
        }
        const QPoint p = view->mapFromScene(a + (b - a) * (double(k) / steps));
        moved = false;
        postedAt = nowNs();
        postMouse(vp, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    });
    timer.start();
    loop.exec();
    spin(100);
    app->onFlush = nullptr;
    vp->removeEventFilter(&watch);
    postMouse(vp, QEvent::MouseButtonRelease, view->mapFromScene(b), Qt::LeftButton, Qt::NoButton);
    spin(300);
    return stat;
}

// A plain view of the same size, update mode and hints showing the wall's screens and
// windows as bare filled items.
struct PlainWall
{
    QGraphicsScene scene;
    QGraphicsView view;
    QGraphicsRectItem *moving = nullptr;
    PlainWall(QGraphicsView *like)
        : view(&scene)
    {
        scene.setBackgroundBrush(QColor(21, 59, 115));
        scene.setSceneRect(like->scene()->sceneRect());
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                scene.addRect(QRectF(c * kW, r * kH, kW, kH), Qt::NoPen, QColor(216, 216, 216));
        for (int i = 0; i < kWindows; ++i) {
            auto *item = scene.addRect(QRectF(QPointF(0, 0), QSizeF(windowRect(i).size())), Qt::NoPen,
                                       QColor(0, 82, 112));
            item->setPos(windowRect(i).topLeft());
            item->setZValue(i + 1);
            item->setFlag(QGraphicsItem::ItemIsMovable, true);
            moving = item;
        }
        moving->setZValue(kWindows + 10);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
        view.setRenderHints(like->renderHints());
        view.resize(like->size());
        view.setTransform(like->transform());
        view.show();
    }
};

// The bare loop: the players' open options, read, decode, convert to the size the
// window paints and paint into a raster canvas at the window's place.
struct BareLoop
{
    QSize size;
    QPoint at;
    QImage *canvas = nullptr;
    QMutex *canvasMutex = nullptr;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};

    void run()
    {
        AVFormatContext *fmt = nullptr;
        AVDictionary *opts = nullptr;
        FfmpegPreviewPlayer::addOpenOptions(&opts);
        const int opened = avformat_open_input(&fmt, kStreamUrl, nullptr, &opts);
        av_dict_free(&opts);
        if (opened < 0)
            return;
        avformat_find_stream_info(fmt, nullptr);
        const AVCodec *codec = nullptr;
        const int vi = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        AVCodecContext *dec = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(dec, fmt->streams[vi]->codecpar);
        dec->thread_count = 1;
        dec->flags |= AV_CODEC_FLAG_LOW_DELAY;
        avcodec_open2(dec, codec, nullptr);
        AVPacket *pkt = av_packet_alloc();
        AVFrame *frame = av_frame_alloc();
        SwsContext *sws = nullptr;
        QImage picture(size, QImage::Format_RGB32);
        while (!stop.load() && av_read_frame(fmt, pkt) >= 0) {
            if (pkt->stream_index == vi && avcodec_send_packet(dec, pkt) >= 0) {
                while (avcodec_receive_frame(dec, frame) == 0) {
                    const int flags = size == QSize(frame->width, frame->height) ? SWS_POINT : SWS_FAST_BILINEAR;
                    sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format),
                                               size.width(), size.height(), AV_PIX_FMT_RGB32, flags, nullptr, nullptr,
                                               nullptr);
                    uint8_t *dst[4] = {picture.bits(), nullptr, nullptr, nullptr};
                    int stride[4] = {int(picture.bytesPerLine()), 0, 0, 0};
                    sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
                    {
                        QMutexLocker lock(canvasMutex);
                        QPainter p(canvas);
                        p.drawImage(at, picture);
                    }
                    ++frames;
                    av_frame_unref(frame);
                }
            }
            av_packet_unref(pkt);
        }
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&dec);
        avformat_close_input(&fmt);
    }
};

} // namespace

int main(int argc, char **argv)
{
    const bool isolated = FakeNetwork::isolate();
    const bool display = qEnvironmentVariableIsSet("VELKORA_BENCH_DISPLAY");
    if (!display)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApp app(argc, argv);
    // The client's log as a fresh installation has it: every level, to a file, and
    // on to the handler before it (standard error).
    QTemporaryDir logRoot;
    STMsgLogger::logger().setLogRoot(logRoot.path());
    STMsgLogger::logger().setLogLevel(3);
    STMsgLogger::installMessageHandler();
    const int rounds = argc > 1 ? qMax(3, atoi(argv[1])) : 10;
    const int seconds = argc > 2 ? qMax(2, atoi(argv[2])) : 4;
    setPreviewLibraryLogOff();

    UdpCommunication *link = UdpCommunication::getInstance();
    if (isolated)
        link->udpBind(QStringLiteral("127.0.0.1"));
    std::printf("network: %s\n", link->isBound() ? "private namespace, link bound to 127.0.0.1"
                                                 : "not isolated: link left unbound, nothing is sent");

    ClientHost host;
    buildModel();
    MSubCardManage *registry = MSubCardManage::getInstance();
    MScreenViewWidget view;
    view.graphicsView()->setFrameShape(QFrame::NoFrame);
    view.resize(1920, 1080);
    view.show();
    view.screenLayout();
    spin(200);
    auto layoutCard = [](int i) { return i % kInputs + 1; };
    openAll(&view, layoutCard);
    spin(200);
    std::printf("wall %dx%d screens, %d windows open, scale %.4f, %s canvas (platform %s, renderer \"%s\"%s)\n", kCols,
                kRows, view.listOpenWindowWidget.size(), view.fScaleValueMin,
                view.usesOpenGLViewport() ? "OpenGL" : "raster", qPrintable(QGuiApplication::platformName()),
                qPrintable(CanvasViewport::displayRenderer()),
                qEnvironmentVariableIsSet(CanvasViewport::kForceVariable) ? ", forced" : "");
    std::printf("client log on (level %d): %s\n", STMsgLogger::logger().logLevel(),
                qPrintable(STMsgLogger::logger().currentPath()));
    std::printf("figures: min / median / max over the rounds\n");

    // ---- layout ----
    Rounds layout, layoutCpu, bareLayout, bareLayoutCpu;
    CWindowWidget *top = view.listOpenWindowWidget.last();
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        double c = threadCpu();
        view.standardOpenWindow(top, false);
        layout.add(ms(t.nsecsElapsed()));
        layoutCpu.add((threadCpu() - c) * 1000);

        // Baseline: the client's look-ups (once per input), entries, sends and pause.
        t.restart();
        c = threadCpu();
        QStringList entries;
        QString audio;
        QHash<int, QPair<SUB_CARD_CONF, SUB_CARD_CONF>> sources;
        const QList<CWindowWidget *> windows = view.layoutWindows();
        for (CWindowWidget *w : windows) {
            const WINDOW_CONF rec = w->getWindowConf();
            auto found = sources.constFind(rec.nIndexCard);
            if (found == sources.cend()) {
                const SUB_CARD_CONF card = registry->getCardConf(rec.nIndexCard);
                found = sources.insert(rec.nIndexCard, qMakePair(card, registry->calculateMulticastData(card.node_ip)));
            }
            entries << WallLayout::windowEntry(found->first, found->second, rec.bMainStream,
                                               QRect(rec.nX, rec.nY, rec.nWidth, rec.nHeight));
            audio = WallCommands::setAudios(600001, found->second.node_mMcastIp, found->second.node_mMcastPort);
        }
        link->send(Protocol::wallGroup(), Protocol::kWallPort, WallCommands::setWindows(600001, entries));
        FHelper::Sleep(10);
        link->send(Protocol::wallGroup(), Protocol::kWallPort, audio);
        bareLayout.add(ms(t.nsecsElapsed()));
        bareLayoutCpu.add((threadCpu() - c) * 1000);
    }
    std::printf("%-30s wall %s ms, cpu %s ms  (%zu rounds)  target < 2 ms + pause\n", "layout send (with 10 ms pause)",
                layout.text(3).c_str(), layoutCpu.text(3).c_str(), layout.v.size());
    std::printf("%-30s wall %s ms, cpu %s ms  ratio %.2f wall, %.2f cpu\n", "  baseline: same look-ups",
                bareLayout.text(3).c_str(), bareLayoutCpu.text(3).c_str(), layout.median() / bareLayout.median(),
                layoutCpu.median() / qMax(bareLayoutCpu.median(), 1e-6));

    // ---- redraw (with its paint) ----
    const QByteArray text = report();
    Rounds redraw, parse, bareRedraw;
    PlainWall plain(view.graphicsView());
    std::vector<QGraphicsRectItem *> bareItems;
    for (QGraphicsItem *it : plain.scene.items(Qt::AscendingOrder))
        if (it->zValue() >= 1)
            bareItems.push_back(static_cast<QGraphicsRectItem *>(it));
    spin(200);
    const int redrawRounds = qMax(3, rounds / 2);
    QWidget *vp = view.graphicsView()->viewport();
    for (int i = 0; i < redrawRounds; ++i) {
        view.clearWindow();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        link->senderAddress = QHostAddress(QStringLiteral("127.0.0.4"));
        link->getOpenWindows(QString::fromLatin1(text));
        link->refreshWindowTimer.stop();
        parse.add(ms(t.nsecsElapsed()));
        view.openWindows2();
        vp->repaint();
        redraw.add(ms(t.nsecsElapsed()));
        // Baseline: the same 300 rectangles placed on plain items, and their view painted.
        t.restart();
        for (size_t k = 0; k < bareItems.size(); ++k) {
            bareItems[k]->setPos(windowRect(int(k) % kWindows).topLeft() + QPoint(i % 2, 0));
            bareItems[k]->setZValue(k + 1);
        }
        plain.view.viewport()->repaint();
        bareRedraw.add(ms(t.nsecsElapsed()));
    }
    std::printf("%-30s %s ms  (report parsing %s; %d windows)  target < 50 ms\n", "redraw from report + paint",
                redraw.text(3).c_str(), parse.text(3).c_str(), view.listOpenWindowWidget.size());
    std::printf("%-30s %s ms  ratio %.1f\n", "  baseline: plain items+paint", bareRedraw.text(3).c_str(),
                redraw.median() / qMax(bareRedraw.median(), 1e-6));
    plain.view.hide();

    // ---- idle ----
    // Windows with previews attached that never get a picture, then no window at all.
    view.clearWindow();
    openAll(&view, layoutCard);
    spin(500);
    Rounds idle, bareIdle;
    for (int i = 0; i < 3; ++i) {
        double c = processCpu();
        QElapsedTimer t;
        t.start();
        spin(seconds * 1000);
        idle.add((processCpu() - c) / (t.elapsed() / 1000.0));
        view.clearWindow();
        spin(300);
        c = processCpu();
        t.restart();
        spin(seconds * 1000);
        bareIdle.add((processCpu() - c) / (t.elapsed() / 1000.0));
        openAll(&view, layoutCard);
        spin(300);
    }
    std::printf("%-30s %s cores (%d windows, previews without pictures)  target near 0\n", "idle", idle.text(4).c_str(),
                kWindows);
    std::printf("%-30s %s cores\n", "  baseline: no window open", bareIdle.text(4).c_str());
    view.clearWindow();

    // ---- live previews and drag ----
    RtspServerProcess server;
    // A fresh server for each part: its shared pipeline stopped serving after many
    // players had come and gone (seen with GStreamer 1.22 here).
    auto freshServer = [&] {
        server.stop();
        return server.start(554, {QStringLiteral("/2=ball")}, {QStringLiteral("--size"), QStringLiteral("480x270")});
    };
    if (!freshServer()) {
        std::printf("live: no RTSP server on port 554 (%s); live and drag figures skipped\n",
                    qPrintable(server.errorText()));
        return 0;
    }
    if (!registry->initPlayer()) {
        std::printf("live: no players\n");
        return 1;
    }
    registry->refreshItemShowList();
    // The 30 windows opened last (each on top of its place) show the live inputs, the
    // others inputs without a stream.
    constexpr int kFirstLive = kWindows - kLive;
    auto liveCard = [](int i) { return i >= kFirstLive ? i - kFirstLive + 1 : i + kLive + 1; };
    auto livePictures = [&]() {
        quint64 n = 0;
        for (int i = 0; i < kLive; ++i)
            if (CWindowWidget *w = view.listOpenWindowWidget.value(kFirstLive + i))
                if (w->pRenderer)
                    n += w->pRenderer->framesPresented();
        return n;
    };
    Rounds live, bareLive, liveFps, bareFps;
    int liveEmpty = 0, bareEmpty = 0; // rounds without a picture
    // Every step of every round, and each round's median and 95th percentile.
    Stat drag, bareDrag;
    Rounds dragMedian, dragP95, bareDragMedian, bareDragP95;
    QImage bareCanvas(vp->size(), QImage::Format_RGB32);
    QMutex bareMutex;
    std::vector<QSize> sizes(kLive);
    std::vector<QPoint> places(kLive);
    for (int round = 0; round < 3; ++round) {
        if (round)
            freshServer();
        openAll(&view, liveCard);
        spin(3000); // connect, first pictures, sizes learnt
        for (int i = 0; i < kLive; ++i) {
            CWindowWidget *w = view.listOpenWindowWidget.at(kFirstLive + i);
            sizes[size_t(i)] = w->pRenderer ? w->pRenderer->wantedSize() : QSize();
            places[size_t(i)] = w->shownPictureRect().topLeft();
        }
        const quint64 f0 = livePictures();
        const quint64 copied0 = view.picturesCopied();
        double c = processCpu();
        QElapsedTimer t;
        t.start();
        spin(seconds * 1000);
        const double secs = t.elapsed() / 1000.0;
        // A side's CPU counts only in rounds where it got pictures: without any it
        // did none of the work it is compared on.
        const quint64 livePics = livePictures() - f0;
        if (livePics > 0) {
            live.add((processCpu() - c) / secs);
            liveFps.add(livePics / secs / kLive);
        } else {
            ++liveEmpty;
        }
        if (round == 0)
            std::printf("  (live: %.0f of %llu pictures copied alone; picture size %dx%d)\n",
                        double(view.picturesCopied() - copied0), (unsigned long long)(livePictures() - f0),
                        sizes[0].width(), sizes[0].height());

        // The drag with the previews live, then the same moves on the plain view.
        CWindowWidget *w = view.listOpenWindowWidget.last();
        view.windowWidgetTopWindow(w);
        spin(300);
        const QPointF grabA = w->geometry().topLeft() + QPointF(kW / 4.0, kH / 4.0);
        const QPointF grabB(kCols * kW - kW / 4.0 - 20, kRows * kH - kH / 4.0 - 20);
        const bool back = round % 2;
        Stat d = timedDrag(&app, view.graphicsView(), back ? grabB : grabA, back ? grabA : grabB, 100, 16);
        drag.v.insert(drag.v.end(), d.v.begin(), d.v.end());
        dragMedian.add(d.median());
        dragP95.add(d.p95());
        plain.view.show();
        plain.moving->setPos(back ? grabB - QPointF(kW / 4.0, kH / 4.0) : grabA - QPointF(kW / 4.0, kH / 4.0));
        spin(300);
        Stat pd = timedDrag(&app, &plain.view, back ? grabB : grabA, back ? grabA : grabB, 100, 16);
        bareDrag.v.insert(bareDrag.v.end(), pd.v.begin(), pd.v.end());
        bareDragMedian.add(pd.median());
        bareDragP95.add(pd.p95());
        plain.view.hide();
        view.clearWindow();
        spin(500);

        // Baseline: bare loops of the same work.
        freshServer();
        std::vector<std::unique_ptr<BareLoop>> loops;
        for (int i = 0; i < kLive; ++i) {
            loops.emplace_back(new BareLoop);
            BareLoop *l = loops.back().get();
            l->size = sizes[size_t(i)].isEmpty() ? QSize(120, 67) : sizes[size_t(i)];
            l->at = places[size_t(i)];
            l->canvas = &bareCanvas;
            l->canvasMutex = &bareMutex;
            l->thread = std::thread([l] { l->run(); });
        }
        spin(3000);
        int b0 = 0;
        for (auto &l : loops)
            b0 += l->frames.load();
        c = processCpu();
        t.restart();
        spin(seconds * 1000);
        const double bsecs = t.elapsed() / 1000.0;
        const double bareCpu = (processCpu() - c) / bsecs;
        int b1 = 0;
        for (auto &l : loops)
            b1 += l->frames.load();
        if (b1 > b0) {
            bareLive.add(bareCpu);
            bareFps.add((b1 - b0) / bsecs / kLive);
        } else {
            ++bareEmpty;
        }
        for (auto &l : loops)
            l->stop = true;
        for (auto &l : loops)
            l->thread.join();
    }
    auto emptyNote = [](int rounds) {
        return rounds ? QStringLiteral("  (%1 rounds without pictures)").arg(rounds) : QString();
    };
    std::printf("%-30s %s cores  (%.1f pictures/s each)%s\n", "30 live previews", live.text(3).c_str(),
                liveFps.median(), qPrintable(emptyNote(liveEmpty)));
    // A ratio only when both sides got pictures: a side without any did no work.
    const QString liveRatio = live.empty() || bareLive.empty() || bareLive.median() <= 0
                                  ? QStringLiteral("-")
                                  : QString::number(live.median() / bareLive.median(), 'f', 2);
    std::printf("%-30s %s cores  (%.1f pictures/s each)%s  ratio %s  target < 1.3\n", "  baseline: 30 bare loops",
                bareLive.text(3).c_str(), bareFps.median(), qPrintable(emptyNote(bareEmpty)), qPrintable(liveRatio));
    // On a display the budget is that of the client there (8 ms); offscreen, where
    // nothing is shown, 4 ms.
    const double dragTarget = display ? 8 : 4;
    std::printf("%-30s median %s ms, p95 %s ms  (all %zu steps: median %.3f, p95 %.3f, max %.3f)\n",
                "drag step to screen", dragMedian.text(3).c_str(), dragP95.text(3).c_str(), drag.v.size(),
                drag.median(), drag.p95(), drag.max());
    std::printf("%-30s median %s ms, p95 %s ms  (bare rectangle items, the same moves)\n", "  baseline: plain view",
                bareDragMedian.text(3).c_str(), bareDragP95.text(3).c_str());
    std::printf("%-30s p95 %.3f ms against %.0f ms: %s; ratio to baseline p95 %.2f\n", "  drag target", drag.p95(),
                dragTarget, drag.p95() < dragTarget ? "met" : "MISSED", drag.p95() / qMax(bareDrag.p95(), 1e-6));
    server.stop();

    // ---- one window on an input whose port refuses connections ----
    Rounds refused, noWindow;
    for (int round = 0; round < 3; ++round) {
        CWindowWidget *w = view.getFreeWindow();
        WINDOW_CONF rec = w->getWindowConf();
        rec.nIndexCard = kWindows;
        rec.nX = 0;
        rec.nY = 0;
        rec.nWidth = kW;
        rec.nHeight = kH;
        w->setWindowConf(rec, true);
        view.showWindow(w, false);
        spin(1500);
        double c = processCpu();
        QElapsedTimer t;
        t.start();
        spin(seconds * 1000);
        refused.add((processCpu() - c) / (t.elapsed() / 1000.0));
        view.clearWindow();
        spin(500);
        c = processCpu();
        t.restart();
        spin(seconds * 1000);
        noWindow.add((processCpu() - c) / (t.elapsed() / 1000.0));
    }
    std::printf("%-30s %s cores  (player retrying about once a second)\n", "1 window, port refused",
                refused.text(4).c_str());
    std::printf("%-30s %s cores\n", "  baseline: no window open", noWindow.text(4).c_str());
    return 0;
}
