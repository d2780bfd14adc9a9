#ifndef INPUTCONFIGURATIONWIDGET_H
#define INPUTCONFIGURATIONWIDGET_H

#include "linkpeers.h"
#include "pagepeers.h"

#include <QWidget>

class InputOutputSettingsWidget;

// The input node configuration page (page 1 of the page host); the device link's
// input-page peer.
class InputConfigurationWidget : public QWidget, public LinkInputPagePeer, public InputNodePagePeer
{
    Q_OBJECT
public:
    static InputConfigurationWidget *getInstance();
    // Tests: deletes the instance; the next getInstance() builds a fresh one.
    static void resetInstance();
    ~InputConfigurationWidget() override;

    InputOutputSettingsWidget *settingsWidget() const { return m_pSettingsWidget; }
    // "InputTable" of "config/inputOutput_Config.dat".
    void writeNodeTable() override;

    // Group operations of the input-group dialog.
    void addInputGroup(const QString &name, int index) override;
    void delInputGroup(int index) override;
    void setInputHeaderViewGroupName(const QString &name, int index) override;
    void setInputHeaderViewComboBoxCurruntGroupIndex(const QString &name) override;
    void setInputTableWidgetGroup(const SUB_CARD_CONF &card, int group) override;
    void delInputTableWidgetGroup(const SUB_CARD_CONF &card) override;
    void scanNodeInformation() override;

    void refreshInputNodeInfo(const QStringList &row) override;
    void checkRepeatIp() override;
    void setInputNodeListOrder() override;
    // The parameter tables come with the full page; until then replies are dropped.
    void setInputAdvancedInfo(NODE_PARAM_CONF conf, int kind) override;
    void setInputAudioInfo(NODE_MEDIA_CONF conf) override;
    void setInputAddressInfo(const QStringList &info) override;
    void setInputEncodeInfo(NODE_MEDIA_CONF conf) override;
    void setInputDeviceMsg(const QString &location) override;
    void setInputNodeState(const QString &ip, const QString &state) override;

public slots:
    // Applies the table's group filter again.
    void onComboBoxActivated(int index);

private:
    explicit InputConfigurationWidget(QWidget *parent = nullptr);
    static InputConfigurationWidget *s_instance;

    InputOutputSettingsWidget *m_pSettingsWidget = nullptr;
};

#endif // INPUTCONFIGURATIONWIDGET_H
