#include "inputoutputsettingstablewidget.h"

#include "atablewidgetitem.h"
#include "ctablewidgetipitem.h"
#include "nodetableindex.h"
#include "nodetexts.h"
#include "tablerowtick.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QDir>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace {
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kMasterBlue(0, 154, 244);
const QColor kSyncedGreen(51, 183, 139);

const char kUsbIcon[] = "style/image/icon/usb.png";
const char kUsbOfflineIcon[] = "style/image/icon/usb_offline.png";
const char kMouseIcon[] = "style/image/icon/mouse.png";
const char kMouseOfflineIcon[] = "style/image/icon/mouse_offline.png";

QFont itemFont()
{
    QFont f = QApplication::font();
    f.setPixelSize(13);
    return f;
}

// An icon is read from its file once, and a button already showing it is left alone.
void setStatusIcon(QPushButton *button, const char *path)
{
    const QByteArray key(path);
    if (button->property("statusIcon").toByteArray() == key)
        return;
    // Keyed by the whole path: the pictures are found relative to the working folder.
    static QHash<QString, QIcon> cache;
    const QString file = QDir::current().absoluteFilePath(QString::fromLatin1(path));
    auto it = cache.find(file);
    if (it == cache.end())
        it = cache.insert(file, QIcon(file));
    button->setProperty("statusIcon", key);
    button->setIcon(it.value());
}

// A row is painted again only when its status or master/slave text changed since it
// was last painted (every row is offered after a sort or a refill).
constexpr int kPaintedRole = Qt::UserRole + 7;
bool needsPaint(QTableWidgetItem *status, const QTableWidgetItem *role)
{
    const QString key = status->text() + QChar(0x1f) + (role ? role->text() : QString());
    if (status->data(kPaintedRole).toString() == key)
        return false;
    status->setData(kPaintedRole, key);
    return true;
}

// The icons of a row whose cell is still to make are chosen when it is made.
QList<QPushButton *> iconButtons(QTableWidget *table, int row)
{
    QWidget *cell = table->QTableWidget::cellWidget(row, 7);
    return cell ? cell->findChildren<QPushButton *>() : QList<QPushButton *>();
}

void setForeground(QTableWidget *table, int row, int column, const QColor &colour)
{
    if (QTableWidgetItem *item = table->item(row, column))
        item->setForeground(colour);
}
// Places the cell widgets (tick boxes, USB icons) over their whole cell. The view
// moves every cell widget each time a row is inserted; the stock delegate lays out
// the cell's text for each of them, which made a burst of a thousand new rows cost
// seconds.
class CellWidgetDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        editor->setGeometry(option.rect);
    }
};

// A cell widget the view cannot show by itself: the view shows every cell widget it
// is given, and thousands of shown widgets out of view made every move, paint and
// icon change of one of them walk all the others. The table shows it while its row
// is in view (and polishes it then, the first time).
// A refused show hides the widget outright: ignored, it left a child of the viewport
// that is not hidden yet never placed, lying at the viewport's top left, where it
// took the clicks meant for the first rows' tick boxes and painted its icons over them.
class DeferredCell : public QWidget
{
public:
    using QWidget::QWidget;
    void setVisible(bool visible) override { QWidget::setVisible(visible && inView); }
    bool inView = false;
};

void showCell(QAbstractItemView *view, QWidget *widget, bool show)
{
    if (auto *cell = dynamic_cast<DeferredCell *>(widget))
        cell->inView = show;
    // A focused cell leaving the view hands the focus to the table: passed on to the
    // next cell widget instead, it would scroll the view back to that one.
    if (!show && widget->isAncestorOf(QApplication::focusWidget()))
        view->setFocus(Qt::OtherFocusReason);
    widget->setVisible(show);
}

// What the column-0 item keeps of the row's cell widgets until they are made: the
// tick box (kTickRole: 1 unticked, 2 ticked; a tick set before the box exists) and the
// kind of USB icon cell of column 7 (kUsbKindRole).
constexpr int kTickRole = Qt::UserRole + 8;
constexpr int kUsbKindRole = Qt::UserRole + 9;
constexpr int kUsbColumn = 7;

} // namespace

