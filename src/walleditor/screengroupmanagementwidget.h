#ifndef SCREENGROUPMANAGEMENTWIDGET_H
#define SCREENGROUPMANAGEMENTWIDGET_H

#include "guard.h"
#include "linkpeers.h"
#include "mapviewhost.h"
#include "splicingscreentreewidget.h"
#include "wallform.h"
#include "wallstore.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QWidget>

class CWindowMapWidget;
class MScreenMapViewWidget;
class OutputNodeList;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTreeWidgetItem;
struct WINDOW_CONF;

// The wall configuration page (page 3 of the page host, "输出映射"): for each of the
// eight output groups the spliced wall it shows (name, rows by columns of screens,
// pixel size of one screen, wall identifier) and which output node shows which
// rectangle of it, placed on a scaled map. Walls are shown in the group tree and kept
// by the WallStore (the wall layout file), the output nodes found
// on the LAN in the OutputNodeList; "确定" programs the bound output nodes (a command
// plan) and hands the wall to the wall model and the home page. The device link's
// wall-editor peer and the map's host.
class ScreenGroupManagementWidget : public QWidget, public LinkWallEditorPeer, public MapViewHost
{
    Q_OBJECT
public:
    static ScreenGroupManagementWidget *getInstance();
    // Tests: deletes the instance; the next getInstance() builds a fresh one.
    static void resetInstance();
    ~ScreenGroupManagementWidget() override;

    // Hides every row of the output list and searches the output nodes again; the
    // registry keeps its nodes (and so its cap).
    void getOutputNodeList();
    // fields: node name, node address, uuid. Updates the node's row or appends one;
    // a full list (kMaxRows) first drops a row of a node the registry no longer holds.
    void setOutputNodeRow(const QStringList &fields) override;
    void readOutputGroupList();
    // Rebuilds the group tree, the group chooser and the wall model's walls from the
    // file; with reprogram every bound output node is given its wall geometry again.
    void refreshTreeListRight(bool reprogram);
    // Stores the form as the wall entry of the current group; false (with a notice)
    // when refused.
    bool saveOutputGroupLayout();
    // Writes the wall tree and the output list (only while the tree holds the eight
    // groups); gives the files that could not be written.
    QStringList saveOutputGroupConfig();
    // Output groups, registry maps, scene previews, screen modes, then the node
    // tables of the two node pages (their page peers). Gives the files (relative to
    // the working folder) that could not be written.
    QStringList saveAllConfig();

    void bindWindow(CWindowMapWidget *window) override;
    int pageGroup() const override { return currentGroup(); }
    int pageScreenNumber() const override;

    void insertRowData(const QStringList &cells, const QString &data);
    void insertTabelData(int row, int column, const QString &text, const QString &data);
    void setSplicingLayout(bool openWindows);
    // Bound marks and wall names of the output list from the wall model's addresses.
    void refreshBindMarks();

    // The group chooser's current output group (its position, 1-based), 0 when none.
    int currentGroup() const;
    // Addresses waiting to be released at the next "确定".
    QStringList unbindIpList() const { return m_unbindIpList; }
    QList<int> usedUuidList() const { return m_store.usedIds(); }
    QMap<QString, QString> ipWallNameMap() const;
    bool isCommandRunning() const { return m_busy.isLocked(); }
    // Whether the page exists and runs a command with pauses (without building it).
    static bool isProgramming() { return s_instance && s_instance->m_busy.isLocked(); }

    SplicingScreenTreeWidget *treeWidget() const { return m_pTree; }
    QTableWidget *outputListTable() const { return m_pOutputList; }
    MScreenMapViewWidget *mapView() const { return m_pMapView; }
    QComboBox *groupComboBox() const { return m_pGroupCombo; }

public slots:
    void onButClicked();
    void onTreeItemClicked(QTreeWidgetItem *item, int column);
    void onComboBoxIndexChanged(int index);
    void onSpinBoxvalueChanged(int value);
    void sortTableByCol(int column);

protected:
    void showEvent(QShowEvent *event) override;

private:
    explicit ScreenGroupManagementWidget(QWidget *parent = nullptr);
    static ScreenGroupManagementWidget *s_instance;

