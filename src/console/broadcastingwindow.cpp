/*
 * Builds one dialog class that serves two jobs: editing and running a wall's scene tour, or asking
 * a yes/no question whose answer ends up in bAccepted. setMode() picks the job and builds the
 * window in a fixed order: widgets first, then the layout that places them, then the connections.
 * In the tour job the table is the working copy: setPlan() writes it to MSenceManage and to the
 * polling file, while startPlan() reads the checked rows straight from the table and sends them to
 * the wall. The mode stays in m_nMode, and m_closing blocks further clicks once the closing fade
 * has begun.
 */
#include "broadcastingwindow.h"

#include "busyoverlayguard.h"
#include "waiting_interface.h"
#include "fhelper.h"
#include "linkpeers.h"
#include "mscreengroupmanage.h"
#include "msencelistwidget.h"
#include "msencemanage.h"
#include "msubcardmanage.h"
#include "protocol/protocolconstants.h"
#include "protocol/wallcommands.h"
#include "scenepollfile.h"
#include "titlebar.h"
#include "udpcommunication.h"

#include <QDebug>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include "dialogfade.h"

#include <QPropertyAnimation>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const int kFadeMs = 400;

// Falls back to group 1 when no console peer is registered, so callers can use the result without
// a check of their own.
int currentGroup()
{
    LinkConsolePeer *console = Peers<LinkConsolePeer>::get();
    return console ? console->currentGroupIndex() : 1;
}

// The home page while its wall tours the scenes: scene list and canvas off, as a
// tour report leaves them; when the tour stops, the tool bar such a report
// switched off comes back too.
void showTouring(bool touring)
{
    LinkConsolePeer *console = Peers<LinkConsolePeer>::get();
    if (console)
        console->setSceneControlsDisabled(touring);
    if (LinkWallPeer *wall = Peers<LinkWallPeer>::get())
        wall->setWallViewEnabled(!touring);
    if (console && !touring)
        console->setTopToolbarEnabled(true);
}

// "#" and ";" split the entries of the polling file.
} // namespace

// Creates no widgets: setMode() has to run before the dialog is shown or given a message.
BroadcastingWindow::BroadcastingWindow(QWidget *parent)
    : FBaseDialog(parent)
{
}

BroadcastingWindow::~BroadcastingWindow() = default;

// Looks a tour button up by its object name. The list is filled in SceneTour mode only, and
// callers use the result without a null check, so a name passed here must match one in the table
// in initData().
QPushButton *BroadcastingWindow::planButton(const QString &objectName) const
{
    for (QPushButton *b : m_planButtons) {
        if (b->objectName() == objectName)
            return b;
    }
    return nullptr;
}

// In SceneTour mode this has to come before setMode(), which already fills the table and asks this
// list for the scene names. The pointer is only kept, never deleted here.
void BroadcastingWindow::setSceneList(MSenceListWidget *list)
{
    m_sceneList = list;
}

// Meant for one call per dialog: a second one would create another set of widgets, and Qt refuses
// a second layout on the same widget. In SceneTour mode the call also waits for the scene names
// before it returns.
void BroadcastingWindow::setMode(int mode, const QString &title)
{
    m_nMode = mode;
    m_strTitle = title;
    setWindowTitle(title);
    initData();
    initLayout();
    initConnect();

    // The running fade is kept because closeAnimation() hands it on when the dialog is closed.
    m_fadeIn = DialogFade::fadeIn(this, kFadeMs);
}

