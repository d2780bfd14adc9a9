#ifndef TABLEROWTICK_H
#define TABLEROWTICK_H

class QCheckBox;
class QTableWidget;
class QWidget;

// The tick of a table row: the first check box inside the row's column-0 cell widget.
namespace TableRowTick {

// A plain widget holding an empty check box ("Type" "TableWidgetCheckBox") at its left.
QWidget *createCell();
// The same check box and layout put into cell; returns cell.
QWidget *fillCell(QWidget *cell);
// The row's tick box, or null when the row has none.
QCheckBox *find(const QTableWidget *table, int row);
bool isChecked(const QTableWidget *table, int row);
void setChecked(QTableWidget *table, int row, bool on);

} // namespace TableRowTick

#endif // TABLEROWTICK_H
