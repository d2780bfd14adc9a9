/*
 * Holds the records of the output groups in one map behind a single instance, and looks after the
 * SQLite connection beside them. The constructor makes groups 1 to 8 and then reads their lock
 * flags. Getters hand out copies, so a changed record counts only once it is passed back through a
 * setter; setters reach the map through existingGroup, which ignores an absent group, or
 * groupCreatingMissing, which adds it. These changes stay in memory until saveScreenModeConfig is
 * called. The connection has its own life: initializeDatabase registers it, and closeDatabase, the
 * exit routine or the destructor releases it, whichever comes first.
 */
#include "mscreengroupmanage.h"

#include "settingssave.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutex>
#include <QSettings>
#include <QSqlError>

#include <cstdlib>

#include "fhelper.h"
#include "pagescreenmodeconfig.h"

namespace {

// Made by the first getInstance() and set back to null by deleteInstance(), so that a later
// getInstance() builds a new model.
MScreenGroupManage *s_instance = nullptr;

// Runs both at process exit and from resetInstance(). Without the reset to null, getInstance()
// would go on handing out the deleted object.
void deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

// Static initialisation runs the std::atexit call; the variable exists only to make that happen
// and its value is not read.
[[maybe_unused]] const int s_exitHandler = std::atexit(deleteInstance);

// The model whose connection must be released before the application object
// (and with it the SQL driver plugin) goes away.
MScreenGroupManage *s_databaseOwner = nullptr;
// True while releaseDatabaseAtAppExit is registered with Qt, so that repeated initializeDatabase()
// calls add it only once.
bool s_postRoutineAdded = false;

// Numbers 0 to 299 and 9999 identify a window. Any other number, such as -1 or 300, counts as
// unnumbered and may occur several times in one list.
bool isWindowNumber(int index)
{
    return (index >= 0 && index <= 299) || index == 9999;
}

// Drops the first window with the same number (pool and device numbers only),
// then appends w: a replaced window moves to the end of the list.
void replaceOrAppend(QList<WINDOW_CONF> &list, const WINDOW_CONF &w)
{
    // With windows 3, 5 and -1 in the list, a new 3 gives 5, -1, 3, while a new -1 is simply added
    // and gives 3, 5, -1, -1.
    if (isWindowNumber(w.nIndexWindow)) {
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).nIndexWindow == w.nIndexWindow) {
                list.removeAt(i);
                break;
            }
        }
    }
    list.append(w);
}

} // namespace

void MScreenGroupManage::resetInstance()
{
    deleteInstance();
}

MScreenGroupManage *MScreenGroupManage::getInstance()
{
    static QMutex mutex;
    if (!s_instance) {
        QMutexLocker locker(&mutex);
        if (!s_instance)
            s_instance = new MScreenGroupManage;
    }
    return s_instance;
}

MScreenGroupManage::MScreenGroupManage()
    : QObject(nullptr)
{
    // The groups must exist first: makeGroups empties the map, so flags read before it would be
    // lost.
    makeGroups();
    readLockFlags();
}

MScreenGroupManage::~MScreenGroupManage()
{
    // Does nothing when the connection was already released, for instance by the exit routine that
    // ran with the application object's destruction.
    releaseDatabase();
}

// Each of groups 1 to 8 starts with one screen, number 0, of 1920x1080 at the origin. Groups 9 to
// 34 stay absent until groupCreatingMissing adds them.
void MScreenGroupManage::makeGroups()
{
    groupMap.clear();
    ipList.clear();
    for (int n = 1; n <= 8; ++n) {
        SCREEN_GROUP_CONF group;
        group.nIndexScreenGroup = n;
        // Translated once, here; a translator installed after the model is built does not change
        // the name.
        group.strName = tr("屏幕分组%1").arg(n);
        SCREEN_CONF screen;
        screen.nIndexScreen = 0;
        screen.nRow = 0;
        screen.nColumn = 0;
        screen.nX = 0;
        screen.nY = 0;
        screen.nWidth = 1920;
        screen.nHeight = 1080;
        screen.scale = 1.0;
        group.screenMap.insert(0, screen);
        groupMap.insert(n, group);
    }
}

QString MScreenGroupManage::lockFlagsFilePath()
{
    return QStringLiteral("config/save_Config.dat");
}

void MScreenGroupManage::readLockFlags()
{
    // The path is relative, so the working directory of the process decides which file is read.
    QSettings settings(lockFlagsFilePath(), QSettings::IniFormat);
    // Only groups 1..7 carry a stored lock flag.
    for (int n = 1; n <= 7; ++n) {
        // A missing file or key reads as false, which leaves the group unlocked.
        const bool lock = settings.value(QStringLiteral("ScreenGroup%1/Lock").arg(n), false).toBool();
        if (SCREEN_GROUP_CONF *group = groupCreatingMissing(n))
            group->bLock = lock;
    }
}

