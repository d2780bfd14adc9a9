/*
 * Turns dotted texts into 32-bit values and back, the first part in the highest byte. The other
 * functions that take a text go through parse(), so they agree on what an address is.
 */
#include "ipv4address.h"

#include <QVector>

// *address is written only on success, and address may be null for a mere check.
bool Ipv4Address::parse(const QString &text, quint32 *address)
{
    const QVector<QStringRef> parts = text.splitRef(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    quint32 value = 0;
    for (const QStringRef &part : parts) {
        // At most three digits keep octet at 999 or less, so it can't overflow before the range
        // check.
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

QString Ipv4Address::fromValue(quint32 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xff)
        .arg((address >> 8) & 0xff)
        .arg(address & 0xff);
}

QString Ipv4Address::canonical(const QString &text)
{
    quint32 value = 0;
    return parse(text, &value) ? fromValue(value) : text;
}

QString Ipv4Address::canonicalUrl(const QString &url)
{
    const int scheme = url.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return url;
    int hostStart = scheme + 3;
    int authorityEnd = url.indexOf(QLatin1Char('/'), hostStart);
    if (authorityEnd < 0)
        authorityEnd = url.size();
    // The search runs back from the end of the authority, so an "@" in the path is ignored and one
    // inside a password doesn't end the user part early.
    const int at = url.lastIndexOf(QLatin1Char('@'), authorityEnd - 1);
    if (at >= hostStart)
        hostStart = at + 1;
    int hostEnd = url.indexOf(QLatin1Char(':'), hostStart);
    if (hostEnd < 0 || hostEnd > authorityEnd)
        hostEnd = authorityEnd;
    quint32 value = 0;
    if (!parse(url.mid(hostStart, hostEnd - hostStart), &value))
        return url;
    return url.left(hostStart) + fromValue(value) + url.mid(hostEnd);
}

bool Ipv4Address::same(const QString &a, const QString &b)
{
    quint32 x = 0;
    quint32 y = 0;
    return parse(a, &x) && parse(b, &y) && x == y;
}
