#ifndef VELKORA_FUZZ_TARGETS_H
#define VELKORA_FUZZ_TARGETS_H

// One entry per reply parser, shared by the libFuzzer programs (fuzz/) and by the
// replay of the committed corpus in the ordinary test suite. Each entry takes any
// bytes, runs the parser as the link does (the datagram decoded as UTF-8) and checks
// a few properties that must hold for every input; false means a property broke.

#include "ipv4address.h"
#include "nodediscovery.h"
#include "nodereply.h"
#include "protocol/configreplies.h"
#include "protocol/wallcommands.h"
#include "protocol/wallreplies.h"
#include "streamplan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstring>

namespace FuzzTargets {

// One target: its name (as the fuzz program and the seed folder are called) and the
// check of one input.
struct Target
{
    const char *name;
    bool (*run)(const QByteArray &);
};

// The targets of one set, for the fuzz programs to pick one by name and the corpus
// replay to run them all.
class Targets
{
public:
    template <int N>
    explicit Targets(const Target (&all)[N])
        : m_all(all)
        , m_count(N)
    {
    }

    const Target *begin() const { return m_all; }
    const Target *end() const { return m_all + m_count; }
    int size() const { return m_count; }

    // The target called name; nullptr when the set has none.
    const Target *named(const char *name) const
    {
        for (const Target &target : *this) {
            if (std::strcmp(target.name, name) == 0)
                return &target;
        }
        return nullptr;
    }

private:
    const Target *m_all;
    int m_count;
};

inline bool hasWallSyntax(const QString &text)
{
    for (QChar c : text) {
        if (c == QLatin1Char(';') || c == QLatin1Char(',') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            return true;
    }
    return false;
}

// Discovery answers (JSON).
inline bool discovery(const QByteArray &data)
{
    NODE_INFO info;
    bool isPublic = false;
    if (NodeDiscovery::parseNodeInfo(data, &info, &isPublic)) {
        if (NodeDiscovery::scanRow(info).size() != 6 || NodeDiscovery::wallEditorRow(info).size() != 3)
            return false;
        // The plain form of an address names the same address and is its own plain form.
        quint32 named = 0;
        if (Ipv4Address::parse(info.node_ip, &named)) {
            const QString plain = Ipv4Address::canonical(info.node_ip);
            quint32 again = 0;
            if (!Ipv4Address::parse(plain, &again) || again != named || Ipv4Address::canonical(plain) != plain)
                return false;
            if (NodeDiscovery::isFromOwnAddress(info, QHostAddress(named)) != true)
                return false;
        }
        Ipv4Address::canonicalUrl(info.node_name);
    }
    return true;
}

// The INI-style configuration replies and the "[media.scode]" fields.
inline bool configReplies(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data);
    const ConfigReplies::NetReply net = ConfigReplies::parseNet(text);
    if (net.valid && net.fields.size() != 5)
        return false;
    ConfigReplies::parseSysMsg(text);
    const ConfigReplies::VencReply venc = ConfigReplies::parseVenc(text);
    if (venc.valid) {
        const StreamMulticastPlan plan = StreamMulticastPlan::forAddress(QStringLiteral("192.168.12.34"));
        const ConfigReplies::PlanCheck check = ConfigReplies::checkStreamPlan(venc.streams, plan);
        if (check.corrected.mainPort != plan.mainPort || check.corrected.sub1Port != plan.sub1Port
            || check.corrected.sub0Ip != plan.mainIp || check.corrections.size() > 3)
            return false;
        for (const int port : {venc.streams.mainPort, venc.streams.snapPort})
            if (port < 0 || port > 65535)
                return false;
        // A reported address used as a node address must not break the plan either.
        StreamMulticastPlan::forAddress(venc.streams.mainIp);
    }
    ConfigReplies::parseSoftware(text);
    NODE_PARAM_CONF param;
    ConfigReplies::parseSerial(text, &param);
    ConfigReplies::parseOled(text, &param);
    const ConfigReplies::MediaScodeReply scode = ConfigReplies::parseMediaScode(text);
    if (scode.valid)
        ConfigReplies::decoderNeedsRelease(scode.wallId, scode.wallId, text.split(QLatin1Char('\n')));
    for (const char *tag : {"[net]", "[sys_msg]", "[venc]", "[software]", "[serial]", "[oled]"}) {
        const NodeIniReply reply = NodeIniReply::section(text, QLatin1String(tag));
        if (reply.isValid() && !reply.lines().isEmpty())
            reply.value(reply.lines().first());
    }
    return true;
}

// The untagged RS232, IO and IR key lines.
inline bool peripheral(const QByteArray &data)
{
    const NODE_PARAM_CONF param = ConfigReplies::parsePeripheral(QString::fromUtf8(data));
    return !param.rs232Enable.isEmpty() && !param.ioMode.isEmpty() && !param.irReceive.isEmpty()
           && !param.irSend.isEmpty();
}

// "GetWindows" reports; also a layout built around the bytes as a stream URL must
// read back as exactly that one window.
inline bool getWindows(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data);
    const WallReplies::WindowReport report = WallReplies::parseWindowReport(text);
    SUB_CARD_CONF source;
    source.nIndexCard = 3;
    source.mainStream = QStringLiteral("rtsp://10.0.0.9/0");
    source.subStream = QStringLiteral("rtsp://10.0.0.9/1");
    for (const WallReplies::WindowReportEntry &entry : report.entries) {
        const StreamMulticastPlan plan = StreamMulticastPlan::forAddress(entry.sourceIp);
        SUB_CARD_CONF planned = source;
        planned.node_mMcastPort = plan.mainPort;
        planned.node_s0McastPort = plan.sub0Port;
        WallReplies::windowFromEntry(entry, report.wallId, source, planned, QStringLiteral("10.0.0.50"));
    }

