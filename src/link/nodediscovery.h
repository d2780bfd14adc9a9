#ifndef NODEDISCOVERY_H
#define NODEDISCOVERY_H

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "protocol/protocolconstants.h"

// What a node says about itself in answer to "FIND_NODE_UNI" or
// "FIND_NODE_MULTICAST:<port>": one JSON object. A missing key reads as empty or false.
struct NODE_INFO
{
    QString node_model;
    QString node_board;
    QString hw_name;
    QString tick_module;
    bool sync = false;
    QString node_ip;
    QString node_mac;
    QString node_name;
    QString software_version;
    QString hardware_version;
    QString mode;
    QString uuid;
    QString barcode;
};

namespace NodeDiscovery {

// Reads one datagram as a node description; false (and info untouched) when it is
// not a JSON object. isPublic receives the "public" flag when given.
bool parseNodeInfo(const QByteArray &datagram, NODE_INFO *info, bool *isPublic = nullptr);

// Whether the answer came from the address it names as node_ip (either dotted form;
// an IPv4 sender may be reported in its "::ffff:" form).
bool isFromOwnAddress(const NODE_INFO &info, const QHostAddress &sender);

// The row the node pages show while scanning: "   name", address, "true"/"false",
// master/slave text, uuid, software version.
QStringList scanRow(const NODE_INFO &info);
// The wall editor's row: name, address, uuid.
QStringList wallEditorRow(const NODE_INFO &info);

// Texts of the follow-up to a scan.
QString getVencConfigText();
QString setAuMulticastText(const QString &mcastIp, quint16 mcastPort);
QString setVencSub1Text();
QString getSoftwareConfigText();

} // namespace NodeDiscovery

#endif // NODEDISCOVERY_H
