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
    if (mine.size() != 4 || theirs.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const int a = mine.at(i).toInt();     // non-numeric parts count as 0
        const int b = theirs.at(i).toInt();
        if (a != b)
            return a < b;
    }
    return false;
}
