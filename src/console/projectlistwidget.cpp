#include "projectlistwidget.h"

#include "inputdragdata.h"
#include "msubcardmanage.h"
#include "wallhost.h"

#include <QApplication>
#include <QDebug>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace {
// Marks the item a running drag started from. Not a row or a pointer: the nested
// event loop of the drag may remove or reorder items before the drag ends.
const int DragMarkRole = Qt::UserRole + 8;
quint64 s_lastDragMark = 0;
} // namespace

ProjectListWidget::ProjectListWidget(QWidget *parent)
    : QListWidget(parent)
{
    // The drag start and the drop are ours: Qt's own item-view drag would write its
    // binary stream under the same format name.
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setSpacing(5);
}

QListWidgetItem *ProjectListWidget::createInputItem(int card)
{
    const SUB_CARD_CONF conf = MSubCardManage::getInstance()->getCardConf(card);
    auto *item = new QListWidgetItem(conf.strName);
    item->setIcon(QIcon(conf.online ? QStringLiteral("style/image/inputItem.png")
                                    : QStringLiteral("style/image/inputNoSignalItem.png")));
    item->setSizeHint(QSize(150, 30));
    item->setData(Qt::UserRole, card);
    return item;
}

int ProjectListWidget::parseCard(const QMimeData *mime)
{
    // Only input nodes belong in a group: digits alone (no sign), below 100.
    int card = -1;
    if (!InputDragData::cardFromMime(mime, &card))
        return -1;
    const QByteArray bytes = mime->data(QLatin1String(WallMime::InputListMime));
    if (bytes.startsWith('-') || bytes.size() > 9)
        return -1;
    return card < 100 ? card : -1;
}

int ProjectListWidget::cardOf(const QListWidgetItem *item)
{
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

int ProjectListWidget::rowOfCard(int card) const
{
    for (int r = 0; r < count(); ++r) {
        if (cardOf(item(r)) == card)
            return r;
    }
    return -1;
}

QList<int> ProjectListWidget::cards() const
{
    QList<int> list;
    for (int r = 0; r < count(); ++r)
        list << cardOf(item(r));
    return list;
}

QListWidgetItem *ProjectListWidget::markedItem() const
{
    if (m_dragMark == 0)
        return nullptr;
    for (int r = 0; r < count(); ++r) {
        if (item(r)->data(DragMarkRole).toULongLong() == m_dragMark)
            return item(r);
    }
    return nullptr;
}

QMimeData *ProjectListWidget::prepareDrag(QListWidgetItem *dragged)
{
    if (!dragged || row(dragged) < 0)
        return nullptr;
    if (QListWidgetItem *old = markedItem())
        old->setData(DragMarkRole, QVariant());
    m_dragMark = ++s_lastDragMark;
    dragged->setData(DragMarkRole, m_dragMark);
    return InputDragData::treeMimeData(cardOf(dragged));
}

void ProjectListWidget::finishDrag(Qt::DropAction action)
{
    QListWidgetItem *marked = markedItem();
    m_dragMark = 0;
    if (!marked)
        return;
    if (action == Qt::MoveAction)
        delete takeItem(row(marked));
    else
        marked->setData(DragMarkRole, QVariant());
}

void ProjectListWidget::dragItem(QListWidgetItem *dragged)
{
    QMimeData *mime = prepareDrag(dragged);
    if (!mime)
        return;
    qDebug() << "ProjectListWidget::dragItem---card" << cardOf(dragged);
    QPointer<ProjectListWidget> self(this);
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    if (!dragged->icon().isNull())
        drag->setPixmap(dragged->icon().pixmap(iconSize().isValid() ? iconSize() : QSize(16, 16)));
    const Qt::DropAction action = drag->exec(Qt::MoveAction);
    if (self)
        finishDrag(action);
}

QListWidgetItem *ProjectListWidget::dropCard(int card, const QPoint &pos)
{
    QListWidgetItem *target = itemAt(pos + QPoint(0, 5));
    int targetRow = target ? row(target) : -1;
    // The card is kept once: other items of it go (the item being dragged stays until
    // its drag finishes as a move, so a move within this list works).
    for (int r = count() - 1; r >= 0; --r) {
        QListWidgetItem *old = item(r);
        if (cardOf(old) != card || old->data(DragMarkRole).isValid())
            continue;
        delete takeItem(r);
        if (targetRow > r)
            --targetRow;
    }
    QListWidgetItem *fresh = createInputItem(card);
    if (target) {
        insertItem(qMin(targetRow, count()), fresh);
        setCurrentItem(fresh);
    } else {
        addItem(fresh);
        setCurrentItem(nullptr);
    }
    return fresh;
}

void ProjectListWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPos = event->pos();
    QListWidget::mousePressEvent(event);
}

void ProjectListWidget::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton)
        && (event->pos() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // The item pressed, not whatever is current: a press on empty space drags nothing.
        if (QListWidgetItem *pressed = itemAt(m_pressPos)) {
            dragItem(pressed);
            return;
        }
    }
    QListWidget::mouseMoveEvent(event);
}

void ProjectListWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (parseCard(event->mimeData()) < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ProjectListWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (parseCard(event->mimeData()) < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ProjectListWidget::dropEvent(QDropEvent *event)
{
    const int card = parseCard(event->mimeData());
    if (card < 0) {
        event->ignore();
        return;
    }
    dropCard(card, event->pos());
    event->setDropAction(Qt::MoveAction);
    event->accept();
}
