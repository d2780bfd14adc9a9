#include "inputconfigurationwidget.h"

#include "inputoutputsettingswidget.h"
#include "msubcardmanage.h"
#include "nodepagebase.h"

#include <QVariant>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QTableWidget>
#include <QVBoxLayout>

InputConfigurationWidget *InputConfigurationWidget::s_instance = nullptr;

void InputConfigurationWidget::resetInstance()
{
    delete s_instance;     // the destructor clears the pointer
}

InputConfigurationWidget *InputConfigurationWidget::getInstance()
{
    if (!s_instance) {
        static QMutex mutex;
        QMutexLocker locker(&mutex);
        if (!s_instance)
            s_instance = new InputConfigurationWidget();
    }
    return s_instance;
}

InputConfigurationWidget::InputConfigurationWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("InputConfigurationWidget");
    m_pSettingsWidget = new InputOutputSettingsWidget("inSetting", this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_pSettingsWidget);
    LinkPeers::setInputPage(this);
    PagePeers::setInputNodePage(this);
}

InputConfigurationWidget::~InputConfigurationWidget()
{
    LinkPeers::remove(static_cast<LinkInputPagePeer *>(this));
    PagePeers::remove(static_cast<NodePagePeer *>(static_cast<InputNodePagePeer *>(this)));
    if (s_instance == this)
        s_instance = nullptr;
}

void InputConfigurationWidget::writeNodeTable()
{
    m_pSettingsWidget->writeTableConfig(QStringLiteral("InputTable"));
}

void InputConfigurationWidget::refreshInputNodeInfo(const QStringList &row)
{
    NodePageTable::refreshNodeInfo(m_pSettingsWidget, row, tr("在线"), tr("已同步"), tr("未同步"), false);
}

void InputConfigurationWidget::checkRepeatIp()
{
    NodePageTable::scheduleRepeatIpCheck(m_pSettingsWidget->nodeTable());
}

void InputConfigurationWidget::setInputNodeListOrder()
{
    MSubCardManage *registry = MSubCardManage::getInstance();
    const QList<int> before = registry->inputCardNumbers;
    qDebug() << "排序前inCardList: " << before;
    QList<int> ordered;
    const QTableWidget *table = m_pSettingsWidget->nodeTable();
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem *first = table->item(r, 0);
        if (!first)
            continue;
        const int n = registry->getInputSourceIndex(first->data(Qt::UserRole + 1).toString());
        if (n >= 0 && before.contains(n) && !ordered.contains(n))
            ordered.append(n);
    }
    if (!ordered.isEmpty() && ordered.size() == before.size())
        registry->inputCardNumbers = ordered;
    qDebug() << "排序后inCardListA: " << registry->inputCardNumbers;
}

void InputConfigurationWidget::setInputAdvancedInfo(NODE_PARAM_CONF, int) {}
void InputConfigurationWidget::setInputAudioInfo(NODE_MEDIA_CONF) {}
void InputConfigurationWidget::setInputAddressInfo(const QStringList &) {}
void InputConfigurationWidget::setInputEncodeInfo(NODE_MEDIA_CONF) {}
void InputConfigurationWidget::setInputDeviceMsg(const QString &) {}

void InputConfigurationWidget::setInputNodeState(const QString &ip, const QString &state)
{
    NodePageTable::setNodeState(m_pSettingsWidget->nodeTable(), ip, state, false);
}

void InputConfigurationWidget::onComboBoxActivated(int)
{
    // No group chooser yet: every row belongs to the shown set.
    QTableWidget *table = m_pSettingsWidget->nodeTable();
    for (int r = 0; r < table->rowCount(); ++r)
        table->setRowHidden(r, false);
}

// The group chooser comes with the full page; until then the group operations
// change nothing.
void InputConfigurationWidget::addInputGroup(const QString &, int) {}
void InputConfigurationWidget::delInputGroup(int) {}
void InputConfigurationWidget::setInputHeaderViewGroupName(const QString &, int) {}
void InputConfigurationWidget::setInputHeaderViewComboBoxCurruntGroupIndex(const QString &) {}
void InputConfigurationWidget::setInputTableWidgetGroup(const SUB_CARD_CONF &, int) {}
void InputConfigurationWidget::delInputTableWidgetGroup(const SUB_CARD_CONF &) {}

void InputConfigurationWidget::scanNodeInformation()
{
    m_pSettingsWidget->scanNodeInformation();
}
