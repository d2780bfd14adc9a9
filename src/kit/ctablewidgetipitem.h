#ifndef CTABLEWIDGETIPITEM_H
#define CTABLEWIDGETIPITEM_H

#include <QObject>
#include <QTableWidgetItem>

// Table item that sorts dotted IPv4 text by its numbers (192.168.1.9 before 192.168.1.10).
class CTableWidgetIPItem : public QObject, public QTableWidgetItem
{
    Q_OBJECT
public:
    explicit CTableWidgetIPItem(const QString &text);
    ~CTableWidgetIPItem() override;

    bool operator<(const QTableWidgetItem &other) const override;
};

#endif // CTABLEWIDGETIPITEM_H
