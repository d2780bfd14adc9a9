// Benchmark of the preview players against GStreamer's RTSP server on loopback (one
// shared pipeline per mount, so first-frame figures measure the client). For N = 1,
// 4, 16 previews of a 480x270 stream it measures the client's own tiles (the home
// page's strip of PreviewControlWidget tiles with the registry's renderers and FFmpeg
// players, an input dropped on each tile, every tile in view, about 320 pixels wide,
// painted by a free-running event loop) and bare FFmpeg loops on the same streams in
// the same run (the same open options; "bare" decodes only, "bare+c" also converts
// each picture to the tiles' video size and paints it into a raster surface, as the
// tile does):
//   time to first frame (drop / start to the first picture painted / decoded),
//   frame latency (last packet of a picture off the network to painted / decoded),
//   CPU time of this process per second of wall time (and the GUI thread's share).
// Ours and the baselines run interleaved, each against a fresh server, for at least 3
// rounds; every round is kept and each figure printed as min / median / max over the
// rounds that got frames. A ratio (of medians) is printed only when both sides got
// frames. "--busy MS" keeps the GUI thread busy MS milliseconds of every 2*MS (a
// loaded client: the pictures must wait for the GUI thread).
// Run inside scripts/netns.sh as root (the server listens on port 554):
//   scripts/netns.sh build-bench/bench/preview/bench_preview [seconds] [rounds] [--busy MS] [--sizes 1,4,16]
//   scripts/netns.sh build-bench/bench/preview/bench_preview --memory 600   (resident size over 10 minutes)
#include "benchcommon.h"
#include "benchrounds.h"
#include "console/strippeer.h"
#include "inputdragdata.h"
#include "mpreviewlistwidget.h"
#include "msubcardmanage.h"
#include "peers.h"
#include "preview/msubcardmanageprivate.h"
#include "preview/previewlistpeer.h"
#include "previewcontrolwidget.h"
#include "preview/ffmpegpreviewplayer.h"
#include "preview/previewrenderer.h"
#include "preview/previewsource.h"
#include "rtspserverprocess.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

const char *kUrl = "rtsp://127.0.0.1/2";
constexpr int kTileW = 320;
constexpr int kTileH = 180;

using bench::cpuSeconds;
using bench::nowNs;
using bench::spin;

// -1 when there is no sample.
double median(const std::vector<double> &v)
{
    return bench::median(v, -1);
}

struct Result
{
    double ttffMs = -1; // median over the N streams
    double latencyMs = -1;
    double deliveredMs = -1; // ours only: to the renderer, before painting
    double cpuPerSec = -1;
    double guiCpuPerSec = -1; // ours only: the GUI thread's share
    int frames = 0;
};

// An input dropped on a tile, as the operator drops one from the input tree.
bool dropInput(QWidget *tile, int card)
{
    std::unique_ptr<QMimeData> mime(InputDragData::treeMimeData(card));
    const QPoint at = tile->rect().center();
    QDragEnterEvent enter(at, Qt::LinkAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &enter);
    QDropEvent drop(at, Qt::LinkAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &drop);
    return drop.isAccepted();
}

// The size the tiles' video gets (device pixels); the bare loops convert to it.
QSize g_videoSize(kTileW, kTileH);