// The USB icon buttons: one rule on the table for all of them, where a style sheet of
// their own made every row parse and polish its own copy.
const char kUsbButtonType[] = "NodeTableUsbButton";

InputOutputSettingsTableWidget::InputOutputSettingsTableWidget(QWidget *parent)
    : QTableWidget(parent)
    , m_index(new NodeTableIndex(this))
{
    setItemDelegate(new CellWidgetDelegate(this));
    setStyleSheet(QStringLiteral("QPushButton[Type=\"%1\"]{background-color: transparent;border:none;}")
                      .arg(QLatin1String(kUsbButtonType)));
    connect(this, &QTableWidget::cellClicked, this, &InputOutputSettingsTableWidget::setWidgetCellClickedData);
}

InputOutputSettingsTableWidget::~InputOutputSettingsTableWidget() = default;

void InputOutputSettingsTableWidget::initTableWidget(int rows, int columns, const QStringList &labels, int layoutMode)
{
    if (columns == 0 || labels.isEmpty() || columns != labels.size() || rows < 0)
        return;
    m_nRows = rows;
    m_nColumns = columns;
    setRowCount(rows);
    setColumnCount(columns);
    applyLook(labels, layoutMode);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            addTableItem(r, c, QString(), 0, QString());
}

void InputOutputSettingsTableWidget::initHeader(const QStringList &labels, int layoutMode)
{
    if (m_nColumns == 0 || labels.size() != m_nColumns || columnCount() != m_nColumns)
        return;
    applyLook(labels, layoutMode);
}

void InputOutputSettingsTableWidget::applyLook(const QStringList &labels, int layoutMode)
{
    const int columns = labels.size();
    verticalHeader()->setVisible(false);
    // Rows are sorted only when a page asks for it.
    setSortingEnabled(false);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section {background-color:#385B77;color: white;border:1px solid #114647;}"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    if (layoutMode == 1 && columns == 8) {
        for (int c : {0, 1, 2, 3, 4, 6})
            horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
        horizontalHeader()->setSectionResizeMode(5, QHeaderView::ResizeToContents);
        // The version column fits the rows in view: measuring every row at each
        // inserted row made filling a large table cost its square.
        horizontalHeader()->setResizeContentsPrecision(0);
        horizontalHeader()->setSectionResizeMode(7, QHeaderView::Fixed);
    }

    verticalHeader()->setDefaultSectionSize(40);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFont(QApplication::font());

    if (columns > 1)
        hideColumn(1);
    if (columns > 7)
        hideColumn(7);

    setHorizontalHeaderLabels(labels);
}

void InputOutputSettingsTableWidget::addTableItem(int row, int column, const QString &text, int group,
                                                  const QString &uuid)
{
    if (column < 0 || column > m_nColumns - 1 || row < 0 || row >= rowCount())
        return;
    // A fresh tick box (unticked) replaces the row's old one; the icons stay.
    const int usbKind = column == 0 && item(row, 0) ? item(row, 0)->data(kUsbKindRole).toInt() : 0;
    if (column == 0)
        dropCellWidget(row, 0);
    setItem(row, column, makeItem(column, text, group, uuid, usbKind));
}

QTableWidgetItem *InputOutputSettingsTableWidget::makeItem(int column, const QString &text, int group,
                                                           const QString &uuid, int usbKind)
{
    QTableWidgetItem *item = nullptr;
    if (column == 1)
        item = new ATableWidgetItem;
    else if (column == 2)
        item = new CTableWidgetIPItem(QString());
    else
        item = new QTableWidgetItem;

    if (column == 0) {
        item->setData(Qt::UserRole, group);
        item->setData(Qt::UserRole + 1, uuid);
        item->setToolTip(QStringLiteral("uuid: %1 group: %2").arg(uuid, QString::number(group)));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setData(kTickRole, 1);
        if (usbKind)
            item->setData(kUsbKindRole, usbKind);
    } else {
        item->setTextAlignment(Qt::AlignCenter);
    }
    item->setText(text);
    item->setFont(itemFont());
    return item;
}

