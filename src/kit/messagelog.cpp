#include "messagelog.h"

#include "fhelper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMutexLocker>

#include <atomic>

namespace STMsgLogger {

namespace {

std::atomic<QtMessageHandler> g_previous{nullptr};
std::atomic<bool> g_loggerGone{false};
// Set while this thread is inside the logger: a message raised there (a file
// or folder warning) must not try to take the logger's mutex a second time.
thread_local bool t_insideLogger = false;

struct LoggerHolder
{
    st_logger instance;
    ~LoggerHolder() { g_loggerGone = true; }
};

LoggerHolder &holder()
{
    static LoggerHolder h;
    return h;
}

// The logger exists before main runs, so even the earliest message finds it.
const bool g_createdEarly = (holder(), true);

QString handlerLabel(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return QStringLiteral("Debug   : ");
    case QtWarningMsg: return QStringLiteral("Warning : ");
    case QtCriticalMsg: return QStringLiteral("Critical: ");
    case QtFatalMsg: return QStringLiteral("Fatal   : ");
    case QtInfoMsg: return QStringLiteral("Info    : ");
    }
    return QStringLiteral("Unknown : ");
}

} // namespace

st_logger &logger()
{
    Q_UNUSED(g_createdEarly);
    return holder().instance;
}

st_logger::st_logger(QObject *parent)
    : QObject(parent)
{
}

st_logger::~st_logger() = default;

QString st_logger::typeLabel(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return QStringLiteral("Debug   :");
    case QtWarningMsg: return QStringLiteral("Warning :");
    case QtCriticalMsg: return QStringLiteral("Critical:");
    case QtFatalMsg: return QStringLiteral("Fatal   :");
    default: break;
    }
    return QStringLiteral("Unknown :");
}

bool st_logger::passes(int level, QtMsgType type)
{
    switch (type) {
    case QtFatalMsg: return level >= 0;
    case QtCriticalMsg: return level >= 1;
    case QtWarningMsg: return level >= 2;
    default: return level >= 3;
    }
}

void st_logger::setLogLevel(int level)
{
    if (level < 0 || level > 3)
        return;
    QMutexLocker lock(&m_mutex);
    m_level = level;
}

void st_logger::setMaxFileSize(int nSize)
{
    if (nSize < 1048576 || nSize > 1073741824)
        return;
    QMutexLocker lock(&m_mutex);
    m_maxFileSize = nSize;
}

int st_logger::logLevel() const
{
    QMutexLocker lock(&m_mutex);
    return m_level;
}

int st_logger::maxFileSize() const
{
    QMutexLocker lock(&m_mutex);
    return m_maxFileSize;
}

QString st_logger::currentPath() const
{
    QMutexLocker lock(&m_mutex);
    return m_path;
}

void st_logger::setLogRoot(const QString &folder)
{
    QMutexLocker lock(&m_mutex);
    m_root = folder;
}

bool st_logger::openLogFile()
{
    QMutexLocker lock(&m_mutex);
    return openLogFileLocked();
}

bool st_logger::openLogFileLocked()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString root = m_root.isEmpty() ? QCoreApplication::applicationDirPath() : m_root;
    const QString folder = root + QStringLiteral("/Log/") + now.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('/');
    QDir().mkpath(folder);
    const QString stem = folder + now.toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss_"))
            + QCoreApplication::applicationName() + QLatin1Char('(')
            + QString::number(QCoreApplication::applicationPid()) + QLatin1Char(')');

    if (m_file) {
        m_file->close();
        m_file.reset();
    }

    // The first file of a second gets the plain name; a later one in the same
    // second gets "_2", "_3", ... so that no written log is ever truncated.
    for (int n = 1; n <= 10000; ++n) {
        const QString path = n == 1 ? stem + QStringLiteral(".log")
                                    : stem + QLatin1Char('_') + QString::number(n) + QStringLiteral(".log");
        if (QFile::exists(path))
            continue;
        m_path = path;
        auto file = std::make_unique<QFile>(path);
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_file = std::move(file);
            return true;
        }
        if (!QFile::exists(path))
            return false; // not a name clash: the folder is not writable
    }
    return false;
}

void st_logger::writeLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Q_UNUSED(context);
    QMutexLocker lock(&m_mutex);
    if (!passes(m_level, type))
        return;
    if (!m_file) {
        // Before the application object exists its folder is unknown: drop the
        // line without giving up on later ones.
        if (m_root.isEmpty() && !QCoreApplication::instance())
            return;
        if (m_openAllowed)
            m_openAllowed = openLogFileLocked();
        if (!m_file)
            return;
    }
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
            + QLatin1Char('\t') + typeLabel(type) + QLatin1Char('\t') + text + QLatin1Char('\n');
    m_file->write(line.toUtf8());
    m_file->flush();
    if (m_file->pos() >= m_maxFileSize)
        m_openAllowed = openLogFileLocked();
}

QString formatMessage(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    QString file = QString::fromUtf8(context.file);
    // Windows paths separate with a backslash, ours with a slash: keep the base name either way.
    const int slash = qMax(file.lastIndexOf(QLatin1Char('\\')), file.lastIndexOf(QLatin1Char('/')));
    if (slash >= 0)
        file = file.mid(slash + 1);

    const QString signature = QString::fromUtf8(context.function);
    const int scope = signature.indexOf(QStringLiteral("::"));
    QString function = scope >= 0 ? signature.mid(scope + 2) : signature.mid(1);
    const int paren = function.indexOf(QLatin1Char('('));
    if (paren >= 0)
        function.truncate(paren);

    return QLatin1Char('[') + file + QStringLiteral("]->[") + function + QStringLiteral("](")
            + QString::number(context.line) + QStringLiteral(")\t") + handlerLabel(type) + msg;
}

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    FHelper::SetCodecForLocale("utf-8");
    const QString text = formatMessage(type, context, msg);
    if (QtMessageHandler previous = g_previous.load())
        previous(type, context, text);
    if (t_insideLogger || g_loggerGone)
        return;
    t_insideLogger = true;
    logger().writeLog(type, context, text);
    t_insideLogger = false;
}

void installMessageHandler()
{
    const QtMessageHandler replaced = qInstallMessageHandler(messageHandler);
    // A second installation would otherwise make the handler call itself.
    if (replaced != messageHandler)
        g_previous = replaced;
}

} // namespace STMsgLogger
