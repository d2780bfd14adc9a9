/*
 * Declares a delegate whose behaviour depends on the table kind given at construction and on the
 * column of the cell; the private helpers hold the rules that loading and storing an edit share.
 */
#ifndef PERIPHERALTABLEVIEWDELEGATE_H
#define PERIPHERALTABLEVIEWDELEGATE_H

#include <QStyledItemDelegate>

// Editors and look of the peripheral tables. Kind: 0 RS232, 1 IO, 2 IR.
class PeripheralTableviewDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit PeripheralTableviewDelegate(int kind, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    int kind() const { return m_nKind; }

private:
    QString editedText(const QString &text, const QModelIndex &index) const;
    bool isIrCodeColumn(const QModelIndex &index) const;

    // Set once by the constructor; a table of another kind needs its own delegate.
    int m_nKind;
};

#endif // PERIPHERALTABLEVIEWDELEGATE_H
