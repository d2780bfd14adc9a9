#ifndef PROTOCOLCONSTANTS_H
#define PROTOCOLCONSTANTS_H

#include <QString>
#include <QtGlobal>

// Ports, multicast groups and fixed words of the device protocols. They are written
// here once; the link, the wall and the pages name them, never their values.
namespace Protocol {

// The client's own port: the link's socket is bound to it and every reply comes back
// to it. Decoders take their wall and configuration commands on the same port.
constexpr quint16 kLinkPort = 41234;
constexpr quint16 kWallPort = kLinkPort;
constexpr quint16 kDecoderConfigPort = kLinkPort;
// JSON configuration (and "[RESET]") of the encoders.
constexpr quint16 kEncoderConfigPort = 12345;

// Discovery: input nodes hear the plain request on 11 and the cross-network one on
// 3701; output nodes hear both on 3700.
constexpr quint16 kInputFindPort = 11;
constexpr quint16 kInputCrossNetworkFindPort = 3701;
constexpr quint16 kOutputFindPort = 3700;

// Side services of a node.
constexpr quint16 kPeripheralServicePort = 16123; // "setUart", "setIO", "setIR", "reply", "del"
constexpr quint16 kLcdServicePort = 16124;        // "replyoled"
constexpr quint16 kKvmServicePort = 41302;        // "getKvmInfo"
constexpr quint16 kOsdServicePort = 41237;        // "delini"

// Peripheral pass-through of the operator console.
constexpr quint16 kRs232PassPort = 16232;
constexpr quint16 kIrPassPort = 16457;
constexpr quint16 kIoPassPort = 16458;

// Picture upload: every transfer leaves from one local port to the node's TFTP server.
constexpr quint16 kTftpServerPort = 69;
constexpr quint16 kTftpLocalPort = 6666;

// Group the decoders of every wall listen to, and the group of discovery.
inline QString wallGroup()
{
    return QStringLiteral("224.168.1.1");
}
inline QString discoveryGroup()
{
    return QStringLiteral("239.255.255.250");
}

// Scan modes of a side (FHelper::inputScanMode, FHelper::outputScanMode).
constexpr int kScanNormal = 1;
constexpr int kScanCrossNetwork = 2;

// Discovery requests; the cross-network one names the port the answers come back to.
inline QString findRequest()
{
    return QStringLiteral("FIND_NODE_UNI");
}
inline QString findRequestCrossNetwork()
{
    return QStringLiteral("FIND_NODE_MULTICAST:%1").arg(kLinkPort);
}
// The reply address a cross-network query carries in its JSON: the link's group and port.
inline QString crossNetworkReplyAddress()
{
    return QStringLiteral("%1@%2").arg(wallGroup()).arg(kLinkPort);
}

// Plain words of the side services and the reboot.
inline QString peripheralQueryWord()
{
    return QStringLiteral("reply");
}
inline QString peripheralDeleteWord()
{
    return QStringLiteral("del");
}
inline QString lcdQueryWord()
{
    return QStringLiteral("replyoled");
}
inline QString kvmQueryWord()
{
    return QStringLiteral("getKvmInfo");
}
inline QString rebootWord()
{
    return QStringLiteral("[RESET]");
}

// Markers by which the link tells replies apart: the section tags of the node
// configuration replies, the key of the untagged peripheral reply and the names of
// the wall reports.
constexpr char kNetTag[] = "[net]";
constexpr char kVencTag[] = "[venc]";
constexpr char kSoftwareTag[] = "[software]";
constexpr char kMediaScodeTag[] = "[media.scode]";
constexpr char kSysMsgTag[] = "[sys_msg]";
constexpr char kSerialTag[] = "[serial]";
constexpr char kOledTag[] = "[oled]";
constexpr char kPeripheralKey[] = "k232uartspeed";
constexpr char kGetWindowsReport[] = "GetWindows";
constexpr char kCallSceneReport[] = "CallScene";
constexpr char kGetSceneNamesReport[] = "GetSceneNames";

// The two kinds of node; each has its own configuration port, discovery port and page.
enum class NodeSide { Input, Output };

inline quint16 configPort(NodeSide side)
{
    return side == NodeSide::Input ? kEncoderConfigPort : kDecoderConfigPort;
}

// Where a discovery request of a side and mode goes; 0 for a mode that sends nothing.
inline quint16 findPort(NodeSide side, int mode)
{
    if (mode != kScanNormal && mode != kScanCrossNetwork)
        return 0;
    if (side == NodeSide::Output)
        return kOutputFindPort;
    return mode == kScanNormal ? kInputFindPort : kInputCrossNetworkFindPort;
}

// The request text of a mode; empty for a mode that sends nothing.
inline QString findRequest(int mode)
{
    if (mode == kScanNormal)
        return findRequest();
    if (mode == kScanCrossNetwork)
        return findRequestCrossNetwork();
    return QString();
}

} // namespace Protocol

#endif // PROTOCOLCONSTANTS_H
