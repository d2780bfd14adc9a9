#include "streamplan.h"

#include "fhelper.h"
#include "ipv4address.h"

#include <QDebug>
#include <QStringList>

StreamMulticastPlan StreamMulticastPlan::forAddress(const QString &ip)
{
    StreamMulticastPlan plan;
    if (!FHelper::IsIpAddress(ip))
        return plan;
    // The group addresses go into commands to the decoders: written without leading
    // zeros, which a reader could take for octal. The port digit is the same either way.
    const QStringList parts = Ipv4Address::canonical(ip).split(QLatin1Char('.'));
    if (parts.size() < 4)
        return plan;
    const QString c = parts.at(2);
    const QString d = parts.at(3);
    const int k = c.right(1).toInt();
    const int m = d.toInt();
    const int base = 30000 + 4 * (k * 256 + m);

    plan.valid = true;
    plan.mainIp = QStringLiteral("224.168.%1.%2").arg(c, d);
    plan.mainPort = quint16(base);
    plan.sub0Port = quint16(base + 1);
    plan.sub1Port = quint16(base + 2);
    plan.snapIp = QStringLiteral("224.169.%1.%2").arg(c, d);
    plan.snapPort = quint16(base + 3);
    qDebug() << "StreamMulticastPlan::forAddress---"
             << "组播IP = " << plan.mainIp << "主码流端口 = " << base << "次码流1端口 = " << base + 1
             << "次码流2端口 = " << base + 2 << "抓图流端口 = " << base + 3 << "抓图流IP: " << plan.snapIp;
    return plan;
}