    void initUi();
    void initLayout();
    void initConnections();

    // Form handling.
    void switchToSpliceMode();
    void refillGroupCombo();
    void setWindowEditEnabled(bool enabled);
    void loadNodeConfig(const QString &text);
    void openStoredWindows(const QString &windowsField);
    void buildScreenGrid(int rows, int columns);
    void proposeWallId();
    void closeAllMapWindows();
    QList<WINDOW_CONF> openWindowRecords() const;
    WallForm::Layout formLayout() const;
    QTreeWidgetItem *wallEntry(int group, int screenNumber) const;
    QStringList storedAddresses(int group, int screenNumber) const;
    void notice(const QString &text, int kind);
    // An error notice naming the files a save could not write; nothing when none.
    void noticeSaveFailures(const QStringList &files);

    // Commands of the buttons.
    void newWindow();
    void modifyWindow();
    void deleteWindow();
    void unbindWindow();
    void unbindAllWindows();
    void applyWall();
    void deleteWall();
    void renameGroup();
    bool panelWindow(WINDOW_CONF *record);
    // Refuses (with a notice) single-screen sizes that are not whole numbers 1..16384.
    bool screenSizeRefused();

    // Page state.
    WallStore m_store;
    QStringList m_unbindIpList;
    QTreeWidgetItem *m_curTreeItem = nullptr;
    int curWallMode = 2;
    bool m_bFirstShow = false;
    // A command with pauses or a modal dialog is running: clicks are ignored.
    Guard m_busy;
    // The form's own changes do not run the chooser's and screen field's handlers.
    Guard m_formMuted;
    WallForm::Layout m_laidOut;

    // Widgets.
    QPushButton *m_spliceManagementBut = nullptr;
    SplicingScreenTreeWidget *m_pTree = nullptr;
    QPushButton *m_ModifyGroupName = nullptr;
    QPushButton *m_deleteScreenGroupBtn = nullptr;
    QWidget *m_pTopWidget = nullptr;
    QComboBox *m_pGroupCombo = nullptr;
    QLabel *m_pScreenIdLabel = nullptr;
    QSpinBox *m_pScreenIdSpin = nullptr;
    QLineEdit *m_pNameEdit = nullptr;
    QSpinBox *m_pRowSpin = nullptr;
    QSpinBox *m_pColumnSpin = nullptr;
    QLineEdit *m_pScreenWidthEdit = nullptr;
    QLineEdit *m_pScreenHeightEdit = nullptr;
    QPushButton *m_newBuiltBut = nullptr;
    QWidget *m_pOutputColumn = nullptr;
    QPushButton *m_pOutputCaption = nullptr;
    OutputNodeList *m_outputs = nullptr;
    QTableWidget *m_pOutputList = nullptr;
    MScreenMapViewWidget *m_pMapView = nullptr;
    QWidget *m_pWidgetLeft = nullptr;
    QPushButton *m_pSingleCaption = nullptr;
    QLineEdit *m_pBindIpEdit = nullptr;
    QLineEdit *m_pXEdit = nullptr;
    QLineEdit *m_pYEdit = nullptr;
    QLineEdit *m_pWidthEdit = nullptr;
    QLineEdit *m_pHeightEdit = nullptr;
    QPushButton *m_newSingleScreenBut = nullptr;
    QPushButton *m_modifyBut = nullptr;
    QPushButton *m_deleteBut = nullptr;
    QPushButton *m_unbindBut = nullptr;
    QPushButton *m_unbindAllBut = nullptr;
    QLineEdit *m_pTotalWidthEdit = nullptr;
    QLineEdit *m_pTotalHeightEdit = nullptr;
    QSpinBox *m_pUuidSpin = nullptr;
    QPushButton *m_okBut = nullptr;
    QList<QLabel *> m_labels;
};

#endif // SCREENGROUPMANAGEMENTWIDGET_H