// ---- database ----

void MScreenGroupManage::initializeDatabase()
{
    const QString name = QLatin1String(QSqlDatabase::defaultConnection);
    // A default connection that is already registered is taken over. Calling addDatabase again
    // under the same name would replace it and make the handles held elsewhere invalid.
    if (QSqlDatabase::contains(name)) {
        database = QSqlDatabase::database(name);
        qDebug() << "qt_sql_default_connection";
    } else {
        database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        database.setDatabaseName(QStringLiteral("log.db"));
        qDebug() << "addDatabase";
    }
    // Reopening an open connection would cut off the queries running on it.
    if (database.isOpen() || database.open())
        qDebug() << "Connecting to the database successfully!";
    else
        qDebug() << QString::fromUtf8("database open error：") << database.lastError().text();

    // Recorded even when opening failed, because the connection is registered with QtSql by then
    // and still has to be removed.
    s_databaseOwner = this;
    if (!s_postRoutineAdded) {
        s_postRoutineAdded = true;
        qAddPostRoutine(&MScreenGroupManage::releaseDatabaseAtAppExit);
    }
}

QSqlDatabase MScreenGroupManage::getDatabase() const
{
    return database;
}

void MScreenGroupManage::closeDatabase()
{
    releaseDatabase();
}

void MScreenGroupManage::releaseDatabase()
{
    // A model that is not the recorded owner leaves the pointer alone, so the owner is still
    // released at application exit.
    if (s_databaseOwner == this)
        s_databaseOwner = nullptr;
    // A connection whose driver failed to load is invalid but still registered.
    const QString name = database.connectionName();
    // The name is empty before initializeDatabase and after a first release, which lets
    // closeDatabase, the exit routine and the destructor all call this in turn.
    if (name.isEmpty())
        return;
    database.close();
    // Our handle must go before the connection is removed.
    database = QSqlDatabase();
    // Another model on the default connection may have removed the name already.
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    qDebug() << "MScreenGroupManage::closeDatabase---database closed";
}

void MScreenGroupManage::releaseDatabaseAtAppExit()
{
    // Qt drops its post routines once it has run them, so a later application object in the same
    // process needs a new registration.
    s_postRoutineAdded = false;
    if (s_databaseOwner)
        s_databaseOwner->releaseDatabase();
}

// ---- bound decoder addresses ----

void MScreenGroupManage::addIp(const QString &ip)
{
    // Keeps the list free of duplicates, which is why removeIp can stop after removing one entry.
    // Text that is no IP address is ignored.
    if (FHelper::IsIpAddress(ip) && !ipList.contains(ip))
        ipList.append(ip);
}

void MScreenGroupManage::removeIp(const QString &ip)
{
    if (FHelper::IsIpAddress(ip))
        ipList.removeOne(ip);
}

void MScreenGroupManage::clearIpList()
{
    ipList.clear();
}

QStringList MScreenGroupManage::getIpList() const
{
    return ipList;
}

// ---- group access ----

SCREEN_GROUP_CONF *MScreenGroupManage::existingGroup(int group)
{
    // The result points into groupMap and is good only until that entry goes, so it is fetched
    // anew for each operation and not stored.
    if (!isGroupNumber(group))
        return nullptr;
    auto it = groupMap.find(group);
    return it == groupMap.end() ? nullptr : &it.value();
}

const SCREEN_GROUP_CONF *MScreenGroupManage::existingGroup(int group) const
{
    if (!isGroupNumber(group))
        return nullptr;
    auto it = groupMap.constFind(group);
    return it == groupMap.constEnd() ? nullptr : &it.value();
}

SCREEN_GROUP_CONF *MScreenGroupManage::groupCreatingMissing(int group)
{
    if (!isGroupNumber(group))
        return nullptr;
    auto it = groupMap.find(group);
    // A group made here has the plain default record, without the 1920x1080 screen that makeGroups
    // inserts.
    if (it == groupMap.end())
        it = groupMap.insert(group, SCREEN_GROUP_CONF());
    return &it.value();
}

SCREEN_GROUP_CONF MScreenGroupManage::getGroupConf(int group) const
{
    // Needs no range check: value() answers a missing number with a default record.
    return groupMap.value(group);
}

// Unlike getGroupSpliceWallConf, this read adds a missing group. After a call for group 20 the
// setters that ignore absent groups work on it.
SCREEN_MAP_CONF MScreenGroupManage::getSpliceWallConf(int group)
{
    const SCREEN_GROUP_CONF *g = groupCreatingMissing(group);
    return g ? g->spliceWallConf : SCREEN_MAP_CONF();
}

