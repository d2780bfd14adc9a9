#ifndef PARAMETERROWS_H
#define PARAMETERROWS_H

#include <QString>
#include <QVector>

#include <vector>

// The rows of the four parameter tables of a node settings page, for both sides.
// Commands, reply writers and queries address a row by its number (position in its
// table, header rows included), never by its label: the enums below are those numbers.

// Page 0, both sides.
namespace NetworkRow {
enum : int { KeyboardId, Name, Ip, SubnetMask, Gateway, Mac, Location, Count };
}

// Page 1, input side.
namespace InputVideoRow {
enum : int {
    Interface, VideoInfo, Edid, InputMode, InputFormat,
    MainResolution, MainCodec, MainFrameRate, MainQuality,
    Sub1Resolution, Sub1Codec, Sub1FrameRate, Sub1Quality,
    Sub2Resolution, Sub2Codec, Sub2FrameRate, Sub2Quality,
    RtspMain, RtspSub, Count
};
}

// Page 1, output side.
namespace OutputVideoRow {
enum : int {
    Interface, MaxDecodeResolution, DecodeChannels, OutputResolution, OutputFormat,
    ForceOutput, ColorSpace, KvmEnable, MasterSlave, AutoElection, WallUuid, Count
};
}

// Page 2: the input side has rows 0 to 2, the output side 0 to 3.
namespace AudioRow {
enum : int { Interface, InputMode, OutputMode, Volume };
constexpr int kInputCount = 3;
constexpr int kOutputCount = 4;
}

// Page 3, input side.
namespace InputAdvancedRow {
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
}

// Page 3, output side.
namespace OutputAdvancedRow {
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
}

namespace ParameterRows {

// The pages of the stacked widget.
enum Page : int { NetworkPage = 0, VideoPage = 1, AudioPage = 2, AdvancedPage = 3, PageCount = 4 };

// Translation context of every label and translated choice.
constexpr char kContext[] = "InputOutputSettingsWidget";

enum class Editor {
    None,
    Combo,          // fixed choices
    HistoryCombo,   // MyComboBox, no preset items
    SpinBox,
    LineEdit,
    AddressEditor,  // four spin boxes 0..255
    RectEditor,     // X, Y, W, H spin boxes 0..9999
    Button,
    ColourButton,
    Slider          // CustomizeVolumeSlider
};

struct Choice
{
    const char *text;
    bool translated;
    const char *data;       // Qt::UserRole data, or null
};

struct Row
{
    const char *label = "";
    bool header = false;
    bool tick = false;
    bool hidden = false;
    Editor editor = Editor::None;
    std::vector<Choice> choices;
    int minimum = 0;
    int maximum = 0;
    bool clearButton = false;       // line edit
    bool ipValidator = false;       // line edit
    const char *inputMask = nullptr;
    const char *objectName = nullptr;   // buttons
    const char *buttonText = nullptr;   // translated
    const char *initialValue = nullptr; // column 1 before any answer
};

// The rows of a page for a side, in table order.
QVector<Row> rows(int page, bool input);

// A row's label or a choice in the active language.
QString labelText(const Row &row);
QString choiceText(const Choice &choice);

} // namespace ParameterRows

#endif // PARAMETERROWS_H
