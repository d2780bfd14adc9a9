#ifndef MSCREENGROUPMANAGE_H
#define MSCREENGROUPMANAGE_H

#include <QList>
#include <QMap>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

#include "wallrecords.h"

// In-memory model of the output groups (walls) 1..34 and owner of the
// application's database connection. Out-of-range numbers are ignored by the
// setters and answered with defaults by the getters.
class MScreenGroupManage : public QObject
{
    Q_OBJECT

public:
    static MScreenGroupManage *getInstance();
    // "config/save_Config.dat": the lock flags of groups 1..7 ("ScreenGroup<n>/Lock"),
    // read when the model is made; the client itself does not write it.
    static QString lockFlagsFilePath();
    // Tests: deletes the instance; the next getInstance() builds a fresh one.
    static void resetInstance();
    ~MScreenGroupManage() override;

    static constexpr int MinGroup = 1;
    static constexpr int MaxGroup = 34;
    static constexpr int MaxScreen = 5183;
    static constexpr int MinModeKey = 1;
    static constexpr int MaxModeKey = 64;

    // Database "log.db" (SQLite) on the default connection.
    void initializeDatabase();
    QSqlDatabase getDatabase() const;
    // Closes the connection and removes it from QtSql.
    void closeDatabase();

    // Decoder addresses bound to walls.
    void addIp(const QString &ip);
    void removeIp(const QString &ip);
    void clearIpList();
    QStringList getIpList() const;

    SCREEN_GROUP_CONF getGroupConf(int group) const;
    SCREEN_MAP_CONF getSpliceWallConf(int group);
    SCREEN_MAP_CONF getGroupSpliceWallConf(int group) const;
    void setSpliceWallConf(int group, const SCREEN_MAP_CONF &conf);
    TIMING_CONF getTimingConf(int group) const;
    SUBTITLE_CONF getSubtitleConf(int group) const;
    void setSubtitleConf(int group, const SUBTITLE_CONF &conf);

    SCREEN_CONF getScreenConf(int group, int screen) const;
    void setScreenConf(int group, int screen, const SCREEN_CONF &conf);
    void clearGroupScreens(int group);
    void setScreenPageConf(int group, int screen, int page, const SCREEN_CONF &conf);
    void clearGroupScreenPage(int group, int screen);

    QString getScreenMode(int group, int key) const;
    void setScreenMode(int group, int key, const QString &mode);
    QString getSplitWindowMode(int group, int key) const;
    void setSplitWindowMode(int group, int key, const QString &mode);
    int getScreenModeIndex(int group) const;
    int getScreenModeStart(int group, int key);
    void setScreenModeStart(int group, int key, int first);
    void setNextScreenIndex(int group, int next);

    QList<WINDOW_CONF> getWindowList(int group) const;
    void setWindowList(int group, const QList<WINDOW_CONF> &windows);
    void insertWindow(int group, const WINDOW_CONF &window);
    // The windows a decoder reported (unnumbered records bound to that decoder) take
    // the place of those it reported before; numbered windows stay. A group holds at
    // most kWallWindowPoolSize reported windows: what does not fit is left out.
    // Returns how many of windows were kept.
    int replaceReportedWindows(int group, const QString &decoder, const QList<WINDOW_CONF> &windows);
    void clearWindows(int group);
    QList<WINDOW_CONF> getWindowList2(int group) const;
    void insertWindow2(int group, const WINDOW_CONF &window);
    void insertKeyWindow(int group, int key, const WINDOW_CONF &window);
    void setKeyWindows(int group, int key, const QList<WINDOW_CONF> &windows);
    void clearKeyWindows(int group, int key);

    QStringList getPreviewList(int group) const;
    void clearPreviewList(int group);

    // Rewrites the arrays "ScreenMode", "SplitWindowMode" and "spliceWallConfig"
    // of config/PageScreenModeConfig.dat.
    // True when the file was written.
    bool saveScreenModeConfig();

protected:
    // The program uses getInstance; a fresh model serves tests.
    MScreenGroupManage();

private:
    static bool isGroupNumber(int group) { return group >= MinGroup && group <= MaxGroup; }
    static bool isScreenNumber(int screen) { return screen >= 0 && screen <= MaxScreen; }
    static bool isModeKey(int key) { return key >= MinModeKey && key <= MaxModeKey; }
    // The stored group when the number is 1..34 and present, else null.
    SCREEN_GROUP_CONF *existingGroup(int group);
    const SCREEN_GROUP_CONF *existingGroup(int group) const;
    // The group 1..34, made with defaults when missing; null outside 1..34.
    SCREEN_GROUP_CONF *groupCreatingMissing(int group);

    void makeGroups();
    void readLockFlags();
    void releaseDatabase();
    static void releaseDatabaseAtAppExit();

    QMap<int, SCREEN_GROUP_CONF> groupMap;
    QStringList ipList;
    QSqlDatabase database;
};

#endif // MSCREENGROUPMANAGE_H
