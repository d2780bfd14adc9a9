#include "ctablewidgetipitem.h"

#include <QStringList>

CTableWidgetIPItem::CTableWidgetIPItem(const QString &text)
    : QTableWidgetItem(text, QTableWidgetItem::Type)
{
}

CTableWidgetIPItem::~CTableWidgetIPItem() = default;

bool CTableWidgetIPItem::operator<(const QTableWidgetItem &other) const
{
    const QStringList mine = text().split(QLatin1Char('.'));
    const QStringList theirs = other.text().split(QLatin1Char('.'));
    // Texts that are not four dotted parts sort after every address and tie among
    // themselves, so the order stays a strict weak ordering a sort can rely on.
    const bool mineReadable = mine.size() == 4;
    const bool theirsReadable = theirs.size() == 4;
    if (!mineReadable || !theirsReadable)
        return mineReadable && !theirsReadable;
    for (int i = 0; i < 4; ++i) {
        const int a = mine.at(i).toInt(); // non-numeric parts count as 0
        const int b = theirs.at(i).toInt();
        if (a != b)
            return a < b;
    }
    return false;
}
