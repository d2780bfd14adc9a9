/*
 * Builds the check box cell of a row and reaches the box again through the table. isChecked and
 * setChecked both go through find, so a row without a box reads as unticked and setting it does
 * nothing.
 */
#include "tablerowtick.h"

#include "inputoutputsettingstablewidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QTableWidget>

namespace TableRowTick {

QWidget *createCell()
{
    return fillCell(new QWidget);
}

QWidget *fillCell(QWidget *cell)
{
    auto *box = new QCheckBox(cell);
    box->setText(QString());
    box->setProperty("Type", QStringLiteral("TableWidgetCheckBox"));
    // This installs the layout on cell, which must not have one yet.
    auto *layout = new QHBoxLayout(cell);
    layout->addWidget(box);
    layout->addStretch();
    layout->setContentsMargins(2, 6, 6, 6);
    return cell;
}

QCheckBox *find(const QTableWidget *table, int row)
{
    if (!table || row < 0 || row >= table->rowCount() || table->columnCount() < 1)
        return nullptr;
    // The node table makes a row's tick box when it is first asked for.
    const auto *nodeTable = qobject_cast<const InputOutputSettingsTableWidget *>(table);
    // QTableWidget::cellWidget is not virtual: called through the base pointer, it would bypass
    // the node table's own version and miss a box not yet made.
    QWidget *cell = nodeTable ? nodeTable->cellWidget(row, 0) : table->cellWidget(row, 0);
    if (!cell)
        return nullptr;
    return cell->findChild<QCheckBox *>();
}

bool isChecked(const QTableWidget *table, int row)
{
    const QCheckBox *box = find(table, row);
    return box && box->isChecked();
}

void setChecked(QTableWidget *table, int row, bool on)
{
    if (QCheckBox *box = find(table, row))
        box->setChecked(on);
}

} // namespace TableRowTick
