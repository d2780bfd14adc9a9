#ifndef OUTPUTCONFIGURATIONWIDGET_H
#define OUTPUTCONFIGURATIONWIDGET_H

#include "linkpeers.h"
#include "nodepagebase.h"
#include "pagepeers.h"

// The output node configuration page (page 2 of the page host); the device link's
// output-page peer.
class OutputConfigurationWidget : public NodePageBase, public LinkOutputPagePeer, public OutputNodePagePeer
{
    Q_OBJECT
public:
    static OutputConfigurationWidget *getInstance();
    // Tests: deletes the instance; the next getInstance() builds a fresh one.
    static void resetInstance();
    ~OutputConfigurationWidget() override;

    // "OutputTable" of the node list file (NodeListFile).
    bool writeNodeTable() override;

    void refreshOutputNodeInfo(const QStringList &line) override;
    void checkRepeatIp() override;
    void setOutputAdvancedInfo(NODE_PARAM_CONF param, int kind) override;
    void setOutputAudioInfo(NODE_MEDIA_CONF media) override;
    void setOutputAddressInfo(const QStringList &net) override;
    void setOutputDecodeInfo(NODE_MEDIA_CONF media) override;
    void setOutputScodeInfo(const QString &text) override;
    void setOutputDeviceMsg(const QString &text) override;
    void setOutputNodeState(const QString &ip, const QString &state) override;

private:
    explicit OutputConfigurationWidget(QWidget *parent = nullptr);
    static OutputConfigurationWidget *s_instance;
};

#endif // OUTPUTCONFIGURATIONWIDGET_H
