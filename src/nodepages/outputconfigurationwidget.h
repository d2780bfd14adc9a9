#ifndef OUTPUTCONFIGURATIONWIDGET_H
#define OUTPUTCONFIGURATIONWIDGET_H

#include "linkpeers.h"
#include "pagepeers.h"

#include <QWidget>

class InputOutputSettingsWidget;

// The output node configuration page (page 2 of the page host); the device link's
// output-page peer.
class OutputConfigurationWidget : public QWidget, public LinkOutputPagePeer, public NodePagePeer
{
    Q_OBJECT
public:
    static OutputConfigurationWidget *getInstance();
    // Tests: deletes the instance; the next getInstance() builds a fresh one.
    static void resetInstance();
    ~OutputConfigurationWidget() override;

    InputOutputSettingsWidget *settingsWidget() const { return m_pSettingsWidget; }
    // "OutputTable" of "config/inputOutput_Config.dat".
    void writeNodeTable() override;

    void refreshOutputNodeInfo(const QStringList &row) override;
    void checkRepeatIp() override;
    // The parameter tables come with the full page; until then replies are dropped.
    void setOutputAdvancedInfo(NODE_PARAM_CONF conf, int kind) override;
    void setOutputAudioInfo(NODE_MEDIA_CONF conf) override;
    void setOutputAddressInfo(const QStringList &info) override;
    void setOutputDecodeInfo(NODE_MEDIA_CONF conf) override;
    void setOutputScodeInfo(const QString &wallId) override;
    void setOutputDeviceMsg(const QString &location) override;
    void setOutputNodeState(const QString &ip, const QString &state) override;

private:
    explicit OutputConfigurationWidget(QWidget *parent = nullptr);
    static OutputConfigurationWidget *s_instance;

    InputOutputSettingsWidget *m_pSettingsWidget = nullptr;
};

#endif // OUTPUTCONFIGURATIONWIDGET_H
