#ifndef FBASETREEWIDGET_H
#define FBASETREEWIDGET_H

#include <QPersistentModelIndex>
#include <QTreeWidget>

// Tree base with fixed view settings. Drops are accepted only for its own items
// and only when built with the drag flag; it remembers the items of the last
// left press.
class FBaseTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit FBaseTreeWidget(bool dragFlag = false, QWidget *parent = nullptr);
    ~FBaseTreeWidget() override;

    // Items of the last left press: the item under the pointer, and that item again
    // as either the top-level or the child item (the other one is null). An item
    // removed from the tree since reads as null.
    QTreeWidgetItem *pressedItem() const;
    QTreeWidgetItem *pressedTopLevelItem() const;
    QTreeWidgetItem *pressedChildItem() const;
    void clearPressedItems();

    bool dragFlag() const { return m_dragFlag; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> items) const override;

private:
    bool acceptsDrag(const QDropEvent *event) const;

    bool m_dragFlag = false;
    // Persistent indexes, so that a removed item cannot be handed out afterwards.
    QPersistentModelIndex m_pressItem;
    QPersistentModelIndex m_pressTopItem;
    QPersistentModelIndex m_pressChildItem;
};

#endif // FBASETREEWIDGET_H