// The client's own tiles: the home page's strip with the registry's tile renderers on
// the registry's players, an input dropped on each tile; every tile in view (the strip
// is not paged, so that all n play at once), each about 320 pixels wide.
Result runOurs(int n, int seconds, bool display)
{
    MSubCardManage *registry = MSubCardManage::getInstance();
    for (int i = 0; i < n; ++i) {
        SUB_CARD_CONF conf;
        conf.nIndexCard = i + 1;
        conf.node_model = QStringLiteral("input");
        conf.strName = QStringLiteral("Input %1").arg(i + 1);
        conf.node_ip = QStringLiteral("127.0.0.1");
        conf.online = true;
        registry->setInputCardConf(conf);
    }
    auto strip = std::make_unique<MPreviewListWidget>();
    {
        StripPeer peer(strip.get());
        registry->registerHomePageRenderers();
    }
    for (int i = strip->tiles().size(); i < n; ++i)
        strip->addPreviewWidget(registry->getVideoRenderer(true)->widget());
    // The registry makes its twelve tiles whatever n is: all of them about 320 wide.
    strip->resize(strip->tiles().size() * 330 + 120, 260);
    if (display)
        strip->show();
    QApplication::processEvents(); // the layout places the tiles
    std::vector<FfmpegPreviewPlayer *> players;
    std::vector<PreviewWidgetRenderer *> tiles;
    std::vector<qint64> playAt(n, 0), firstAt(n, 0), lastRecv(n, 0);
    std::vector<double> latencies, delivered;
    bool measuring = false;
    int frames = 0;
    for (int i = 0; i < n; ++i) {
        PreviewControlWidget *tile = strip->tiles().at(i);
        auto *renderer = qobject_cast<PreviewWidgetRenderer *>(tile->videoWidget());
        playAt[i] = nowNs();
        if (!renderer || !dropInput(tile, i + 1)) {
            std::fprintf(stderr, "tile %d: no renderer or drop refused\n", i);
            return Result();
        }
        auto *player = qobject_cast<FfmpegPreviewPlayer *>(registry->previewPlayers()->widgetPlayer(i + 1));
        if (!player) {
            std::fprintf(stderr, "tile %d: no FFmpeg player\n", i);
            return Result();
        }
        players.push_back(player);
        tiles.push_back(renderer);
        QObject::connect(player, &FfmpegPreviewPlayer::frameDelivered, renderer, [&, i](qint64 recv) {
            lastRecv[i] = recv;
            if (!firstAt[i] && !display)
                firstAt[i] = nowNs();
            if (measuring)
                delivered.push_back((nowNs() - recv) / 1e6);
        });
        QObject::connect(renderer, &PreviewWidgetRenderer::framePainted, [&, i] {
            const qint64 now = nowNs();
            if (!firstAt[i])
                firstAt[i] = now;
            if (measuring && lastRecv[i]) {
                latencies.push_back((now - lastRecv[i]) / 1e6);
                ++frames;
            }
        });
    }
    // First frames (a refused open is retried by the registry) and warm-up.
    QElapsedTimer waiting;
    waiting.start();
    while (waiting.elapsed() < 20000 && std::count(firstAt.begin(), firstAt.end(), 0) > 0)
        spin(100);
    spin(1000);
    // A tile whose player never played keeps its video hidden, at no size of its own.
    if (display && tiles.front()->isVisible() && !tiles.front()->size().isEmpty())
        g_videoSize = tiles.front()->size() * tiles.front()->devicePixelRatioF();
    measuring = true;
    const double cpu0 = cpuSeconds();
    const double gui0 = bench::threadCpu();
    QElapsedTimer wall;
    wall.start();
    spin(seconds * 1000);
    const double cpu = cpuSeconds() - cpu0;
    const double gui = bench::threadCpu() - gui0;
    const double secs = wall.elapsed() / 1000.0;
    measuring = false;
    std::vector<double> ttff;
    for (int i = 0; i < n; ++i)
        if (firstAt[i])
            ttff.push_back((firstAt[i] - playAt[i]) / 1e6);
    Result r;
    r.ttffMs = median(ttff);
    r.latencyMs = median(latencies);
    r.deliveredMs = median(delivered);
    if (!display)
        r.latencyMs = r.deliveredMs; // nothing is painted: to the renderer
    r.cpuPerSec = cpu / secs;
    r.guiCpuPerSec = gui / secs;
    r.frames = display ? frames : int(delivered.size());
    // Deleting a tile releases its renderer and stops its player.
    strip.reset();
    spin(300);
    return r;
}

// The bare loop: the same open options, read, decode; nothing else.
struct BareLoop
{
    bool convert = false; // also convert each picture to the tile's size and paint it
    QImage *surface = nullptr;
    std::mutex *surfaceMutex = nullptr;
    QPoint at;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<bool> measuring{false};
    qint64 startNs = 0;
    qint64 firstNs = 0;
    std::mutex m;
    std::vector<double> latencies;

