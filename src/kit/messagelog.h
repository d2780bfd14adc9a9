#ifndef MESSAGELOG_H
#define MESSAGELOG_H

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>

namespace STMsgLogger {

// The process-wide message log: filters lines by level and appends them to
// "<program folder>/Log/yyyy-MM-dd/yyyy_MM_dd_HH_mm_ss_<application>(<pid>).log",
// starting a new file when the current one reaches the size limit.
// Levels: 0 fatal, 1 adds critical, 2 adds warning, 3 adds debug, info and the rest.
// The files of one day folder together hold at most the day limit: the line that
// would go past it is replaced by one line saying so, and the rest of the day's
// lines are dropped (a fatal message is still written), so that a flood of
// messages cannot fill the disk.
class st_logger : public QObject
{
    Q_OBJECT
public:
    explicit st_logger(QObject *parent = nullptr);
    ~st_logger() override;

    // Filters, opens the file when needed, appends one line and rotates.
    // text is the line that messageHandler built.
    void writeLog(QtMsgType type, const QMessageLogContext &context, const QString &text);
    // Creates the day folder and opens a new file; returns whether a file is open.
    bool openLogFile();

    int logLevel() const;
    int maxFileSize() const;
    // Whether the level lets a message of this type through.
    bool accepts(QtMsgType type) const;
    // Whether today's folder has reached the day limit (its lines are dropped).
    bool dayLimitReached() const;
    qint64 dayLimit() const;
    // Bytes the files of one day folder may hold together; values below 1 are ignored.
    void setDayLimit(qint64 bytes);
    // Where the logger reads the time (milliseconds since the epoch); null restores
    // the system clock. Lets tests cross midnight.
    using Clock = qint64 (*)();
    void setClock(Clock clock);
    // Path of the file opened last (empty before the first open).
    QString currentPath() const;
    // The folder under which "Log/" is created; the program's folder when empty.
    // Lets tests keep their files in a temporary folder.
    void setLogRoot(const QString &folder);

    // The nine-character label the file line carries for a message type.
    static QString typeLabel(QtMsgType type);

public slots:
    // Takes 0, 1, 2 or 3; any other value is ignored.
    void setLogLevel(int level);
    // Takes 1 MiB .. 1 GiB; any other value is ignored.
    void setMaxFileSize(int nSize);

private:
    bool openLogFileLocked();
    // "yyyy-MM-dd HH:mm:ss.zzz" in local time.
    QByteArray timeStampLocked(qint64 nowMs);
    static bool passes(int level, QtMsgType type);

    std::unique_ptr<QFile> m_file;
    bool m_openAllowed = true;
    QString m_path;
    // Read without the mutex by the message handler's filter.
    std::atomic<int> m_level{2};
    int m_maxFileSize = 268435456;
    mutable QMutex m_mutex;
    QString m_root;
    qint64 m_dayLimit = 512LL * 1024 * 1024;
    // Bytes held by the folder of the open file, earlier runs of that day included.
    qint64 m_dayBytes = 0;
    // Start of the day after the open file's day (ms since the epoch).
    std::atomic<qint64> m_nextDayMs{0};
    std::atomic<bool> m_dayFull{false};
    std::atomic<Clock> m_clock{&QDateTime::currentMSecsSinceEpoch};
    // The local time's offset from UTC, looked up again at the next whole minute.
    qint64 m_offsetMs = 0;
    qint64 m_offsetValidUntilMs = 0;
};

// The one logger of the process; it exists before main runs.
st_logger &logger();

// Text that messageHandler hands on: "[file]->[function](line)", a tab, the
// ten-character handler label and the message.
QString formatMessage(QtMsgType type, const QMessageLogContext &context, const QString &msg);

// Qt message handler: drops what the logger's level filters out, formats the rest
// and passes the text to the handler that was installed before it (unless the
// day's log is full) and to the process-wide logger.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

// Installs messageHandler and keeps the handler it replaces, so that every
// message still reaches that one too. Installing twice keeps the first one kept.
void installMessageHandler();

} // namespace STMsgLogger

#endif // MESSAGELOG_H
