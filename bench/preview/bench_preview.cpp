// Benchmark of the preview players against GStreamer's RTSP server on loopback (one
// shared pipeline per mount, so first-frame figures measure the client). For N = 1,
// 4, 16 previews of a 480x270 stream shown in 320x180 tiles it measures, for our
// players (decode thread, conversion to the tile's size, mailbox, widget renderer
// painting) and for bare FFmpeg loops on the same streams in the same run (the same
// open options; "bare" decodes only, "bare+c" also converts each picture to the tile's
// size and paints it into a raster surface of the window's size, as the tile does):
//   time to first frame (play() to the first picture painted / decoded),
//   frame latency (last packet of a picture off the network to painted / decoded),
//   CPU time of this process per second of wall time.
// Run inside scripts/netns.sh as root (the server listens on port 554):
//   scripts/netns.sh build-bench/bench/preview/bench_preview [seconds]
//   scripts/netns.sh build-bench/bench/preview/bench_preview --memory 600   (resident size over 10 minutes)
#include "benchcommon.h"
#include "preview/ffmpegpreviewplayer.h"
#include "preview/previewrenderer.h"
#include "preview/previewsource.h"
#include "rtspserverprocess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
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
double median(const std::vector<double> &v) { return bench::median(v, -1); }

struct Result
{
    double ttffMs = -1;  // median over the N streams
    double latencyMs = -1;
    double deliveredMs = -1; // ours only: to the renderer, before painting
    double cpuPerSec = -1;
    int frames = 0;
};

