#ifndef PERIPHERALTABLEVIEW_H
#define PERIPHERALTABLEVIEW_H

#include "peripheraltablefile.h"

#include <QList>
#include <QStringList>
#include <QTableView>

class QComboBox;
class QStandardItemModel;
class PeripheralTableviewDelegate;

// One table of peripheral commands: 120 rows, each naming a node, a command and a
// note, with row widgets that send the row's command. Kind: 0 RS232, 1 IO, 2 IR.
class PeripheralTableView : public QTableView
{
    Q_OBJECT
public:
    static constexpr int kRowCount = PeripheralTableFile::kRowCount;
    static constexpr qint64 kMaxRowBytes = PeripheralTableFile::kMaxRowBytes;
    static constexpr int kNumberColumn = 0;
    static constexpr int kIpColumn = 1;

    PeripheralTableView(int kind, QWidget *parent = nullptr);

    int kind() const { return m_nKind; }
    QStandardItemModel *tableModel() const { return m_pModel; }

    // 120 fresh rows numbered 1..120 with their row widgets.
    void initTableData();
    // Field i of rows[n] into column i of row n, as far as the table reaches; the
    // cell items stay, so the header sort keeps their rules.
    virtual void importTableData(const QList<QStringList> &rows);

    // The row the widget is shown in now (rows move when the view is sorted); -1
    // when it is in none.
    int rowOfWidget(const QWidget *widget) const;
    // The cell widget (the holder) of a row's column, also after a sort.
    QWidget *rowWidget(int row, int column) const;
    QString cellText(int row, int column) const;

protected:
    void initHeaderView();
    virtual void addRowWidgets(int row) = 0;
    // A holder for row widgets in a cell, with the property "row".
    QWidget *makeHolder(int row, int column, const QMargins &margins, QWidget *content, QWidget *content2 = nullptr,
                        int spacing = 0);
    // Sends text to the row's node on the kind's port, after the address check (and
    // the empty-command check when checkCommand); a refusal is a red notice.
    void sendToRow(int row, const QString &text, bool checkCommand);

    QStandardItemModel *m_pModel = nullptr;
    PeripheralTableviewDelegate *m_pDelegate = nullptr;
    int m_nKind;
    int m_nWidgetColumn = -1;
};

class PeripheralContro232TableView : public PeripheralTableView
{
    Q_OBJECT
public:
    static constexpr int kFormatColumn = 2;
    static constexpr int kCommandColumn = 3;
    static constexpr int kSendColumn = 5;

    explicit PeripheralContro232TableView(QWidget *parent = nullptr);

    void importTableData(const QList<QStringList> &rows) override;
    // Sets each combo by its row's command (no conversion meanwhile): "HEX" for hex
    // text, "Ascii" for other text; rows without a command keep their choice.
    void setInstructFormat();
    QComboBox *formatCombo(int row) const;

    bool m_bConvert = true;

public slots:
    void onPushButtonclicked();
    void onComboBoxCurrentTextChanged(const QString &changedText);

protected:
    void addRowWidgets(int row) override;
};

class PeripheralControIOTableView : public PeripheralTableView
{
    Q_OBJECT
public:
    static constexpr int kSwitchColumn = 3;

    explicit PeripheralControIOTableView(QWidget *parent = nullptr);

public slots:
    void onPushButtonclicked();

protected:
    void addRowWidgets(int row) override;
};

class PeripheralControIRTableView : public PeripheralTableView
{
    Q_OBJECT
public:
    static constexpr int kCodeColumn = 2;
    static constexpr int kSendColumn = 4;

    explicit PeripheralControIRTableView(QWidget *parent = nullptr);

public slots:
    void onPushButtonclicked();

protected:
    void addRowWidgets(int row) override;
};

#endif // PERIPHERALTABLEVIEW_H
