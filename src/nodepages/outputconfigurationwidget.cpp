#include "outputconfigurationwidget.h"

#include "inputoutputsettingswidget.h"
#include "nodepagebase.h"

#include <QVariant>
#include <QMutex>
#include <QMutexLocker>
#include <QVBoxLayout>

OutputConfigurationWidget *OutputConfigurationWidget::s_instance = nullptr;

void OutputConfigurationWidget::resetInstance()
{
    delete s_instance;     // the destructor clears the pointer
}

OutputConfigurationWidget *OutputConfigurationWidget::getInstance()
{
    if (!s_instance) {
        static QMutex mutex;
        QMutexLocker locker(&mutex);
        if (!s_instance)
            s_instance = new OutputConfigurationWidget();
    }
    return s_instance;
}

OutputConfigurationWidget::OutputConfigurationWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("OutputConfigurationWidget");
    m_pSettingsWidget = new InputOutputSettingsWidget("outSetting", this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_pSettingsWidget);
    LinkPeers::setOutputPage(this);
    PagePeers::setOutputNodePage(this);
}

OutputConfigurationWidget::~OutputConfigurationWidget()
{
    LinkPeers::remove(static_cast<LinkOutputPagePeer *>(this));
    PagePeers::remove(static_cast<NodePagePeer *>(this));
    if (s_instance == this)
        s_instance = nullptr;
}

void OutputConfigurationWidget::writeNodeTable()
{
    m_pSettingsWidget->writeTableConfig(QStringLiteral("OutputTable"));
}

void OutputConfigurationWidget::refreshOutputNodeInfo(const QStringList &row)
{
    NodePageTable::refreshNodeInfo(m_pSettingsWidget, row, tr("在线"), tr("已同步"), tr("未同步"), true);
}

void OutputConfigurationWidget::checkRepeatIp()
{
    NodePageTable::checkRepeatIp(m_pSettingsWidget->nodeTable());
}

void OutputConfigurationWidget::setOutputAdvancedInfo(NODE_PARAM_CONF, int) {}
void OutputConfigurationWidget::setOutputAudioInfo(NODE_MEDIA_CONF) {}
void OutputConfigurationWidget::setOutputAddressInfo(const QStringList &) {}
void OutputConfigurationWidget::setOutputDecodeInfo(NODE_MEDIA_CONF) {}
void OutputConfigurationWidget::setOutputScodeInfo(const QString &) {}
void OutputConfigurationWidget::setOutputDeviceMsg(const QString &) {}

void OutputConfigurationWidget::setOutputNodeState(const QString &ip, const QString &state)
{
    NodePageTable::setNodeState(m_pSettingsWidget->nodeTable(), ip, state, true);
}
