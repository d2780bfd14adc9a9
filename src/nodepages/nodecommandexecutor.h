#ifndef NODECOMMANDEXECUTOR_H
#define NODECOMMANDEXECUTOR_H

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "guard.h"
#include "protocol/nodecommands.h"
#include "protocol/protocolconstants.h"

class BaseMapUploadSetUp;
class QPushButton;
class QWidget;
class WaitingInterfaceDialog;

// One row of a node table as the commands read it.
struct NodeTableRow
{
    QString address; // column 2 as shown (not trimmed)
    bool online = false;
    bool ticked = false;
    QString uuid;
};

// What the executor needs of a node settings page: its tables and a few writes back.
// The page implements it; tests give a stand-in.
class NodeCommandHost
{
public:
    virtual ~NodeCommandHost();

    virtual Protocol::NodeSide nodeSide() const = 0;
    // Parent of notices, dialogs and the busy dialog.
    virtual QWidget *hostWidget() const = 0;

    virtual int shownParameterPage() const = 0;
    // The rows of a parameter page (0 network .. 3 advanced), by row number.
    virtual NodeRows parameterRows(int page) const = 0;
    // Empties the "当前值" column of all four parameter pages and the editors of the
    // page shown.
    virtual void clearParameterPages() = 0;

    virtual QList<NodeTableRow> nodeTableRows() const = 0;
    // The node table's current row; -1 when none.
    virtual int currentNodeRow() const = 0;
    // The node row last clicked (curTableWidgetleftIdex); -1 until a click.
    virtual int selectedNodeRow() const = 0;
    virtual void setSelectedNodeRow(int row) = 0;
    // Target addresses of a command (getCheckedNodeIpList).
    virtual QStringList checkedNodeIpList() const = 0;
    // Writes a node's new name into column 0 of its row, found by uuid (by address for
    // a node that answered without one).
    virtual void setNodeName(const NodeTableRow &node, const QString &name) = 0;

    // The colour last chosen with a colour button of the advanced page (inOuttputColorTemp).
    virtual QColor chosenColour() const = 0;
    virtual void setChosenColour(const QColor &colour) = 0;
    // Column 1 of the advanced row "选择文件:".
    virtual void showChosenFile(const QString &path) = 0;
    // The four colour sliders of the output advanced page to 50.
    virtual void resetColourSliders() = 0;
};

// Runs the commands of a node settings page: "设置" of each parameter page (once the
// page confirmed it and refused it across networks), the
// queries of a node-row click, restore defaults, and the advanced page's buttons with
// the base-map upload. Every text comes from NodeCommands; this class chooses the
// addresses, runs the pauses and writes back.
//
// The pauses handle events, so clicks and replies are handled in the middle of a run:
// addresses and rows are read before the first pause, a "设置" or restore-defaults
// started while one runs is refused with a notice, and a row click supersedes the
// queries of an earlier click.
class NodeCommandExecutor : public QObject
{
    Q_OBJECT
public:
    explicit NodeCommandExecutor(NodeCommandHost *host, QObject *parent = nullptr);
    ~NodeCommandExecutor() override;

    // getRightTableWidgetModifyValue: the series of the parameter page shown.
    void setParameters();
    // setRightTableWidgetCellClickedData: the queries of a node-row click.
    void queryNodeRow(int row, int column);
    // "恢复默认" of the bar: confirmation, then the delete and reset series.
    void restoreDefaults();
    // The buttons of the advanced page, told apart by object name.
    void onAdvancedButton(QPushButton *button);

    // The uploader of the base-map picture (the output page sets one).
    BaseMapUploadSetUp *uploader() const;
    void setUploader(BaseMapUploadSetUp *uploader);
    WaitingInterfaceDialog *busyDialog() const;
    QString baseMapPath() const { return m_baseMapPath; }
    bool uploadFinished() const { return m_uploadFinished; }
    bool uploadRunning() const { return m_uploading; }

    // Without activity of any transfer this long, the busy dialog of an upload closes
    // with a failure: the last resort when the uploader never reports.
    static constexpr int kUploadWatchdogMs = 20000;
    void setUploadWatchdogMs(int ms) { m_uploadWatchdogMs = ms; }
    static constexpr int kFinishDelayMs = 100;

    // Tests: dialogs answered without being shown.
    using Confirm = std::function<bool(int mode, const QString &title, const QString &message)>;
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }
    using ColourChooser = std::function<QColor()>;
    void setColourChooser(ColourChooser chooser) { m_chooseColour = std::move(chooser); }

signals:
    // The chosen picture or the finished flag of the last upload changed.
    void uploadStateChanged();

public slots:
    void onCloseWaitingInterfaceDialog();
    void onUploadBaseMapFailed();

private:
    bool confirm(int mode, const QString &title, const QString &message);
    void notice(const QString &text, int kind);
    int scanMode() const;
    // Runs steps; false when the executor went away or the run was superseded.
    bool run(const QList<NodeStep> &steps, const QStringList &destinations, const QString &current,
             const NodeTableRow &selected, int queryId = -1);
    void chooseColour(QPushButton *button);
    static QColor askColour(QWidget *parent);
    void selectBaseMapFile();
    void uploadBaseMap();
    void finishUpload(int uploadId);
    void failUpload(const QString &why);

    NodeCommandHost *m_host;
    Guard m_busy;
    int m_queryId = 0;
    QPointer<BaseMapUploadSetUp> m_uploader;
    QPointer<WaitingInterfaceDialog> m_busyDialog;
    QString m_baseMapPath;
    bool m_uploadFinished = false;
    bool m_uploading = false;
    int m_uploadId = 0;
    QStringList m_uploadTargets;
    QTimer m_uploadWatchdog;
    int m_uploadWatchdogMs = kUploadWatchdogMs;
    Confirm m_confirm;
    ColourChooser m_chooseColour;
};

#endif // NODECOMMANDEXECUTOR_H
