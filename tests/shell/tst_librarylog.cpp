// After the application set-up the preview library prints nothing of its own, also
// when a preview fails and is retried against a port that refuses connections.
#include <QtTest>
#include <QApplication>
#include <QSignalSpy>

#include "fakenode.h"
#include "messagelog.h"
#include "preview/ffmpegpreviewplayer.h"
#include "startup.h"

extern "C" {
#include <libavutil/log.h>
}

#include <fcntl.h>
#include <unistd.h>

namespace {

// Sends what the process writes to stderr into a file while it lives.
class StderrCapture
{
public:
    explicit StderrCapture(const QString &path)
        : m_path(path)
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrCapture() { restore(); }
    QByteArray restore()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
        }
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QString m_path;
    int m_saved = -1;
};

} // namespace

class TestLibraryLog : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        if (!FakeNetwork::isIsolated())
            QSKIP("needs a private network namespace");
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("xdg"))));
        STMsgLogger::logger().setLogRoot(m_dir.path());
        if (!FfmpegPreviewPlayer::isSupported())
            QSKIP("this FFmpeg build cannot play previews");
    }

    void retriesPrintNothing()
    {
        initApplication();
        StderrCapture capture(m_dir.filePath(QStringLiteral("stderr.txt")));
        // Nothing listens on port 1: each open fails at once with the library's
        // "Connection to tcp://... failed" message.
        FfmpegPreviewPlayer player;
        QSignalSpy errors(&player, &PreviewPlayer::error);
        player.setSource(QStringLiteral("rtsp://127.0.0.1:1/2"));
        for (int attempt = 1; attempt <= 3; ++attempt) {
            player.play();
            QTRY_COMPARE_WITH_TIMEOUT(errors.count(), attempt, 30000);
            player.stop();
        }
        // The library's log call itself, at its loudest level.
        av_log(nullptr, AV_LOG_PANIC, "library message that must not appear\n");
        const QByteArray err = capture.restore();
        QVERIFY2(!err.contains("Connection to tcp://"), err.constData());
        QVERIFY2(!err.contains("library message that must not appear"), err.constData());
        QVERIFY2(!err.contains(" @ 0x"), err.constData()); // "[tcp @ 0x...]": any library context
    }
};

VELKORA_ISOLATED_TEST_MAIN(TestLibraryLog)
#include "tst_librarylog.moc"
