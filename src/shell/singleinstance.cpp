#include "singleinstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace {

// Frame: a 4-byte big-endian length, then the message in UTF-8. Answer: kAck.
const QByteArray kAck = QByteArrayLiteral("ACK\n");
constexpr int kHeaderSize = 4;
// A client that neither completes its message nor leaves is dropped after this.
constexpr int kClientIdleMs = 5000;
const char kDoneProperty[] = "velkoraMessageDone";

// The program file a process runs, as the kernel names it; empty when unknown.
QString programOf(qint64 pid)
{
    QString target = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    // A program file replaced while it runs (an update) is still the same program.
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

// Whether a lock naming pid on host may belong to a running instance of this
// program. Unknown answers count as live: a live instance is never locked out.
bool namesLiveInstance(qint64 pid, const QString &host)
{
    // The lock lives in a per-user folder of this machine: another host's name
    // in it is a left-over, not an instance.
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return false;
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    const QString theirs = programOf(pid);
    const QString ours = programOf(QCoreApplication::applicationPid());
    if (theirs.isEmpty() || ours.isEmpty())
        return true;
    return theirs == ours;
}

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // One instance per program file: a second installation elsewhere runs on its own.
    const QByteArray path = QCoreApplication::applicationFilePath().toUtf8();
    const QString key = QStringLiteral("Velkora-")
                        + QString::fromLatin1(
                            QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(16));
    start(folder, key);
}

SingleInstance::SingleInstance(const QString &folder, const QString &key, QObject *parent)
    : QObject(parent)
{
    start(folder, key);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
}

void SingleInstance::start(const QString &folder, const QString &key)
{
    QDir().mkpath(folder);
    const QString base = QDir(folder).filePath(key);
    m_serverPath = base + QStringLiteral(".socket");

    m_lock.reset(new QLockFile(base + QStringLiteral(".lock")));
    // A running instance keeps its lock however long it runs; only a lock whose
    // process is gone counts as stale.
    m_lock->setStaleLockTime(0);
    m_primary = m_lock->tryLock(0);
    if (!m_primary && takeOverDeadLock(base + QStringLiteral(".lock")))
        m_primary = m_lock->tryLock(0);
    if (!m_primary) {
        if (m_lock->error() != QLockFile::LockFailedError)
            qWarning() << "SingleInstance::start---cannot use the lock file" << base + QStringLiteral(".lock")
                       << m_lock->error();
        return;
    }

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file left behind belongs to a dead instance.
    QLocalServer::removeServer(m_serverPath);
    if (!m_server->listen(m_serverPath))
        qWarning() << "SingleInstance::start---cannot listen on" << m_serverPath << m_server->errorString();
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

bool SingleInstance::takeOverDeadLock(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        // An empty folder in the lock's place holds nothing: make room for the lock.
        if (QDir().rmdir(path)) {
            qWarning() << "SingleInstance::start---removed an empty folder in place of the lock" << path;
            return true;
        }
        return false;
    }
    if (m_lock->error() != QLockFile::LockFailedError)
        return false;
    qint64 pid = 0;
    QString host;
    QString program;
    // An empty or unreadable lock names nobody.
    if (m_lock->getLockInfo(&pid, &host, &program) && namesLiveInstance(pid, host))
        return false;
    qWarning() << "SingleInstance::start---the lock names no running instance, taking it over:" << path << "pid" << pid
               << "host" << host << "program" << program;
    // Refused while a live process still holds the lock file open and locked.
    return m_lock->removeStaleLockFile();
}

SingleInstance::Outcome SingleInstance::claim(const QString &message, int timeoutMs)
{
    if (m_primary)
        return Outcome::Run;
    if (sendMessage(message, timeoutMs))
        return Outcome::HandedOver;
    qWarning() << "SingleInstance::claim---another instance holds the lock but does not answer";
    return Outcome::Refused;
}

QString SingleInstance::refusedText()
{
    return tr("另一个实例正在运行但没有应答，本次启动退出。");
}

bool SingleInstance::isRunning() const
{
    return !m_primary;
}

bool SingleInstance::sendMessage(const QString &message, int timeoutMs)
{
    if (m_primary)
        return false;
    const QByteArray payload = message.toUtf8();
    if (quint32(payload.size()) > kMaxMessageSize)
        return false;

    QElapsedTimer timer;
    timer.start();
    auto remaining = [&] { return int(qMax<qint64>(0, timeoutMs - timer.elapsed())); };

    QLocalSocket socket;
    // The running instance may be between taking the lock and listening: retry.
    for (;;) {
        socket.connectToServer(m_serverPath);
        if (socket.waitForConnected(remaining()))
            break;
        if (remaining() <= 0)
            return false;
        QThread::msleep(quint64(qMin(50, remaining())));
        if (remaining() <= 0)
            return false;
    }

    QByteArray frame(kHeaderSize, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    frame += payload;
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining()))
            return false;
    }
    QByteArray answer;
    while (answer.size() < kAck.size()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(remaining()))
            return false;
        answer += socket.read(kAck.size() - answer.size());
    }
    return answer == kAck;
}

void SingleInstance::setActivationWindow(QWidget *window, bool activateOnMessage)
{
    m_window = window;
    m_activateOnMessage = activateOnMessage;
}

QWidget *SingleInstance::activationWindow() const
{
    return m_window;
}

void SingleInstance::activateWindow()
{
    if (!m_window)
        return;
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->raise();
    m_window->activateWindow();
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onClientData(socket); });
        QTimer::singleShot(kClientIdleMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            onClientData(socket);
    }
}

void SingleInstance::onClientData(QLocalSocket *socket)
{
    if (socket->property(kDoneProperty).toBool()) {
        socket->readAll(); // one message per connection
        return;
    }
    if (socket->bytesAvailable() < kHeaderSize)
        return;
    const QByteArray header = socket->peek(kHeaderSize);
    const quint32 size = qFromBigEndian<quint32>(header.constData());
    if (size > kMaxMessageSize) {
        qWarning() << "SingleInstance::onClientData---message too large, connection dropped";
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (socket->bytesAvailable() < qint64(kHeaderSize) + qint64(size))
        return;
    socket->read(kHeaderSize);
    const QString message = QString::fromUtf8(socket->read(size));
    socket->setProperty(kDoneProperty, true);

    // Answer first: a handler below may open a modal window and must not hold the sender.
    socket->write(kAck);
    socket->flush();
    socket->disconnectFromServer();

    qDebug() << "SingleInstance::onClientData---message received:" << message;
    emit messageReceived(message);
    if (m_activateOnMessage)
        activateWindow();
}
