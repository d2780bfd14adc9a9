/*
 * Turns a node's discovery answer into a NODE_INFO and builds the texts around a scan.
 * parseNodeInfo comes first: isFromOwnAddress checks the node_ip it filled against the sender, and
 * scanRow and wallEditorRow lay the same record out as table cells. The remaining functions return
 * JSON command texts. No state is kept here.
 */
#include "nodediscovery.h"

#include "ipv4address.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

bool NodeDiscovery::parseNodeInfo(const QByteArray &datagram, NODE_INFO *info, bool *isPublic)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(datagram, &error);
    // A JSON array also parses, hence the isObject test. Returning here leaves both *info and
    // *isPublic as the caller set them.
    if (doc.isNull() || error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    NODE_INFO read;
    read.node_model = o.value(QLatin1String("node_model")).toString();
    read.node_board = o.value(QLatin1String("node_board")).toString();
    read.hw_name = o.value(QLatin1String("hw_name")).toString();
    read.tick_module = o.value(QLatin1String("tick_module")).toString();
    // toBool and toString do not convert: a "sync" sent as 1 or "true" reads as false, and a
    // number under a text key reads as empty.
    read.sync = o.value(QLatin1String("sync")).toBool();
    read.node_ip = o.value(QLatin1String("node_ip")).toString();
    read.node_mac = o.value(QLatin1String("node_mac")).toString();
    read.node_name = o.value(QLatin1String("node_name")).toString();
    const QJsonObject version = o.value(QLatin1String("version")).toObject();
    read.software_version = version.value(QLatin1String("software_version")).toString();
    read.hardware_version = version.value(QLatin1String("hardware_version")).toString();
    read.mode = version.value(QLatin1String("mode")).toString();
    read.uuid = o.value(QLatin1String("uuid")).toString();
    read.barcode = o.value(QLatin1String("barcode")).toString();
    if (info)
        *info = read;
    if (isPublic)
        *isPublic = o.value(QLatin1String("public")).toBool();
    return true;
}

bool NodeDiscovery::isFromOwnAddress(const NODE_INFO &info, const QHostAddress &sender)
{
    bool ok = false;
    const quint32 from = sender.toIPv4Address(&ok);
    quint32 named = 0;
    // Numbers are compared, not texts, so two spellings of one address match. Testing ok and the
    // parse result first keeps a failed conversion from matching as 0.
    return ok && Ipv4Address::parse(info.node_ip, &named) && named == from;
}

QStringList NodeDiscovery::scanRow(const NODE_INFO &info)
{
    return {QStringLiteral("   ") + info.node_name,
            info.node_ip,
            info.sync ? QStringLiteral("true") : QStringLiteral("false"),
            info.tick_module,
            info.uuid,
            info.software_version};
}

QStringList NodeDiscovery::wallEditorRow(const NODE_INFO &info)
{
    return {info.node_name, info.node_ip, info.uuid};
}

QString NodeDiscovery::getVencConfigText()
{
    return QStringLiteral(R"({"Function":"getSystemMsg","Type":"System","Value":{"get_venc_config":"echo"}})");
}

QString NodeDiscovery::setAuMulticastText(const QString &mcastIp, quint16 mcastPort)
{
    // Both values go in through one arg call, so a "%2" inside mcastIp is not replaced again. The
    // port stands unquoted: 5004 gives "mcast_port":5004.
    return QStringLiteral(
               R"({"Function":"setAuMulticast","Type":"System","Value":{"mcast_enable":1,"mcast_ip":"%1","mcast_port":%2,"name":"hdmi0"}})")
        .arg(mcastIp, QString::number(mcastPort));
}

QString NodeDiscovery::setVencSub1Text()
{
    return QStringLiteral(
        R"({"Function":"setVenc","Type":"System","Value":{"channel":"chn0","name":"sub1","profile":2,"sw_color":0,"venc_dstframerate":30,"venc_enable":1,"venc_h":270,"venc_same_as_input":0,"venc_type":96,"venc_w":480}})");
}

QString NodeDiscovery::getSoftwareConfigText()
{
    return QStringLiteral(R"({"Function":"getSystemMsg","Type":"System","Value":{"get_software_config":"echo"}})");
}
