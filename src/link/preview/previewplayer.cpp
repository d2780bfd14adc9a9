/*
 * Keeps the part of a preview player that does not depend on the stream library: the request to
 * play, the reported state, the restart timer and the attached renderers. play() marks the player
 * active and calls startStream(); the subclass answers through reportStarted(), reportError() or
 * reportEnded(), which settle the state before emitting their own signal. For pictures,
 * wantedSizes() says which sizes to convert to and presentFrames() matches the results to the
 * renderers.
 */
#include "previewplayer.h"

#include "previewrenderer.h"

#include <algorithm>

PreviewPlayer::PreviewPlayer(QObject *parent)
    : QObject(parent)
{
    // Queued connections can only carry argument types that are registered under the name used in
    // the signal.
    qRegisterMetaType<PreviewError>("PreviewError");
    qRegisterMetaType<PreviewPlayer::State>("PreviewPlayer::State");
    m_restartTimer.setSingleShot(true);
    // A stream still connecting is not playing yet, but play() returns for an active player, so
    // the timer cannot open a second stream.
    connect(&m_restartTimer, &QTimer::timeout, this, [this] {
        if (!isPlaying())
            play();
    });
}

PreviewPlayer::~PreviewPlayer()
{
    for (const QMetaObject::Connection &c : qAsConst(m_outputWatch))
        disconnect(c);
}

void PreviewPlayer::setSource(const QString &url)
{
    if (url == m_source)
        return;
    m_source = url;
    if (m_active) {
        // A new card on a running player: the old stream must not go on showing.
        stop();
        play();
    }
}

void PreviewPlayer::play()
{
    m_restartTimer.stop();
    if (m_active || m_source.isEmpty())
        return;
    // Set before startStream(): a failure reported from inside that call clears the flag, and
    // setting it afterwards would leave a dead player active.
    m_active = true;
    startStream(m_source);
}

// The timer is stopped ahead of the active check because a failed player is already inactive while
// its restart is pending.
void PreviewPlayer::stop()
{
    m_restartTimer.stop();
    if (!m_active)
        return;
    m_active = false;
    stopStream();
    for (PreviewVideoRenderer *r : qAsConst(m_outputs))
        r->clearFrame();
    setState(StoppedState);
}

void PreviewPlayer::restartLater(int delayMs)
{
    m_restartTimer.start(qMax(0, delayMs));
}

void PreviewPlayer::addOutput(PreviewVideoRenderer *renderer)
{
    if (!renderer || m_outputs.contains(renderer))
        return;
    m_outputs.append(renderer);
    // A renderer deleted by its widget or item must never be drawn to again.
    m_outputWatch.insert(renderer, connect(renderer->rendererObject(), &QObject::destroyed, this,
                                           [this, renderer] { forgetOutput(renderer); }));
}

void PreviewPlayer::removeOutput(PreviewVideoRenderer *renderer)
{
    if (!m_outputs.contains(renderer))
        return;
    forgetOutput(renderer);
    renderer->clearFrame();
}

void PreviewPlayer::forgetOutput(PreviewVideoRenderer *renderer)
{
    m_outputs.removeAll(renderer);
    // take() yields an empty connection for an unknown renderer, and disconnecting that does
    // nothing.
    disconnect(m_outputWatch.take(renderer));
}

void PreviewPlayer::reportStarted()
{
    setState(PlayingState);
    emit started();
}

// The active flag falls first, so a slot that calls play() in response gets a new stream. The last
// picture stays on the renderers, unlike after stop().
void PreviewPlayer::reportError(const PreviewError &e)
{
    // A failed stream has ended: the player is stopped when the error arrives.
    m_active = false;
    setState(StoppedState);
    emit error(e);
}

void PreviewPlayer::reportEnded()
{
    m_active = false;
    setState(StoppedState);
    emit ended();
}

void PreviewPlayer::presentFrame(const QImage &image)
{
    for (PreviewVideoRenderer *r : qAsConst(m_outputs))
        r->presentFrame(image);
}

void PreviewPlayer::presentFrames(const QVector<QImage> &pictures)
{
    if (pictures.isEmpty())
        return;
    // Iterate over a copy: a renderer's repaint may detach outputs.
    const QList<PreviewVideoRenderer *> outputs = m_outputs;
    for (PreviewVideoRenderer *r : outputs) {
        // Compares the pointer only, so a renderer that was detached and deleted during this loop
        // is skipped before it is touched.
        if (!m_outputs.contains(r))
            continue;
        const QSize want = r->wantedSize();
        const QImage *picked = &pictures.first();
        for (const QImage &p : pictures) {
            // Only an exact match counts: with 640x360 and 320x180 on offer, a renderer wanting
            // 320x180 gets the second, one wanting 300x170 the first.
            if (p.size() == want) {
                picked = &p;
                break;
            }
        }
        r->presentFrame(*picked);
    }
}

QVector<QSize> PreviewPlayer::wantedSizes() const
{
    QVector<QSize> sizes;
    for (PreviewVideoRenderer *r : m_outputs) {
        const QSize s = r->wantedSize();
        if (s.isEmpty() || sizes.contains(s))
            continue;
        sizes.append(s);
    }
    // Too many different sizes: the largest ones are converted, the others scaled
    // while painting.
    std::sort(sizes.begin(), sizes.end(), [](const QSize &a, const QSize &b) {
        // The area is computed in 64 bits, as the product of two ints could overflow.
        return qint64(a.width()) * a.height() > qint64(b.width()) * b.height();
    });
    if (sizes.size() > kMaxPictureSizes)
        sizes.resize(kMaxPictureSizes);
    return sizes;
}

void PreviewPlayer::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}