void BroadcastingWindow::initData()
{
    // No is the default answer, so a dialog that ends without the OK button counts as declined.
    bAccepted = false;
    initTitleBar(30, 0, QStringLiteral("FBaseDialogTitle"), m_strTitle, 18, false);

    if (m_nMode == SceneTour) {
        m_size = QSize(600, 350);
        // Lives until the end of this branch and so spans the wait inside fillPlanTable().
        BusyOverlayGuard busy(true);
        m_pTable = new QTableWidget(this);
        // The columns must exist before the table is filled, since addTableRow() drops a row whose
        // number of texts differs from the column count.
        setTableHeader(0, 3, {tr("场景号"), tr("场景名称"), tr("间隔(S)")});

        // The names are the keys by which planButton() and onPlanPollClick() tell the buttons
        // apart; the texts are translated and can't serve for that. Renaming one means changing
        // those places too.
        const struct
        {
            const char *name;
            QString text;
        } buttons[] = {
            {"moveUpBut", tr("上移")},        {"moveDownBut", tr("下移")},     {"setEditBut", tr("设置")},
            {"startPollBut", tr("启动轮巡")}, {"stopPollBut", tr("关闭轮巡")}, {"cancelEditBut", tr("取消")},
        };
        for (const auto &b : buttons) {
            auto *button = new QPushButton(b.text, this);
            button->setObjectName(QLatin1String(b.name));
            m_planButtons << button;
        }
        m_pIntervalLabel = new QLabel(tr("轮询间隔(s)"), this);
        m_pIntervalBox = new QSpinBox(this);
        // In seconds, as the label says. setPlan() takes the value from this box, so a checked
        // scene is stored with at least 5.
        m_pIntervalBox->setRange(5, 600000);
        m_pIntervalBox->setFixedHeight(25);

        // Comes after the buttons are made, because it may have to switch the start button off.
        fillPlanTable();
    } else if (m_nMode == Confirm || m_nMode == ConfirmKeepingText) {
        m_size = QSize(350, 200);
        m_pMessageLabel = new QLabel(this);
        m_pMessageLabel->setFixedHeight(20);
        m_pOkBut = new QPushButton(tr("确定"), this);
        m_pCancelBut = new QPushButton(tr("取消"), this);
    }
}

// Asks the wall for its scene names, waits a moment, removes planned scenes the wall no longer
// has, and then shows what is left of the plan. The order matters: pruning before the wait would
// compare the plan with an old scene list.
void BroadcastingWindow::fillPlanTable()
{
    const int group = currentGroup();
    if (m_sceneList)
        m_sceneList->requestSceneNames(group);
    // The reply is parsed into the scene model meanwhile.
    FHelper::Sleep(400);

    // Without input cards the table stays empty, and the stored plan is left untouched because
    // pruning comes later.
    if (MSubCardManage::getInstance()->inputCardNumbers.isEmpty())
        return;

    MSenceManage *scenes = MSenceManage::getInstance();
    const QList<int> ids = scenes->getDeviceSceneIds(group);
    qDebug() << "BroadcastingWindow::fillPlanTable---"
             << "139---cenceIds = " << ids;
    // Only a reply that really came tells which scenes the wall no longer has; a late
    // or missing one must not wipe the tour the operator set up.
    const bool answered = m_sceneList && m_sceneList->sceneNamesAnswered();
    if (answered) {
        // An answer without any scene drops the group's whole plan. Otherwise only the missing
        // ones go: with 3, 5, 8 planned and 3, 8 on the wall, the loop below deletes 5.
        if (ids.isEmpty())
            scenes->clearPlanScenes(group);
        // A list of its own, so deleting from the manager inside the loop doesn't disturb the
        // iteration.
        const QList<SENCE_CONF> plan = scenes->getPlanScenes(group);
        for (const SENCE_CONF &conf : plan) {
            qDebug() << "BroadcastingWindow::fillPlanTable---"
                     << "143---cenceIds = " << ids;
            if (!ids.contains(conf.id)) {
                qDebug() << "BroadcastingWindow::fillPlanTable---"
                         << "被删除的---conf.id = " << conf.id;
                scenes->delPlanScene(conf.id);
            }
        }
    } else {
        qDebug() << "BroadcastingWindow::fillPlanTable---no scene names from the wall, tour kept";
    }

    // Read again, since the pruning above may have shortened the plan.
    const QList<SENCE_CONF> plan = scenes->getPlanScenes(group);
    for (const SENCE_CONF &conf : plan) {
        if (conf.nIndexScreenGroup != group)
            continue;
        const QStringList row = {QString::number(conf.id), conf.strName, QString::number(conf.pollInterval)};
        addTableRow(row, true);
        const int curRow = m_pTable->rowCount() - 1;
        // addTableRow() leaves the new box unchecked, so the stored state is put back here.
        // Anything other than Checked shows as unchecked.
        if (QTableWidgetItem *cell = m_pTable->item(curRow, 0))
            cell->setCheckState(conf.CheckStatus == Qt::Checked ? Qt::Checked : Qt::Unchecked);
        qDebug() << "BroadcastingWindow::fillPlanTable---"
                 << "743---rowData = " << row << "conf.CheckStatus = " << conf.CheckStatus << "curRow = " << curRow;
    }
    // A tour is already running for this group; stopPlan() enables the button again.
    if (scenes->isGroupPolling(group))
        planButton(QStringLiteral("startPollBut"))->setEnabled(false);
}

