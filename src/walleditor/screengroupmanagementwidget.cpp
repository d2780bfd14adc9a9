#include "screengroupmanagementwidget.h"

#include "fhelper.h"
#include "iniarray.h"
#include "mscreengroupmanage.h"
#include "msencemanage.h"
#include "msubcardmanage.h"
#include "pagepeers.h"
#include "protocol/wallcommands.h"
#include "settingssave.h"
#include "udpcommunication.h"

#include <QVariant>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QTableWidget>
#include <QTreeWidget>

namespace {
const char kLayoutFile[] = "config/ScreenGroupManagement_Config.dat";
const char kListFile[] = "config/inputOutput_Config.dat";
constexpr int kGroupCount = 8;
// Column 0 of the output list keeps the node uuid.
constexpr int kUuidRole = Qt::UserRole;
// Group rows keep their stored index; wall rows their whole "NodeConfig" text.
constexpr int kIndexRole = Qt::UserRole + 1;
constexpr int kNodeConfigRole = Qt::UserRole + 2;
}

ScreenGroupManagementWidget *ScreenGroupManagementWidget::s_instance = nullptr;

void ScreenGroupManagementWidget::resetInstance()
{
    delete s_instance;     // the destructor clears the pointer
}

ScreenGroupManagementWidget *ScreenGroupManagementWidget::getInstance()
{
    if (!s_instance) {
        static QMutex mutex;
        QMutexLocker locker(&mutex);
        if (!s_instance)
            s_instance = new ScreenGroupManagementWidget();
    }
    return s_instance;
}

ScreenGroupManagementWidget::ScreenGroupManagementWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("ScreenGroupManagementWidget");
    m_pTree = new QTreeWidget(this);
    m_pTree->setColumnCount(1);
    m_pTree->setHeaderLabels({tr("输出分组")});
    m_pTree->setFixedWidth(260);

    m_pOutputList = new QTableWidget(0, 4, this);
    m_pOutputList->setHorizontalHeaderLabels({tr("序号"), tr("名称"), "IP", tr("电视墙")});
    m_pOutputList->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_pOutputList->horizontalHeader()->setStyleSheet(
        "QHeaderView::section {background-color:#385B77;color: white;border:1px solid #114647;}");
    m_pOutputList->verticalHeader()->hide();
    m_pOutputList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pOutputList->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(m_pTree);
    layout->addWidget(m_pOutputList, 1);

    refreshTreeListRight(false);
    readOutputGroupList();
    LinkPeers::setWallEditor(this);
}

ScreenGroupManagementWidget::~ScreenGroupManagementWidget()
{
    LinkPeers::remove(static_cast<LinkWallEditorPeer *>(this));
    if (s_instance == this)
        s_instance = nullptr;
}

void ScreenGroupManagementWidget::getOutputNodeList()
{
    for (int r = 0; r < m_pOutputList->rowCount(); ++r)
        m_pOutputList->setRowHidden(r, true);
    UdpCommunication *link = UdpCommunication::getInstance();
    link->endScan();
    link->setScanFollowUp(Protocol::NodeSide::Output, false);
    MSubCardManage::getInstance()->clearOutputCards();
    link->sendDiscovery(Protocol::NodeSide::Output);
}

void ScreenGroupManagementWidget::setOutputNodeRow(const QStringList &row)
{
    if (row.size() < 3)
        return;
    const QString name = row.at(0).trimmed();
    const QString ip = row.at(1);
    const QString uuid = row.at(2);
    QString wallName;
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *group = m_pTree->topLevelItem(i);
        for (int c = 0; c < group->childCount(); ++c) {
            const QStringList fields = group->child(c)->data(0, kNodeConfigRole).toString().split(';');
            if (fields.size() > 8 && fields.at(8).contains(ip + "#"))
                wallName = fields.at(2);
        }
    }
    for (int r = 0; r < m_pOutputList->rowCount(); ++r) {
        QTableWidgetItem *first = m_pOutputList->item(r, 0);
        if (first && first->data(kUuidRole).toString() == uuid) {
            m_pOutputList->setItem(r, 1, new QTableWidgetItem(name));
            m_pOutputList->setItem(r, 2, new QTableWidgetItem(ip));
            m_pOutputList->setItem(r, 3, new QTableWidgetItem(wallName));
            m_pOutputList->setRowHidden(r, false);
            return;
        }
    }
    const int r = m_pOutputList->rowCount();
    m_pOutputList->insertRow(r);
    auto *first = new QTableWidgetItem(QString::number(r + 1));
    first->setData(kUuidRole, uuid);
    m_pOutputList->setItem(r, 0, first);
    m_pOutputList->setItem(r, 1, new QTableWidgetItem(name));
    m_pOutputList->setItem(r, 2, new QTableWidgetItem(ip));
    m_pOutputList->setItem(r, 3, new QTableWidgetItem(wallName));
}

