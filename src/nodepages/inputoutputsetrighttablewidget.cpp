/*
 * Provides the four-column parameter table: name, current value, changed value and a hidden
 * remark. setHeaderStyle() lays out the columns, and setTableItem() then fills cells, adding rows
 * as needed. Whether a row can be ticked is stored in its column 0 item under Qt::UserRole; the
 * click handler reads it to keep one ticked row at a time.
 */
#include "inputoutputsetrighttablewidget.h"

#include "tablerowtick.h"

#include <QApplication>
#include <QDebug>
#include <QFontMetrics>
#include <QHeaderView>

InputOutputSetRightTableWidget::InputOutputSetRightTableWidget(QWidget *parent)
    : QTableWidget(parent)
{
    setHeaderStyle(0, 4, {tr("参数"), tr("当前值"), tr("修改值"), tr("备注")});
    connect(this, &QTableWidget::cellClicked, this, &InputOutputSetRightTableWidget::setWidgetCellCheckedState);
}

InputOutputSetRightTableWidget::~InputOutputSetRightTableWidget() = default;

void InputOutputSetRightTableWidget::setHeaderStyle(int rows, int columns, const QStringList &labels)
{
    // A label list that does not fit the column count is refused as a whole, leaving the table as
    // it was.
    if (columns == 0 || labels.isEmpty() || columns != labels.size() || rows < 0)
        return;
    setRowCount(rows);
    setColumnCount(columns);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section {background-color:#385B77;color: white;border:1px solid #114647;}"));
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int modes[] = {QHeaderView::Fixed, QHeaderView::Stretch, QHeaderView::Stretch, QHeaderView::Fixed};
    // The second bound keeps the index inside modes when there are more than four columns.
    for (int c = 0; c < columns && c < 4; ++c)
        horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeMode(modes[c]));
    verticalHeader()->setDefaultSectionSize(40);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFont(QFont(QStringLiteral("Microsoft YaHei")));
    setColumnWidth(0, 185);
    if (columns > 3) {
        setColumnWidth(3, 100);
        hideColumn(3);
    }
    setHorizontalHeaderLabels(labels);
}

void InputOutputSetRightTableWidget::setTableItem(int row, int column, const QString &text, bool checkable)
{
    if (row < 0 || column < 0 || column >= columnCount())
        return;
    // Rows grow on demand: writing row 5 into a table of 3 rows makes it 6 rows long.
    if (rowCount() < row + 1)
        setRowCount(row + 1);

    auto *item = new QTableWidgetItem;
    if (column == 0) {
        item->setData(Qt::UserRole, checkable);
        if (checkable)
            setCellWidget(row, 0, TableRowTick::createCell());
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else if (column == 1) {
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else if (column == 3) {
        item->setTextAlignment(Qt::AlignCenter);
    }
    item->setText(text);
    QFont f = QApplication::font();
    f.setPixelSize(14);
    item->setFont(f);
    setItem(row, column, item);
    if (column == 0) {
        // Long (English) names must not run under the row's tick box at the cell's left.
        const int need = QFontMetrics(f).horizontalAdvance(text) + (checkable ? 40 : 12);
        if (need > columnWidth(0))
            setColumnWidth(0, need);
    }
}

bool InputOutputSetRightTableWidget::isRowChecked(int row) const
{
    return TableRowTick::isChecked(this, row);
}

void InputOutputSetRightTableWidget::setRowChecked(int row, bool on)
{
    TableRowTick::setChecked(this, row, on);
}

void InputOutputSetRightTableWidget::setWidgetCellCheckedState(int row, int cloumn)
{
    qInfo() << "当前点击行: " << row << " 点击列: " << cloumn;
    const QTableWidgetItem *label = item(row, 0);
    if (label && !label->text().isEmpty() && label->data(Qt::UserRole).toBool()) {
        // Clearing comes before the clicked row is set, so a second click leaves it ticked. A row
        // without a name or not marked checkable does not clear the others.
        for (int r = 0; r < rowCount(); ++r)
            TableRowTick::setChecked(this, r, false);
    }
    TableRowTick::setChecked(this, row, true);
}
