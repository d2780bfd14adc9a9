#ifndef RTSPSERVERPROCESS_H
#define RTSPSERVERPROCESS_H

#include <QProcess>
#include <QString>
#include <QStringList>

// GStreamer's RTSP server (tests/support/rtspserver.py) as a child process: a real
// RTSP peer on loopback serving H.264 test patterns.
class RtspServerProcess
{
public:
    RtspServerProcess() = default;
    ~RtspServerProcess();

    // streams: "mount=pattern" pairs such as "/2=red". Returns once the server
    // listens (true) or has failed or not come up within timeoutMs (false).
    bool start(quint16 port, const QStringList &streams, const QStringList &extraArgs = {}, int timeoutMs = 15000);
    void stop();
    bool isRunning() const;
    QString errorText() const { return m_error; }

    static QString scriptPath();

private:
    QProcess m_process;
    QString m_error;
};

#endif // RTSPSERVERPROCESS_H