    void run()
    {
        startNs = nowNs();
        AVFormatContext *fmt = nullptr;
        AVDictionary *opts = nullptr;
        FfmpegPreviewPlayer::addOpenOptions(&opts);
        if (avformat_open_input(&fmt, kUrl, nullptr, &opts) < 0) {
            av_dict_free(&opts);
            return;
        }
        av_dict_free(&opts);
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
        const int tileW = g_videoSize.width();
        const int tileH = g_videoSize.height();
        QImage picture(tileW, tileH, QImage::Format_RGB32);
        while (!stop.load() && av_read_frame(fmt, pkt) >= 0) {
            const qint64 recv = nowNs();
            if (pkt->stream_index == vi && avcodec_send_packet(dec, pkt) >= 0) {
                while (avcodec_receive_frame(dec, frame) == 0) {
                    if (convert) {
                        sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format),
                                                   tileW, tileH, AV_PIX_FMT_RGB32, SWS_FAST_BILINEAR, nullptr, nullptr,
                                                   nullptr);
                        uint8_t *dst[4] = {picture.bits(), nullptr, nullptr, nullptr};
                        int stride[4] = {int(picture.bytesPerLine()), 0, 0, 0};
                        sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
                        std::lock_guard<std::mutex> lock(*surfaceMutex);
                        QPainter p(surface);
                        p.drawImage(at, picture);
                    }
                    const qint64 done = nowNs();
                    if (!firstNs)
                        firstNs = done;
                    if (measuring.load()) {
                        std::lock_guard<std::mutex> lock(m);
                        latencies.push_back((done - recv) / 1e6);
                    }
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

Result runBare(int n, int seconds, bool convert)
{
    QImage surface(4 * g_videoSize.width(), 4 * g_videoSize.height(), QImage::Format_RGB32);
    std::mutex surfaceMutex;
    std::vector<std::unique_ptr<BareLoop>> loops;
    for (int i = 0; i < n; ++i) {
        loops.emplace_back(new BareLoop);
        BareLoop *l = loops.back().get();
        l->convert = convert;
        l->surface = &surface;
        l->surfaceMutex = &surfaceMutex;
        l->at = QPoint((i % 4) * g_videoSize.width(), (i / 4) * g_videoSize.height());
        l->thread = std::thread([l] { l->run(); });
    }
    spin(2000);
    for (auto &l : loops)
        l->measuring = true;
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    spin(seconds * 1000);
    const double cpu = cpuSeconds() - cpu0;
    const double secs = wall.elapsed() / 1000.0;
    std::vector<double> ttff, lat;
    for (auto &l : loops) {
        l->measuring = false;
        if (l->firstNs)
            ttff.push_back((l->firstNs - l->startNs) / 1e6);
        std::lock_guard<std::mutex> lock(l->m);
        lat.insert(lat.end(), l->latencies.begin(), l->latencies.end());
    }
    for (auto &l : loops) {
        l->stop = true;
        l->thread.join();
    }
    Result r;
    r.ttffMs = median(ttff);
    r.latencyMs = median(lat);
    r.cpuPerSec = cpu / secs;
    r.frames = int(lat.size());
    return r;
}

// The first three fields of /proc/loadavg.
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

long rssKiB()
{
    FILE *f = std::fopen("/proc/self/statm", "r");
    long pages = 0, rss = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &rss) != 2)
            rss = 0;
        std::fclose(f);
    }
    return rss * (sysconf(_SC_PAGESIZE) / 1024);
}

