#ifndef MINPUTLISTWIDGET_H
#define MINPUTLISTWIDGET_H

#include <QHash>
#include <QPersistentModelIndex>
#include <QSettings>
#include <QPoint>
#include <QTreeWidget>
#include <QWidget>

#include <memory>

class QLineEdit;
class QMimeData;
class QPushButton;

// The input tree of the home page: one top-level row per input group ("默认分组"
// first), the inputs under them. Column 0 carries the card number (CardRole, -1 on a
// group row), the input kind (KindRole) and the name the search compares (NameRole).
// Inputs are dragged out as their card number; the tree takes no drops.
class MInputTreeList : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr int CardRole = Qt::UserRole;
    static constexpr int KindRole = Qt::UserRole + 1;
    static constexpr int NameRole = Qt::UserRole + 2;

    explicit MInputTreeList(QWidget *parent = nullptr);

    // Empties the tree and forgets the pressed row with it.
    void clear();

    // The selected input: kept when its row disappears in a rebuild, -1 when none
    // (or after a group row was dragged).
    int currentInputIndex() const { return m_nCurCardIndex; }
    int currentInputKind() const { return m_nCurCardType; }

    int m_nCurCardIndex = -1;
    int m_nCurCardType = 0;

public slots:
    void onCurSelectItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    // Hides every input row whose name does not contain text (any case); group rows stay.
    void onSearch(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The drop step of a drag: runs it and returns how it ended. Tests stand in here,
    // as a drag cannot run without a display.
    virtual Qt::DropAction execDrag(QMimeData *mime);

    QPoint m_pressPos;
    QTreeWidgetItem *m_pPressItem = nullptr;

private:
    static void hideRow(QTreeWidgetItem *item, bool hidden);
    // The pressed row while it still exists; null otherwise.
    QTreeWidgetItem *pressedItem() const;

    QPersistentModelIndex m_pressIndex;
};

// The home page's input list: search row, input tree and the refresh button that
// searches the network for input nodes again.
class MInputListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MInputListWidget(QWidget *parent = nullptr);

    MInputTreeList *treeList() const { return m_pInputTreeList; }
    QLineEdit *findEdit() const { return m_pFindEdit; }
    QPushButton *findButton() const { return m_pFindBtn; }
    QPushButton *refreshButton() const { return m_pRefreshBut; }
    // The text of the first row the tree shows for each input, by card number.
    QHash<int, QString> shownNames() const { return m_shownNames; }

signals:
    // The tree was rebuilt or gained rows; names as shownNames().
    void inputNamesShown(const QHash<int, QString> &names);

public slots:
    void onFindClick();
    void onTextChanged(const QString &text);
    // Rebuilds the tree: the input nodes by input group (InputGroupFile),
    // the rest under "默认分组", then the custom streams under their groups.
    void refreshTreeList();
    void refreshVideoStreamTreeList();
    // Searches the network for input nodes again; the tree is rebuilt 1000 ms and the
    // previews restarted 1500 ms later.
    void onRefreshSignalSource();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onRefreshButtonClicked();
    void onRefreshButtonTimeout();
    void onRefreshTreeTimeout();
    void onRefreshPreviewTimeout();
    void addVideoStreamRows();

    QLineEdit *m_pFindEdit = nullptr;
    QPushButton *m_pFindBtn = nullptr;
    MInputTreeList *m_pInputTreeList = nullptr;
    QPushButton *m_pRefreshBut = nullptr;
    QHash<int, QString> m_shownNames;
    // Held open on the group file between rebuilds, see refreshTreeList.
    std::unique_ptr<QSettings> m_pGroupFileOpen;
};

#endif // MINPUTLISTWIDGET_H