// Only the outermost layout gets the dialog as its parent; the inner ones are adopted through
// addLayout(). The widgets must already exist, so this follows initData().
void BroadcastingWindow::initLayout()
{
    if (m_nMode == SceneTour) {
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(planButton(QStringLiteral("moveUpBut")));
        column->addSpacing(10);
        column->addWidget(planButton(QStringLiteral("moveDownBut")));
        column->addSpacing(10);
        column->addWidget(m_pIntervalLabel);
        column->addSpacing(10);
        column->addWidget(m_pIntervalBox);
        column->addSpacing(10);
        column->addWidget(planButton(QStringLiteral("setEditBut")));
        column->addSpacing(15);
        column->addWidget(planButton(QStringLiteral("startPollBut")));
        column->addSpacing(10);
        column->addWidget(planButton(QStringLiteral("stopPollBut")));
        column->addSpacing(10);
        column->addWidget(planButton(QStringLiteral("cancelEditBut")));

        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(15, 40, 15, 15);
        row->setSpacing(0);
        row->addWidget(m_pTable);
        row->addSpacing(20);
        row->addLayout(column);
    } else if (m_nMode == Confirm || m_nMode == ConfirmKeepingText) {
        auto *labelRow = new QHBoxLayout;
        labelRow->addStretch();
        labelRow->addWidget(m_pMessageLabel);
        labelRow->addStretch();
        auto *buttonRow = new QHBoxLayout;
        buttonRow->addStretch();
        buttonRow->addWidget(m_pOkBut);
        buttonRow->addWidget(m_pCancelBut);
        buttonRow->addStretch();
        buttonRow->setSpacing(30);
        auto *column = new QVBoxLayout(this);
        column->addLayout(labelRow);
        column->addSpacing(40);
        column->addLayout(buttonRow);
        column->setSpacing(0);
        column->setContentsMargins(0, 80, 0, 30);
    }
}

void BroadcastingWindow::initConnect()
{
    // Closing from the title bar takes the same path as the cancel button, fade included.
    if (m_titleBar)
        connect(m_titleBar, &TitleBar::send_close, this, &BroadcastingWindow::cancelButClicked);
    if (m_nMode == SceneTour) {
        // All tour buttons share one slot, which finds out through sender() which of them was
        // clicked.
        for (QPushButton *b : qAsConst(m_planButtons))
            connect(b, &QPushButton::clicked, this, &BroadcastingWindow::onPlanPollClick);
    } else if (m_pOkBut) {
        connect(m_pOkBut, &QPushButton::clicked, this, &BroadcastingWindow::okButClicked);
        connect(m_pCancelBut, &QPushButton::clicked, this, &BroadcastingWindow::cancelButClicked);
    }
}

// Has an effect only after setMode() has made the label, and so not in SceneTour mode. An empty
// text clears the label in Confirm mode but is ignored in ConfirmKeepingText, where the previous
// text stays.
void BroadcastingWindow::setMessage(const QString &text)
{
    if (!m_pMessageLabel)
        return;
    if (m_nMode == Confirm || (m_nMode == ConfirmKeepingText && !text.isEmpty()))
        m_pMessageLabel->setText(text);
}

// Blocks until the dialog is closed and returns true only for OK. setMode() has to precede
// setMessage(), which would otherwise find no label and drop the text.
bool BroadcastingWindow::ask(int mode, const QString &title, const QString &message)
{
    BroadcastingWindow box;
    box.setMode(mode, title);
    box.setMessage(message);
    box.exec();
    return box.bAccepted;
}

