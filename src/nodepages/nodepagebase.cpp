#include "nodepagebase.h"

#include "inputoutputsettingswidget.h"
#include "repeatedaddresses.h"

#include <QVariant>
#include <QBrush>
#include <QColor>
#include <QTableWidget>
#include <QTimer>

namespace NodePageTable {

void refreshNodeInfo(InputOutputSettingsWidget *page, const QStringList &line, const QString &online,
                     const QString &synced, const QString &unsynced, bool outputRow)
{
    if (line.size() != 6)
        return;
    QTableWidget *table = page->nodeTable();
    const QString role = QString("%1\n(%2)").arg(line.at(3), line.at(2) == "true" ? synced : unsynced);
    const QStringList texts = {line.at(0), outputRow ? QStringLiteral("-1") : QString(), line.at(1),
                               online, QString(), line.at(5), role};
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *first = table->item(row, 0);
        if (!first || first->data(Qt::UserRole + 1).toString() != line.at(4))
            continue;
        const int columns[] = {0, 2, 3, 5, 6};
        bool complete = true;
        for (int c : columns)
            complete = complete && table->item(row, c);
        if (!complete)
            continue;
        for (int c : columns)
            table->item(row, c)->setText(texts.at(c));
        return;
    }
    page->appendNodeRow(texts, 0, line.at(4));
}

void checkRepeatIp(QTableWidget *table)
{
    QList<QTableWidgetItem *> items;
    QStringList addresses;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (QTableWidgetItem *item = table->item(r, 2)) {
            items.append(item);
            addresses.append(item->text());
        }
    }
    const QVector<bool> repeated = repeatedAddresses(addresses);
    const QBrush red(QColor(255, 0, 0));
    const QBrush white(QColor(255, 255, 255));
    // An item left at its colour emits no change, so the view repaints only what changed.
    for (int i = 0; i < items.size(); ++i)
        items.at(i)->setForeground(repeated.at(i) ? red : white);
}

void scheduleRepeatIpCheck(QTableWidget *table)
{
    static const char kQueued[] = "repeatIpCheckQueued";
    if (table->property(kQueued).toBool())
        return;
    table->setProperty(kQueued, true);
    // Bound to the table: dropped if the table goes first.
    QTimer::singleShot(0, table, [table] {
        table->setProperty(kQueued, false);
        checkRepeatIp(table);
    });
}

void setNodeState(QTableWidget *table, const QString &ip, const QString &state, bool firstOnly)
{
    for (int r = 0; r < table->rowCount(); ++r) {
        QTableWidgetItem *address = table->item(r, 2);
        QTableWidgetItem *cell = table->item(r, 4);
        if (!address || !cell || address->text() != ip)
            continue;
        cell->setText(state);
        if (firstOnly)
            return;
    }
}

} // namespace NodePageTable
