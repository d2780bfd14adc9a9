#include "ffmpegpreviewplayer.h"

#include "previewsource.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QMetaObject>
#include <QSet>
#include <QThread>

#include <chrono>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libswscale/swscale.h>
}

namespace {

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 steadyMs()
{
    return steadyNs() / 1000000;
}

QString avErrorText(int code)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

// Converts decoded pictures to RGB32 at one size, into a small ring of pictures
// that are reused once the GUI thread has let go of them.
struct Converter
{
    SwsContext *sws = nullptr;
    QImage ring[3];
    int next = 0;

    ~Converter() { sws_freeContext(sws); }

    QImage convert(const AVFrame *frame, const QSize &size)
    {
        const int w = size.width();
        const int h = size.height();
        if (w <= 0 || h <= 0)
            return QImage();
        // Same size: a plain format conversion; otherwise the cheapest filtered scaling.
        const int flags = (w == frame->width && h == frame->height) ? SWS_POINT : SWS_FAST_BILINEAR;
        sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format), w, h,
                                   AV_PIX_FMT_RGB32, flags, nullptr, nullptr, nullptr);
        if (!sws)
            return QImage();
        QImage *img = nullptr;
        for (int k = 0; k < 3 && !img; ++k) {
            QImage &cand = ring[(next + k) % 3];
            if (cand.isNull() || (cand.isDetached() && cand.width() == w && cand.height() == h))
                img = &cand;
        }
        // The GUI thread's last read of a picture it let go of happens before our write.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (!img) {
            ring[next] = QImage(); // still shown: leave it to the GUI
            img = &ring[next];
        }
        if (img->isNull() || img->width() != w || img->height() != h)
            *img = QImage(w, h, QImage::Format_RGB32);
        next = (next + 1) % 3;
        if (img->isNull())
            return QImage();
        uint8_t *dst[4] = {img->bits(), nullptr, nullptr, nullptr};
        int dstStride[4] = {int(img->bytesPerLine()), 0, 0, 0};
        sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
        return *img;
    }
};

} // namespace

// Hands the new pictures of every player to the GUI thread in one event: the decode
// threads wake the GUI thread once per batch instead of once per picture, the event
// goes ahead of the ordinary ones queued there, and the renderers it updates are
// painted together. With many previews on a busy GUI thread the wait of a picture
// then stays that of one batch, not of one event per preview queued before it.
class FfmpegPreviewPlayer::Dispatch : public QObject
{
public:
    static Dispatch *instance()
    {
        // Made on the GUI thread with the first player; it outlives them all.
        static Dispatch *d = [] {
            auto *created = new Dispatch;
            if (QCoreApplication::instance())
                created->moveToThread(QCoreApplication::instance()->thread());
            return created;
        }();
        return d;
    }

    void add(FfmpegPreviewPlayer *p)
    {
        QMutexLocker lock(&m_aliveMutex);
        m_alive.insert(p);
    }
    void remove(FfmpegPreviewPlayer *p)
    {
        {
            QMutexLocker lock(&m_aliveMutex);
            m_alive.remove(p);
        }
        QMutexLocker lock(&m_mutex);
        m_ready.removeAll(p);
    }
    // From a decode thread: p has a picture waiting.
    void ready(FfmpegPreviewPlayer *p)
    {
        {
            QMutexLocker lock(&m_mutex);
            m_ready.append(p);
            if (m_queued)
                return;
            m_queued = true;
        }
        // Posted after the lock is let go: the wake may hand this processor to the
        // GUI thread at once, which must not then wait for this thread to run again
        // and release the lock (every decode thread takes it for each picture).
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        // The woken GUI thread tends to be queued on this thread's processor (the
        // scheduler keeps a wakee near its waker), where it waited for this decoder
        // to block again. Give the processor up now: the picture is shown at once
        // instead of after the next decode of this and every other busy preview.
        std::this_thread::yield();
    }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        QVector<FfmpegPreviewPlayer *> batch;
        {
            QMutexLocker lock(&m_mutex);
            batch.swap(m_ready);
            m_queued = false;
        }
        for (FfmpegPreviewPlayer *p : qAsConst(batch)) {
            // A renderer's repaint may delete players of the batch. The decode threads
            // never take this lock, so the check never waits for one of them.
            {
                QMutexLocker lock(&m_aliveMutex);
                if (!m_alive.contains(p))
                    continue;
            }
            p->deliverFrame();
        }
        return true;
    }

private:
    QMutex m_aliveMutex; // guards m_alive
    QSet<FfmpegPreviewPlayer *> m_alive;
    QMutex m_mutex; // guards m_ready and m_queued
    QVector<FfmpegPreviewPlayer *> m_ready;
    bool m_queued = false;
};

struct FfmpegPreviewPlayer::Session
{
    quint64 id = 0;
    QByteArray url;
    std::atomic<bool> abort{false};
    std::atomic<qint64> deadlineMs{0};
    std::atomic<bool> timedOut{false};
    std::thread thread;

    void touch() { deadlineMs.store(steadyMs() + kTimeoutMs); }

