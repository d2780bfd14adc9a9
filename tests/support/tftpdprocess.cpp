/*
 * Runs in.tftpd on a temporary folder and lets a test put files in and look at what arrived.
 * start() checks the binary, root rights and the tftp user in turn, gives that user the folder,
 * launches the server and then probes it over UDP until something comes back. A failure after the
 * launch leaves process and folder in place; stop(), which the next start() and the destructor
 * also call, clears them away.
 */
#include "tftpdprocess.h"

#include "tftp/tftppacket.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kBinary = QStringLiteral("/usr/sbin/in.tftpd");

bool inUserNamespace()
{
    // The initial user namespace maps the whole id range onto itself, which reads "0 0 4294967295"
    // once simplified() has collapsed the padding. Any other map means a namespace of its own,
    // where uid 0 need not be real root. An unreadable map counts as no namespace.
    QFile f(QStringLiteral("/proc/self/uid_map"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return !f.readAll().simplified().startsWith("0 0 4294967295");
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

} // namespace

TftpdProcess::TftpdProcess() = default;

TftpdProcess::~TftpdProcess()
{
    stop();
}

bool TftpdProcess::mustRun()
{
    // All three must hold; root inside a user namespace is not enough.
    return geteuid() == 0 && !inUserNamespace() && QFileInfo(kBinary).isExecutable();
}

bool TftpdProcess::start(const QString &address, QString *reason, const QStringList &extraOptions)
{
    stop();
    m_address = address;
    m_extraOptions = extraOptions;
    if (!QFileInfo(kBinary).isExecutable()) {
        *reason = QStringLiteral("in.tftpd is not installed (Debian package tftpd-hpa)");
        return false;
    }
    if (geteuid() != 0) {
        *reason = QStringLiteral("in.tftpd needs root to bind port 69 and change to user tftp");
        return false;
    }
    const passwd *pw = getpwnam("tftp");
    if (!pw) {
        *reason = QStringLiteral("there is no user tftp (Debian package tftpd-hpa creates it)");
        return false;
    }
    // The server changes to user tftp, so that user has to own the folder to create uploads in it.
    m_root.reset(new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tftproot-XXXXXX")));
    const QByteArray root = m_root->path().toLocal8Bit();
    if (!m_root->isValid() || chown(root.constData(), pw->pw_uid, pw->pw_gid) != 0
        || chmod(root.constData(), 0775) != 0) {
        *reason = QStringLiteral("cannot prepare a folder owned by tftp");
        return false;
    }
    // The log lies beside the served folder, not in it, so it never shows up among the served
    // files. Removing the folder therefore does not remove the log.
    const QString log = m_root->path() + QStringLiteral(".log");
    m_process = new QProcess;
    // Into a file, not a pipe: the forked transfer processes would hold a pipe open.
    m_process->setStandardOutputFile(log);
    m_process->setStandardErrorFile(log, QIODevice::Append);
    // The served folder comes last, after the caller's extra options.
    m_process->start(kBinary, QStringList{QStringLiteral("--foreground"), QStringLiteral("--address"),
                                          address + QStringLiteral(":69"), QStringLiteral("--secure"),
                                          QStringLiteral("--create"), QStringLiteral("--user"), QStringLiteral("tftp")}
                                  + extraOptions + QStringList{m_root->path()});
    if (!m_process->waitForStarted(5000)) {
        *reason = QStringLiteral("in.tftpd did not start: ") + m_process->errorString();
        return false;
    }
    // Ready once it answers a read of a missing file.
    QUdpSocket probe;
    // Port 0 lets the system pick a free port for the replies.
    probe.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    const QByteArray rrq = TftpPacket::readRequest(QStringLiteral("no-such-probe"), QStringLiteral("octet"));
    QElapsedTimer t;
    t.start();
    // A started process may not listen yet, and a datagram sent too early is lost, so the request
    // is repeated about every 200 ms for up to 5 seconds. Any reply counts, an error packet too.
    while (t.elapsed() < 5000) {
        if (m_process->state() != QProcess::Running) {
            *reason = QStringLiteral("in.tftpd exited (code %1): ").arg(m_process->exitCode())
                      + QString::fromLocal8Bit(readAll(log));
            return false;
        }
        probe.writeDatagram(rrq, QHostAddress(address), 69);
        if (probe.waitForReadyRead(200)) {
            while (probe.hasPendingDatagrams())
                probe.receiveDatagram();
            return true;
        }
    }
    *reason = QStringLiteral("in.tftpd does not answer on ") + address + QStringLiteral(":69");
    return false;
}

void TftpdProcess::stop()
{
    if (m_process) {
        // The process is waited for before its object is deleted, as QProcess must not be
        // destroyed while its child runs.
        m_process->kill();
        m_process->waitForFinished(3000);
        delete m_process;
        m_process = nullptr;
    }
    // The log's name is derived from the folder's path, so it is removed while m_root still
    // exists.
    if (m_root)
        QFile::remove(m_root->path() + QStringLiteral(".log"));
    m_root.reset();
}

bool TftpdProcess::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QString TftpdProcess::rootPath() const
{
    return m_root ? m_root->path() : QString();
}

QByteArray TftpdProcess::file(const QString &name) const
{
    QFile f(rootPath() + QLatin1Char('/') + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool TftpdProcess::hasFile(const QString &name) const
{
    return QFileInfo::exists(rootPath() + QLatin1Char('/') + name);
}

bool TftpdProcess::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile f(rootPath() + QLatin1Char('/') + name);
    // A short write counts as a failure too, not only a file that cannot be opened.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    // The file belongs to the caller while the server runs as tftp, so others need the right to
    // read and overwrite it.
    return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                            | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
}