namespace {
QWidget *makeUsbCell(int kind, bool offline)
{
    auto makeButton = [](const char *icon) {
        auto *b = new QPushButton;
        b->setFlat(true);
        b->setFixedSize(20, 20);
        b->setIconSize(QSize(20, 20));
        setStatusIcon(b, icon);
        b->setProperty("Type", QLatin1String(kUsbButtonType));
        // The icons only show a state: a click on them is a click on the row.
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        return b;
    };

    auto *cell = new DeferredCell;
    auto *layout = new QHBoxLayout(cell);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    if (kind == 1) {
        layout->addWidget(makeButton(offline ? kUsbOfflineIcon : kUsbIcon));
    } else {
        layout->addWidget(makeButton(offline ? kUsbOfflineIcon : kUsbIcon));
        layout->addSpacing(20);
        layout->addWidget(makeButton(offline ? kMouseOfflineIcon : kMouseIcon));
    }
    layout->addStretch();
    return cell;
}
} // namespace

void InputOutputSettingsTableWidget::addUsbCellWidget(int row, int column, int kind)
{
    if (column < 0 || column > m_nColumns - 1 || row < 0 || row >= rowCount())
        return;
    if (kind != 1 && kind != 2)
        return;
    QTableWidgetItem *first = item(row, 0);
    dropCellWidget(row, column);
    if (column == kUsbColumn && first) {
        first->setData(kUsbKindRole, kind);
        return;
    }
    adoptCellWidget(row, column, makeUsbCell(kind, false));
}

void InputOutputSettingsTableWidget::fitColumnToTexts(int column, const QStringList &texts)
{
    if (column < 0 || column >= columnCount())
        return;
    const QFontMetrics cells(itemFont());
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, cells.horizontalAdvance(text));
    // A cell's text margins and grid line, and a little air on both sides.
    const int cellMargins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    int width = widest + cellMargins + 12;
    // The header's padding and border, and the sort arrow beside its text.
    const QString title = model()->headerData(column, Qt::Horizontal).toString();
    const int arrow = style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, horizontalHeader());
    width = std::max(width, QFontMetrics(horizontalHeader()->font()).horizontalAdvance(title) + 10 + arrow + 12);
    horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
    setColumnWidth(column, width);
}

void InputOutputSettingsTableWidget::appendNodeRow(const QStringList &texts, int usbKind, int group,
                                                   const QString &uuid)
{
    if (m_nColumns != 8 || columnCount() != 8 || texts.size() != 7)
        return;
    if (usbKind != 1 && usbKind != 2)
        usbKind = 0;
    const int row = rowCount();
    insertRow(row);
    // The items are complete before they go in: a change after would be signalled.
    for (int i = 0; i < 7; ++i)
        setItem(row, i, makeItem(i, texts.at(i), group, uuid, usbKind));
    // Scrolling lays out the whole view and moves every cell widget: once per turn of
    // the event loop, not once per row of a burst or a saved table.
    if (!m_bScrollQueued) {
        m_bScrollQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_bScrollQueued = false;
            scrollToTop();
        });
    }
}

QWidget *InputOutputSettingsTableWidget::cellWidget(int row, int column) const
{
    // Making a row's widgets changes no cell a caller can see.
    const_cast<InputOutputSettingsTableWidget *>(this)->makeCellWidgets(row);
    return QTableWidget::cellWidget(row, column);
}

void InputOutputSettingsTableWidget::removeCellWidget(int row, int column)
{
    dropCellWidget(row, column);
}

