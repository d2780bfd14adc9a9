/*
 * Restricts drops in a tree to moves of its own items and remembers what the last left press hit.
 * mimeData() marks outgoing drags with a private format; the enter, move and drop handlers pass an
 * event on to QTreeWidget only if acceptsDrag() finds that format, this widget as the source and
 * the drag flag set. Presses are kept as persistent indexes, which the accessors turn back into
 * items on request.
 */
#include "fbasetreewidget.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace {
const QString kItemMime = QStringLiteral("ItemMimeData");
}

FBaseTreeWidget::FBaseTreeWidget(bool dragFlag, QWidget *parent)
    : QTreeWidget(parent)
    , m_dragFlag(dragFlag)
{
    setIndentation(15);
    setAnimated(true);
    // Dragging is enabled even without the drag flag; it is the drop side that refuses.
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

FBaseTreeWidget::~FBaseTreeWidget() = default;

QTreeWidgetItem *FBaseTreeWidget::pressedItem() const
{
    return m_pressItem.isValid() ? itemFromIndex(m_pressItem) : nullptr;
}

QTreeWidgetItem *FBaseTreeWidget::pressedTopLevelItem() const
{
    return m_pressTopItem.isValid() ? itemFromIndex(m_pressTopItem) : nullptr;
}

QTreeWidgetItem *FBaseTreeWidget::pressedChildItem() const
{
    return m_pressChildItem.isValid() ? itemFromIndex(m_pressChildItem) : nullptr;
}

void FBaseTreeWidget::clearPressedItems()
{
    m_pressItem = QPersistentModelIndex();
    m_pressTopItem = QPersistentModelIndex();
    m_pressChildItem = QPersistentModelIndex();
}

void FBaseTreeWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        QTreeWidgetItem *item = itemAt(event->pos());
        // Cleared before the hit is looked at, so a left press on empty space leaves nothing
        // remembered; other buttons keep the last items.
        clearPressedItems();
        if (item) {
            const QModelIndex index = indexFromItem(item);
            m_pressItem = index;
            if (item->parent())
                m_pressChildItem = index;
            else
                m_pressTopItem = index;
        }
    }
    // The base handler runs last, so slots called from it, such as those on itemPressed, already
    // see the new items.
    QTreeWidget::mousePressEvent(event);
}

void FBaseTreeWidget::mouseMoveEvent(QMouseEvent *event)
{
    QTreeWidget::mouseMoveEvent(event);
}

bool FBaseTreeWidget::acceptsDrag(const QDropEvent *event) const
{
    return m_dragFlag && event->mimeData() && event->mimeData()->hasFormat(kItemMime) && event->source() == this;
}

void FBaseTreeWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrag(event))
        QTreeWidget::dragEnterEvent(event);
    else
        event->ignore();
}

void FBaseTreeWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDrag(event))
        QTreeWidget::dragMoveEvent(event);
    else
        event->ignore();
}

void FBaseTreeWidget::dropEvent(QDropEvent *event)
{
    if (acceptsDrag(event))
        QTreeWidget::dropEvent(event); // the standard internal move
    else
        event->ignore();
}

QStringList FBaseTreeWidget::mimeTypes() const
{
    return QTreeWidget::mimeTypes() << kItemMime;
}

QMimeData *FBaseTreeWidget::mimeData(const QList<QTreeWidgetItem *> items) const
{
    // Own drags carry the marker format the drop handlers look for.
    QMimeData *data = QTreeWidget::mimeData(items);
    // The base gives null for an empty item list. The marker has no payload because only its
    // presence is tested.
    if (data)
        data->setData(kItemMime, QByteArray());
    return data;
}
