#ifndef INPUTOUTPUTSETTINGSTABLEWIDGET_H
#define INPUTOUTPUTSETTINGSTABLEWIDGET_H

#include <QPointer>
#include <QStringList>
#include <QTableWidget>
#include <QVector>

class NodeTableIndex;

// Node table of the node pages: one row per input or output node, with a tick box in
// column 0, the node's group (Qt::UserRole) and uuid (Qt::UserRole + 1) on the
// column-0 item, status colours and the USB icon cell in column 7.
// The tick box and the USB icons of a row are made when the row first comes into view
// or when cellWidget() or a tick is asked for: a thousand rows read back at start would
// otherwise build and style thousands of widgets nobody sees.
class InputOutputSettingsTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit InputOutputSettingsTableWidget(QWidget *parent = nullptr);
    ~InputOutputSettingsTableWidget() override;

    // Look and header; rows x columns empty cells. Layout mode 1 is the 8-column node
    // table. Nothing happens unless columns matches a non-empty label list.
    void initTableWidget(int rows, int columns, const QStringList &labels, int layoutMode);
    // The look and header of initTableWidget again (after a new horizontal header was
    // installed), rows and cells kept; nothing happens unless labels fit the columns.
    void initHeader(const QStringList &labels, int layoutMode);
    // One cell; column 0 also gets group, uuid and a fresh tick box.
    void addTableItem(int row, int column, const QString &text, int group, const QString &uuid);
    // Icon cell: kind 1 USB, kind 2 USB and mouse.
    void addUsbCellWidget(int row, int column, int kind);
    // Column `column` takes the width of the widest of texts in the cells' font (and of
    // its header) and keeps it, however wide the table: the stretching columns share
    // what is left.
    void fitColumnToTexts(int column, const QStringList &texts);
    // Appends a row to an 8-column table from 7 texts (columns 0 to 6).
    void appendNodeRow(const QStringList &texts, int usbKind, int group, const QString &uuid);

    // Status colours and icons of the rows whose status (or master/slave) text changed
    // since the last call; every row after a sort, removal or refill.
    void refreshInputNodeStatus();
    void refreshOutputNodeStatus();

    // The first row whose column-0 item carries uuid; -1 when none does.
    int rowOfUuid(const QString &uuid) const;
    // The rows whose column-2 text is address, in row order.
    QVector<int> rowsOfAddress(const QString &address) const;
    // Column 2 red where another row has the same text, white elsewhere: repaints only
    // the rows whose colour may have changed since the last call.
    void markRepeatedAddresses();

    bool isRowChecked(int row) const;
    void setRowChecked(int row, bool on);

    // The cell's widget, made now if its row has it still to make. Hides the view's
    // own, which would answer null for such a row.
    QWidget *cellWidget(int row, int column) const;
    // The row then has no such widget, not even one still to make.
    void removeCellWidget(int row, int column);

    int storedRowCount() const { return m_nRows; }
    int storedColumnCount() const { return m_nColumns; }

protected slots:
    // The stock view moves every cell widget at each inserted row; here that waits
    // for the next layout, once per turn of the event loop.
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    // Places the cell widgets of the rows in view only (see the .cpp).
    void updateEditorGeometries() override;

protected:
    void scrollContentsBy(int dx, int dy) override;

public slots:
    // Only the clicked row stays ticked.
    void setWidgetCellClickedData(int row, int cloumn);

private:
    void applyLook(const QStringList &labels, int layoutMode);
    QTableWidgetItem *makeItem(int column, const QString &text, int group, const QString &uuid, int usbKind);
    // Drops the cell's widget and the one still to make, if any.
    void dropCellWidget(int row, int column);
    // The row's tick box and icons still to make, made now.
    void makeCellWidgets(int row);
    void placeCellWidgets();
    // Cell widgets start hidden and are shown once their row comes into view.
    void adoptCellWidget(int row, int column, QWidget *widget);

    NodeTableIndex *m_index = nullptr;
    // Cell widgets shown at the last placement.
    QVector<QPointer<QWidget>> m_placed;
    bool m_placing = false;
    bool m_placeAgain = false;
    int m_nRows = 0;
    int m_nColumns = 0;
    bool m_bScrollQueued = false;
};

#endif // INPUTOUTPUTSETTINGSTABLEWIDGET_H
