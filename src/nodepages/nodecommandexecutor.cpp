/*
 * Turns what the operator does on a settings page into node commands, and runs the advanced page's
 * colour choice and base-map upload. Page state is read and written through the NodeCommandHost;
 * NodeCommands builds a list of steps from it, and run() hands that list to a PlanRunner. m_busy
 * keeps setParameters() and restoreDefaults() from overlapping, while m_queryId lets a newer row
 * click stop the queries of an older one. An upload begins in uploadBaseMap() and ends in
 * finishUpload() or failUpload(): m_uploading decides which report counts, and m_uploadId ties the
 * delayed finish to its own upload.
 */
#include "nodecommandexecutor.h"

#include "basemapuploadsetup.h"
#include "busyoverlayguard.h"
#include "fhelper.h"
#include "planrunner.h"
#include "scansetup.h"
#include "tftp/mythread.h"
#include "udpcommunication.h"
#include "waiting_interface.h"

#include <QColorDialog>
#include <QDebug>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

NodeCommandHost::~NodeCommandHost() = default;

NodeCommandExecutor::NodeCommandExecutor(NodeCommandHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    // Single shot, so one silent period gives one failure; the timer runs again when an upload
    // starts or a packet of the running upload arrives.
    m_uploadWatchdog.setSingleShot(true);
    connect(&m_uploadWatchdog, &QTimer::timeout, this, [this] {
        qWarning() << "NodeCommandExecutor---base-map upload: no transfer ended";
        failUpload(QStringLiteral("watchdog"));
    });
}

NodeCommandExecutor::~NodeCommandExecutor() = default;

void NodeCommandExecutor::setUploader(BaseMapUploadSetUp *uploader)
{
    // Connecting the same uploader twice would run the slots twice for each of its signals.
    if (m_uploader == uploader)
        return;
    if (m_uploader)
        disconnect(m_uploader, nullptr, this, nullptr);
    m_uploader = uploader;
    // Null is accepted and leaves the executor without an uploader; selectBaseMapFile() and
    // uploadBaseMap() then return at once.
    if (!uploader)
        return;
    connect(uploader, &BaseMapUploadSetUp::uploadBaseMapFinish, this,
            &NodeCommandExecutor::onCloseWaitingInterfaceDialog);
    connect(uploader, &BaseMapUploadSetUp::uploadBaseMapFailed, this, &NodeCommandExecutor::onUploadBaseMapFailed);
    // Any packet of a transfer of the running upload shows it is still alive.
    for (MyThread *client : uploader->threadList) {
        connect(client, &MyThread::showMsg, this, [this] {
            // Starting a running timer restarts it, so the limit measures the silence between
            // packets and not the length of the whole transfer. Without the test, a packet
            // arriving after the upload ended would start the watchdog again.
            if (m_uploading)
                m_uploadWatchdog.start(m_uploadWatchdogMs);
        });
    }
}

BaseMapUploadSetUp *NodeCommandExecutor::uploader() const
{
    return m_uploader;
}

WaitingInterfaceDialog *NodeCommandExecutor::busyDialog() const
{
    return m_busyDialog;
}

// A function in m_confirm takes the place of the dialog; without one the question goes to
// scanSetup::confirm().
bool NodeCommandExecutor::confirm(int mode, const QString &title, const QString &message)
{
    if (m_confirm)
        return m_confirm(mode, title, message);
    return scanSetup::confirm(mode, title, message);
}

void NodeCommandExecutor::notice(const QString &text, int kind)
{
    FHelper::HintMessage(m_host->hostWidget(), text, kind);
}

int NodeCommandExecutor::scanMode() const
{
    return m_host->nodeSide() == Protocol::NodeSide::Input ? FHelper::inputScanMode : FHelper::outputScanMode;
}

