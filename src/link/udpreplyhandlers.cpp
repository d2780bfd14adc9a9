// Reply handlers of the wall protocol reports and the node configuration replies.
// The dispatch in UdpCommunication::dispatch() reaches each of them by its marker.
// The texts are read by the pure parsers of protocol/; the handlers only hand the
// results to the registry, the wall side and the node pages.

#include "udpcommunication.h"

#include "datagramlog.h"
#include "decoderrelease.h"
#include "fhelper.h"
#include "ipv4address.h"
#include "linkpeers.h"
#include "msubcardmanage.h"
#include "protocol/configreplies.h"
#include "protocol/encodercommands.h"
#include "protocol/wallcommands.h"
#include "protocol/wallreplies.h"
#include "streamplan.h"

#include <QDebug>

namespace {
// A wall's decoder stores scenes numbered 1..128.
constexpr int kSceneNumbers = 128;
} // namespace

bool UdpCommunication::isQueriedSender() const
{
    if (!bQuery || queryNodeIp.isEmpty())
        return false;
    const QString sender = senderAddress.toString();
    if (sender == queryNodeIp)
        return true;
    quint32 a = 0;
    quint32 b = 0;
    return Ipv4Address::parse(sender, &a) && Ipv4Address::parse(queryNodeIp, &b) && a == b;
}

bool UdpCommunication::isCurrentWallSender(const QString &wallIdText, int group) const
{
    LinkWallPeer *wallPeer = Peers<LinkWallPeer>::get();
    if (!wallPeer)
        return false;
    const SCREEN_MAP_CONF wall = wallPeer->getSpliceWallConf(group);
    bool ok = false;
    const int wallId = wallIdText.trimmed().toInt(&ok);
    if (!ok || wallId != wall.nSpliceUuid)
        return false;
    bool v4 = false;
    const quint32 raw = senderAddress.toIPv4Address(&v4);
    const QString sender = v4 ? Ipv4Address::fromValue(raw) : senderAddress.toString();
    QStringList bound = wall.bindIpList;
    bound << wall.nBindIp << wall.allBindIpList;
    for (const QString &ip : qAsConst(bound)) {
        if (Ipv4Address::same(ip, sender))
            return true;
    }
    return false;
}

// "GetWindows": the window report of a decoder.
void UdpCommunication::getOpenWindows(QString text)
{
    const QString sender = senderAddress.toString();
    qDebug() << "UdpCommunication::getOpenWindows---"
             << "返回节点IP: " << sender << "返回节点端口: " << senderPort
             << "收到开窗数据 = " << DatagramLog::cut(text);
    const WallReplies::WindowReport report = WallReplies::parseWindowReport(text);
    if (!report.valid)
        return;
    qDebug() << "UdpCommunication::getOpenWindows---"
             << "uuid = " << DatagramLog::cut(report.wallIdText);

    // The windows land in the group the home page shows when the report arrives. A
    // report that comes in late, after the operator switched groups, therefore fills
    // the new group; the reports carry no group of their own to check against.
    LinkConsolePeer *console = Peers<LinkConsolePeer>::get();
    const int group = console ? console->currentGroupIndex() : 1;
    MSubCardManage *registry = MSubCardManage::getInstance();
    if (report.entries.size() > DatagramLog::kLoggedEntries)
        qDebug() << "UdpCommunication::getOpenWindows---" << DatagramLog::entriesNotLogged(report.entries.size());
    // More windows than the view can show are never drawn: they are not even read.
    QList<WINDOW_CONF> windows;
    for (const WallReplies::WindowReportEntry &entry : report.entries) {
        if (windows.size() >= kWallWindowPoolSize)
            break;
        const SUB_CARD_CONF source = registry->getInputCardConfByIp(entry.sourceIp);
        const SUB_CARD_CONF plan = entry.stream.contains(QLatin1String("udp://"))
                                       ? registry->calculateMulticastData(source.node_ip)
                                       : SUB_CARD_CONF();
        windows << WallReplies::windowFromEntry(entry, report.wallId, source, plan, sender);
        if (windows.size() <= DatagramLog::kLoggedEntries)
            qDebug() << "UdpCommunication::getOpenWindows---"
                     << "strOpenWindowsList.value(i) = " << DatagramLog::cut(entry.sourceIp)
                     << DatagramLog::cut(entry.stream) << entry.x << entry.y << entry.width << entry.height;
    }
    // The report takes the place of what this decoder reported before, so repeats
    // and floods cannot pile up in the wall model.
    LinkWallPeer *wall = Peers<LinkWallPeer>::get();
    const int kept = wall ? wall->replaceReportedWindows(group, sender, windows) : 0;
    if (wall && kept < report.entries.size())
        qWarning() << "UdpCommunication::getOpenWindows---kept" << kept << "of" << report.entries.size()
                   << "windows reported by" << sender << "for group" << group << "; the rest dropped";
    refreshWindowTimer.start(800);
}

