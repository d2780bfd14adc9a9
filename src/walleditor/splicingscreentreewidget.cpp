/*
 * A headerless tree that refuses to keep a row tagged -1 under Qt::UserRole as current: it listens
 * to its own currentItemChanged and hands the selection back to the previous row.
 */
#include "splicingscreentreewidget.h"

#include <QHeaderView>

SplicingScreenTreeWidget::SplicingScreenTreeWidget(QWidget *parent)
    : FBaseTreeWidget(false, parent)
{
    header()->hide();
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QTreeWidget::currentItemChanged, this, &SplicingScreenTreeWidget::onCurSelectItemChanged);
}

QList<QTreeWidgetItem *> SplicingScreenTreeWidget::getTopLevelItemList() const
{
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (QTreeWidgetItem *item = topLevelItem(i))
            items.append(item);
    }
    return items;
}

void SplicingScreenTreeWidget::onCurSelectItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // A row without the role yields 0 here, so untagged rows stay selectable.
    if (current && current->data(0, Qt::UserRole).toInt() == -1)
        setCurrentItem(previous);
}