// Runs the steps and returns the runner's result. A queryId of 0 or more ties the run to one row
// click: if the click got 5 and another click raises m_queryId to 6 meanwhile, keepGoing answers
// false the next time the runner asks. A negative queryId sets no such condition.
bool NodeCommandExecutor::run(const QList<NodeStep> &steps, const QStringList &destinations, const QString &current,
                              const NodeTableRow &selected, int queryId)
{
    PlanRunner runner;
    runner.destinations = destinations;
    runner.current = current;
    if (queryId >= 0) {
        runner.keepGoing = [this, queryId] {
            if (queryId == m_queryId)
                return true;
            qDebug() << "NodeCommandExecutor---queries of an earlier row click stopped";
            return false;
        };
    }
    // The node is captured by value, so a click on another row during the run does not change
    // which node gets the confirmed name.
    runner.onNameConfirmed = [this, selected](const NodeStep &step) { m_host->setNodeName(selected, step.name); };
    return runner.run(steps, this);
}

// Sends the ticked parameters of the shown page. Two rows matter here: the selected one must exist
// and receives a confirmed name, while the current one supplies the address for the follow-up
// queries. The destinations come from checkedNodeIpList().
void NodeCommandExecutor::setParameters()
{
    if (m_busy.isLocked()) {
        qWarning() << "NodeCommandExecutor::setParameters---a run is still going on";
        notice(tr("上一条设置尚未完成!"), FHelper::ErrorNotice);
        return;
    }
    const int selected = m_host->selectedNodeRow();
    qDebug() << "InputOutputSettingsWidget::getRightTableWidgetModifyValue---curTableWidgetleftIdex= " << selected;
    if (selected == -1) {
        notice(tr("请选中要修改的节点!"), FHelper::ErrorNotice);
        return;
    }
    const Protocol::NodeSide side = m_host->nodeSide();
    const int page = m_host->shownParameterPage();
    qDebug() << "InputOutputSettingsWidget::getRightTableWidgetModifyValue---currentIndex= " << page;

    // Everything the run needs, read before its first pause.
    const QList<NodeTableRow> table = m_host->nodeTableRows();
    const int currentRow = m_host->currentNodeRow();
    // value() gives a default row for an index past the end, where at() would not allow one. With
    // an empty address startQuery() is skipped below.
    const QString current = currentRow >= 0 ? table.value(currentRow).address.trimmed() : QString();
    QStringList destinations;
    for (const QString &ip : m_host->checkedNodeIpList()) {
        // A blank around an address would make the send fail.
        if (!ip.trimmed().isEmpty())
            destinations << ip.trimmed();
    }
    const NodeTableRow selectedNode = table.value(selected);
    const NodeSetPlan plan = NodeCommands::buildSet(side, page, m_host->parameterRows(page), m_host->chosenColour());

    // Each error returns before startQuery() and before the lock is taken, so a refused plan sends
    // nothing and leaves a query under way as it was.
    switch (plan.error) {
    case NodeSetPlan::NoError:
        break;
    case NodeSetPlan::NothingTicked:
        notice(tr("请勾选要修改的参数!"), FHelper::ErrorNotice);
        return;
    case NodeSetPlan::BadIp:
        notice(tr("IP格式错误!"), FHelper::ErrorNotice);
        return;
    case NodeSetPlan::BadMask:
        notice(tr("子网掩码格式错误!"), FHelper::ErrorNotice);
        return;
    case NodeSetPlan::BadGateway:
        notice(tr("网关格式错误!"), FHelper::ErrorNotice);
        return;
    case NodeSetPlan::BadValue:
        qWarning() << "InputOutputSettingsWidget::getRightTableWidgetModifyValue---" << plan.badCommand
                   << "not sent, value cannot stand bare:" << plan.badValue;
        notice(tr("参数值无效!"), FHelper::ErrorNotice);
        return;
    }

    // The follow-up queries show what the current node reports now, on this side's page.
    if (!current.isEmpty())
        UdpCommunication::getInstance()->startQuery(current, side);
    if (page == NodePage::Advanced)
        qDebug() << "InputOutputSettingsWidget::getRightTableWidgetModifyValue---inOuttputColorTemp.name() = "
                 << m_host->chosenColour().name();
    for (const NodeStep &step : plan.steps) {
        if (step.kind == NodeStep::Destinations && step.text.contains(QLatin1String("\"setNet\"")))
            qDebug() << "InputOutputSettingsWidget::getRightTableWidgetModifyValue---发送的网络数据: " << step.text;
    }
    // Held until run() returns. Meanwhile another setParameters() or restoreDefaults() is turned
    // away with a notice; row clicks do not look at this lock.
    GuardLocker busy(m_busy, this);
    run(plan.steps, destinations, current, selectedNode);
}

