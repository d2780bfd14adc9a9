#ifndef PERIPHERALITEMS_H
#define PERIPHERALITEMS_H

#include <QObject>
#include <QStandardItem>

// Number cell of the peripheral tables: numeric order, also for numbers written as
// "P-<n>" or "槽位<n>".
class CustomNumberStandardItem : public QStandardItem
{
public:
    using QStandardItem::QStandardItem;
    QStandardItem *clone() const override { return new CustomNumberStandardItem(*this); }
    bool operator<(const QStandardItem &other) const override;

    // The order above for two texts.
    static bool lessThan(const QString &left, const QString &right);
};

// Node address cell: dotted addresses in numeric order; texts that are no address
// (empty ones too) come after every address, and tie among themselves.
class CustomNodeIpStandardItem : public QObject, public QStandardItem
{
    Q_OBJECT
public:
    explicit CustomNodeIpStandardItem(const QString &text = QString());
    QStandardItem *clone() const override { return new CustomNodeIpStandardItem(text()); }
    bool operator<(const QStandardItem &other) const override;

    static bool lessThan(const QString &left, const QString &right);
};

#endif // PERIPHERALITEMS_H
