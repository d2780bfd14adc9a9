#ifndef SPLICINGSCREENTREEWIDGET_H
#define SPLICINGSCREENTREEWIDGET_H

#include "fbasetreewidget.h"

#include <QList>

// The wall editor's tree: a row per output group (role Qt::UserRole -1) with its
// walls as children. A group row never stays current: the wall form always belongs
// to a wall entry or to a fresh wall of the clicked group.
class SplicingScreenTreeWidget : public FBaseTreeWidget
{
    Q_OBJECT
public:
    explicit SplicingScreenTreeWidget(QWidget *parent = nullptr);

    QList<QTreeWidgetItem *> getTopLevelItemList() const;

public slots:
    void onCurSelectItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
};

#endif // SPLICINGSCREENTREEWIDGET_H