void NodeCommandExecutor::queryNodeRow(int row, int column)
{
    qDebug() << "InputOutputSettingsWidget::setRightTableWidgetCellClickedData---row" << row << "column" << column
             << "current row" << m_host->currentNodeRow();
    // Remembered before the online check, so an offline row also becomes the selected node that
    // setParameters() works from.
    m_host->setSelectedNodeRow(row);
    const int page = m_host->shownParameterPage();
    // Every page, not only the one shown: values of the node clicked before must not
    // stay beside the new node's.
    m_host->clearParameterPages();
    // Raised before the early returns below: a click on an offline row must also stop the earlier
    // click's queries, or their answers could fill the pages just cleared.
    const int queryId = ++m_queryId;
    UdpCommunication *link = UdpCommunication::getInstance();

    const QList<NodeTableRow> table = m_host->nodeTableRows();
    // With three rows, 0 to 2 pass the range test; -1 and 3 end the query instead of reaching
    // at().
    if (row < 0 || row >= table.size() || !table.at(row).online) {
        link->endQuery();
        return;
    }
    const QString address = table.at(row).address.trimmed();
    if (!FHelper::IsIpAddress(address)) {
        link->endQuery();
        return;
    }
    // The clicked row supplies the address, but the online state handed to rowClickQueries() is
    // that of the current row, which can be a different one.
    const int currentRow = m_host->currentNodeRow();
    const bool currentOnline = currentRow >= 0 && currentRow < table.size() && table.at(currentRow).online;
    const Protocol::NodeSide side = m_host->nodeSide();
    link->startQuery(address, side);
    // The input advanced queries end with a discovery request to the node itself: its
    // answer must not be taken for a scan's. No other click ends a scan window.
    if (side == Protocol::NodeSide::Input && page == NodePage::Advanced)
        link->endScan();
    run(NodeCommands::rowClickQueries(side, page, scanMode(), address, currentOnline), {}, QString(), NodeTableRow(),
        queryId);
}

// Restores the ticked nodes that are online or, when no row is ticked, the current row alone. With
// three rows ticked and one of them offline, steps are built for two addresses.
void NodeCommandExecutor::restoreDefaults()
{
    if (m_busy.isLocked()) {
        qWarning() << "NodeCommandExecutor::restoreDefaults---a run is still going on";
        notice(tr("上一条设置尚未完成!"), FHelper::ErrorNotice);
        return;
    }
    // The question runs other handlers; the page and this executor may go meanwhile.
    const QPointer<NodeCommandExecutor> self(this);
    // The order of the test matters: self is looked at after the question has closed, and no
    // member may be touched before that.
    if (!confirm(scanSetup::ConfirmDefaults, tr("恢复默认"), tr("提示：对已选定的节点进行恢复默认配置。")) || !self)
        return;
    // A run started while the question was open.
    if (m_busy.isLocked()) {
        qWarning() << "NodeCommandExecutor::restoreDefaults---a run is still going on";
        notice(tr("上一条设置尚未完成!"), FHelper::ErrorNotice);
        return;
    }
    const Protocol::NodeSide side = m_host->nodeSide();
    const QList<NodeTableRow> table = m_host->nodeTableRows();
    QStringList ticked;
    bool anyTicked = false;
    for (const NodeTableRow &r : table) {
        if (!r.ticked)
            continue;
        // Set before the online test to tell "nothing ticked" from "all ticked nodes offline". The
        // first falls back to the current row; the second must not, as that would restart a node
        // the operator did not tick.
        anyTicked = true;
        if (r.online)
            ticked << r.address.trimmed();
    }
    QList<NodeStep> steps;
    if (!anyTicked) {
        const int currentRow = m_host->currentNodeRow();
        if (currentRow < 0 || currentRow >= table.size()) {
            notice(tr("请选中或者勾选节点!"), FHelper::ErrorNotice);
            return;
        }
        steps = NodeCommands::restoreDefaults(side, table.at(currentRow).address.trimmed(), false);
    } else {
        // Every ticked node offline: nothing would restart, so say what is missing.
        if (ticked.isEmpty()) {
            notice(tr("请选中或者勾选节点!"), FHelper::ErrorNotice);
            return;
        }
        for (const QString &address : ticked)
            steps += NodeCommands::restoreDefaults(side, address, true);
    }
    GuardLocker busy(m_busy, this);
    BusyOverlayGuard overlay(true);
    // A run that returns false ends here, without announcing a restart.
    if (!run(steps, {}, QString(), NodeTableRow()))
        return;
    notice(tr("节点开始重启!"), FHelper::InfoNotice);
}

