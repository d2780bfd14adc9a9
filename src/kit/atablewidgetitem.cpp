#include "atablewidgetitem.h"

#include <QCollator>
#include <QLocale>

namespace {
// The locale is named: in the "C" locale numeric collation is silently off.
const QCollator &numericCollator()
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}
} // namespace

ATableWidgetItem::ATableWidgetItem(const QString &text)
    : QTableWidgetItem(text)
{
}

ATableWidgetItem::~ATableWidgetItem() = default;

bool ATableWidgetItem::lessThan(const QString &a, const QString &b)
{
    return numericCollator().compare(a, b) < 0;
}

bool ATableWidgetItem::operator<(const QTableWidgetItem &other) const
{
    return lessThan(text(), other.text());
}