SCREEN_MAP_CONF MScreenGroupManage::getGroupSpliceWallConf(int group) const
{
    const SCREEN_GROUP_CONF *g = existingGroup(group);
    return g ? g->spliceWallConf : SCREEN_MAP_CONF();
}

// For groups 9 to 34 the wall is dropped silently unless the group was added before, by
// getSpliceWallConf, getScreenModeStart or setSubtitleConf.
void MScreenGroupManage::setSpliceWallConf(int group, const SCREEN_MAP_CONF &conf)
{
    if (SCREEN_GROUP_CONF *g = existingGroup(group))
        g->spliceWallConf = conf;
}

TIMING_CONF MScreenGroupManage::getTimingConf(int group) const
{
    const SCREEN_GROUP_CONF *g = existingGroup(group);
    return g ? g->timingConf : TIMING_CONF();
}

SUBTITLE_CONF MScreenGroupManage::getSubtitleConf(int group) const
{
    auto it = groupMap.constFind(group);
    return it == groupMap.constEnd() ? SUBTITLE_CONF() : it.value().subtitleConf;
}

void MScreenGroupManage::setSubtitleConf(int group, const SUBTITLE_CONF &conf)
{
    if (SCREEN_GROUP_CONF *g = groupCreatingMissing(group))
        g->subtitleConf = conf;
}

// ---- screens ----

SCREEN_CONF MScreenGroupManage::getScreenConf(int group, int screen) const
{
    const SCREEN_GROUP_CONF *g = existingGroup(group);
    if (!g || !isScreenNumber(screen))
        return SCREEN_CONF();
    return g->screenMap.value(screen);
}

void MScreenGroupManage::setScreenConf(int group, int screen, const SCREEN_CONF &conf)
{
    SCREEN_GROUP_CONF *g = existingGroup(group);
    if (g && isScreenNumber(screen))
        g->screenMap.insert(screen, conf);
}

// Empties only the screens; page records, modes and windows of the group stay.
void MScreenGroupManage::clearGroupScreens(int group)
{
    if (SCREEN_GROUP_CONF *g = existingGroup(group))
        g->screenMap.clear();
}

void MScreenGroupManage::setScreenPageConf(int group, int screen, int page, const SCREEN_CONF &conf)
{
    SCREEN_GROUP_CONF *g = existingGroup(group);
    if (g && isScreenNumber(screen))
        g->screenPageMap[screen].insert(page, conf);
}

void MScreenGroupManage::clearGroupScreenPage(int group, int screen)
{
    SCREEN_GROUP_CONF *g = existingGroup(group);
    if (!g)
        return;
    // Looks the screen up instead of using operator[], which would add an empty entry for a screen
    // that has no pages.
    auto it = g->screenPageMap.find(screen);
    if (it != g->screenPageMap.end())
        it.value().clear();
}

// ---- screen and split-window modes ----

QString MScreenGroupManage::getScreenMode(int group, int key) const
{
    const SCREEN_GROUP_CONF *g = existingGroup(group);
    // A bad key or absent group gets the same answer as a mode that was never set.
    if (!g || !isModeKey(key))
        return QStringLiteral("1x1");
    return g->screenModeMap.value(key, QStringLiteral("1x1"));
}

void MScreenGroupManage::setScreenMode(int group, int key, const QString &mode)
{
    SCREEN_GROUP_CONF *g = existingGroup(group);
    if (g && isModeKey(key))
        g->screenModeMap.insert(key, mode);
}

QString MScreenGroupManage::getSplitWindowMode(int group, int key) const
{
    const SCREEN_GROUP_CONF *g = existingGroup(group);
    if (!g || !isModeKey(key))
        return QStringLiteral("1x1");
    return g->splitWindowModeMap.value(key, QStringLiteral("1x1"));
}

void MScreenGroupManage::setSplitWindowMode(int group, int key, const QString &mode)
{
    SCREEN_GROUP_CONF *g = existingGroup(group);
    if (g && isModeKey(key))
        g->splitWindowModeMap.insert(key, mode);
}

int MScreenGroupManage::getScreenModeIndex(int group) const
{
    const SCREEN_GROUP_CONF *g = existingGroup(group);
    return g ? g->nScreenModeIndex : 1;
}

int MScreenGroupManage::getScreenModeStart(int group, int key)
{
    if (!isModeKey(key))
        return 0;
    SCREEN_GROUP_CONF *g = groupCreatingMissing(group);
    if (!g)
        return 0;
    // A key without a stored start gets the group's nNextScreenIndex, but the answer is not
    // stored. It would change with the next setNextScreenIndex, so a caller that relies on it has
    // to call setScreenModeStart.
    return g->screenModeStartMap.value(key, g->nNextScreenIndex);
}

