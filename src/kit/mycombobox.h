#ifndef MYCOMBOBOX_H
#define MYCOMBOBOX_H

#include <QComboBox>
#include <QListWidget>
#include <QStyledItemDelegate>

class QPushButton;

// Widget of one drop-down row: the text's delete button at the right.
class ComboItem : public QWidget
{
    Q_OBJECT
public:
    ComboItem(const QString &text, QWidget *parent = nullptr);
    ~ComboItem() override;

    QString text() const { return m_text; }
    QPushButton *deleteButton() const { return m_deleteBtn; }

signals:
    void itemClicked(QString text);

private:
    QString m_text;
    QPushButton *m_deleteBtn = nullptr;
};

// Drop-down list whose row widgets span the whole row.
class ComboView : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    QRect visualRect(const QModelIndex &index) const override;
};

// Paints rows without a focus frame.
class ComboDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// Editable numeric combo box (values 1 to 64) that keeps the numbers entered with
// Enter in its drop-down list; each row can be removed with its own button.
class MyComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit MyComboBox(QWidget *parent = nullptr);
    ~MyComboBox() override;

    void addHistoryItem(const QString &text);
    ComboView *listView() const { return m_listView; }

    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private slots:
    void onItemDeleteClicked(const QString &text);

private:
    void clampText(const QString &text);
    void setRowMargins(int right);

    ComboView *m_listView = nullptr;
    bool m_enterAddedRow = false; // the last Enter press made the combo box append a row itself
};

#endif // MYCOMBOBOX_H
