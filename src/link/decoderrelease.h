#ifndef DECODERRELEASE_H
#define DECODERRELEASE_H

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

// Takes decoders out of a wall they claim although no configured wall lists them:
// "{SetVideoWall;-1;...}", then "{SetWindows;-1;}" a short gap later. The gap is kept
// by timers, so the reply that asked for the release is handled at once and the
// receive path never waits. One sequence per decoder at a time: a decoder that keeps
// reporting while its sequence runs is not answered again until it ends.
class DecoderRelease : public QObject
{
    Q_OBJECT
public:
    static constexpr int kGapMs = 10;
    using Send = std::function<bool(const QString &ip, quint16 port, const QString &text)>;

    explicit DecoderRelease(Send send, QObject *parent = nullptr);

    // Starts the sequence for the decoder at ip (a dotted IPv4 text); false when ip
    // does not parse or a sequence for it is still running.
    bool start(const QString &ip);
    bool isRunning(const QString &ip) const;

private:
    Send m_send;
    QSet<quint32> m_running;
};

#endif // DECODERRELEASE_H