void MScreenGroupManage::setScreenModeStart(int group, int key, int first)
{
    SCREEN_GROUP_CONF *g = existingGroup(group);
    if (g && isModeKey(key))
        g->screenModeStartMap.insert(key, first);
}

void MScreenGroupManage::setNextScreenIndex(int group, int next)
{
    if (SCREEN_GROUP_CONF *g = existingGroup(group))
        g->nNextScreenIndex = next;
}

// ---- windows ----

QList<WINDOW_CONF> MScreenGroupManage::getWindowList(int group) const
{
    const SCREEN_GROUP_CONF *g = existingGroup(group);
    return g ? g->windowList : QList<WINDOW_CONF>();
}

// Stores the list as given; duplicate numbers are not merged here as they are by insertWindow.
void MScreenGroupManage::setWindowList(int group, const QList<WINDOW_CONF> &windows)
{
    if (SCREEN_GROUP_CONF *g = existingGroup(group))
        g->windowList = windows;
}

void MScreenGroupManage::insertWindow(int group, const WINDOW_CONF &window)
{
    if (SCREEN_GROUP_CONF *g = existingGroup(group))
        replaceOrAppend(g->windowList, window);
}

int MScreenGroupManage::replaceReportedWindows(int group, const QString &decoder, const QList<WINDOW_CONF> &windows)
{
    SCREEN_GROUP_CONF *g = existingGroup(group);
    if (!g)
        return 0;
    int reported = 0;
    // The loop header has no increment because erase() already returns the next position.
    for (auto it = g->windowList.begin(); it != g->windowList.end();) {
        if (isWindowNumber(it->nIndexWindow)) {
            ++it;
        } else if (it->nScreenConf.nBindIp == decoder) {
            it = g->windowList.erase(it);
        } else {
            ++reported;
            ++it;
        }
    }
    // Records of other decoders use up room first: with room for 2 and 5 windows given, the first
    // 2 are stored and 2 is returned. The lower bound of 0 covers a list that already holds more
    // than the pool size, since setWindowList sets no limit.
    const int kept = qBound(0, kWallWindowPoolSize - reported, windows.size());
    for (int i = 0; i < kept; ++i)
        g->windowList.append(windows.at(i));
    return kept;
}

void MScreenGroupManage::clearWindows(int group)
{
    if (SCREEN_GROUP_CONF *g = existingGroup(group))
        g->windowList.clear();
}

QList<WINDOW_CONF> MScreenGroupManage::getWindowList2(int group) const
{
    const SCREEN_GROUP_CONF *g = existingGroup(group);
    return g ? g->windowList2 : QList<WINDOW_CONF>();
}

void MScreenGroupManage::insertWindow2(int group, const WINDOW_CONF &window)
{
    SCREEN_GROUP_CONF *g = existingGroup(group);
    if (!g)
        return;
    // Same number and geometry count as the same window.
    g->windowList2.removeOne(window);
    g->windowList2.append(window);
}

void MScreenGroupManage::insertKeyWindow(int group, int key, const WINDOW_CONF &window)
{
    if (SCREEN_GROUP_CONF *g = existingGroup(group))
        replaceOrAppend(g->keyWindowMap[key], window);
}

void MScreenGroupManage::setKeyWindows(int group, int key, const QList<WINDOW_CONF> &windows)
{
    if (SCREEN_GROUP_CONF *g = existingGroup(group))
        g->keyWindowMap.insert(key, windows);
}

void MScreenGroupManage::clearKeyWindows(int group, int key)
{
    SCREEN_GROUP_CONF *g = existingGroup(group);
    if (!g)
        return;
    // Empties the list but keeps the key in the map; a key that was never filled is not added.
    auto it = g->keyWindowMap.find(key);
    if (it != g->keyWindowMap.end())
        it.value().clear();
}

QStringList MScreenGroupManage::getPreviewList(int group) const
{
    const SCREEN_GROUP_CONF *g = existingGroup(group);
    return g ? g->previewList : QStringList();
}

void MScreenGroupManage::clearPreviewList(int group)
{
    if (SCREEN_GROUP_CONF *g = existingGroup(group))
        g->previewList.clear();
}

// ---- file ----

bool MScreenGroupManage::saveScreenModeConfig()
{
    // The setters change memory only, so modes and walls that should outlive the process need this
    // call after them, and its result tells whether they were written.
    SettingsSave::keepDamagedCopy(ScreenModeFile::path());
    QSettings settings(ScreenModeFile::path(), QSettings::IniFormat);
    PageScreenModeConfig::write(settings, groupMap);
    return SettingsSave::finish(settings, "MScreenGroupManage::saveScreenModeConfig");
}
