#ifndef INPUTOUTPUTSETRIGHTTABLEWIDGET_H
#define INPUTOUTPUTSETRIGHTTABLEWIDGET_H

#include <QStringList>
#include <QTableWidget>

// Parameter table of a node page: one parameter per row with its label (and, for a
// checkable row, a tick box) in column 0, the value the node reported in column 1, the
// editor in column 2 and a hidden notes column 3. Only ticked rows are sent.
class InputOutputSetRightTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit InputOutputSetRightTableWidget(QWidget *parent = nullptr);
    ~InputOutputSetRightTableWidget() override;

    // Look and header; nothing happens unless columns matches a non-empty label list.
    void setHeaderStyle(int rows, int columns, const QStringList &labels);
    // One cell; the table grows to hold row. Column 0 records checkable
    // (Qt::UserRole) and gives a checkable row a fresh tick box.
    void setTableItem(int row, int column, const QString &text, bool checkable);

    bool isRowChecked(int row) const;
    void setRowChecked(int row, bool on);

public slots:
    // A click on a checkable row makes it the only ticked row.
    void setWidgetCellCheckedState(int row, int cloumn);
};

#endif // INPUTOUTPUTSETRIGHTTABLEWIDGET_H