// ---------------------------------------------------------------------------------
// Advanced page buttons and the base-map upload

void NodeCommandExecutor::onAdvancedButton(QPushButton *button)
{
    const QString name = button ? button->objectName() : QString();
    qDebug() << "InputOutputSettingsWidget::onAdvancedSetupButClick---butObjectName = " << name;
    if (name == QLatin1String("chooseIntputColorBut") || name == QLatin1String("chooseOutputColorBut"))
        chooseColour(button);
    else if (name == QLatin1String("selectFileBut"))
        selectBaseMapFile();
    else if (name == QLatin1String("uploadFileBut"))
        uploadBaseMap();
    else if (name == QLatin1String("restoreDefaultBut"))
        m_host->resetColourSliders();
}

QColor NodeCommandExecutor::askColour(QWidget *parent)
{
    // On the heap: when the page goes meanwhile the dialog goes with it (one on the
    // stack would be freed twice) and the answer is "cancelled".
    QPointer<QColorDialog> dialog = new QColorDialog(Qt::white, parent);
    // The pointer is tested after exec() returns, because the dialog may have been deleted with
    // its parent while it was open.
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog;
    const QColor colour = accepted ? dialog->selectedColor() : QColor();
    // Deleting null does nothing, which covers a dialog already gone with its parent.
    delete dialog.data();
    return colour;
}

void NodeCommandExecutor::chooseColour(QPushButton *button)
{
    const QPointer<QPushButton> guarded(button);
    const QPointer<NodeCommandExecutor> self(this);
    const QColor colour = m_chooseColour ? m_chooseColour() : askColour(m_host->hostWidget());
    if (!self)
        return; // the page went while the dialog was open
    // Kept also when cancelled: an invalid colour makes the colour rows send nothing.
    m_host->setChosenColour(colour);
    // After a cancel the button keeps its former look, although the host now holds an invalid
    // colour.
    if (!colour.isValid() || !guarded)
        return;
    const QString name = colour.name();
    // Text and background get the same colour, which hides the caption and leaves a plain swatch.
    guarded->setStyleSheet(QStringLiteral("background-color: ") + name + QStringLiteral(";color: ") + name
                           + QLatin1Char(';'));
    QPalette palette = guarded->palette();
    palette.setBrush(QPalette::All, QPalette::Button, colour);
    guarded->setPalette(palette);
}

void NodeCommandExecutor::selectBaseMapFile()
{
    if (!m_uploader)
        return;
    const QPointer<NodeCommandExecutor> self(this);
    const QString path = m_uploader->selectImageFile();
    // The file dialog runs other handlers: the page or the uploader may have gone.
    if (!self || !m_uploader)
        return;
    // Stored before the file is checked, so a missing file replaces the earlier choice too;
    // uploadBaseMap() checks the path again.
    m_baseMapPath = path;
    emit uploadStateChanged();
    if (!FHelper::FileExists(m_baseMapPath))
        return;
    m_host->showChosenFile(m_baseMapPath);
    m_uploader->setNodeIpList(m_host->checkedNodeIpList());
}