void ScreenGroupManagementWidget::readOutputGroupList()
{
    m_pOutputList->clearContents();
    m_pOutputList->setRowCount(0);
    QSettings settings(kListFile, QSettings::IniFormat);
    for (const QString &row : IniArray::read(settings, "OutputGroupList", "RowData")) {
        const QStringList cells = row.split(';');
        const int r = m_pOutputList->rowCount();
        m_pOutputList->insertRow(r);
        for (int c = 0; c < m_pOutputList->columnCount(); ++c)
            m_pOutputList->setItem(r, c, new QTableWidgetItem(cells.value(c)));
        m_pOutputList->item(r, 0)->setData(kUuidRole, cells.value(m_pOutputList->columnCount()));
    }
}

void ScreenGroupManagementWidget::refreshTreeListRight(bool send)
{
    m_pTree->clear();
    MScreenGroupManage::getInstance()->clearIpList();
    QSettings settings(kLayoutFile, QSettings::IniFormat);
    QStringList keys;
    for (const QString &index : IniArray::read(settings, "Order", "groupIndex"))
        keys.append(QString("OutputGroup%1").arg(index.toInt()));
    // A file without groups gives the eight default ones.
    if (keys.isEmpty()) {
        for (int i = 1; i <= kGroupCount; ++i) {
            auto *group = new QTreeWidgetItem(m_pTree, QStringList(tr("输出分组%1").arg(i)));
            group->setData(0, kIndexRole, i);
        }
        return;
    }
    int position = 0;
    for (const QString &key : qAsConst(keys)) {
        ++position;
        settings.beginGroup(key);
        const int index = settings.value("Index").toInt();
        QString name = settings.value("Name").toString();
        settings.endGroup();
        if (FHelper::nLanguage == 0 && name == QString("Output Group %1").arg(position))
            name = QString("输出分组%1").arg(position);
        else if (FHelper::nLanguage == 1 && name == QString("输出分组%1").arg(position))
            name = QString("Output Group %1").arg(position);
        // The home page's output-group buttons carry the same names.
        if (HomePagePeer *home = PagePeers::homePage())
            home->renameOutputGroup(position <= kGroupCount ? tr("输出分组%1").arg(position) : QString(), name);
        auto *group = new QTreeWidgetItem(m_pTree, QStringList(name));
        group->setData(0, kIndexRole, index);

        for (const QString &value : IniArray::read(settings, key, "NodeConfig")) {
            const QStringList fields = value.split(';');
            auto *wall = new QTreeWidgetItem(group);
            if (fields.size() <= 8)
                continue;
            wall->setText(0, fields.at(2));
            wall->setData(0, Qt::UserRole, fields.at(0).toInt());
            wall->setData(0, kIndexRole, fields.at(1));
            wall->setData(0, kNodeConfigRole, value);
            const int totalWidth = fields.at(5).toInt() * fields.at(4).toInt();
            const int totalHeight = fields.at(6).toInt() * fields.at(3).toInt();
            const QStringList windows = fields.at(8).split(',');
            for (const QString &window : windows) {
                const QStringList parts = window.split('#');
                const QString ip = parts.value(0);
                if (ip.isEmpty())
                    continue;
                MScreenGroupManage::getInstance()->addIp(ip);
                if (!send || !FHelper::IsIpAddress(ip))
                    continue;
                UdpCommunication *link = UdpCommunication::getInstance();
                const int wallId = fields.at(7).toInt();
                link->send(ip, Protocol::kWallPort,
                           WallCommands::setVideoWall(wallId, totalWidth, totalHeight, parts.value(1).toInt(),
                                                      parts.value(2).toInt(), parts.value(3).toInt(),
                                                      parts.value(4).toInt()));
                FHelper::Sleep(5);
                link->send(ip, Protocol::kWallPort, WallCommands::clearWindows(wallId));
            }
        }
    }
    m_pTree->expandAll();
}