// 16 previews for the given time, the resident size every 30 s.
int runMemory(int seconds)
{
    QWidget window;
    window.resize(4 * 480, 4 * 270);
    window.show();
    std::vector<std::unique_ptr<FfmpegPreviewPlayer>> players;
    for (int i = 0; i < 16; ++i) {
        players.emplace_back(new FfmpegPreviewPlayer);
        auto *tile = new PreviewWidgetRenderer(&window);
        tile->setGeometry((i % 4) * 480, (i / 4) * 270, 480, 270);
        players.back()->addOutput(tile);
        players.back()->setSource(QString::fromLatin1(kUrl));
        players.back()->play();
    }
    for (int t = 0; t <= seconds; t += 30) {
        std::printf("t=%4ds rss=%ld KiB\n", t, rssKiB());
        std::fflush(stdout);
        if (t < seconds)
            spin(30000);
    }
    return 0;
}

// The GUI thread busy `busyMs` of every 2 * busyMs while it lives (0: idle).
class GuiLoad : public QObject
{
public:
    explicit GuiLoad(int busyMs)
        : m_busyMs(busyMs)
    {
        if (busyMs <= 0)
            return;
        m_timer.setInterval(busyMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 until = nowNs() + qint64(m_busyMs) * 1000000;
            volatile unsigned x = 0;
            while (nowNs() < until)
                for (int k = 0; k < 1000; ++k)
                    x = x + unsigned(k);
        });
        m_timer.start();
    }

private:
    int m_busyMs;
    QTimer m_timer;
};

// One side's figures over the rounds; rounds without frames are counted apart.
struct Side
{
    bench::Rounds ttff, latency, delivered, cpu, guiCpu;
    int frames = 0;
    int emptyRounds = 0;
    int reruns = 0; // runs without pictures run again (see the rounds' loop)
    void add(const Result &r)
    {
        if (r.frames <= 0) {
            ++emptyRounds;
            return;
        }
        frames += r.frames;
        if (r.ttffMs >= 0)
            ttff.add(r.ttffMs);
        if (r.latencyMs >= 0)
            latency.add(r.latencyMs);
        if (r.deliveredMs >= 0)
            delivered.add(r.deliveredMs);
        cpu.add(r.cpuPerSec);
        if (r.guiCpuPerSec >= 0)
            guiCpu.add(r.guiCpuPerSec);
    }
};

void printSide(int n, const char *name, const Side &s, const char *note = "")
{
    std::printf("%-4d %-7s ttff %-22s latency %-22s cpu/s %-20s frames %6d%s%s%s\n", n, name, s.ttff.text(1).c_str(),
                s.latency.text(2).c_str(), s.cpu.text(3).c_str(), s.frames,
                s.emptyRounds ? qPrintable(QStringLiteral("  (%1 rounds without frames)").arg(s.emptyRounds)) : "",
                s.reruns ? qPrintable(QStringLiteral("  (%1 runs again)").arg(s.reruns)) : "", note);
}

// "-" unless both sides have the figure.
std::string ratio(const bench::Rounds &a, const bench::Rounds &b)
{
    if (a.empty() || b.empty() || b.median() <= 0)
        return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", a.median() / b.median());
    return buf;
}

