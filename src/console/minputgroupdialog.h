#ifndef MINPUTGROUPDIALOG_H
#define MINPUTGROUPDIALOG_H

#include "fbasedialog.h"
#include "guard.h"
#include "pagepeers.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class MInputListWidget;
class ProjectListWidget;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The input groups of the input-group file (InputGroupFile), edited by the operator: a strip of
// the groups, the input nodes in no group and the members of the selected group.
// [Order] lists the groups' indexes in display order (a deleted group leaves an
// empty slot that is never reused); [InputGroup<i>] holds Name, Index and the
// members array "InputGroup<i>" with "card,name," entries. Every change is passed
// on to the input node page (through its page peer) and the input tree is rebuilt.
// Member moves stay in the dialog until "确认".
class MInputGroupDialog : public FBaseDialog
{
    Q_OBJECT
public:
    // inputList: the home page's input list, rebuilt after each change (may be null).
    explicit MInputGroupDialog(QWidget *parent = nullptr, MInputListWidget *inputList = nullptr);
    ~MInputGroupDialog() override;

    static QString configFilePath();
    // Index 1..199 that no group of groupIndexes uses, the smallest; -1 when none is left.
    static int freeGroupIndex(const QList<int> &groupIndexes);

    void loadInputGroups();
    void refreshInputList();
    // add: creates the group's section and its [Order] slot; otherwise deletes both
    // (its members go back to group 0 on the input node page). False when the file
    // could not be written.
    bool saveInputGroup(int groupIndex, const QString &name, bool add);

    QListWidget *groupList() const { return m_pGroupList; }
    ProjectListWidget *inputList() const { return m_pInputList; }
    ProjectListWidget *memberList() const { return m_pMemberList; }
    QPushButton *addGroupButton() const { return m_pAddGroupBut; }
    QPushButton *delGroupButton() const { return m_pDelGroupBut; }
    QPushButton *moveUpButton() const { return m_pMoveUpBut; }
    QPushButton *moveDownButton() const { return m_pMoveDownBut; }
    QPushButton *deleteButton() const { return m_pDeleteBut; }
    QPushButton *okButton() const { return m_pOkBut; }
    // Index of the current group item; -1 when none.
    int currentGroupIndex() const;

public slots:
    void onAddGroup();
    void onDelGroup();
    void onGroupChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void onGroupReName(QListWidgetItem *item);
    void onMoveUpClick();
    void onMoveDownClick();
    void onDeleteClick();
    void onOkClick();
    void onDelCurGroupInput(QListWidgetItem *item);
    void closeAnimation();

private:
    void buildLayout();
    QListWidgetItem *appendGroupItem(const QString &name, int index);
    QListWidgetItem *findGroupItem(int index) const;
    QList<int> groupIndexes() const;
    void moveCurrentMember(int step);
    // "确认": writes the current group's members; savedBefore false when a write just
    // before it (the rename) failed, so that no success is shown.
    void saveMembers(bool savedBefore);
    // Red notice naming the group file, in place of a success.
    // Names the files (the group file when none is known).
    void noticeFailedSave(const QStringList &files = QStringList());
    void refreshInputTree();

    QListWidget *m_pGroupList = nullptr;
    ProjectListWidget *m_pInputList = nullptr;
    ProjectListWidget *m_pMemberList = nullptr;
    QPushButton *m_pAddGroupBut = nullptr;
    QPushButton *m_pDelGroupBut = nullptr;
    QPushButton *m_pMoveUpBut = nullptr;
    QPushButton *m_pMoveDownBut = nullptr;
    QPushButton *m_pDeleteBut = nullptr;
    QPushButton *m_pOkBut = nullptr;
    QPointer<MInputListWidget> m_pInputListWidget;
    // Card numbers the current group has in the file; tells "确认" who left the group.
    QList<int> m_snapshot;
    // Member names the file holds, kept for nodes that have not answered a scan yet.
    QMap<int, QString> m_storedNames;
    // Locked while the name entry runs its nested event loop.
    Guard m_naming;
    bool m_bClosing = false;
};

// Opens the input-group dialog for the input node page's bar. The console creates
// one with the home page; it registers itself as the page peer while it lives.
class InputGroupDialogOpener : public QObject, public InputGroupDialogPeer
{
    Q_OBJECT
public:
    explicit InputGroupDialogOpener(MInputListWidget *inputList, QObject *parent = nullptr);
    ~InputGroupDialogOpener() override;

    void openInputGroupDialog() override;

private:
    QPointer<MInputListWidget> m_inputList;
    Guard m_open;
};

#endif // MINPUTGROUPDIALOG_H
