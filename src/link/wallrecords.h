#ifndef WALLRECORDS_H
#define WALLRECORDS_H

// Value records describing walls, screens, windows, subtitles and scenes.
// They sit below the device link because its reply parsers build them and the
// node record embeds a subtitle block. Copied by value everywhere; nobody keeps
// a pointer into a record held by a manager.

#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

namespace VWP {
Q_NAMESPACE

enum ScreenType { TYPE_LCD = 0, TYPE_LED = 1, TYPE_RPC = 2 };
Q_ENUM_NS(ScreenType)

enum ScreenMode { ALLSCREEN = 1, ONESCREEN = 2, FOURSCREEN = 3, NINESCREEN = 4, SIXTEENSCREEN = 5, CUSTOMSCREEN = 6 };
Q_ENUM_NS(ScreenMode)

enum ScreenGroupType { SINGLESCREEN = 0, SYNTHESISMODULE = 1, SPLICESCREEN = 2, KVMSEAT = 3 };
Q_ENUM_NS(ScreenGroupType)
} // namespace VWP

struct WINDOW_CONF;

// Binding of a wall to its decoders; the group's wall record, copied into
// every screen and window of the wall.
struct SCREEN_MAP_CONF
{
    int screenGroupType = VWP::SINGLESCREEN;
    int nWidth = 1920; // one screen of the wall
    int nHeight = 1080;
    int nSpliceWidth = 1920; // the whole wall
    int nSpliceHeight = 1080;
    int nSpliceUuid = -1; // wall id on the devices
    QString layout = QStringLiteral("1x1");
    QString nBindIp; // decoder that answers for the wall
    QString strBindName;
    QStringList bindIpList;
    QStringList allBindIpList; // per screen number, "-1" when unbound
    QMap<QString, QByteArray> spliceMap;
    QList<WINDOW_CONF> nWinConfList;

    SCREEN_MAP_CONF();
    SCREEN_MAP_CONF(const SCREEN_MAP_CONF &other);
    SCREEN_MAP_CONF(SCREEN_MAP_CONF &&other) noexcept;
    SCREEN_MAP_CONF &operator=(const SCREEN_MAP_CONF &other);
    SCREEN_MAP_CONF &operator=(SCREEN_MAP_CONF &&other) noexcept;
    ~SCREEN_MAP_CONF();
};

// The live wall view shows at most this many windows at once (its item pool, numbers
// 0..299): more reported windows than that could never be drawn.
constexpr int kWallWindowPoolSize = 300;

// One video window on a wall, in wall pixels.
struct WINDOW_CONF
{
    int nIndexWindow = -1; // 0..299 (view pool) or 9999
    int nLayer = -1;       // stacking order
    int nIndexCard = -1;   // source input number
    int nCardType = 0;
    int nX = 0;
    int nY = 0;
    int nWidth = 0;
    int nHeight = 0;
    bool bValid = true;
    bool bFullScreen = false;
    bool bLock = false;
    bool bLayerChanged = false; // stacking changed since the last layout was sent
    bool bMainStream = true;
    int nWallUuid = -1; // wall whose report produced the record; -1 if made here
    QStringList nOutputIpList;
    QString nBindIp;
    SCREEN_MAP_CONF nScreenConf;

    // Same window number and geometry; sources and flags take no part.
    bool operator==(const WINDOW_CONF &other) const;
    bool operator!=(const WINDOW_CONF &other) const { return !(*this == other); }
};

// One physical screen of a wall, as placed on the wall canvas.
struct SCREEN_CONF
{
    int nIndexScreen = -1;
    int nIndexScreenGroup = -1;
    int nIndexPage = -1;
    int nRow = -1;
    int nColumn = -1;
    int nX = 0;
    int nY = 0;
    int nWidth = 1920;
    int nHeight = 1080;
    double scale = 1.0;
    QString nOutPutIp;
    SCREEN_MAP_CONF nScreenConf;
};

