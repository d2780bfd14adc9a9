#ifndef FFMPEGPREVIEWPLAYER_H
#define FFMPEGPREVIEWPLAYER_H

#include "previewplayer.h"

#include <QImage>
#include <QMutex>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

struct AVDictionary;

// Preview player on FFmpeg. Each playing player has one decode thread, made when it
// starts playing: it opens the RTSP stream, decodes video in software (audio is
// discarded), converts each picture straight to a QImage of every size its renderers
// paint (so that painting is a plain copy; the stream's own size while none has
// said) and leaves them in the player's "latest frame" mailbox. The GUI thread takes
// the newest picture of every player with one in a single event (at most one is
// queued at a time for all players), so a slow GUI drops pictures instead of
// falling behind, and more previews do not queue more events. The decode thread
// that wakes the GUI thread yields its processor to it.
class FfmpegPreviewPlayer : public PreviewPlayer
{
    Q_OBJECT
public:
    // No packets for this long (or an open that hangs as long) ends the stream.
    static constexpr int kTimeoutMs = 5000;

    explicit FfmpegPreviewPlayer(QObject *parent = nullptr);
    ~FfmpegPreviewPlayer() override;

    // Whether this FFmpeg build can play previews at all (RTSP demuxer, H.264
    // decoder, swscale).
    static bool isSupported();

    // Adds the options every preview stream is opened with to *opts (the benchmarks'
    // bare decode loops open theirs the same way).
    static void addOpenOptions(AVDictionary **opts);

signals:
    // A picture reached the renderers; receivedNs is the steady-clock time at which
    // its last packet came off the network (benchmarks measure the delay).
    void frameDelivered(qint64 receivedNs);

protected:
    void startStream(const QString &url) override;
    void stopStream() override;

private:
    struct Session;
    friend struct Session;
    class Dispatch;
    friend class Dispatch;

    void runSession(Session *s);
    void postFrame(Session *s, const QVector<QImage> &pictures, qint64 receivedNs);
    QVector<QSize> targetSizes();
    void deliverFrame();
    void onSessionStarted(quint64 id);
    void onSessionError(quint64 id, int code, const QString &text);
    void onSessionEnded(quint64 id);
    void onSessionFinished(quint64 id);
    void retireCurrent();

    std::unique_ptr<Session> m_current;
    std::vector<std::unique_ptr<Session>> m_retired;
    quint64 m_nextSessionId = 1;

    // The mailbox: newest picture of the current session, one pending notification.
    QMutex m_mailboxMutex;
    QVector<QImage> m_mailboxPictures;
    // Sizes the renderers paint, read by the decode thread before each conversion.
    QVector<QSize> m_targetSizes;
    quint64 m_mailboxSession = 0;
    qint64 m_mailboxReceivedNs = 0;
    bool m_notifyQueued = false;
};

#endif // FFMPEGPREVIEWPLAYER_H
