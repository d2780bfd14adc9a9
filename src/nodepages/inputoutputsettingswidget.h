#ifndef INPUTOUTPUTSETTINGSWIDGET_H
#define INPUTOUTPUTSETTINGSWIDGET_H

#include "guard.h"
#include "inputoutputsetrighttablewidget.h"
#include "inputoutputsettingstablewidget.h"
#include "parameterrows.h"
#include "protocol/protocolconstants.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class NodeCommandHandler;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// The settings page both node configuration pages embed: mode "inSetting" lists
// the input nodes (encoders), "outSetting" the output nodes (decoders). Left: the
// node table with its search and two bar rows; right: four parameter pages
// (network, video, audio, advanced) in a sliding stack and the send button.
// Talking to nodes with parameter commands and queries is left to the
// NodeCommandHandler set on the page.
class InputOutputSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    InputOutputSettingsWidget(QWidget *parent, const QString &mode);
    explicit InputOutputSettingsWidget(const QString &mode, QWidget *parent = nullptr);
    ~InputOutputSettingsWidget() override;

    // Bar buttons, as barButton() finds them.
    enum BarButton {
        ScanSettingsButton,    // row 1, 0 "扫描设置"
        ScanButton,            // row 1, 1 "扫描"
        RestoreDefaultsButton, // row 1, 2 "恢复默认"
        RebootButton,          // row 1, 3 "重启"
        InputGroupButton,      // row 2, 0 "输入分组" (input page only; null on the output page)
        SelectAllButton,       // row 2 "全选"
        InvertSelectButton,    // row 2 "反选"
        SendButton             // send row "设置"
    };

    QString mode() const { return m_mode; }
    bool isInputMode() const { return m_bInput; }
    Protocol::NodeSide side() const;
    // FHelper::inputScanMode or outputScanMode, by side.
    int scanMode() const;
    // Port of the side's JSON configuration and "[RESET]".
    quint16 configPort() const;

    // Widgets.
    InputOutputSettingsTableWidget *nodeTable() const { return _tableWidget; }
    // Page 0 network, 1 video, 2 audio, 3 advanced; null for another index.
    InputOutputSetRightTableWidget *parameterTable(int page) const;
    InputOutputSetRightTableWidget *networkTable() const { return m_pTables[0]; }
    InputOutputSetRightTableWidget *videoTable() const { return m_pTables[1]; }
    InputOutputSetRightTableWidget *audioTable() const { return m_pTables[2]; }
    InputOutputSetRightTableWidget *advancedTable() const { return m_pTables[3]; }
    QStackedWidget *stackedWidget() const { return m_pStackedWidget; }
    // The page the stacked widget shows.
    int currentPage() const;
    int targetPage() const { return nTargetPage; }
    bool isSliding() const { return bSliding; }
    QLineEdit *searchEdit() const { return m_pSearchEdit; }
    QPushButton *searchButton() const { return m_pSearchBut; }
    QPushButton *barButton(BarButton which) const;
    const QList<QPushButton *> &barRow1() const { return m_barRow1; }
    const QList<QPushButton *> &barRow2() const { return m_barRow2; }
    const QList<QPushButton *> &pageButtons() const { return m_pageButtons; }
    const QList<QPushButton *> &sendRow() const { return m_sendRow; }

    // Parameter rows, addressed by page and row number (ParameterRows and the row
    // enums of parameterrows.h).
    QString currentValue(int page, int row) const;
    void setCurrentValue(int page, int row, const QString &text);
    QWidget *editorCell(int page, int row) const;
    // The editor's value as text (ParameterEditors::editorText).
    QString modifiedValue(int page, int row) const;
    bool isParameterRowChecked(int page, int row) const;

    // Node table.
    // Target addresses of a command: ticked online rows' IP texts (untrimmed), in row
    // order; when none, the online current row's IP, trimmed, when not empty.
    QStringList getCheckedNodeIpList() const;
    // The row whose column-0 item carries uuid, or -1.
    int rowOfUuid(const QString &uuid) const;
    // The row of a node: by its uuid, or for a node without one, the row without a
    // uuid whose IP is address; -1 when none.
    int rowOfNode(const QString &uuid, const QString &address) const;
    QString uuidOfRow(int row) const;
    // The node table's current row's uuid; empty without a current row.
    QString currentRowUuid() const;
    // The node row last clicked, remembered by its uuid (by its IP when it has none):
    // rows move when the table is sorted, filtered or refilled (also during the pauses
    // of a command), so the row number is looked up again at each call; -1 before the
    // first click or when that node's row is gone.
    int clickedRow() const;
    QString clickedUuid() const { return m_clickedUuid; }
    void setClickedRow(int row);

    // Appends a node row: seven cell texts, with group and uuid kept on column 0;
    // refused (false) unless there are exactly seven texts.
    bool appendNodeRow(const QStringList &texts, int group, const QString &uuid);

    // Saved node tables (SavedNodeTables).
    bool writeTableConfig(const QString &arrayName);
    void readInputConfig();
    void readOutputConfig();

    // Empties the values of the page the stacked widget shows.
    void clearCurrentPageValues();
    // The same for any page (0 to 3).
    void clearPageValues(int page);
    // Only the "当前值" column of a page: what the operator typed stays.
    void clearPageCurrentValues(int page);

    // Discovery of this page's kind of node.
    void scanNodeInformation();

    // Where parameter commands, queries, restore defaults and the advanced buttons go.
    void setCommandHandler(NodeCommandHandler *handler) { m_pCommandHandler = handler; }
    NodeCommandHandler *commandHandler() const { return m_pCommandHandler; }

    // The colour and base-map state the advanced buttons keep.
    QColor inOuttputColorTemp;
    QString strBaseMapPath;
    bool bUploadFinished = false;

signals:
    // After the node table was emptied or refilled from the saved file.
    void nodeTableReloaded();
    // A discovery marked every row offline; the input page filters its rows again.
    void nodeRowsMarkedOffline();

public slots:
    void onBarBtnClick();
    void onAdvancedSetupButClick();
    void onslotBtnPre();
    void onslotBtnNext();
    void onAnimationFinished();
    void onSearch();
    void onCurrentIndexChanged(int index);

private slots:
    void setRightTableWidgetCellClickedData(int curRow, int curColumn);

private:
    void createWidgets();
    void initLayout();
    void initConnections();
    void buildParameterTables();
    void scanSettings();
    void rebootNodes();
    void sendParameters();
    void switchPage(int index);
    void slide(bool forward);
    void readTableConfig(const QString &arrayName, int rowKind);
    QPushButton *makeBarButton(const QString &text, int width);

    QString m_mode;
    bool m_bInput = true;
    QWidget *m_pColorBlock = nullptr;
    QLineEdit *m_pSearchEdit = nullptr;
    QPushButton *m_pSearchBut = nullptr;
    QWidget *m_pBody = nullptr;
    QList<QPushButton *> m_barRow1;
    QList<QPushButton *> m_pageButtons;
    QList<QPushButton *> m_barRow2;
    QList<QPushButton *> m_sendRow;
    InputOutputSettingsTableWidget *_tableWidget = nullptr;
    InputOutputSetRightTableWidget *m_pTables[NodePage::Count] = {};
    QWidget *m_pPages[NodePage::Count] = {};
    QStackedWidget *m_pStackedWidget = nullptr;
    bool bSliding = false;
    int nTargetPage = 0;
    QString m_clickedUuid;
    QString m_clickedAddress;
    Guard m_rebooting;
    NodeCommandHandler *m_pCommandHandler = nullptr;
};

#endif // INPUTOUTPUTSETTINGSWIDGET_H
