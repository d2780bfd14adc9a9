/*
 * Splits a node's reply into lines once, in the constructor, and lets value search them for a key.
 */
#include "nodereply.h"

#include "protocol/protocolconstants.h"

NodeIniReply NodeIniReply::section(const QString &text, const QString &tag)
{
    const bool sysMsg = tag == QLatin1String(Protocol::kSysMsgTag);
    return NodeIniReply(text, tag, sysMsg ? QLatin1Char(':') : QLatin1Char('='), !sysMsg);
}

NodeIniReply NodeIniReply::untagged(const QString &text)
{
    return NodeIniReply(text, QString(), QLatin1Char('='), false);
}

NodeIniReply::NodeIniReply(const QString &text, const QString &tag, QChar separator, bool dropLastLine)
    : m_separator(separator)
{
    QStringList lines = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    if (!tag.isEmpty()) {
        // split yields at least one part, even for an empty text. On a mismatch m_lines stays
        // empty.
        if (lines.first() != tag)
            return;
        lines.removeFirst();
        // "[net]\na=1\n" ends in an empty part, which goes here; without the final newline "a=1"
        // would go.
        if (dropLastLine && !lines.isEmpty())
            lines.removeLast();
    }
    m_lines = lines;
    m_valid = true;
}

QString NodeIniReply::value(const QString &key) const
{
    for (const QString &line : m_lines) {
        if (!line.contains(key))
            continue;
        const int at = line.indexOf(m_separator);
        // "a=b=c" gives "b=c"; a first match without separator ends the search.
        return at < 0 ? QString() : line.mid(at + 1);
    }
    return QString();
}