// Does nothing unless there is exactly one label per column, so a wrong call leaves the table as
// it was.
void BroadcastingWindow::setTableHeader(int rows, int columns, const QStringList &labels)
{
    if (!m_pTable || columns == 0 || columns != labels.size())
        return;
    m_pTable->setRowCount(rows);
    m_pTable->setColumnCount(columns);
    m_pTable->setHorizontalHeaderLabels(labels);
    m_pTable->verticalHeader()->setVisible(false);
    m_pTable->horizontalHeader()->setHighlightSections(false);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pTable->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section {background-color:#385B77;color: white;border:1px solid #114647;font:13px;}"));
    if (columns == 3) {
        // At least the header's own width: the English title is wider than the Chinese one.
        m_pTable->setColumnWidth(0, qMax(100, m_pTable->horizontalHeader()->sectionSizeHint(0)));
        // Overrides the fixed mode for the name column alone, which then takes the width the two
        // outer columns leave.
        m_pTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        m_pTable->setColumnWidth(2, 100);
    }
    m_pTable->verticalHeader()->setDefaultSectionSize(40);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setFont(QFont(QStringLiteral("Microsoft YaHei")));
}

// Appends at the end. A row that doesn't fit the column count is ignored without notice, and only
// the first column can carry a check box.
void BroadcastingWindow::addTableRow(const QStringList &texts, bool checkable)
{
    if (!m_pTable || texts.size() != m_pTable->columnCount())
        return;
    const int row = m_pTable->rowCount();
    m_pTable->insertRow(row);
    for (int column = 0; column < texts.size(); ++column)
        setTableItem(row, column, texts.at(column), checkable && column == 0);
    m_pTable->scrollToTop();
}

// Puts a new item into the cell. The table owns it and deletes the one it replaces, so a pointer
// to the old item must not be used after this call.
void BroadcastingWindow::setTableItem(int row, int column, const QString &text, bool checkable)
{
    if (!m_pTable)
        return;
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    QFont f = font();
    f.setPixelSize(14);
    item->setFont(f);
    if (checkable) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws the box once a check state has been set, which is why the other cells show
        // none.
        item->setCheckState(Qt::Unchecked);
    }
    m_pTable->setItem(row, column, item);
}

void BroadcastingWindow::okButClicked()
{
    // The first answer stands: a click during the fade can't turn a no into a yes.
    if (m_closing)
        return;
    qInfo() << "确定";
    // Set before the close begins, because ask() reads it as soon as exec() returns.
    bAccepted = true;
    closeAnimation();
}

void BroadcastingWindow::cancelButClicked()
{
    if (m_closing)
        return;
    qInfo() << "取消";
    bAccepted = false;
    closeAnimation();
}

void BroadcastingWindow::closeAnimation()
{
    if (m_closing)
        return;
    // Buttons are off during the fade: a second click would answer or send twice.
    m_closing = true;
    // The search is recursive, so buttons nested inside child widgets are switched off as well.
    const QList<QPushButton *> buttons = findChildren<QPushButton *>();
    for (QPushButton *b : buttons)
        b->setEnabled(false);
    DialogFade::fadeOutAndClose(this, m_fadeIn, kFadeMs);
}

// Runs the action of the clicked tour button, chosen by object name. It relies on sender() and
// therefore works only when called through a signal. m_busy keeps a second click out while an
// action is still in progress.
void BroadcastingWindow::onPlanPollClick()
{
    if (m_closing || m_busy.isLocked() || !m_pTable)
        return;
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    GuardLocker busy(m_busy, this);
    const QString name = button->objectName();
    const int group = currentGroup();
    if (name == QLatin1String("moveUpBut")) {
        qDebug() << "上移";
        moveRow(true);
    } else if (name == QLatin1String("moveDownBut")) {
        qDebug() << "下移"
                 << "curRow = " << m_pTable->currentRow();
        moveRow(false);
    } else if (name == QLatin1String("setEditBut")) {
        qDebug() << "设置";
        setPlan(group);
    } else if (name == QLatin1String("startPollBut")) {
        startPlan(group);
    } else if (name == QLatin1String("stopPollBut")) {
        stopPlan(group);
    } else if (name == QLatin1String("cancelEditBut")) {
        // The other branches hold the lock until the slot returns; here it is given up before the
        // close starts.
        busy.release();
        cancelButClicked();
    }
}

