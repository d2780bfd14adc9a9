#ifndef PROJECTLISTWIDGET_H
#define PROJECTLISTWIDGET_H

#include <QListWidget>
#include <QPoint>

class QMimeData;

// One of the input-group dialog's two input lists (the ungrouped inputs and the
// members of the current group). Items carry the card number in Qt::UserRole. An
// input is moved between the lists, or to another place in one list, by dragging
// it: the drag carries the card number as decimal text under the input drag format,
// the drop inserts a fresh item for it, and the finished move deletes the item the
// drag started from.
class ProjectListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit ProjectListWidget(QWidget *parent = nullptr);

    // An input item: display name and online icon from the node registry; the card
    // number is kept even when the registry does not know it.
    static QListWidgetItem *createInputItem(int card);
    // Card number of a drag payload: plain decimal digits naming an input node
    // (below 100); -1 for anything else.
    static int parseCard(const QMimeData *mime);
    static int cardOf(const QListWidgetItem *item);

    // Row of the first item of card, -1 when none.
    int rowOfCard(int card) const;
    QList<int> cards() const;

    // The two halves of a drag, apart so that each can be driven on its own:
    // prepareDrag marks item as the one the drag moves and returns its payload (null
    // for no item); finishDrag deletes the marked item when the drag ended as a move.
    // The mark is found again by value, so the item may have been removed meanwhile.
    QMimeData *prepareDrag(QListWidgetItem *item);
    void finishDrag(Qt::DropAction action);
    // prepareDrag, the platform's drag and finishDrag.
    void dragItem(QListWidgetItem *item);

    // Drop of card at pos (viewport coordinates): a fresh item goes before the item
    // 5 pixels below pos, or to the end; other items of the same card leave the list.
    // Returns the new item.
    QListWidgetItem *dropCard(int card, const QPoint &pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QListWidgetItem *markedItem() const;

    QPoint m_pressPos;
    quint64 m_dragMark = 0;
};

#endif // PROJECTLISTWIDGET_H
