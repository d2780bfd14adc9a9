#include "advancedrows.h"

namespace {

struct Span
{
    int kind;
    int firstRow;
    int firstMember;
    int count;          // consecutive members, one row each
    int memberCount;    // members per row: 1, or 4 for a rectangle row
};

// Input page: kind, first row, first member, rows.
const Span kInputSpans[] = {
    {0, 1, 0, 6, 1},
    {1, 8, 6, 2, 1},
    {2, 11, 8, 4, 1},
    {3, 16, 12, 5, 1},
    {4, 22, 17, 3, 1},
    {5, 26, 20, 8, 1},
    {6, 35, 28, 1, 1},
    {7, 42, 53, 5, 1},
    {7, 48, 58, 1, 1},
    {7, 50, 59, 1, 1},
    {7, 51, 60, 1, 1},
};

// Output page.
const Span kOutputSpans[] = {
    {0, 1, 29, 7, 1},
    {1, 9, 20, 8, 1},
    {2, 18, 36, 3, 1},
    {2, 21, 39, 1, 4},
    {2, 22, 43, 1, 4},
    {3, 26, 47, 4, 1},
    {3, 40, 51, 2, 1},
    {4, 43, 53, 5, 1},
    {4, 49, 58, 1, 1},
    {4, 51, 59, 1, 1},
    {4, 52, 60, 1, 1},
};

template <int N>
QList<AdvancedRow> rowsOf(const Span (&spans)[N], int kind)
{
    QList<AdvancedRow> rows;
    for (const Span &s : spans) {
        if (s.kind != kind)
            continue;
        for (int i = 0; i < s.count; ++i)
            rows.append({s.firstRow + i, s.firstMember + i * s.memberCount, s.memberCount});
    }
    return rows;
}

using Member = QString NODE_PARAM_CONF::*;
const Member kMembers[AdvancedRows::kParamMembers] = {
    &NODE_PARAM_CONF::osdEnable, &NODE_PARAM_CONF::osdName, &NODE_PARAM_CONF::osdSize,
    &NODE_PARAM_CONF::osdColor, &NODE_PARAM_CONF::osdX, &NODE_PARAM_CONF::osdY,
    &NODE_PARAM_CONF::kvmEnable, &NODE_PARAM_CONF::kvmChipModel,
    &NODE_PARAM_CONF::syncEnable, &NODE_PARAM_CONF::syncMasterIp, &NODE_PARAM_CONF::syncTime,
    &NODE_PARAM_CONF::syncIpMap,
    &NODE_PARAM_CONF::cropEnable, &NODE_PARAM_CONF::cropX, &NODE_PARAM_CONF::cropY,
    &NODE_PARAM_CONF::cropWidth, &NODE_PARAM_CONF::cropHeight,
    &NODE_PARAM_CONF::mcastLevel, &NODE_PARAM_CONF::encoderTtl, &NODE_PARAM_CONF::encoderFixMac,
    &NODE_PARAM_CONF::lcdKind, &NODE_PARAM_CONF::lcdSmallStart, &NODE_PARAM_CONF::lcdSmallBuf,
    &NODE_PARAM_CONF::lcdCpu, &NODE_PARAM_CONF::lcdVideoInput, &NODE_PARAM_CONF::lcdNet,
    &NODE_PARAM_CONF::lcdSleepTime, &NODE_PARAM_CONF::lcdLed,
    &NODE_PARAM_CONF::hwName,
    &NODE_PARAM_CONF::ctrlProtocol, &NODE_PARAM_CONF::syncCompensation, &NODE_PARAM_CONF::decoderFixMac,
    &NODE_PARAM_CONF::igmpReply, &NODE_PARAM_CONF::igmpSendInterval, &NODE_PARAM_CONF::decoderTtl,
    &NODE_PARAM_CONF::osdDebug,
    &NODE_PARAM_CONF::baseMapMode, &NODE_PARAM_CONF::backgroundColour, &NODE_PARAM_CONF::picturePath,
    &NODE_PARAM_CONF::pictureX, &NODE_PARAM_CONF::pictureY, &NODE_PARAM_CONF::pictureWidth,
    &NODE_PARAM_CONF::pictureHeight,
    &NODE_PARAM_CONF::pictureCropX, &NODE_PARAM_CONF::pictureCropY, &NODE_PARAM_CONF::pictureCropWidth,
    &NODE_PARAM_CONF::pictureCropHeight,
    &NODE_PARAM_CONF::luma, &NODE_PARAM_CONF::contrast, &NODE_PARAM_CONF::hue, &NODE_PARAM_CONF::saturation,
    &NODE_PARAM_CONF::tickAuto, &NODE_PARAM_CONF::tickModule,
    &NODE_PARAM_CONF::rs232Enable, &NODE_PARAM_CONF::rs232Baud, &NODE_PARAM_CONF::rs232DataBits,
    &NODE_PARAM_CONF::rs232StopBits, &NODE_PARAM_CONF::rs232Parity, &NODE_PARAM_CONF::ioMode,
    &NODE_PARAM_CONF::irReceive, &NODE_PARAM_CONF::irSend,
};

} // namespace

QList<AdvancedRow> AdvancedRows::inputRows(int kind)
{
    return rowsOf(kInputSpans, kind);
}

QList<AdvancedRow> AdvancedRows::outputRows(int kind)
{
    return rowsOf(kOutputSpans, kind);
}

QString AdvancedRows::member(const NODE_PARAM_CONF &conf, int index)
{
    if (index < 0 || index >= kParamMembers)
        return QString();
    return conf.*kMembers[index];
}

QString AdvancedRows::cellText(const NODE_PARAM_CONF &conf, const AdvancedRow &row)
{
    if (row.memberCount == 4) {
        // One pass: a member holding "%1" must not be filled again.
        const QString parts[4] = {member(conf, row.firstMember), member(conf, row.firstMember + 1),
                                  member(conf, row.firstMember + 2), member(conf, row.firstMember + 3)};
        return QStringLiteral("X: ") + parts[0] + QStringLiteral(" Y: ") + parts[1] + QStringLiteral(" W: ")
               + parts[2] + QStringLiteral(" H: ") + parts[3];
    }
    return member(conf, row.firstMember);
}