// Moves the selected row by one place, going round at either end, by inserting a copy and removing
// the original. Only the table changes: the new order reaches the stored plan through setPlan().
void BroadcastingWindow::moveRow(bool up)
{
    if (m_pTable->selectedItems().isEmpty())
        return;
    const int r = m_pTable->currentRow();
    const int last = m_pTable->rowCount() - 1;
    if (r < 0 || r > last)
        return;
    if (up) {
        if (r > 0) {
            // Inserting above pushes the original down by one. For row 2, the gap opens at 1, the
            // original is now at 3, is copied to 1, and 3 is removed.
            m_pTable->insertRow(r - 1);
            copyRow(r + 1, r - 1);
            m_pTable->removeRow(r + 1);
        } else {
            // The first row goes round to the end.
            m_pTable->insertRow(last + 1);
            copyRow(0, last + 1);
            m_pTable->removeRow(0);
        }
    } else {
        if (r == last) {
            // The last row goes round to the top.
            m_pTable->insertRow(0);
            copyRow(r + 1, 0);
            m_pTable->removeRow(r + 1);
        } else {
            // The gap goes below the next row, so the original keeps its index. For row 1, the
            // copy lands at 3 and slides to 2 once row 1 is removed.
            m_pTable->insertRow(r + 2);
            copyRow(r, r + 2);
            m_pTable->removeRow(r);
        }
    }
}

// Makes new items rather than moving the old ones, as a table item can belong to one cell only.
// The target row must already exist; a missing source cell becomes an empty text.
void BroadcastingWindow::copyRow(int from, int to)
{
    for (int column = 0; column < m_pTable->columnCount(); ++column) {
        const QTableWidgetItem *source = m_pTable->item(from, column);
        setTableItem(to, column, source ? source->text() : QString(), column == 0);
    }
    const QTableWidgetItem *first = m_pTable->item(from, 0);
    if (first && first->checkState() == Qt::Checked)
        m_pTable->item(to, 0)->setCheckState(Qt::Checked);
    // The selection follows the copy, so repeated clicks keep moving the same scene.
    m_pTable->setCurrentItem(m_pTable->item(to, 0));
}

// Row indexes from top to bottom, so first() is the topmost checked row. They hold only until rows
// are moved.
QList<int> BroadcastingWindow::checkedRows() const
{
    QList<int> rows;
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        const QTableWidgetItem *cell = m_pTable->item(row, 0);
        if (cell && cell->checkState() == Qt::Checked)
            rows << row;
    }
    return rows;
}

// Gives every checked row the interval from the spin box and the others 0, then replaces the
// group's plan with the table and saves it. Unchecked rows are stored too, so they show up again
// next time: with 10 in the box, scene 3 checked and scene 5 not, the plan holds 3 with 10 and 5
// with 0. Nothing is sent to the wall here.
void BroadcastingWindow::setPlan(int group)
{
    if (m_pTable->rowCount() == 0) {
        FHelper::HintMessage(this, tr("表格数据为空!"), FHelper::ErrorNotice);
        return;
    }
    const QList<int> checked = checkedRows();
    if (checked.isEmpty()) {
        FHelper::HintMessage(this, tr("请至少勾选一个节点!"), FHelper::ErrorNotice);
        return;
    }
    const QString value = QString::number(m_pIntervalBox->value());
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        if (QTableWidgetItem *cell = m_pTable->item(row, 2))
            cell->setText(checked.contains(row) ? value : QStringLiteral("0"));
        else
            setTableItem(row, 2, checked.contains(row) ? value : QStringLiteral("0"), false);
    }
    // The cell is sure to exist, since the loop above has just written column 2 of every row.
    const QString interval = m_pTable->item(checked.first(), 2)->text().trimmed();

    MSenceManage *scenes = MSenceManage::getInstance();
    // Cleared first, so that no scene missing from the table lingers in the plan.
    scenes->clearPlanScenes(group);
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        const QTableWidgetItem *idCell = m_pTable->item(row, 0);
        const QTableWidgetItem *nameCell = m_pTable->item(row, 1);
        SENCE_CONF conf;
        conf.id = idCell ? idCell->text().toInt() : 0;
        conf.strName = nameCell ? nameCell->text() : QString();
        conf.CheckStatus = idCell ? int(idCell->checkState()) : int(Qt::Unchecked);
        conf.pollInterval = conf.CheckStatus == Qt::Checked ? interval.toInt() : 0;
        conf.nIndexScreenGroup = group;
        qDebug() << "BroadcastingWindow::setPlan---"
                 << "senceConf.id = " << conf.id << "senceConf.strName = " << conf.strName
                 << "senceConf.CheckStatus = " << conf.CheckStatus << "senceConf.pollInterval = " << conf.pollInterval
                 << "senceConf.nIndexScreenGroup = " << conf.nIndexScreenGroup;
        scenes->setPlanScene(group, conf);
    }
    const bool saved = saveSencePollConfig();
    qDebug() << "BroadcastingWindow::setPlan---"
             << "sencePollTime = " << interval;
    // The tour lives on in the file only: a failed write is lost at the next start.
    if (!saved) {
        FHelper::HintMessage(this, tr("配置文件保存失败: %1").arg(QString::fromLatin1(ScenePollFile::FileName)),
                             FHelper::ErrorNotice);
        return;
    }
    FHelper::HintMessage(this, tr("场景轮巡设置成功!"), FHelper::InfoNotice);
}

