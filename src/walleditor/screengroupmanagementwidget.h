#ifndef SCREENGROUPMANAGEMENTWIDGET_H
#define SCREENGROUPMANAGEMENTWIDGET_H

#include "linkpeers.h"

#include <QStringList>

#include <QWidget>

class QTableWidget;
class QTreeWidget;

// The wall configuration page (page 3 of the page host, "输出映射"): the tree of the
// eight output groups with their walls, kept in "config/ScreenGroupManagement_Config.dat",
// and the list of output nodes found on the LAN. The device link's wall-editor peer.
class ScreenGroupManagementWidget : public QWidget, public LinkWallEditorPeer
{
    Q_OBJECT
public:
    static ScreenGroupManagementWidget *getInstance();
    // Tests: deletes the instance; the next getInstance() builds a fresh one.
    static void resetInstance();
    ~ScreenGroupManagementWidget() override;

    // Hides every row of the output list and searches the output nodes again.
    void getOutputNodeList();
    // row: node name, node address, uuid.
    void setOutputNodeRow(const QStringList &row) override;
    void readOutputGroupList();
    // Rebuilds the group tree from the file; with send every bound output node of
    // every wall is given its wall geometry again.
    void refreshTreeListRight(bool send);
    // Writes the wall tree and the output list; gives the files that could not be written.
    QStringList saveOutputGroupConfig();
    // Output groups, registry maps, scene previews, screen modes, then the node
    // tables of the two node pages (their page peers).
    void saveAllConfig();

    QTreeWidget *treeWidget() const { return m_pTree; }
    QTableWidget *outputListTable() const { return m_pOutputList; }

private:
    explicit ScreenGroupManagementWidget(QWidget *parent = nullptr);
    static ScreenGroupManagementWidget *s_instance;

    QTreeWidget *m_pTree = nullptr;
    QTableWidget *m_pOutputList = nullptr;
};

#endif // SCREENGROUPMANAGEMENTWIDGET_H