    static int interrupt(void *opaque)
    {
        auto *s = static_cast<Session *>(opaque);
        if (s->abort.load())
            return 1;
        if (steadyMs() > s->deadlineMs.load()) {
            s->timedOut.store(true);
            return 1;
        }
        return 0;
    }
};

FfmpegPreviewPlayer::FfmpegPreviewPlayer(QObject *parent)
    : PreviewPlayer(parent)
{
    Dispatch::instance()->add(this);
}

FfmpegPreviewPlayer::~FfmpegPreviewPlayer()
{
    // The decode threads call back into this object: they end before it does.
    if (m_current)
        m_current->abort.store(true);
    for (auto &s : m_retired)
        s->abort.store(true);
    if (m_current && m_current->thread.joinable())
        m_current->thread.join();
    for (auto &s : m_retired)
        if (s->thread.joinable())
            s->thread.join();
    Dispatch::instance()->remove(this);
}

bool FfmpegPreviewPlayer::isSupported()
{
    return av_find_input_format("rtsp") && avcodec_find_decoder(AV_CODEC_ID_H264)
           && sws_isSupportedOutput(AV_PIX_FMT_RGB32);
}

void FfmpegPreviewPlayer::addOpenOptions(AVDictionary **opts)
{
    // Open options of the preview players that FFmpeg has. Not available here:
    // "packetsize" (a muxer option in FFmpeg) and "profile" (an encoder option);
    // the player settings frame rate 30, the "null" audio back end, the three-packet
    // buffer, repeat, the decoder priority list and the video master clock have no
    // FFmpeg counterpart: pictures are shown as they are decoded, audio is dropped,
    // decoding is software only and an ended stream is started again.
    av_dict_set(opts, "avioflags", "direct", 0);
    av_dict_set(opts, "rtsp_transport", "udp", 0);
    av_dict_set(opts, "probesize", "4096", 0);
    av_dict_set(opts, "analyzeduration", "40000", 0);
    // Stream addresses come from the network and the database: RTSP and what it
    // runs on, nothing else (no file:, http:, concat: ...).
    av_dict_set(opts, "protocol_whitelist", kPreviewProtocolWhitelist, 0);
    av_dict_set_int(opts, "timeout", qint64(kTimeoutMs) * 1000, 0);
}

void FfmpegPreviewPlayer::startStream(const QString &url)
{
    retireCurrent();
    auto s = std::make_unique<Session>();
    s->id = m_nextSessionId++;
    s->url = url.toUtf8();
    s->touch();
    Session *raw = s.get();
    m_current = std::move(s);
    raw->thread = std::thread([this, raw] { runSession(raw); });
}

void FfmpegPreviewPlayer::stopStream()
{
    retireCurrent();
}

void FfmpegPreviewPlayer::retireCurrent()
{
    if (!m_current)
        return;
    // Stopping never waits for the network: the thread notices the abort flag
    // through the interrupt callback and is joined when it reports its end.
    m_current->abort.store(true);
    m_retired.push_back(std::move(m_current));
    QMutexLocker lock(&m_mailboxMutex);
    m_mailboxPictures.clear();
}

QVector<QSize> FfmpegPreviewPlayer::targetSizes()
{
    QMutexLocker lock(&m_mailboxMutex);
    return m_targetSizes;
}