void InputOutputSettingsTableWidget::dropCellWidget(int row, int column)
{
    QTableWidgetItem *first = item(row, 0);
    if (first && column == 0 && first->data(kTickRole).isValid())
        first->setData(kTickRole, QVariant());
    if (first && column == kUsbColumn && first->data(kUsbKindRole).isValid())
        first->setData(kUsbKindRole, QVariant());
    QPointer<QWidget> old = QTableWidget::cellWidget(row, column);
    if (!old)
        return;
    QTableWidget::removeCellWidget(row, column);
    if (old)
        old->deleteLater();
}

void InputOutputSettingsTableWidget::makeCellWidgets(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const QTableWidgetItem *first = item(row, 0);
    if (!first)
        return;
    const int tick = first->data(kTickRole).toInt();
    if (tick && !QTableWidget::cellWidget(row, 0)) {
        QWidget *cell = TableRowTick::fillCell(new DeferredCell);
        if (tick == 2)
            cell->findChild<QCheckBox *>()->setChecked(true);
        adoptCellWidget(row, 0, cell);
    }
    const int usbKind = first->data(kUsbKindRole).toInt();
    if (usbKind && kUsbColumn < columnCount() && !QTableWidget::cellWidget(row, kUsbColumn)) {
        const QTableWidgetItem *status = item(row, 3);
        // The icons the status painters would have set by now.
        const bool offline = status && NodeTexts::isOffline(status->text());
        adoptCellWidget(row, kUsbColumn, makeUsbCell(usbKind, offline));
    }
}

void InputOutputSettingsTableWidget::refreshInputNodeStatus()
{
    for (int r : m_index->takeStatusRows()) {
        QTableWidgetItem *status = item(r, 3);
        if (!status || !needsPaint(status, nullptr))
            continue;
        const bool offline = NodeTexts::isOffline(status->text());
        status->setForeground(offline ? kRed : kWhite);
        if (columnCount() != 8)
            continue;
        const QList<QPushButton *> buttons = iconButtons(this, r);
        if (buttons.size() == 1)
            setStatusIcon(buttons.at(0), offline ? kUsbOfflineIcon : kUsbIcon);
    }
}

void InputOutputSettingsTableWidget::refreshOutputNodeStatus()
{
    for (int r : m_index->takeStatusRows()) {
        QTableWidgetItem *status = item(r, 3);
        if (!status || !needsPaint(status, item(r, 6)))
            continue;
        const QList<QPushButton *> buttons = iconButtons(this, r);
        if (NodeTexts::isOffline(status->text())) {
            status->setForeground(kRed);
            setForeground(this, r, 6, kWhite);
            if (buttons.size() == 2) {
                setStatusIcon(buttons.at(0), kUsbOfflineIcon);
                setStatusIcon(buttons.at(1), kMouseOfflineIcon);
            }
            continue;
        }
        status->setForeground(kWhite);
        if (QTableWidgetItem *role = item(r, 6)) {
            const QString text = role->text();
            if (!NodeTexts::isSynchronized(text))
                role->setForeground(kWhite);
            else if (text.contains(QLatin1String("master")))
                role->setForeground(kMasterBlue);
            else
                role->setForeground(kSyncedGreen);
        }
        if (buttons.size() == 2) {
            setStatusIcon(buttons.at(0), kUsbIcon);
            setStatusIcon(buttons.at(1), kMouseIcon);
        }
    }
}

int InputOutputSettingsTableWidget::rowOfUuid(const QString &uuid) const
{
    return m_index->rowOfUuid(uuid);
}

QVector<int> InputOutputSettingsTableWidget::rowsOfAddress(const QString &address) const
{
    return m_index->rowsOfAddress(address);
}

void InputOutputSettingsTableWidget::markRepeatedAddresses()
{
    const QBrush red(kRed);
    const QBrush white(kWhite);
    const QVector<int> rows = m_index->takeAddressRows();
    m_index->setMarking(true);
    // An item left at its colour emits no change, so the view repaints only what changed.
    for (int r : rows) {
        if (QTableWidgetItem *address = item(r, 2))
            address->setForeground(m_index->addressRepeated(r) ? red : white);
    }
    m_index->setMarking(false);
}

