/*
 * Recognises node states by comparing with fixed Chinese and English words: the whole text, case
 * included, for the line state, a substring for the sync mark.
 */
#include "nodetexts.h"

namespace NodeTexts {

bool isOnline(const QString &status)
{
    return status == QStringLiteral("在线") || status == QLatin1String("On line");
}

bool isOffline(const QString &status)
{
    return status == QStringLiteral("离线") || status == QLatin1String("Off line");
}

bool isSynchronized(const QString &masterSlaveText)
{
    return masterSlaveText.contains(QStringLiteral("(已同步)"))
           || masterSlaveText.contains(QLatin1String("(synchronized)"));
}

} // namespace NodeTexts
