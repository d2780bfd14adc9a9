#include "previewsource.h"

#include "ipv4address.h"

#include <QUrl>

#include <cstdarg>

extern "C" {
#include <libavutil/log.h>
}

QString previewStreamUrl(const PreviewCardSource &card)
{
    // The player's resolver would read a leading zero in the host as octal.
    if (!card.subStream.isEmpty())
        return Ipv4Address::canonicalUrl(card.subStream);
    if (!card.mainStream.isEmpty())
        return Ipv4Address::canonicalUrl(card.mainStream);
    if (!card.node_ip.isEmpty())
        return QStringLiteral("rtsp://%1/2").arg(Ipv4Address::canonical(card.node_ip));
    return QString();
}

QString previewLoggableUrl(const QString &url)
{
    // Custom stream addresses may carry "user:password@"; only the password goes.
    const int scheme = url.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return url;
    const int hostStart = scheme + 3;
    int authorityEnd = url.indexOf(QLatin1Char('/'), hostStart);
    if (authorityEnd < 0)
        authorityEnd = url.size();
    const int at = url.lastIndexOf(QLatin1Char('@'), authorityEnd - 1);
    if (at < hostStart)
        return url;
    const int colon = url.indexOf(QLatin1Char(':'), hostStart);
    if (colon < 0 || colon > at)
        return url;
    return url.left(colon + 1) + QStringLiteral("***") + url.mid(at);
}

namespace {

void dropLibraryMessage(void *, int, const char *, va_list) { }

} // namespace

void setPreviewLibraryLogOff()
{
    av_log_set_level(AV_LOG_QUIET);
    // The default callback prints to stderr; a message logged below the level check
    // (or by a caller that raises the level again) must not get there either.
    av_log_set_callback(dropLibraryMessage);
}
