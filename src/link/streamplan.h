#ifndef STREAMPLAN_H
#define STREAMPLAN_H

#include <QString>
#include <QtGlobal>

// Multicast addresses and ports of the four streams of an input node, derived from
// the node's own address a.b.c.d: streams on 224.168.c.d, snapshots on 224.169.c.d,
// ports 30000 + 4 * (k * 256 + d) upward, k being the last digit of c.
struct StreamMulticastPlan
{
    bool valid = false;
    QString mainIp; // also carries sub-streams 0 and 1
    quint16 mainPort = 0;
    quint16 sub0Port = 0;
    quint16 sub1Port = 0;
    QString snapIp;
    quint16 snapPort = 0;

    // An invalid plan for anything that is not a dotted IPv4 text. The third and
    // fourth parts go into the group addresses in plain decimal ("01" as "1").
    static StreamMulticastPlan forAddress(const QString &ip);
};

#endif // STREAMPLAN_H
