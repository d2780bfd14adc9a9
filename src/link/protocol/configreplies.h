#ifndef CONFIGREPLIES_H
#define CONFIGREPLIES_H

#include "nodereply.h"
#include "streamplan.h"

#include <QList>
#include <QString>
#include <QStringList>

// Readers of the configuration replies of the nodes ("[net]", "[sys_msg]", "[venc]",
// "[software]", "[serial]", "[oled]", the untagged peripheral key lines and
// "[media.scode]"). Each takes any text and returns what the pages show, already in
// display form; none of them touches the registry, the pages or the network.
namespace ConfigReplies {

// "[net]": name, IP, mask, gateway, MAC, always in these five places. A missing name
// reads "null", a missing address key an empty text (the page must never take a MAC
// for the address).
struct NetReply
{
    bool valid = false;
    QStringList fields;
    bool fromDecoder = false; // the text names a second port ("kEth1Ip")
};
NetReply parseNet(const QString &text);

// "[sys_msg]": slot id and uuid with every blank removed.
struct SysMsgReply
{
    bool valid = false;
    QString slotId;
    QString uuid;
};
SysMsgReply parseSysMsg(const QString &text);

// Multicast settings an encoder reports for its four streams. Ports that are missing,
// not decimal or outside 0..65535 read as 0.
struct VencStreams
{
    QString mainIp;
    int mainPort = 0;
    QString sub0Ip;
    int sub0Port = 0;
    QString sub1Ip;
    int sub1Port = 0;
    QString snapIp;
    int snapPort = 0;
};

// "[venc]": streams, media members 0-20 and parameter members 0-5, 8-19.
struct VencReply
{
    bool valid = false;
    VencStreams streams;
    NODE_MEDIA_CONF media;
    NODE_PARAM_CONF param;
};
VencReply parseVenc(const QString &text);

// One stream put back on the plan.
struct StreamCorrection
{
    QString stream; // "main", "sub0", "sub1"
    QString mcastIp;
    quint16 mcastPort = 0;
};
// Streams main, sub0 and sub1 compared with the plan: corrected holds the plan's
// values for them (the snapshot stream as reported), corrections the streams whose
// address or port strayed, in that order.
struct PlanCheck
{
    VencStreams corrected;
    QList<StreamCorrection> corrections;
};
PlanCheck checkStreamPlan(const VencStreams &reported, const StreamMulticastPlan &plan);

// "[software]": media members 21-32 and parameter members 29-52.
struct SoftwareReply
{
    bool valid = false;
    NODE_MEDIA_CONF media;
    NODE_PARAM_CONF param;
};
SoftwareReply parseSoftware(const QString &text);

// "[serial]" (members 6-7) and "[oled]" (members 20-27); valid only with the tag line.
bool parseSerial(const QString &text, NODE_PARAM_CONF *param);
bool parseOled(const QString &text, NODE_PARAM_CONF *param);
// The untagged peripheral key lines (members 53-60); always read.
NODE_PARAM_CONF parsePeripheral(const QString &text);

// "[media.scode]": the wall id a decoder reports ("-1": in no wall).
struct MediaScodeReply
{
    bool valid = false; // at least two ";" fields
    QString wallId;
};
MediaScodeReply parseMediaScode(const QString &text);

// Whether a decoder that reported wallId from sender must be taken out of its wall:
// it claims a wall while no configured wall lists its address.
bool decoderNeedsRelease(const QString &wallId, const QString &sender, const QStringList &wallIps);

} // namespace ConfigReplies

#endif // CONFIGREPLIES_H