struct WALL_FORMAT_CONF
{
    int nFormatId = 0;
    QString strFormat = QStringLiteral("1920x1080@60");
    int nWidth = 1920;
    int nHeight = 1080;
    int nValue1 = 3;
    int nValue2 = 3;
    int nValue3 = 2;
    int nValue4 = 2;
    int nValue5 = 0;
    int nValue6 = 0;
};

// A video timing; defaults to CEA-861 1920x1080p60.
struct TIMING_CONF
{
    int nTimingId = -1;
    char szName[100]; // zero-terminated, at most 99 characters
    int nHFrontPorch = 88;
    int nVFrontPorch = 4;
    int nHBackPorch = 148;
    int nVBackPorch = 36;
    int nHActive = 1920;
    int nVActive = 1080;
    int nHTotal = 2200;
    int nVTotal = 1125;
    int nHSyncWidth = 44;
    int nHSyncPolarity = 1;
    int nVSyncWidth = 5;
    int nVSyncPolarity = 1;
    double fPixelClockMHz = 148.5;
    int nFrameRate = 60;
    int nExtra1 = 4;
    int nExtra2 = 22;

    TIMING_CONF();
    // Copies at most 99 bytes of name (UTF-8) and always terminates.
    void setName(const QString &name);
    QString name() const;
};

// Subtitle settings of a group or of a node.
struct SUBTITLE_CONF
{
    QString strText;
    bool bVisible = false;
    bool bTransparent = false;
    QColor textColor;
    QColor backgroundColor;
    QFont font;
    int nX = 0;
    int nY = 0;
    int nHeight = 200;
    int nScrollTime = 0;
    int nScrollMode = 0; // 0 to the left, 1 to the right

    SUBTITLE_CONF();
};

// One scene of a group as the client knows it.
struct SENCE_CONF
{
    int nIndexScreenGroup = -1;
    int nPlanGroup = 1;
    int id = -1; // 1..128 on the device
    QString strName;
    QString strPlanGroupName;
    int nActiveWidth = 0;
    int nActiveHeight = 0;
    int nFormatValue1 = 0;
    int nFormatValue2 = 0;
    int nFormatValue5 = 0;
    int nFormatValue6 = 0;
    int pollInterval = 0; // seconds in a scene tour
    int CheckStatus = Qt::Unchecked;
    QList<WINDOW_CONF> windowList;
    QStringList previewList;

    SENCE_CONF();

    // Same group, number and name.
    bool operator==(const SENCE_CONF &other) const;
    bool operator!=(const SENCE_CONF &other) const { return !(*this == other); }
};

// One output group: a wall and everything the client knows about it.
struct SCREEN_GROUP_CONF
{
    int nIndexScreenGroup = -1;
    QString strName;
    WALL_FORMAT_CONF wallFormat;
    SUBTITLE_CONF subtitleConf;
    QMap<int, SCREEN_CONF> screenMap;                // by screen number
    QMap<int, QMap<int, SCREEN_CONF>> screenPageMap; // by screen number, then page key
    QList<WINDOW_CONF> windowList;
    QList<WINDOW_CONF> windowList2;
    QMap<int, QList<WINDOW_CONF>> keyWindowMap;
    TIMING_CONF timingConf;
    QMap<int, QString> screenModeMap; // mode key -> "RxC"
    QMap<int, QString> splitWindowModeMap;
    int nScreenModeIndex = 1;
    int nNextScreenIndex = 0;
    QMap<int, int> screenModeStartMap;
    bool bLock = false;
    SCREEN_MAP_CONF spliceWallConf;
    QStringList previewList;
};

Q_DECLARE_METATYPE(SCREEN_MAP_CONF)
Q_DECLARE_METATYPE(WINDOW_CONF)
Q_DECLARE_METATYPE(SCREEN_CONF)
Q_DECLARE_METATYPE(SUBTITLE_CONF)
Q_DECLARE_METATYPE(SENCE_CONF)
Q_DECLARE_METATYPE(SCREEN_GROUP_CONF)

#endif // WALLRECORDS_H
