#include "msencelistwidget.h"

#include <QVariant>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

MSenceListWidget::MSenceListWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *title = new QLabel(tr("场景列表"), this);
    m_pList = new QListWidget(this);
    m_pList->setIconSize(QSize(160, 90));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(m_pList, 1);
    setFixedWidth(200);
}

void MSenceListWidget::addSceneItem(int id, const QString &name)
{
    auto *item = new QListWidgetItem(name, m_pList);
    item->setData(Qt::UserRole, id);
    const QString snap = QString("data/snaps/%1.jpg").arg(id);
    if (QFileInfo(snap).isFile())
        item->setIcon(QIcon(snap));
}

int MSenceListWidget::selectSceneRow(int id)
{
    for (int row = 0; row < m_pList->count(); ++row) {
        if (m_pList->item(row)->data(Qt::UserRole).toInt() == id) {
            m_pList->setCurrentRow(row);
            return row;
        }
    }
    return -1;
}

void MSenceListWidget::setSceneControlsDisabled(bool disabled)
{
    setEnabled(!disabled);
}