void NodeCommandExecutor::uploadBaseMap()
{
    if (!m_uploader)
        return;
    if (!FHelper::FileExists(m_baseMapPath)) {
        notice(tr("文件错误!"), FHelper::ErrorNotice);
        return;
    }
    if (!m_uploader->bImageValid) {
        notice(tr("图片不符合标准，请重新选择!"), FHelper::ErrorNotice);
        return;
    }
    QStringList targets;
    for (const QString &ip : m_host->checkedNodeIpList()) {
        if (!ip.trimmed().isEmpty())
            targets << ip.trimmed();
    }
    // An upload to nobody would never report back.
    if (targets.isEmpty()) {
        notice(tr("请选中或者勾选节点!"), FHelper::ErrorNotice);
        return;
    }
    // The list set when the file was chosen may be outdated, so the rows ticked now replace it.
    // This call can change bImageValid, hence the second test.
    m_uploader->setNodeIpList(targets);
    if (!m_uploader->bImageValid)
        return; // the uploader told the operator why
    m_uploadFinished = false;
    m_uploading = true;
    // Makes a finish still waiting from the previous upload outdated: if that one holds 1 and this
    // upload is 2, finishUpload(1) returns without effect.
    ++m_uploadId;
    emit uploadStateChanged();
    // The nodes that get the picture: the uploader serves at most its 100 clients.
    m_uploadTargets = targets.mid(0, BaseMapUploadSetUp::MaxNodes);

    QWidget *page = m_host->hostWidget();
    // Created once and reused; size and position are set at every upload because the page may have
    // moved or been resized since.
    if (!m_busyDialog)
        m_busyDialog = new WaitingInterfaceDialog(page);
    if (page) {
        m_busyDialog->resize(page->size());
        m_busyDialog->move(page->mapToGlobal(QPoint(0, 0)));
    }
    m_busyDialog->show();
    m_busyDialog->start();
    // Started before the transfer, so a report made during uploadBaseMap() finds the timer running
    // and stops it. Started afterwards, it would outlive an upload that had already ended.
    m_uploadWatchdog.start(m_uploadWatchdogMs);
    m_uploader->uploadBaseMap();
}

void NodeCommandExecutor::onCloseWaitingInterfaceDialog()
{
    // Reports of an upload that already ended (or of none) change nothing.
    if (!m_uploading)
        return;
    // Cleared at once and not after the delay, so a second finish report, or a call of
    // failUpload() during the delay, is ignored.
    m_uploading = false;
    m_uploadWatchdog.stop();
    const int uploadId = m_uploadId;
    QTimer::singleShot(kFinishDelayMs, this, [this, uploadId] { finishUpload(uploadId); });
}

void NodeCommandExecutor::finishUpload(int uploadId)
{
    if (uploadId != m_uploadId)
        return; // a newer upload started meanwhile
    // Copied before the signal and the sends, so a handler that starts another upload cannot
    // change the list this loop walks.
    const QStringList targets = m_uploadTargets;
    qDebug() << "InputOutputSettingsWidget::onCloseWaitingInterfaceDialog---m_nodeIpList = " << targets;
    m_uploadFinished = true;
    emit uploadStateChanged();
    if (m_busyDialog)
        m_busyDialog->stop();
    UdpCommunication *link = UdpCommunication::getInstance();
    for (const QString &ip : targets)
        link->send(ip, Protocol::kDecoderConfigPort, NodeJsonCommand::setBaseMapPicture());
    notice(tr("底图上传成功!"), FHelper::InfoNotice);
}

void NodeCommandExecutor::onUploadBaseMapFailed()
{
    // Comes before the test of m_uploading, so a visible waiting dialog is stopped even when the
    // report belongs to no running upload.
    if (m_busyDialog && m_busyDialog->isVisible())
        m_busyDialog->stop();
    if (!m_uploading || m_uploadFinished)
        return;
    failUpload(QStringLiteral("uploader"));
}

// Common end for the watchdog and the uploader's failure signal. Whichever comes first clears
// m_uploading, and the other then returns here, so the operator gets one notice.
void NodeCommandExecutor::failUpload(const QString &why)
{
    if (!m_uploading)
        return;
    qWarning() << "NodeCommandExecutor---base-map upload failed:" << why;
    m_uploading = false;
    m_uploadWatchdog.stop();
    if (m_busyDialog)
        m_busyDialog->stop();
    // Name the nodes that did not get the picture; an upload that no transfer
    // reported on names every target.
    QStringList failed = m_uploader ? m_uploader->failedNodes() : QStringList();
    // With three targets and one failed node reported, the notice names that one; with none
    // reported, it names all three.
    if (failed.isEmpty())
        failed = m_uploadTargets;
    if (failed.isEmpty())
        notice(tr("底图上传失败!"), FHelper::ErrorNotice);
    else
        notice(tr("底图上传失败: %1").arg(failed.join(QStringLiteral(", "))), FHelper::ErrorNotice);
}