// "CallScene": a scene called by a decoder's own scene tour.
void UdpCommunication::setCurrentRoundScene(QString text)
{
    if (bRoundBusy)
        return;
    const WallReplies::SceneReport report = WallReplies::parseSceneReport(text);
    if (!report.valid)
        return;
    LinkConsolePeer *console = Peers<LinkConsolePeer>::get();
    LinkWallPeer *wall = Peers<LinkWallPeer>::get();
    if (!console || !wall)
        return;
    const int n = report.sceneId;
    const int group = console->currentGroupIndex();
    qDebug() << "UdpCommunication::setCurrentRoundScene---uuid = " << DatagramLog::cut(report.wallIdText)
             << "id = " << n;
    // Any host could otherwise switch the console's controls off.
    if (!isCurrentWallSender(report.wallIdText, group)) {
        qDebug() << "UdpCommunication::setCurrentRoundScene---not from the current wall's decoders:"
                 << senderAddress.toString();
        return;
    }
    const int sceneGroup = wall->getSceneGroup(n);
    qDebug() << "UdpCommunication::setCurrentRoundScene---curGroupIndex = " << group
             << "curSceneGroupIndex = " << sceneGroup;
    if (sceneGroup == 0 || sceneGroup != group)
        return;
    const int row = console->selectSceneRow(n);
    if (row < 0 || row == nLastSceneRow)
        return;
    nLastSceneRow = row;
    // The pages may go away during the calls below: look them up each time.
    if (LinkWallPeer *w = Peers<LinkWallPeer>::get())
        w->setGroupPolling(group, true);
    if (LinkConsolePeer *c = Peers<LinkConsolePeer>::get()) {
        c->setSceneControlsDisabled(true);
        c->setTopToolbarEnabled(false);
    }
    if (LinkWallPeer *w = Peers<LinkWallPeer>::get()) {
        w->setWallViewEnabled(false);
        const bool polling = w->isGroupPolling(group);
        qDebug() << "UdpCommunication::setCurrentRoundScene---"
                 << "当前分组场景是否在轮巡: " << polling;
        if (polling) {
            // A tour calls a scene every few seconds; a flood of reports would
            // otherwise send a query (and pause to clear the view) for each one.
            if (m_windowQueryGroup == group)
                m_windowQueryPending = true;
            else
                queryTourWindows(group);
        }
    }
}

void UdpCommunication::queryTourWindows(int group)
{
    m_windowQueryGroup = group;
    m_windowQueryPending = false;
    windowQueryTimer.start();
    if (LinkWallPeer *w = Peers<LinkWallPeer>::get())
        w->clearWindow();
    if (LinkWallPeer *w = Peers<LinkWallPeer>::get())
        w->getWindows();
}

void UdpCommunication::endWindowQuery()
{
    const int group = m_windowQueryGroup;
    const bool again = m_windowQueryPending;
    m_windowQueryGroup = 0;
    m_windowQueryPending = false;
    windowQueryTimer.stop();
    if (!again)
        return;
    // The reports that came meanwhile get one query of their own, while the tour
    // still runs on the group the home page shows.
    LinkConsolePeer *console = Peers<LinkConsolePeer>::get();
    LinkWallPeer *wall = Peers<LinkWallPeer>::get();
    if (console && wall && console->currentGroupIndex() == group && wall->isGroupPolling(group))
        queryTourWindows(group);
}

void UdpCommunication::onWindowQueryTimeout()
{
    qDebug() << "UdpCommunication::onWindowQueryTimeout---no window report for group" << m_windowQueryGroup;
    endWindowQuery();
}