QStringList ScreenGroupManagementWidget::saveOutputGroupConfig()
{
    QStringList failed;
    // Only a complete tree is written, so a damaged read never shrinks the file.
    if (m_pTree->topLevelItemCount() == kGroupCount) {
        SettingsSave::keepDamagedCopy(QString::fromLatin1(kLayoutFile));
        QSettings settings(kLayoutFile, QSettings::IniFormat);
        // No stale entries may outlive a rewrite.
        settings.remove("Order");
        settings.beginWriteArray("Order", kGroupCount);
        for (int i = 0; i < kGroupCount; ++i) {
            settings.setArrayIndex(i);
            settings.setValue("groupIndex", m_pTree->topLevelItem(i)->data(0, kIndexRole).toInt());
        }
        settings.endArray();
        for (int i = 0; i < kGroupCount; ++i) {
            const QTreeWidgetItem *group = m_pTree->topLevelItem(i);
            const QString key = QString("OutputGroup%1").arg(group->data(0, kIndexRole).toInt());
            settings.remove(key);
            settings.beginGroup(key);
            settings.setValue("Name", group->text(0));
            settings.setValue("Index", group->data(0, kIndexRole).toInt());
            settings.endGroup();
            QStringList walls;
            for (int c = 0; c < group->childCount(); ++c) {
                const QString value = group->child(c)->data(0, kNodeConfigRole).toString();
                if (!value.isEmpty())
                    walls.append(value);
            }
            settings.beginWriteArray(key, walls.size());
            for (int w = 0; w < walls.size(); ++w) {
                settings.setArrayIndex(w);
                settings.setValue("NodeConfig", walls.at(w));
            }
            settings.endArray();
        }
        if (!SettingsSave::finish(settings, "ScreenGroupManagementWidget::saveOutputGroupConfig"))
            failed << settings.fileName();
    }

    SettingsSave::keepDamagedCopy(QString::fromLatin1(kListFile));
    QSettings list(kListFile, QSettings::IniFormat);
    const int rows = m_pOutputList->rowCount();
    list.remove("OutputGroupList");
    list.beginWriteArray("OutputGroupList", rows);
    for (int r = 0; r < rows; ++r) {
        QString text;
        for (int c = 0; c < m_pOutputList->columnCount(); ++c) {
            const QTableWidgetItem *item = m_pOutputList->item(r, c);
            text += (item ? item->text() : QString()) + ";";
        }
        const QTableWidgetItem *first = m_pOutputList->item(r, 0);
        text += first ? first->data(kUuidRole).toString() : QString();
        list.setArrayIndex(r);
        list.setValue("RowData", text);
    }
    list.endArray();
    if (!SettingsSave::finish(list, "ScreenGroupManagementWidget::saveOutputGroupConfig"))
        failed << list.fileName();
    return failed;
}

void ScreenGroupManagementWidget::saveAllConfig()
{
    saveOutputGroupConfig();
    MSubCardManage::getInstance()->saveOutIpMapId();
    MSenceManage::getInstance()->savePreviewSceneConfig();
    MSubCardManage::getInstance()->saveInputSourceMap();
    MScreenGroupManage::getInstance()->saveScreenModeConfig();
    if (NodePagePeer *page = PagePeers::inputNodePage())
        page->writeNodeTable();
    if (NodePagePeer *page = PagePeers::outputNodePage())
        page->writeNodeTable();
}
