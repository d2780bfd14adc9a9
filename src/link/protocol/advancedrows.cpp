/*
 * Maps the members of a parameter record to the table rows of the input and output pages through
 * one static table. A lookup scans that table for the entries whose kind on the asked side
 * matches, and returns the row, member index and member count of each. cellText() then takes such
 * a row together with a record and reads the values through member(). The table index doubles as
 * the member index, so the order of the entries ties these steps together.
 */
#include "advancedrows.h"

namespace {

using C = NODE_PARAM_CONF;
using Member = QString C::*;
using InKind = InputAdvancedKind;
using OutKind = OutputAdvancedKind;
namespace In = InputAdvancedRow;
namespace Out = OutputAdvancedRow;

// Negative, so it cannot equal a real reply kind; those start at 0 on both sides.
constexpr int kNone = -1;
// Scoped enums do not convert to int by themselves, and the table stores kinds as int so that
// kNone fits in the same column.
constexpr int in(InKind kind)
{
    return int(kind);
}
constexpr int out(OutKind kind)
{
    return int(kind);
}

// Every member of the record in declaration order, and the reply kind and row that
// show it on each side (kNone: the side does not show it). A rectangle row shows
// four members from its first one on.
struct Entry
{
    // A pointer to member names the field without a record; member() applies it to the record it
    // is given.
    Member member;
    int inputKind;
    int inputRow;
    int outputKind;
    int outputRow;
    // Entries that leave this out show a single member; the two rectangle rows set it to 4.
    int memberCount = 1;
};

// An entry's position is the index callers receive, so a new member belongs at its declared place
// and kParamMembers must grow with it. One entry too many fails to compile. One too few compiles,
// but leaves a zeroed entry that matches kind 0 on both sides and holds a null member pointer.
const Entry kEntries[AdvancedRows::kParamMembers] = {
    {&C::osdEnable, in(InKind::Osd), In::OsdEnable, kNone, kNone},
    {&C::osdName, in(InKind::Osd), In::OsdContent, kNone, kNone},
    {&C::osdSize, in(InKind::Osd), In::OsdFontSize, kNone, kNone},
    {&C::osdColor, in(InKind::Osd), In::OsdFontColour, kNone, kNone},
    {&C::osdX, in(InKind::Osd), In::OsdX, kNone, kNone},
    {&C::osdY, in(InKind::Osd), In::OsdY, kNone, kNone},
    {&C::kvmEnable, in(InKind::Kvm), In::KvmCoordinateMode, kNone, kNone},
    {&C::kvmChipModel, in(InKind::Kvm), In::KvmSingleControl, kNone, kNone},
    {&C::syncEnable, in(InKind::Sync), In::SyncEnable, kNone, kNone},
    {&C::syncMasterIp, in(InKind::Sync), In::SyncMasterIp, kNone, kNone},
    {&C::syncTime, in(InKind::Sync), In::SyncTimes, kNone, kNone},
    {&C::syncIpMap, in(InKind::Sync), In::SyncQueue, kNone, kNone},
    {&C::cropEnable, in(InKind::Crop), In::CropEnable, kNone, kNone},
    {&C::cropX, in(InKind::Crop), In::CropX, kNone, kNone},
    {&C::cropY, in(InKind::Crop), In::CropY, kNone, kNone},
    {&C::cropWidth, in(InKind::Crop), In::CropWidth, kNone, kNone},
    {&C::cropHeight, in(InKind::Crop), In::CropHeight, kNone, kNone},
    {&C::mcastLevel, in(InKind::Network), In::McastLevel, kNone, kNone},
    {&C::encoderTtl, in(InKind::Network), In::McastTtl, kNone, kNone},
    {&C::encoderFixMac, in(InKind::Network), In::FixedMac, kNone, kNone},
    {&C::lcdKind, in(InKind::Lcd), In::LcdKind, out(OutKind::Lcd), Out::LcdKind},
    {&C::lcdSmallStart, in(InKind::Lcd), In::LcdCustomShow, out(OutKind::Lcd), Out::LcdCustomShow},
    {&C::lcdSmallBuf, in(InKind::Lcd), In::LcdCustomText, out(OutKind::Lcd), Out::LcdCustomText},
    {&C::lcdCpu, in(InKind::Lcd), In::LcdCpu, out(OutKind::Lcd), Out::LcdCpu},
    {&C::lcdVideoInput, in(InKind::Lcd), In::LcdVi, out(OutKind::Lcd), Out::LcdVi},
    {&C::lcdNet, in(InKind::Lcd), In::LcdNet, out(OutKind::Lcd), Out::LcdNet},
    {&C::lcdSleepTime, in(InKind::Lcd), In::LcdInterval, out(OutKind::Lcd), Out::LcdInterval},
    {&C::lcdLed, in(InKind::Lcd), In::LcdLed, out(OutKind::Lcd), Out::LcdLed},
    {&C::hwName, in(InKind::HardwareName), In::ProductName, kNone, kNone},
    {&C::ctrlProtocol, kNone, kNone, out(OutKind::System), Out::Protocol},
    {&C::syncCompensation, kNone, kNone, out(OutKind::System), Out::SyncCoefficient},
    {&C::decoderFixMac, kNone, kNone, out(OutKind::System), Out::FixedMac},
    {&C::igmpReply, kNone, kNone, out(OutKind::System), Out::IgmpEnable},
    {&C::igmpSendInterval, kNone, kNone, out(OutKind::System), Out::IgmpInterval},
    {&C::decoderTtl, kNone, kNone, out(OutKind::System), Out::McastTtl},
    {&C::osdDebug, kNone, kNone, out(OutKind::System), Out::IpShowMode},
    {&C::baseMapMode, kNone, kNone, out(OutKind::BaseMap), Out::BaseMapMode},
    {&C::backgroundColour, kNone, kNone, out(OutKind::BaseMap), Out::BackgroundColour},
    {&C::picturePath, kNone, kNone, out(OutKind::BaseMap), Out::BaseMapName},
    {&C::pictureX, kNone, kNone, out(OutKind::BaseMap), Out::BaseMapSize, 4},
    {&C::pictureY, kNone, kNone, kNone, kNone},
    {&C::pictureWidth, kNone, kNone, kNone, kNone},
    {&C::pictureHeight, kNone, kNone, kNone, kNone},
    {&C::pictureCropX, kNone, kNone, out(OutKind::BaseMap), Out::BaseMapCrop, 4},
    {&C::pictureCropY, kNone, kNone, kNone, kNone},
    {&C::pictureCropWidth, kNone, kNone, kNone, kNone},
    {&C::pictureCropHeight, kNone, kNone, kNone, kNone},
    {&C::luma, kNone, kNone, out(OutKind::Colour), Out::Luma},
    {&C::contrast, kNone, kNone, out(OutKind::Colour), Out::Contrast},
    {&C::hue, kNone, kNone, out(OutKind::Colour), Out::Hue},
    {&C::saturation, kNone, kNone, out(OutKind::Colour), Out::Saturation},
    {&C::tickAuto, kNone, kNone, out(OutKind::Colour), Out::AutoElection},
    {&C::tickModule, kNone, kNone, out(OutKind::Colour), Out::MasterSlave},
    {&C::rs232Enable, in(InKind::Peripheral), In::Rs232Enable, out(OutKind::Peripheral), Out::Rs232Enable},
    {&C::rs232Baud, in(InKind::Peripheral), In::Rs232Baud, out(OutKind::Peripheral), Out::Rs232Baud},
    {&C::rs232DataBits, in(InKind::Peripheral), In::Rs232DataBits, out(OutKind::Peripheral), Out::Rs232DataBits},
    {&C::rs232StopBits, in(InKind::Peripheral), In::Rs232StopBits, out(OutKind::Peripheral), Out::Rs232StopBits},
    {&C::rs232Parity, in(InKind::Peripheral), In::Rs232Parity, out(OutKind::Peripheral), Out::Rs232Parity},
    {&C::ioMode, in(InKind::Peripheral), In::IoMode, out(OutKind::Peripheral), Out::IoMode},
    {&C::irReceive, in(InKind::Peripheral), In::IrReceive, out(OutKind::Peripheral), Out::IrReceive},
    {&C::irSend, in(InKind::Peripheral), In::IrSend, out(OutKind::Peripheral), Out::IrSend},
};

// Output kind 2 gives five rows: members 36, 37 and 38 singly, then 39 and 43 with a count of 4.
// Members 40 to 42 and 44 to 46 carry kNone, so they get no row of their own and appear only
// through the rectangle's first member. Rows come out in member order, which need not be the order
// on the page.
QList<AdvancedRow> rowsOf(bool input, int kind)
{
    QList<AdvancedRow> rows;
    // Without this check, a kind of -1 would match every entry the side does not show and return
    // rows numbered -1.
    if (kind == kNone)
        return rows;
    for (int i = 0; i < AdvancedRows::kParamMembers; ++i) {
        const Entry &e = kEntries[i];
        // The same member can sit under different kinds: the LCD members 20 to 27 answer to kind 5
        // for input and kind 1 for output, each with that side's row number.
        if ((input ? e.inputKind : e.outputKind) == kind)
            rows.append({input ? e.inputRow : e.outputRow, i, e.memberCount});
    }
    return rows;
}

} // namespace

