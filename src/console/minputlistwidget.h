#ifndef MINPUTLISTWIDGET_H
#define MINPUTLISTWIDGET_H

#include <QTreeWidget>
#include <QWidget>

class QLineEdit;
class QPushButton;

// The input tree of the home page: groups with their inputs; column 0 of an input
// row carries the input number (Qt::UserRole) and the row kind (Qt::UserRole + 1).
class MInputTreeList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit MInputTreeList(QWidget *parent = nullptr);

    // Input number of the current row; -1 for none or a group row.
    int currentInputIndex() const;
    int currentInputKind() const;
};

// The home page's input list: find field, refresh button and the input tree.
class MInputListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MInputListWidget(QWidget *parent = nullptr);

    // Rebuilds the tree from the registry's input nodes (numbers below 100).
    void refreshTreeList();
    MInputTreeList *treeList() const { return m_pTree; }

public slots:
    // Searches the input nodes again; the tree is rebuilt 1000 ms and the previews
    // refreshed 1500 ms later.
    void onRefreshSignalSource();

private:
    QLineEdit *m_pFindEdit = nullptr;
    QPushButton *m_pRefreshBtn = nullptr;
    MInputTreeList *m_pTree = nullptr;
};

#endif // MINPUTLISTWIDGET_H
