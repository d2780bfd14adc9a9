#ifndef ATABLEWIDGETITEM_H
#define ATABLEWIDGETITEM_H

#include <QTableWidgetItem>

// Table item whose texts sort with the numbers inside them taken by value
// ("2" before "10", "node 9" before "node 10").
class ATableWidgetItem : public QTableWidgetItem
{
public:
    explicit ATableWidgetItem(const QString &text = QString());
    ~ATableWidgetItem() override;

    bool operator<(const QTableWidgetItem &other) const override;

    // The same order on two texts.
    static bool lessThan(const QString &a, const QString &b);
};

#endif // ATABLEWIDGETITEM_H