Result runOurs(int n, int seconds, bool display)
{
    // All tiles in one window, as on the home page.
    QWidget window;
    window.resize(4 * kTileW, 4 * kTileH);
    if (display)
        window.show();
    std::vector<std::unique_ptr<FfmpegPreviewPlayer>> players;
    std::vector<PreviewWidgetRenderer *> tiles;
    std::vector<qint64> playAt(n, 0), firstAt(n, 0), lastRecv(n, 0);
    std::vector<double> latencies, delivered;
    bool measuring = false;
    int frames = 0;
    for (int i = 0; i < n; ++i) {
        players.emplace_back(new FfmpegPreviewPlayer);
        auto *tile = new PreviewWidgetRenderer(&window);
        tiles.push_back(tile);
        tile->setGeometry((i % 4) * kTileW, (i / 4) * kTileH, kTileW, kTileH);
        tile->show();
        players.back()->addOutput(tile);
        QObject::connect(players.back().get(), &FfmpegPreviewPlayer::frameDelivered, [&, i](qint64 recv) {
            lastRecv[i] = recv;
            if (!firstAt[i] && !display)
                firstAt[i] = nowNs();
            if (measuring)
                delivered.push_back((nowNs() - recv) / 1e6);
        });
        QObject::connect(tile, &PreviewWidgetRenderer::framePainted, [&, i] {
            const qint64 now = nowNs();
            if (!firstAt[i])
                firstAt[i] = now;
            if (measuring && lastRecv[i]) {
                latencies.push_back((now - lastRecv[i]) / 1e6);
                ++frames;
            }
        });
        players.back()->setSource(QString::fromLatin1(kUrl));
    }
    for (int i = 0; i < n; ++i) {
        playAt[i] = nowNs();
        players[i]->play();
    }
    spin(2000); // first frames and warm-up
    measuring = true;
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    spin(seconds * 1000);
    const double cpu = cpuSeconds() - cpu0;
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
    r.cpuPerSec = cpu / secs;
    r.frames = display ? frames : int(delivered.size());
    for (auto &p : players)
        p->stop();
    players.clear();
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
        QImage picture(kTileW, kTileH, QImage::Format_RGB32);
        while (!stop.load() && av_read_frame(fmt, pkt) >= 0) {
            const qint64 recv = nowNs();
            if (pkt->stream_index == vi && avcodec_send_packet(dec, pkt) >= 0) {
                while (avcodec_receive_frame(dec, frame) == 0) {
                    if (convert) {
                        sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format),
                                                   kTileW, kTileH, AV_PIX_FMT_RGB32, SWS_FAST_BILINEAR, nullptr,
                                                   nullptr, nullptr);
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
    QImage surface(4 * kTileW, 4 * kTileH, QImage::Format_RGB32);
    std::mutex surfaceMutex;
    std::vector<std::unique_ptr<BareLoop>> loops;
    for (int i = 0; i < n; ++i) {
        loops.emplace_back(new BareLoop);
        BareLoop *l = loops.back().get();
        l->convert = convert;
        l->surface = &surface;
        l->surfaceMutex = &surfaceMutex;
        l->at = QPoint((i % 4) * kTileW, (i / 4) * kTileH);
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

} // namespace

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

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool memory = argc > 2 && qstrcmp(argv[1], "--memory") == 0;
    const int seconds = memory ? atoi(argv[2]) : argc > 1 ? qMax(2, atoi(argv[1])) : 6;
    setPreviewLibraryLogOff();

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
    std::printf("%-4s %-6s %10s %12s %10s %8s\n", "N", "loop", "ttff ms", "latency ms", "cpu/s", "frames");
    for (int n : {1, 4, 16}) {
        // Ours and the baselines interleaved: two runs each, the second of each kept.
        Result ours, hidden, bare, bareRgb;
        for (int round = 0; round < 2; ++round) {
            // A fresh server for every run: its shared pipeline stopped serving after
            // many players had come and gone (seen with GStreamer 1.22 here).
            auto fresh = [&] {
                server.stop();
                return server.start(554, {QStringLiteral("/2=ball")}, {QStringLiteral("--size"), QStringLiteral("480x270")});
            };
            fresh();
            ours = runOurs(n, seconds, true);
            fresh();
            bareRgb = runBare(n, seconds, true);
            fresh();
            hidden = runOurs(n, seconds, false);
            fresh();
            bare = runBare(n, seconds, false);
        }
        std::printf("%-4d %-6s %10.1f %12.2f %10.3f %8d   (player alone, tiles not shown)\n", n, "ours-h",
                    hidden.ttffMs, hidden.deliveredMs, hidden.cpuPerSec, hidden.frames);
        std::printf("%-4d %-6s %10.1f %12.2f %10.3f %8d   (to renderer, before painting: %.2f ms)\n", n, "ours",
                    ours.ttffMs, ours.latencyMs, ours.cpuPerSec, ours.frames, ours.deliveredMs);
        std::printf("%-4d %-6s %10.1f %12.2f %10.3f %8d\n", n, "bare", bare.ttffMs, bare.latencyMs, bare.cpuPerSec, bare.frames);
        std::printf("%-4d %-6s %10.1f %12.2f %10.3f %8d\n", n, "bare+c", bareRgb.ttffMs, bareRgb.latencyMs, bareRgb.cpuPerSec, bareRgb.frames);
        std::printf("%-4d ratio ours/bare    %10.2f %12.2f %10.2f\n", n, ours.ttffMs / bare.ttffMs,
                    ours.latencyMs / bare.latencyMs, ours.cpuPerSec / bare.cpuPerSec);
        std::printf("%-4d ratio ours/bare+c  %10.2f %12.2f %10.2f\n", n, ours.ttffMs / bareRgb.ttffMs,
                    ours.latencyMs / bareRgb.latencyMs, ours.cpuPerSec / bareRgb.cpuPerSec);
        std::printf("%-4d ratio delivered/bare+c     %12.2f\n", n, ours.deliveredMs / bareRgb.latencyMs);
        std::printf("%-4d ratio ours-h/bare+c %10.2f %12.2f %10.2f\n", n, hidden.ttffMs / bareRgb.ttffMs,
                    hidden.deliveredMs / bareRgb.latencyMs, hidden.cpuPerSec / bareRgb.cpuPerSec);
        std::fflush(stdout);
    }
    server.stop();
    return 0;
}