    const QString url = WallCommands::freeText(text);
    const QString layout = WallCommands::setWindows(
        600001, {WallCommands::windowSourceUrlEntry(QStringLiteral("10.0.0.1"), text, 1, 2, 3, 4)});
    const WallReplies::WindowReport back = WallReplies::parseWindowReport(layout);
    return back.valid && back.wallId == 600001 && back.entries.size() == 1 && back.entries.first().stream == url
           && back.entries.first().sourceIp == QLatin1String("10.0.0.1") && back.entries.first().height == 4;
}

// "CallScene" reports.
inline bool callScene(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data);
    const WallReplies::SceneReport report = WallReplies::parseSceneReport(text);
    if (report.valid && text.count(QLatin1Char(';')) < 2)
        return false;
    return true;
}

// "GetSceneNames" replies; also a scene name made of the bytes must come back whole,
// and a subtitle of the bytes must keep the command's shape.
inline bool sceneNames(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data);
    const QList<WallReplies::SceneName> names = WallReplies::parseSceneNames(text);
    for (const WallReplies::SceneName &scene : names) {
        if (scene.name.isEmpty())
            return false;
    }

    const QString name = WallCommands::freeText(text);
    if (hasWallSyntax(name))
        return false;
    const QList<WallReplies::SceneName> back = WallReplies::parseSceneNames(QStringLiteral("{GetSceneNames;7;12,")
                                                                            + name + QLatin1Char('}'));
    if (!name.isEmpty() && (back.size() != 1 || back.first().id != 12 || back.first().name != name))
        return false;

    WallCommands::SubtitleOsd osd;
    osd.wallId = 7;
    osd.text = text;
    osd.backgroundColour = text;
    osd.textColour = text;
    osd.direction = text;
    const QString command = WallCommands::subtitleOsd(osd);
    return command.count(QLatin1Char(';')) == 4 && command.count(QLatin1Char(',')) == 7
           && command.count(QLatin1Char('{')) == 1 && command.count(QLatin1Char('}')) == 1;
}

inline const Targets &targets()
{
    static const Target all[] = {
        {"discovery", &discovery},   {"configreplies", &configReplies}, {"peripheral", &peripheral},
        {"getwindows", &getWindows}, {"callscene", &callScene},         {"scenenames", &sceneNames},
    };
    static const Targets set(all);
    return set;
}

} // namespace FuzzTargets

#endif // VELKORA_FUZZ_TARGETS_H
