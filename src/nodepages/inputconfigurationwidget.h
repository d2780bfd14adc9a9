#ifndef INPUTCONFIGURATIONWIDGET_H
#define INPUTCONFIGURATIONWIDGET_H

#include "linkpeers.h"
#include "nodepagebase.h"
#include "pagepeers.h"

class FComboBoxHeaderView;
class QComboBox;

// The input node configuration page (page 1 of the page host): the input nodes with
// their groups, and the device link's input-page peer.
class InputConfigurationWidget : public NodePageBase, public LinkInputPagePeer, public InputNodePagePeer
{
    Q_OBJECT
public:
    static InputConfigurationWidget *getInstance();
    // Tests: deletes the instance; the next getInstance() builds a fresh one.
    static void resetInstance();
    ~InputConfigurationWidget() override;

    // "InputTable" of the node list file (NodeListFile).
    bool writeNodeTable() override;

    // The group chooser in the header of column 0.
    QComboBox *groupComboBox() const { return m_pGroupComboBox; }
    // Group index of the chooser's current item (0: the default group).
    int shownGroup() const;

    // Group operations of the input-group dialog.
    void addInputGroup(const QString &name, int groupIndex) override;
    void delInputGroup(int groupIndex) override;
    void setInputHeaderViewGroupName(const QString &name, int groupIndex) override;
    void setInputHeaderViewComboBoxCurruntGroupIndex(const QString &groupName) override;
    void setInputTableWidgetGroup(const SUB_CARD_CONF &card, int group) override;
    void delInputTableWidgetGroup(const SUB_CARD_CONF &card) override;
    void scanNodeInformation() override;

    void refreshInputNodeInfo(const QStringList &line) override;
    void checkRepeatIp() override;
    void setInputNodeListOrder() override;
    void setInputAdvancedInfo(NODE_PARAM_CONF param, int kind) override;
    void setInputAudioInfo(NODE_MEDIA_CONF media) override;
    void setInputAddressInfo(const QStringList &net) override;
    void setInputEncodeInfo(NODE_MEDIA_CONF media) override;
    void setInputDeviceMsg(const QString &text) override;
    void setInputNodeState(const QString &ip, const QString &state) override;

public slots:
    // Shows the rows of the chosen group (the default group without its offline rows).
    void onComboBoxActivated(int index);
    void onComboBoxActivated();
    void onBarBtnClick();

protected:
    void afterSort() override;

private:
    explicit InputConfigurationWidget(QWidget *parent = nullptr);
    void loadGroups();
    void setRowGroup(const QString &uuid, int group);
    static InputConfigurationWidget *s_instance;

    FComboBoxHeaderView *m_pHeaderView = nullptr;
    QComboBox *m_pGroupComboBox = nullptr;
};

#endif // INPUTCONFIGURATIONWIDGET_H
