#include "peripheralitems.h"

#include <QCollator>
#include <QLocale>
#include <QVector>

namespace {

QString numberText(QString text)
{
    text.remove(QStringLiteral("P-"));
    text.remove(QStringLiteral("槽位"));
    return text;
}

// The four parts of a dotted address; false unless there are four decimal parts.
bool addressParts(const QString &text, QVector<uint> &parts)
{
    const QStringList fields = text.split(QLatin1Char('.'));
    if (fields.size() != 4)
        return false;
    parts.clear();
    for (const QString &field : fields) {
        bool ok = false;
        const uint value = field.toUInt(&ok, 10);
        if (!ok)
            return false;
        parts.append(value);
    }
    return true;
}

} // namespace

bool CustomNumberStandardItem::operator<(const QStandardItem &other) const
{
    return lessThan(text(), other.text());
}

bool CustomNumberStandardItem::lessThan(const QString &left, const QString &right)
{
    // Numeric mode is off in the "C" locale: name the locale.
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Chinese, QLocale::China)};
        c.setNumericMode(true);
        return c;
    }();
    return collator.compare(numberText(left), numberText(right)) < 0;
}

CustomNodeIpStandardItem::CustomNodeIpStandardItem(const QString &text)
    : QObject(nullptr)
    , QStandardItem(text)
{
}

bool CustomNodeIpStandardItem::operator<(const QStandardItem &other) const
{
    return lessThan(text(), other.text());
}

bool CustomNodeIpStandardItem::lessThan(const QString &left, const QString &right)
{
    QVector<uint> a, b;
    const bool leftOk = addressParts(left, a);
    const bool rightOk = addressParts(right, b);
    // A sort needs a strict weak ordering: unreadable texts rank after every address.
    if (!leftOk || !rightOk)
        return leftOk && !rightOk;
    return a < b;
}
