#ifndef PREVIEWPLAYER_H
#define PREVIEWPLAYER_H

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVector>
#include <QTimer>

class PreviewVideoRenderer;

// A stream failure as a preview player reports it. code 0 means "no error".
struct PreviewError
{
    int code = 0;
    QString text;
    bool isError() const { return code != 0; }
};

// One preview player: plays one source URL into the renderers attached to it.
// The registry drives players only through this interface, so its pool logic runs
// unchanged against a fake player in tests.
class PreviewPlayer : public QObject
{
    Q_OBJECT
public:
    enum State { StoppedState = 0, PlayingState = 1 };
    Q_ENUM(State)

    explicit PreviewPlayer(QObject *parent = nullptr);
    ~PreviewPlayer() override;

    QString source() const { return m_source; }
    // Setting another source while the player plays restarts it on the new source.
    void setSource(const QString &url);

    // Starts playing the source (nothing without one). A play request while the
    // player is already connecting or playing the same source changes nothing.
    void play();
    void stop();
    // True once the stream is open and decoding, until it stops or fails.
    bool isPlaying() const { return m_state == PlayingState; }
    State state() const { return m_state; }
    // True from play() until the stream stops or fails (connecting included).
    bool isActive() const { return m_active; }

    // Plays again after delayMs unless the player is playing by then; stop(), play()
    // and deletion cancel it. Restarts belong to the player, so a deleted player
    // can never be restarted.
    void restartLater(int delayMs);
    bool restartPending() const { return m_restartTimer.isActive(); }

    void addOutput(PreviewVideoRenderer *renderer);
    void removeOutput(PreviewVideoRenderer *renderer);
    // Drops a renderer that is being destroyed, without touching it.
    void dropDestroyedOutput(PreviewVideoRenderer *renderer) { forgetOutput(renderer); }
    QList<PreviewVideoRenderer *> outputs() const { return m_outputs; }
    bool hasOutputs() const { return !m_outputs.isEmpty(); }
    // The distinct picture sizes the attached renderers paint (at most
    // kMaxPictureSizes, the largest first); empty when none asks for one.
    static constexpr int kMaxPictureSizes = 4;
    QVector<QSize> wantedSizes() const;

signals:
    void started();
    void error(const PreviewError &error);
    void stateChanged(PreviewPlayer::State state);
    // The stream ended normally (the player restarts it, as an endless repeat).
    void ended();

protected:
    // Implementations open and close the stream; they report through the
    // protected helpers below, on the GUI thread.
    virtual void startStream(const QString &url) = 0;
    virtual void stopStream() = 0;

    void reportStarted();
    void reportError(const PreviewError &error);
    void reportEnded();
    // Hands a picture to every attached renderer.
    void presentFrame(const QImage &image);
    // Hands each renderer the picture of the size it paints, else the first one.
    void presentFrames(const QVector<QImage> &pictures);

private:
    void setState(State state);
    void forgetOutput(PreviewVideoRenderer *renderer);

    QString m_source;
    State m_state = StoppedState;
    bool m_active = false;
    QTimer m_restartTimer;
    QList<PreviewVideoRenderer *> m_outputs;
    QHash<PreviewVideoRenderer *, QMetaObject::Connection> m_outputWatch;
};

Q_DECLARE_METATYPE(PreviewError)

#endif // PREVIEWPLAYER_H
