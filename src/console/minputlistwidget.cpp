#include "minputlistwidget.h"

#include "msubcardmanage.h"
#include "udpcommunication.h"

#include <QVariant>
#include <QDebug>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

MInputTreeList::MInputTreeList(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setDragEnabled(true);
}

int MInputTreeList::currentInputIndex() const
{
    const QTreeWidgetItem *item = currentItem();
    if (!item || !item->parent())
        return -1;
    bool ok = false;
    const int n = item->data(0, Qt::UserRole).toInt(&ok);
    return ok ? n : -1;
}

int MInputTreeList::currentInputKind() const
{
    const QTreeWidgetItem *item = currentItem();
    return item ? item->data(0, Qt::UserRole + 1).toInt() : 0;
}

MInputListWidget::MInputListWidget(QWidget *parent)
    : QWidget(parent)
{
    m_pFindEdit = new QLineEdit(this);
    m_pFindEdit->setProperty("Type", QStringLiteral("InputFindEdit"));
    m_pRefreshBtn = new QPushButton(tr("刷新"), this);
    m_pRefreshBtn->setProperty("Type", QStringLiteral("InputFindBtn"));
    m_pTree = new MInputTreeList(this);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pFindEdit);
    layout->addWidget(m_pRefreshBtn);
    layout->addWidget(m_pTree, 1);

    connect(m_pRefreshBtn, &QPushButton::clicked, this, &MInputListWidget::onRefreshSignalSource);
    refreshTreeList();
}

void MInputListWidget::refreshTreeList()
{
    m_pTree->clear();
    auto *group = new QTreeWidgetItem(m_pTree, QStringList(tr("默认分组")));
    group->setData(0, Qt::UserRole, -1);
    MSubCardManage *registry = MSubCardManage::getInstance();
    const QList<int> numbers = registry->inputCardNumbers;
    for (int n : numbers) {
        if (n < 0 || n >= 100)
            continue;
        const SUB_CARD_CONF conf = registry->getCardConf(n);
        auto *item = new QTreeWidgetItem(group, QStringList(conf.strName.trimmed()));
        item->setData(0, Qt::UserRole, n);
        item->setData(0, Qt::UserRole + 1, 0);
    }
    m_pTree->expandAll();
}

void MInputListWidget::onRefreshSignalSource()
{
    UdpCommunication *link = UdpCommunication::getInstance();
    MSubCardManage::getInstance()->clearInputCards();
    link->startScan(Protocol::NodeSide::Input, Protocol::kScanNormal, true);
    QTimer::singleShot(1000, this, &MInputListWidget::refreshTreeList);
    QTimer::singleShot(1500, this, [] { MSubCardManage::getInstance()->refreshItemShowList(); });
}