QList<AdvancedRow> AdvancedRows::inputRows(int kind)
{
    return rowsOf(true, kind);
}

QList<AdvancedRow> AdvancedRows::outputRows(int kind)
{
    return rowsOf(false, kind);
}

QString AdvancedRows::member(const NODE_PARAM_CONF &conf, int index)
{
    // The index may come from a caller's own row, so it is checked before it reaches the table.
    if (index < 0 || index >= kParamMembers)
        return QString();
    // Indexing and member access bind tighter than the .* operator, so the table entry is resolved
    // first and then applied to conf.
    return conf.*kEntries[index].member;
}

// For the size row, firstMember is 39, so members 39 to 42 are joined: "10", "20", "640" and "360"
// become "X: 10 Y: 20 W: 640 H: 360". An empty member leaves its label with nothing behind it. A
// count other than 4 shows the first member alone.
QString AdvancedRows::cellText(const NODE_PARAM_CONF &conf, const AdvancedRow &row)
{
    if (row.memberCount == 4) {
        // One pass: a member holding "%1" must not be filled again.
        const QString parts[4] = {member(conf, row.firstMember), member(conf, row.firstMember + 1),
                                  member(conf, row.firstMember + 2), member(conf, row.firstMember + 3)};
        return QStringLiteral("X: ") + parts[0] + QStringLiteral(" Y: ") + parts[1] + QStringLiteral(" W: ") + parts[2]
               + QStringLiteral(" H: ") + parts[3];
    }
    return member(conf, row.firstMember);
}