// "GetSceneNames": the scenes stored on a wall's decoder.
void UdpCommunication::setSceneData(QString text)
{
    const QList<WallReplies::SceneName> scenes = WallReplies::parseSceneNames(text);
    LinkConsolePeer *console = Peers<LinkConsolePeer>::get();
    if (!console || !Peers<LinkWallPeer>::get())
        return;
    const int group = console->currentGroupIndex();
    qDebug() << "UdpCommunication::setSceneData---"
             << "senceList = " << DatagramLog::cut(text);
    QString bare = text;
    bare.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    if (!isCurrentWallSender(bare.section(QLatin1Char(';'), 1, 1), group)) {
        qDebug() << "UdpCommunication::setSceneData---not from the current wall's decoders:"
                 << senderAddress.toString();
        return;
    }
    if (scenes.size() > DatagramLog::kLoggedEntries)
        qDebug() << "UdpCommunication::setSceneData---" << DatagramLog::entriesNotLogged(scenes.size());
    int logged = 0;
    int taken = 0;
    bool stored = false;
    for (int i = 0; i < scenes.size(); ++i) {
        const WallReplies::SceneName &scene = scenes.at(i);
        LinkWallPeer *wall = Peers<LinkWallPeer>::get();
        if (!wall)
            return;
        // A decoder stores scenes 1..128; other numbers would only fill the list.
        if (scene.id < 1 || scene.id > kSceneNumbers)
            continue;
        // A wall holds no more scenes than that: a reply repeating entries is cut
        // there instead of keeping the window busy with thousands of them.
        if (taken == kSceneNumbers) {
            qWarning() << "UdpCommunication::setSceneData---reply of" << senderAddress.toString() << "names more than"
                       << kSceneNumbers << "scenes;" << scenes.size() - i << "entries dropped";
            break;
        }
        ++taken;
        const int sceneGroup = wall->getSceneGroup(scene.id);
        SENCE_CONF record = wall->getPlanScene(scene.id);
        record.id = scene.id;
        record.strName = scene.name;
        record.nIndexScreenGroup = group;
        if (logged++ < DatagramLog::kLoggedEntries)
            qDebug() << "UdpCommunication::setSceneData---"
                     << "场景id = " << scene.id << "场景名称: " << DatagramLog::cut(scene.name)
                     << "场景所在分组: " << sceneGroup << "当前分组: " << group << "是否勾选: " << record.CheckStatus;
        if (sceneGroup != 0 && sceneGroup != group)
            continue;
        wall->setPlanScene(group, record);
        wall->setScene(group, record);
        if (LinkConsolePeer *c = Peers<LinkConsolePeer>::get())
            c->addSceneItem(scene.id, scene.name);
        if (LinkWallPeer *w = Peers<LinkWallPeer>::get())
            w->setDeviceSceneId(group, scene.id);
        stored = true;
    }
    // The preset file puts its items back on the scenes just stored; what it says
    // does not change from one entry to the next, so it is read once per reply.
    if (stored) {
        if (LinkWallPeer *w = Peers<LinkWallPeer>::get())
            w->readPreviewSceneConfig();
    }
    if (LinkConsolePeer *c = Peers<LinkConsolePeer>::get())
        c->sceneNamesReceived(group);
}

// "[net]": network settings of a node.
void UdpCommunication::setNetInformation(QString text)
{
    const ConfigReplies::NetReply net = ConfigReplies::parseNet(text);
    if (!net.valid || !isQueriedSender())
        return;
    if (!net.fromDecoder) {
        if (LinkInputPagePeer *page = Peers<LinkInputPagePeer>::get())
            page->setInputAddressInfo(net.fields);
    } else if (LinkOutputPagePeer *page = Peers<LinkOutputPagePeer>::get()) {
        page->setOutputAddressInfo(net.fields);
    }
}