bool InputOutputSettingsTableWidget::isRowChecked(int row) const
{
    if (row < 0 || row >= rowCount())
        return false;
    if (QTableWidget::cellWidget(row, 0))
        return TableRowTick::isChecked(this, row);
    const QTableWidgetItem *first = item(row, 0);
    return first && first->data(kTickRole).toInt() == 2;
}

void InputOutputSettingsTableWidget::setRowChecked(int row, bool on)
{
    if (row < 0 || row >= rowCount())
        return;
    if (QTableWidget::cellWidget(row, 0)) {
        TableRowTick::setChecked(this, row, on);
        return;
    }
    // A row out of view keeps its tick on its item until its box is made: ticking
    // all rows must not build all their boxes.
    QTableWidgetItem *first = item(row, 0);
    const int tick = first ? first->data(kTickRole).toInt() : 0;
    if (tick && tick != (on ? 2 : 1))
        first->setData(kTickRole, on ? 2 : 1);
}

void InputOutputSettingsTableWidget::rowsInserted(const QModelIndex &, int, int)
{
    scheduleDelayedItemsLayout();
}

void InputOutputSettingsTableWidget::adoptCellWidget(int row, int column, QWidget *widget)
{
    // Shown and placed at the next layout when its row is in view.
    setCellWidget(row, column, widget);
}

// The stock view moves every cell widget at each layout (every turn of the event loop
// in which rows were added) and leaves those out of view shown, so that each paint of
// the table walks them all. Here only the rows in view have their cell widgets placed
// and shown; the others stay hidden until scrolled into view.
void InputOutputSettingsTableWidget::updateEditorGeometries()
{
    // Showing and hiding may move the focus and scroll the view, which asks again:
    // that is done after this pass, never inside it.
    if (m_placing) {
        m_placeAgain = true;
        return;
    }
    QScopedValueRollback<bool> placing(m_placing, true);
    for (int pass = 0; pass < 3; ++pass) {
        m_placeAgain = false;
        placeCellWidgets();
        if (!m_placeAgain)
            break;
    }
}

void InputOutputSettingsTableWidget::placeCellWidgets()
{
    QVector<QPointer<QWidget>> placed;
    QHeaderView *rows = verticalHeader();
    const int height = viewport()->height();
    // A view not laid out yet (no height) shows no row: taken for "all rows below the
    // top", it made every row's widgets at start.
    int first = height > 0 ? rows->visualIndexAt(0) : -1;
    int last = rows->visualIndexAt(height - 1);
    if (first >= 0 && last < 0)
        last = rows->count() - 1;
    QStyleOptionViewItem option = viewOptions();
    for (int v = first; first >= 0 && v <= last; ++v) {
        const int row = rows->logicalIndex(v);
        if (isRowHidden(row))
            continue;
        makeCellWidgets(row);
        for (int c = 0; c < columnCount(); ++c) {
            QWidget *widget = QTableWidget::cellWidget(row, c);
            if (!widget)
                continue;
            const QModelIndex index = model()->index(row, c);
            option.rect = visualRect(index);
            if (!option.rect.isValid())
                continue;
            itemDelegate(index)->updateEditorGeometry(widget, option, index);
            showCell(this, widget, true);
            placed.append(widget);
        }
    }
    const QVector<QPointer<QWidget>> previous = m_placed;
    m_placed = placed;
    for (const QPointer<QWidget> &widget : previous) {
        if (widget && !placed.contains(widget))
            showCell(this, widget, false);
    }
}

void InputOutputSettingsTableWidget::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    updateEditorGeometries();
}

void InputOutputSettingsTableWidget::setWidgetCellClickedData(int row, int cloumn)
{
    Q_UNUSED(cloumn)
    for (int r = 0; r < rowCount(); ++r)
        setRowChecked(r, false);
    setRowChecked(row, true);
}