void FfmpegPreviewPlayer::runSession(Session *s)
{
    const quint64 id = s->id;
    auto post = [this](auto &&fn) {
        QMetaObject::invokeMethod(this, std::forward<decltype(fn)>(fn), Qt::QueuedConnection);
    };
    auto fail = [&](int code, const QString &what) {
        if (s->abort.load())
            return;
        QString text = what;
        if (s->timedOut.load())
            text += QStringLiteral(": no data for %1 ms").arg(kTimeoutMs);
        else if (code < 0)
            text += QStringLiteral(": ") + avErrorText(code);
        post([this, id, code, text] { onSessionError(id, code ? code : -1, text); });
    };

    AVFormatContext *fmt = avformat_alloc_context();
    AVCodecContext *dec = nullptr;
    AVPacket *pkt = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    AVDictionary *opts = nullptr;
    // One converter per picture size the renderers paint.
    Converter converters[kMaxPictureSizes];

    if (!fmt || !pkt || !frame) {
        fail(AVERROR(ENOMEM), QStringLiteral("out of memory"));
        goto done;
    }
    fmt->interrupt_callback.callback = &Session::interrupt;
    fmt->interrupt_callback.opaque = s;

    addOpenOptions(&opts);

    {
        int ret = avformat_open_input(&fmt, s->url.constData(), nullptr, &opts);
        if (ret < 0) {
            fmt = nullptr; // freed by avformat_open_input on failure
            fail(ret, QStringLiteral("cannot open stream"));
            goto done;
        }
        s->touch();
        ret = avformat_find_stream_info(fmt, nullptr);
        if (ret < 0) {
            fail(ret, QStringLiteral("cannot read stream information"));
            goto done;
        }
        const AVCodec *codec = nullptr;
        const int videoIndex = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (videoIndex < 0 || !codec) {
            fail(videoIndex < 0 ? videoIndex : AVERROR_DECODER_NOT_FOUND, QStringLiteral("no video stream"));
            goto done;
        }
        for (unsigned i = 0; i < fmt->nb_streams; ++i)
            if (int(i) != videoIndex)
                fmt->streams[i]->discard = AVDISCARD_ALL; // previews are silent
        dec = avcodec_alloc_context3(codec);
        if (!dec || avcodec_parameters_to_context(dec, fmt->streams[videoIndex]->codecpar) < 0) {
            fail(AVERROR(ENOMEM), QStringLiteral("cannot set up the decoder"));
            goto done;
        }
        // One thread per preview and no frame reordering delay.
        dec->thread_count = 1;
        dec->flags |= AV_CODEC_FLAG_LOW_DELAY;
        ret = avcodec_open2(dec, codec, nullptr);
        if (ret < 0) {
            fail(ret, QStringLiteral("cannot open the decoder"));
            goto done;
        }
        if (!s->abort.load())
            post([this, id] { onSessionStarted(id); });

        while (!s->abort.load()) {
            s->touch();
            ret = av_read_frame(fmt, pkt);
            if (ret == AVERROR_EOF) {
                if (!s->abort.load())
                    post([this, id] { onSessionEnded(id); });
                break;
            }
            if (ret < 0) {
                fail(ret, QStringLiteral("stream interrupted"));
                break;
            }
            const qint64 receivedNs = steadyNs();
            if (pkt->stream_index != videoIndex) {
                av_packet_unref(pkt);
                continue;
            }
            ret = avcodec_send_packet(dec, pkt);
            av_packet_unref(pkt);
            if (ret < 0 && ret != AVERROR(EAGAIN))
                continue; // a damaged packet (lost datagrams): wait for the next one
            while (avcodec_receive_frame(dec, frame) == 0) {
                if (frame->width > 0 && frame->height > 0) {
                    QVector<QSize> sizes = targetSizes();
                    if (sizes.isEmpty())
                        sizes.append(QSize(frame->width, frame->height));
                    QVector<QImage> pictures;
                    pictures.reserve(sizes.size());
                    for (int k = 0; k < sizes.size() && k < kMaxPictureSizes; ++k) {
                        const QImage picture = converters[k].convert(frame, sizes.at(k));
                        if (!picture.isNull())
                            pictures.append(picture);
                    }
                    if (!pictures.isEmpty())
                        postFrame(s, pictures, receivedNs);
                }
                av_frame_unref(frame);
            }
        }
    }

done:
    av_dict_free(&opts);
    avcodec_free_context(&dec);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    if (fmt)
        avformat_close_input(&fmt);
    post([this, id] { onSessionFinished(id); });
}

void FfmpegPreviewPlayer::postFrame(Session *s, const QVector<QImage> &pictures, qint64 receivedNs)
{
    {
        QMutexLocker lock(&m_mailboxMutex);
        if (s->abort.load())
            return;
        // The newest replaces what the GUI thread has not taken yet: at most one
        // picture per player waits.
        m_mailboxPictures = pictures;
        m_mailboxSession = s->id;
        m_mailboxReceivedNs = receivedNs;
        if (m_notifyQueued)
            return; // the pending batch will pick up these newer pictures
        m_notifyQueued = true;
    }
    Dispatch::instance()->ready(this);
}

void FfmpegPreviewPlayer::deliverFrame()
{
    QVector<QImage> pictures;
    quint64 session;
    qint64 receivedNs;
    {
        QMutexLocker lock(&m_mailboxMutex);
        m_notifyQueued = false;
        pictures.swap(m_mailboxPictures);
        session = m_mailboxSession;
        receivedNs = m_mailboxReceivedNs;
    }
    if (pictures.isEmpty() || !m_current || session != m_current->id || !isPlaying())
        return;
    presentFrames(pictures);
    pictures.clear();
    // Renderers learn their size while painting: the next pictures follow it.
    const QVector<QSize> sizes = wantedSizes();
    {
        QMutexLocker lock(&m_mailboxMutex);
        m_targetSizes = sizes;
    }
    emit frameDelivered(receivedNs);
}

void FfmpegPreviewPlayer::onSessionStarted(quint64 id)
{
    if (m_current && m_current->id == id)
        reportStarted();
}

void FfmpegPreviewPlayer::onSessionError(quint64 id, int code, const QString &text)
{
    if (!m_current || m_current->id != id)
        return;
    retireCurrent();
    reportError(PreviewError{code, text});
}

void FfmpegPreviewPlayer::onSessionEnded(quint64 id)
{
    if (!m_current || m_current->id != id)
        return;
    retireCurrent();
    reportEnded();
}

void FfmpegPreviewPlayer::onSessionFinished(quint64 id)
{
    if (m_current && m_current->id == id) {
        // Ended without an error report (aborted from inside): the player stops.
        retireCurrent();
        reportEnded();
    }
    for (auto it = m_retired.begin(); it != m_retired.end(); ++it) {
        if ((*it)->id == id) {
            if ((*it)->thread.joinable())
                (*it)->thread.join();
            m_retired.erase(it);
            break;
        }
    }
}