// "[venc]": encoder streams of an input node.
void UdpCommunication::setVideoInformation(QString text)
{
    const ConfigReplies::VencReply venc = ConfigReplies::parseVenc(text);
    if (!venc.valid)
        return;
    const QString sender = senderAddress.toString();
    const bool queried = isQueriedSender();
    const ConfigReplies::VencStreams &r = venc.streams;
    qDebug() << "UdpCommunication::setVideoInformation---"
             << "主码流组播IP" << DatagramLog::cut(r.mainIp) << "主码流组播端口" << r.mainPort << "次码流1组播IP"
             << DatagramLog::cut(r.sub0Ip) << "次码流1组播端口" << r.sub0Port << "次码流2组播IP"
             << DatagramLog::cut(r.sub1Ip) << "次码流2组播端口" << r.sub1Port << "抓图流组播IP"
             << DatagramLog::cut(r.snapIp) << "抓图流组播端口" << r.snapPort;

    MSubCardManage *registry = MSubCardManage::getInstance();
    SUB_CARD_CONF card = registry->getInputCardConfByIp(sender);
    // Only encoders the client found itself are held to the plan: a "[venc]" datagram
    // from anyone else would otherwise make the client send commands to any address.
    const bool registeredEncoder = card.nIndexCard != -1 && card.node_model == QLatin1String("input")
                                   && !(card.nIndexCard >= 100 && card.nIndexCard <= 200);
    ConfigReplies::VencStreams streams = r;
    if (FHelper::IsIpAddress(sender) && registeredEncoder) {
        const ConfigReplies::PlanCheck check = ConfigReplies::checkStreamPlan(r,
                                                                              StreamMulticastPlan::forAddress(sender));
        streams = check.corrected;
        for (const ConfigReplies::StreamCorrection &c : check.corrections)
            send(sender, Protocol::kEncoderConfigPort, EncoderCommands::setMulticast(c.stream, c.mcastIp, c.mcastPort));
    } else if (!registeredEncoder) {
        qDebug() << "UdpCommunication::setVideoInformation---"
                 << "not a known input node, plan not checked:" << sender;
    }

    if (card.nIndexCard != -1) {
        // The sends above may have let other replies change the registry: read again.
        card = registry->getInputCardConfByIp(sender);
        if (card.nIndexCard != -1) {
            card.node_mMcastIp = streams.mainIp;
            card.node_mMcastPort = quint16(streams.mainPort);
            card.node_s0McastIp = streams.sub0Ip;
            card.node_s0McastPort = quint16(streams.sub0Port);
            card.node_s1McastIp = streams.sub1Ip;
            card.node_s1McastPort = quint16(streams.sub1Port);
            card.node_snapMcastIp = streams.snapIp;
            card.node_snapMcastPort = quint16(streams.snapPort);
            registry->setInputCardConf(card);
        }
    }

    if (LinkInputPagePeer *page = Peers<LinkInputPagePeer>::get())
        page->setInputNodeState(sender, venc.media.inputFormat);
    if (!queried)
        return;
    if (LinkInputPagePeer *page = Peers<LinkInputPagePeer>::get())
        page->setInputEncodeInfo(venc.media);
    if (LinkInputPagePeer *page = Peers<LinkInputPagePeer>::get())
        page->setInputAudioInfo(venc.media);
    for (InputAdvancedKind kind :
         {InputAdvancedKind::Osd, InputAdvancedKind::Sync, InputAdvancedKind::Crop, InputAdvancedKind::Network}) {
        if (LinkInputPagePeer *page = Peers<LinkInputPagePeer>::get())
            page->setInputAdvancedInfo(venc.param, int(kind));
    }
}

// "[software]": decoder software settings of an output node.
void UdpCommunication::setSoftwareInformation(QString text)
{
    const ConfigReplies::SoftwareReply sw = ConfigReplies::parseSoftware(text);
    if (!sw.valid)
        return;
    const bool queried = isQueriedSender();
    if (LinkOutputPagePeer *page = Peers<LinkOutputPagePeer>::get())
        page->setOutputNodeState(senderAddress.toString(), sw.media.outputResolution);
    if (!queried)
        return;
    if (LinkOutputPagePeer *page = Peers<LinkOutputPagePeer>::get())
        page->setOutputAudioInfo(sw.media);
    if (LinkOutputPagePeer *page = Peers<LinkOutputPagePeer>::get())
        page->setOutputDecodeInfo(sw.media);
    for (OutputAdvancedKind kind :
         {OutputAdvancedKind::System, OutputAdvancedKind::BaseMap, OutputAdvancedKind::Colour}) {
        if (LinkOutputPagePeer *page = Peers<LinkOutputPagePeer>::get())
            page->setOutputAdvancedInfo(sw.param, int(kind));
    }
}

