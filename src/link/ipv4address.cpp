#include "ipv4address.h"

#include <QVector>

bool Ipv4Address::parse(const QString &text, quint32 *address)
{
    const QVector<QStringRef> parts = text.splitRef(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    quint32 value = 0;
    for (const QStringRef &part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        uint octet = 0;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            octet = octet * 10 + uint(c.unicode() - '0');
        }
        if (octet > 255)
            return false;
        value = (value << 8) | octet;
    }
    if (address)
        *address = value;
    return true;
}

bool Ipv4Address::isNodeAddress(const QString &text)
{
    quint32 value = 0;
    if (!parse(text, &value))
        return false;
    const quint32 first = value >> 24;
    return first != 0 && first < 224;
}
