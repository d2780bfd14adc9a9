#include "wallrecords.h"

#include <cstring>

// The wall record and the window record contain each other (through the
// window list of a wall), so the wall record's special members live here,
// where both are complete.
SCREEN_MAP_CONF::SCREEN_MAP_CONF() = default;
SCREEN_MAP_CONF::SCREEN_MAP_CONF(const SCREEN_MAP_CONF &other) = default;
SCREEN_MAP_CONF::SCREEN_MAP_CONF(SCREEN_MAP_CONF &&other) noexcept = default;
SCREEN_MAP_CONF &SCREEN_MAP_CONF::operator=(const SCREEN_MAP_CONF &other) = default;
SCREEN_MAP_CONF &SCREEN_MAP_CONF::operator=(SCREEN_MAP_CONF &&other) noexcept = default;
SCREEN_MAP_CONF::~SCREEN_MAP_CONF() = default;

bool WINDOW_CONF::operator==(const WINDOW_CONF &other) const
{
    return nIndexWindow == other.nIndexWindow && nX == other.nX && nY == other.nY && nWidth == other.nWidth
           && nHeight == other.nHeight;
}

TIMING_CONF::TIMING_CONF()
{
    setName(QStringLiteral("1920x1080@60"));
}

void TIMING_CONF::setName(const QString &name)
{
    std::memset(szName, 0, sizeof szName);
    QByteArray bytes = name.toUtf8();
    int len = qMin(bytes.size(), int(sizeof szName) - 1);
    // Do not cut a multi-byte character in half.
    while (len > 0 && len < bytes.size() && (uchar(bytes.at(len)) & 0xC0) == 0x80)
        --len;
    std::memcpy(szName, bytes.constData(), size_t(len));
}

QString TIMING_CONF::name() const
{
    return QString::fromUtf8(szName, int(qstrnlen(szName, sizeof szName)));
}

SUBTITLE_CONF::SUBTITLE_CONF()
    : textColor(Qt::white)
    , backgroundColor(Qt::blue)
    , font(QStringLiteral("Arial Black"), 100)
{
}

SENCE_CONF::SENCE_CONF()
    : strPlanGroupName(QString::fromUtf8("预案组1"))
{
}

bool SENCE_CONF::operator==(const SENCE_CONF &other) const
{
    return nIndexScreenGroup == other.nIndexScreenGroup && id == other.id && strName == other.strName;
}
