#ifndef NODEROWS_H
#define NODEROWS_H

// The parameter pages of a node settings page and the rows of their four tables, for
// both sides. Commands, reply writers, queries and the pages name a row only through
// these enums: a row's value is its position in its table, header rows included, and
// the row table of the node pages lays its rows out in this order.

// The pages of the stacked widget.
namespace NodePage {
enum : int { Network, Video, Audio, Advanced, Count };
}

// Network page, both sides.
namespace NetworkRow {
enum : int { KeyboardId, Name, Ip, SubnetMask, Gateway, Mac, Location, Count };
}

// Video page, input side.
namespace InputVideoRow {
// clang-format off
enum : int {
    Interface, VideoInfo, Edid, InputMode, InputFormat,
    MainResolution, MainCodec, MainFrameRate, MainQuality,
    Sub1Resolution, Sub1Codec, Sub1FrameRate, Sub1Quality,
    Sub2Resolution, Sub2Codec, Sub2FrameRate, Sub2Quality,
    RtspMain, RtspSub, Count
};
// clang-format on
} // namespace InputVideoRow

// Video page, output side.
namespace OutputVideoRow {
// clang-format off
enum : int {
    Interface, MaxDecodeResolution, DecodeChannels, OutputResolution, OutputFormat,
    ForceOutput, ColorSpace, KvmEnable, MasterSlave, AutoElection, WallUuid, Count
};
// clang-format on
} // namespace OutputVideoRow

// Audio page: the input side has the rows up to OutputMode, the output side Volume too.
namespace AudioRow {
enum : int { Interface, InputMode, OutputMode, Volume };
constexpr int kInputCount = OutputMode + 1;
constexpr int kOutputCount = Volume + 1;
} // namespace AudioRow

// Advanced page, input side.
namespace InputAdvancedRow {
// clang-format off
enum : int {
    OsdHeader, OsdEnable, OsdContent, OsdFontSize, OsdFontColour, OsdX, OsdY,
    KvmHeader, KvmCoordinateMode, KvmSingleControl,
    SyncHeader, SyncEnable, SyncMasterIp, SyncTimes, SyncQueue,
    CropHeader, CropEnable, CropX, CropY, CropWidth, CropHeight,
    NetHeader, McastLevel, McastTtl, FixedMac,
    LcdHeader, LcdKind, LcdCustomShow, LcdCustomText, LcdCpu, LcdVi, LcdNet, LcdInterval, LcdLed,
    SystemHeader, ProductName, MasterSlave,
    ConfigHeader, ConfigExport, ConfigImport, ConfigDistribute,
    Rs232Header, Rs232Enable, Rs232Baud, Rs232DataBits, Rs232StopBits, Rs232Parity,
    IoHeader, IoMode,
    IrHeader, IrReceive, IrSend,
    Count
};
// clang-format on
} // namespace InputAdvancedRow

// Advanced page, output side.
namespace OutputAdvancedRow {
// clang-format off
enum : int {
    AdvancedHeader, Protocol, SyncCoefficient, FixedMac, IgmpEnable, IgmpInterval, McastTtl, IpShowMode,
    LcdHeader, LcdKind, LcdCustomShow, LcdCustomText, LcdCpu, LcdVi, LcdNet, LcdInterval, LcdLed,
    BaseMapHeader, BaseMapMode, BackgroundColour, BaseMapName, BaseMapSize, BaseMapCrop, SelectFile, UploadFile,
    ColourHeader, Luma, Contrast, Hue, Saturation, RestoreColours,
    SystemHeader, ProductName, SysMsg,
    GlobalConfigHeader, ConfigExport, ConfigHeader, ConfigImport, ConfigDistribute,
    MasterSlaveHeader, AutoElection, MasterSlave,
    Rs232Header, Rs232Enable, Rs232Baud, Rs232DataBits, Rs232StopBits, Rs232Parity,
    IoHeader, IoMode,
    IrHeader, IrReceive, IrSend,
    Count
};
// clang-format on
} // namespace OutputAdvancedRow

#endif // NODEROWS_H
