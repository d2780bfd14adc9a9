#include "messagelog.h"

#include "fhelper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMutexLocker>

#include <atomic>
#include <cstdio>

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
    case QtDebugMsg:
        return QStringLiteral("Debug   : ");
    case QtWarningMsg:
        return QStringLiteral("Warning : ");
    case QtCriticalMsg:
        return QStringLiteral("Critical: ");
    case QtFatalMsg:
        return QStringLiteral("Fatal   : ");
    case QtInfoMsg:
        return QStringLiteral("Info    : ");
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
    case QtDebugMsg:
        return QStringLiteral("Debug   :");
    case QtWarningMsg:
        return QStringLiteral("Warning :");
    case QtCriticalMsg:
        return QStringLiteral("Critical:");
    case QtFatalMsg:
        return QStringLiteral("Fatal   :");
    default:
        break;
    }
    return QStringLiteral("Unknown :");
}

bool st_logger::passes(int level, QtMsgType type)
{
    switch (type) {
    case QtFatalMsg:
        return level >= 0;
    case QtCriticalMsg:
        return level >= 1;
    case QtWarningMsg:
        return level >= 2;
    default:
        return level >= 3;
    }
}

void st_logger::setLogLevel(int level)
{
    if (level < 0 || level > 3)
        return;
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
    return m_level;
}

bool st_logger::accepts(QtMsgType type) const
{
    return passes(m_level, type);
}

bool st_logger::dayLimitReached() const
{
    // Without the mutex: the handler asks this also for messages raised inside writeLog.
    return m_dayFull && m_clock.load()() < m_nextDayMs;
}

qint64 st_logger::dayLimit() const
{
    QMutexLocker lock(&m_mutex);
    return m_dayLimit;
}

void st_logger::setClock(Clock clock)
{
    m_clock = clock ? clock : &QDateTime::currentMSecsSinceEpoch;
}

void st_logger::setDayLimit(qint64 bytes)
{
    if (bytes < 1)
        return;
    QMutexLocker lock(&m_mutex);
    m_dayLimit = bytes;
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
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock.load()());
    const QString root = m_root.isEmpty() ? QCoreApplication::applicationDirPath() : m_root;
    const QString folder = root + QStringLiteral("/Log/") + now.toString(QStringLiteral("yyyy-MM-dd"))
                           + QLatin1Char('/');
    QDir().mkpath(folder);
    const QString stem = folder + now.toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss_"))
                         + QCoreApplication::applicationName() + QLatin1Char('(')
                         + QString::number(QCoreApplication::applicationPid()) + QLatin1Char(')');

    if (m_file) {
        m_file->close();
        m_file.reset();
    }

    // The day's budget counts what earlier runs of the day left in the folder.
    m_dayBytes = 0;
    const QFileInfoList existing = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &info : existing)
        m_dayBytes += info.size();
    m_nextDayMs = QDateTime(now.date().addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
    m_dayFull = false;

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

QByteArray st_logger::timeStampLocked(qint64 nowMs)
{
    // Local time through QDateTime asks the C library for the time zone, and that
    // reads the zone file's status from disk on every call: more than half of what
    // a line cost. Offsets change only at whole minutes, so one look-up a minute does.
    if (nowMs >= m_offsetValidUntilMs) {
        m_offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(nowMs).offsetFromUtc()) * 1000;
        m_offsetValidUntilMs = (nowMs / 60000 + 1) * 60000;
    }
    const qint64 local = nowMs + m_offsetMs;
    qint64 days = local / 86400000;
    qint64 msOfDay = local % 86400000;
    if (msOfDay < 0) {
        msOfDay += 86400000;
        --days;
    }
    const QDate date = QDate::fromJulianDay(days + 2440588); // 1970-01-01
    char text[40];
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", date.year(), date.month(),
                                date.day(), int(msOfDay / 3600000), int(msOfDay / 60000 % 60), int(msOfDay / 1000 % 60),
                                int(msOfDay % 1000));
    return QByteArray(text, qBound(0, n, int(sizeof text) - 1));
}

void st_logger::writeLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Q_UNUSED(context);
    QMutexLocker lock(&m_mutex);
    if (!passes(m_level, type))
        return;
    const qint64 nowMs = m_clock.load()();
    const bool fatal = type == QtFatalMsg;
    // A new day brings a new budget, in a file of its own folder.
    if (m_file && m_dayFull && nowMs >= m_nextDayMs)
        m_openAllowed = openLogFileLocked();
    if (m_dayFull && !fatal)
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
    const QByteArray stamp = timeStampLocked(nowMs);
    const QByteArray body = text.toUtf8();
    QByteArray line;
    line.reserve(stamp.size() + body.size() + 12);
    line.append(stamp).append('\t').append(typeLabel(type).toLatin1()).append('\t').append(body).append('\n');
    if (!fatal && m_dayBytes + line.size() > m_dayLimit) {
        // The open file may belong to a day that is over: the line starts today's file.
        if (nowMs >= m_nextDayMs) {
            m_openAllowed = openLogFileLocked();
            if (!m_file)
                return;
        }
        if (m_dayBytes + line.size() > m_dayLimit) {
            // The one line that says why the day's log ends here.
            m_dayFull = true;
            line = stamp + '\t' + typeLabel(QtWarningMsg).toLatin1() + '\t'
                   + QByteArray("The log folder of this day has reached its limit of ") + QByteArray::number(m_dayLimit)
                   + " bytes: further lines of the day are dropped.\n";
        }
    }
    m_file->write(line);
    m_file->flush();
    m_dayBytes += line.size();
    if (!m_dayFull && m_file->pos() >= m_maxFileSize)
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
    QtMessageHandler previous = g_previous.load();
    if (g_loggerGone) {
        if (previous)
            previous(type, context, formatMessage(type, context, msg));
        return;
    }
    // What the level filters out costs nothing further and reaches no output.
    if (!logger().accepts(type))
        return;
    FHelper::SetCodecForLocale("utf-8");
    const QString text = formatMessage(type, context, msg);
    if (previous && (type == QtFatalMsg || !logger().dayLimitReached()))
        previous(type, context, text);
    if (t_insideLogger)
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
