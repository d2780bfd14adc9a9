/*
 * Builds the data a dragged input carries and reads its card number back. The tile variant extends
 * the tree variant, so one reader serves both drag sources.
 */
#include "inputdragdata.h"

#include "wallhost.h"

#include <QMimeData>

namespace InputDragData {

QMimeData *treeMimeData(int card)
{
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(WallMime::InputListMime), QByteArray::number(card));
    return mime;
}

QMimeData *tileMimeData(int card)
{
    QMimeData *mime = treeMimeData(card);
    mime->setData(QLatin1String(WallMime::UserTypeMime), QByteArrayLiteral("Preview"));
    return mime;
}

bool parseCard(const QByteArray &payload, int *card)
{
    const int digitsFrom = payload.startsWith('-') ? 1 : 0;
    const int digits = payload.size() - digitsFrom;
    // A lone "-" leaves zero digits and fails here. Ten digits can still exceed an int:
    // "2147483648" passes this check and is turned down by toInt below.
    if (digits < 1 || digits > 10)
        return false;
    for (int i = digitsFrom; i < payload.size(); ++i) {
        if (payload.at(i) < '0' || payload.at(i) > '9')
            return false;
    }
    bool ok = false;
    const int n = payload.toInt(&ok, 10);
    if (!ok)
        return false;
    // A null card only tests the payload.
    if (card)
        *card = n;
    return true;
}

bool cardFromMime(const QMimeData *mime, int *card)
{
    if (!mime || !mime->hasFormat(QLatin1String(WallMime::InputListMime)))
        return false;
    return parseCard(mime->data(QLatin1String(WallMime::InputListMime)), card);
}

} // namespace InputDragData