void printRatio(int n, const char *name, const Side &a, const Side &b, bool delivered = false)
{
    const bench::Rounds &lat = delivered ? a.delivered : a.latency;
    std::printf("%-4d ratio %-16s ttff %-6s latency %-6s cpu %-6s\n", n, name, ratio(a.ttff, b.ttff).c_str(),
                ratio(lat, b.latency).c_str(), ratio(a.cpu, b.cpu).c_str());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The client's log lines of every drop and start would drown the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const bool memory = args.value(0) == QLatin1String("--memory");
    // "--sizes 16" (or "4,16"): only these preview counts.
    QList<int> sizes{1, 4, 16};
    const int sizesAt = args.indexOf(QStringLiteral("--sizes"));
    if (sizesAt >= 0) {
        QList<int> chosen;
        for (const QString &n : args.value(sizesAt + 1).split(QLatin1Char(','))) {
            const int v = n.toInt();
            if (v > 0 && v <= 16)
                chosen.append(v);
        }
        if (!chosen.isEmpty())
            sizes = chosen;
        args.erase(args.begin() + sizesAt, args.begin() + qMin(args.size(), sizesAt + 2));
    }
    int busyMs = 0;
    const int busyAt = args.indexOf(QStringLiteral("--busy"));
    if (busyAt >= 0) {
        busyMs = args.value(busyAt + 1).toInt();
        args.erase(args.begin() + busyAt, args.begin() + qMin(args.size(), busyAt + 2));
    }
    const int seconds = memory ? args.value(1).toInt() : args.size() > 0 ? qMax(2, args.at(0).toInt()) : 6;
    const int rounds = args.size() > 1 ? qMax(3, args.at(1).toInt()) : 3;
    setPreviewLibraryLogOff();
    // The registry's player pools, as the client makes them at start.
    if (!MSubCardManage::getInstance()->initPlayer()) {
        std::fprintf(stderr, "preview players: cannot be set up\n");
        return 1;
    }

    RtspServerProcess server;
    if (!server.start(554, {QStringLiteral("/2=ball")}, {QStringLiteral("--size"), QStringLiteral("480x270")})) {
        std::fprintf(stderr, "RTSP server: %s\n", qPrintable(server.errorText()));
        return 1;
    }
    if (memory) {
        const int rc = runMemory(seconds);
        server.stop();
        return rc;
    }
    std::printf("%d rounds of %d s per side and size, interleaved; GUI thread %s\n", rounds, seconds,
                busyMs > 0 ? qPrintable(QStringLiteral("busy %1 ms of every %2").arg(busyMs).arg(2 * busyMs)) : "idle");
    std::printf("figures: min / median / max over the rounds (ms, cores)\n");
    std::printf("load average at start: %s\n", qPrintable(loadAverage()));
    GuiLoad load(busyMs);
    for (int n : qAsConst(sizes)) {
        Side ours, hidden, bare, bareRgb;
        // A fresh server for every run: its shared pipeline stopped serving after many
        // players had come and gone (seen with GStreamer 1.22 here).
        auto fresh = [&] {
            server.stop();
            return server.start(554, {QStringLiteral("/2=ball")},
                                {QStringLiteral("--size"), QStringLiteral("480x270")});
        };
        // GStreamer 1.22's shared pipeline sometimes stalls or aborts
        // ("gst_rtsp_media_get_rates: assertion failed") when many clients join at
        // once, for the bare loops as for ours: a run without pictures is run again on
        // a fresh server, a few times at most, and each side reports its reruns.
        auto run = [&](Side &side, const std::function<Result()> &once) {
            Result r;
            for (int attempt = 0; attempt < 3; ++attempt) {
                if (attempt > 0)
                    ++side.reruns;
                if (!fresh())
                    continue;
                r = once();
                if (r.frames > 0)
                    break;
            }
            side.add(r);
        };
        for (int round = 0; round < rounds; ++round) {
            run(ours, [&] { return runOurs(n, seconds, true); });
            run(bareRgb, [&] { return runBare(n, seconds, true); });
            run(hidden, [&] { return runOurs(n, seconds, false); });
            run(bare, [&] { return runBare(n, seconds, false); });
        }
        std::printf("%-4d tiles' video %dx%d; load average now %s\n", n, g_videoSize.width(), g_videoSize.height(),
                    qPrintable(loadAverage()));
        printSide(n, "ours-h", hidden, "   (player alone, tiles not shown; latency to the renderer)");
        printSide(n, "ours", ours);
        std::printf("%-4d %-7s to the renderer, before painting: %s ms; GUI thread %s cores\n", n, "",
                    ours.delivered.text(2).c_str(), ours.guiCpu.text(3).c_str());
        printSide(n, "bare", bare);
        printSide(n, "bare+c", bareRgb);
        printRatio(n, "ours/bare", ours, bare);
        printRatio(n, "ours/bare+c", ours, bareRgb);
        printRatio(n, "delivered/bare+c", ours, bareRgb, true);
        printRatio(n, "ours-h/bare+c", hidden, bareRgb, true);
        std::fflush(stdout);
    }
    server.stop();
    return 0;
}