// "[media.scode]": the wall id a decoder reports; a decoder that claims a wall no
// configured wall lists is taken out of it.
void UdpCommunication::setMediaInformation(QString text)
{
    const ConfigReplies::MediaScodeReply scode = ConfigReplies::parseMediaScode(text);
    if (!scode.valid)
        return;
    const QString sender = senderAddress.toString();
    if (isQueriedSender()) {
        if (LinkOutputPagePeer *page = Peers<LinkOutputPagePeer>::get())
            page->setOutputScodeInfo(scode.wallId);
    }
    // Without the wall model nobody can tell whether the decoder belongs to a wall.
    LinkWallPeer *wall = Peers<LinkWallPeer>::get();
    if (!wall)
        return;
    if (!ConfigReplies::decoderNeedsRelease(scode.wallId, sender, wall->getIpList()))
        return;
    // Only decoders the client found itself are released: a reply from anyone else
    // would make the client send commands wherever it came from.
    if (!MSubCardManage::getInstance()->isOutputNodeAddress(sender)) {
        qDebug() << "UdpCommunication::setMediaInformation---not a known output node, not released:" << sender;
        return;
    }
    if (!m_decoderRelease) {
        m_decoderRelease = new DecoderRelease(
            [this](const QString &ip, quint16 port, const QString &command) { return send(ip, port, command); }, this);
    }
    if (m_decoderRelease->start(sender))
        qDebug() << "UdpCommunication::setMediaInformation---release decoder" << sender << "from wall"
                 << DatagramLog::cut(scode.wallId);
}

// "[sys_msg]": system message (location) of a node.
void UdpCommunication::setSysMsgInformation(QString text)
{
    const ConfigReplies::SysMsgReply msg = ConfigReplies::parseSysMsg(text);
    if (!msg.valid)
        return;
    if (MSubCardManage::getInstance()->isOutputUuid(msg.uuid)) {
        if (LinkOutputPagePeer *page = Peers<LinkOutputPagePeer>::get())
            page->setOutputDeviceMsg(msg.slotId);
    } else if (LinkInputPagePeer *page = Peers<LinkInputPagePeer>::get()) {
        page->setInputDeviceMsg(msg.slotId);
    }
}

// "[serial]": KVM settings of a node.
void UdpCommunication::setSerialInformation(QString text)
{
    NODE_PARAM_CONF param;
    if (!ConfigReplies::parseSerial(text, &param) || !isQueriedSender())
        return;
    if (LinkInputPagePeer *page = Peers<LinkInputPagePeer>::get())
        page->setInputAdvancedInfo(param, int(InputAdvancedKind::Kvm));
}

// "[oled]": LCD panel settings of a node.
void UdpCommunication::setOledInformation(QString text)
{
    NODE_PARAM_CONF param;
    if (!ConfigReplies::parseOled(text, &param) || !isQueriedSender())
        return;
    if (bInputAdvancedQuery) {
        if (LinkInputPagePeer *page = Peers<LinkInputPagePeer>::get())
            page->setInputAdvancedInfo(param, int(InputAdvancedKind::Lcd));
    } else if (LinkOutputPagePeer *page = Peers<LinkOutputPagePeer>::get()) {
        page->setOutputAdvancedInfo(param, int(OutputAdvancedKind::Lcd));
    }
}

// "k232uartspeed": RS232, IO and IR settings of a node, shown whether or not a query runs.
void UdpCommunication::setPeripheralInformation(QString text)
{
    const NODE_PARAM_CONF param = ConfigReplies::parsePeripheral(text);
    if (bInputAdvancedQuery) {
        if (LinkInputPagePeer *page = Peers<LinkInputPagePeer>::get())
            page->setInputAdvancedInfo(param, int(InputAdvancedKind::Peripheral));
    } else if (LinkOutputPagePeer *page = Peers<LinkOutputPagePeer>::get()) {
        page->setOutputAdvancedInfo(param, int(OutputAdvancedKind::Peripheral));
    }
}

bool UdpCommunication::isReleasing(const QString &ip) const
{
    return m_decoderRelease && m_decoderRelease->isRunning(ip);
}
