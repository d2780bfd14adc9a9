/*
 * Runs the script under the system Python and waits for the word READY on its standard output.
 * start() stops an earlier child first, so one object drives one server at a time, and a failed
 * start leaves its reason in m_error. The destructor goes through stop(), which does nothing when
 * no child runs.
 */
#include "rtspserverprocess.h"

#include <QElapsedTimer>
#include <QFileInfo>

RtspServerProcess::~RtspServerProcess()
{
    stop();
}

QString RtspServerProcess::scriptPath()
{
#ifdef VELKORA_SOURCE_DIR
    return QStringLiteral(VELKORA_SOURCE_DIR "/tests/support/rtspserver.py");
#else
    // Beside this file (a relative __FILE__ resolves from the working folder).
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/rtspserver.py");
#endif
}

bool RtspServerProcess::start(quint16 port, const QStringList &streams, const QStringList &extraArgs, int timeoutMs)
{
    stop();
    m_error.clear();
    QStringList args{scriptPath(), QStringLiteral("--port"), QString::number(port)};
    for (const QString &s : streams)
        args << QStringLiteral("--stream") << s;
    args << extraArgs;
    // Separate channels keep error output out of the search for READY and leave it for the error
    // text.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Debian's python carries the gi module; another python3 on PATH may not.
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    QByteArray out;
    while (timer.elapsed() < timeoutMs) {
        if (m_process.state() != QProcess::Running)
            break;
        // Waiting in slices of 100 ms lets the loop notice an early exit or the timeout.
        m_process.waitForReadyRead(100);
        // Output is collected because READY may arrive split over two reads.
        out += m_process.readAllStandardOutput();
        if (out.contains("READY"))
            return true;
    }
    m_error = QString::fromLocal8Bit(m_process.readAllStandardError());
    if (m_error.isEmpty())
        m_error = QStringLiteral("RTSP server did not come up");
    stop();
    return false;
}

void RtspServerProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // The child gets 5 seconds to end by itself before it is killed.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

bool RtspServerProcess::isRunning() const
{
    return m_process.state() == QProcess::Running;
}
