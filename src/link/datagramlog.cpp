#include "datagramlog.h"

namespace DatagramLog {

namespace {

QString note(qint64 totalBytes)
{
    return QStringLiteral(" ...[cut, %1 bytes]").arg(totalBytes);
}

int utf8Length(ushort c)
{
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    // Each half of a surrogate pair counts 2 of the pair's 4 bytes.
    if (c >= 0xd800 && c < 0xe000)
        return 2;
    return 3;
}

} // namespace

QString cut(const QByteArray &datagram)
{
    if (datagram.size() <= kLoggedBytes)
        return QString::fromUtf8(datagram);
    int end = kLoggedBytes;
    // Back to the start of the character the limit falls into (continuation bytes are 10xxxxxx).
    for (int back = 0; back < 3 && (uchar(datagram.at(end)) & 0xc0) == 0x80; ++back)
        --end;
    return QString::fromUtf8(datagram.constData(), end) + note(datagram.size());
}

QString cut(const QString &text)
{
    // No character takes more than 3 bytes in UTF-8 (a surrogate pair 4 for 2).
    if (text.size() <= kLoggedBytes / 3)
        return text;
    const ushort *u = text.utf16();
    const int n = text.size();
    int bytes = 0;
    int end = 0;
    for (; end < n; ++end) {
        const int len = utf8Length(u[end]);
        if (bytes + len > kLoggedBytes)
            break;
        bytes += len;
    }
    if (end == n)
        return text;
    // Never split a surrogate pair.
    if (end > 0 && QChar::isHighSurrogate(u[end - 1]))
        --end;
    qint64 total = 0;
    for (int i = 0; i < n; ++i)
        total += utf8Length(u[i]);
    return text.left(end) + note(total);
}

QString entriesNotLogged(int total)
{
    return QStringLiteral("... %1 more entries not logged").arg(total - kLoggedEntries);
}

} // namespace DatagramLog