// Sends the checked scenes in table order with one interval for all, taken from the first checked
// row. The spin box has no influence here until setPlan() has copied its value into the table.
void BroadcastingWindow::startPlan(int group)
{
    // The operator asks for the tour again: follow the decoder's reports once more.
    UdpCommunication *link = UdpCommunication::getInstance();
    link->bRoundBusy = false;
    if (m_pTable->rowCount() == 0) {
        FHelper::HintMessage(this, tr("表格数据为空!"), FHelper::ErrorNotice);
        return;
    }
    const QList<int> checked = checkedRows();
    if (checked.isEmpty()) {
        FHelper::HintMessage(this, tr("请至少勾选一个节点!"), FHelper::ErrorNotice);
        return;
    }
    // checkedRows() returns only rows that have a first cell, so the items below can be used
    // without a check.
    QStringList ids;
    for (int row : checked)
        ids << m_pTable->item(row, 0)->text().trimmed();
    // Unlike the first column, this cell isn't vouched for by checkedRows(), hence the null check;
    // a missing one gives an empty interval.
    const QTableWidgetItem *intervalCell = m_pTable->item(checked.first(), 2);
    const QString interval = intervalCell ? intervalCell->text().trimmed() : QString();
    qDebug() << "BroadcastingWindow::startPlan---"
             << "sencePollTime = " << interval << "senceId = " << ids.join(',');

    const SCREEN_MAP_CONF wall = MScreenGroupManage::getInstance()->getSpliceWallConf(group);
    if (!wall.nBindIp.isEmpty())
        link->send(wall.nBindIp, Protocol::kWallPort, WallCommands::setScenesPolling(wall.nSpliceUuid, interval, ids));

    planButton(QStringLiteral("startPollBut"))->setEnabled(false);
    // Remembered outside the dialog, so that fillPlanTable() finds the tour running when the
    // dialog is opened again.
    MSenceManage::getInstance()->setGroupPolling(group, true);
    showTouring(true);
    FHelper::HintMessage(this, tr("场景轮巡启动成功!"), FHelper::InfoNotice);
}

// Undoes the button, polling flag and home page changes of startPlan(). It needs neither rows nor
// checks, so a tour can be stopped with an empty table.
void BroadcastingWindow::stopPlan(int group)
{
    const SCREEN_MAP_CONF wall = MScreenGroupManage::getInstance()->getSpliceWallConf(group);
    if (!wall.nBindIp.isEmpty())
        UdpCommunication::getInstance()->send(wall.nBindIp, Protocol::kWallPort,
                                              WallCommands::stopScenesPolling(wall.nSpliceUuid));

    planButton(QStringLiteral("startPollBut"))->setEnabled(true);
    MSenceManage::getInstance()->setGroupPolling(group, false);
    showTouring(false);
    FHelper::HintMessage(this, tr("场景轮巡停止成功!"), FHelper::InfoNotice);
}

// The entry format is left to ScenePollFile, which also writes the file, so both stay in one
// place.
QString BroadcastingWindow::packSenceData(const QList<SENCE_CONF> &scenes)
{
    return ScenePollFile::packEntry(scenes);
}

// Hands over the whole scene manager, not just the group being edited. The result must be passed
// on, as setPlan() shows an error when it is false.
bool BroadcastingWindow::saveSencePollConfig()
{
    return ScenePollFile::save(*MSenceManage::getInstance());
}
