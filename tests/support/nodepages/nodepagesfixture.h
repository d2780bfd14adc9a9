#ifndef NODEPAGESFIXTURE_H
#define NODEPAGESFIXTURE_H

#include "fakenode.h"
#include "fakenodeconfig.h"
#include "testfixture.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class InputOutputSettingsWidget;
class UdpCommunication;

// The node pages against fake nodes through the real link: an input node on 127.0.0.2
// ("in-node") and an output node on 127.0.0.3 ("out-node") that serve their
// configuration, each listed on its page; the link bound to 127.0.0.1. Skips the
// program outside the test network.
class NodePagesFixture : public TestFixture
{
    Q_OBJECT
public:
    NodePagesFixture();

protected slots:
    void initTestCase() override;
    void cleanupTestCase() override;

protected:
    // A node-table line as a scan lists it.
    static QStringList line(const QString &ip, const QString &uuid);
    // A discovery answer as a node sends it, heard from the address it names.
    static void hearDiscovery(const QString &model, const QString &uuid, const QString &ip, const QString &name);

    InputOutputSettingsWidget *page(bool input) const;
    // The input advanced queries end with a discovery request to the node, whose answer
    // ends the query: it must not fall into the next click's query.
    void waitForDiscoveryAnswer();
    // Shows pageIndex and clicks the row of the side's fake node.
    void click(bool input, int pageIndex);

    FakeNodeSet m_nodes;
    QList<std::shared_ptr<FakeNodeConfig>> m_configs; // input, output
    UdpCommunication *link = nullptr;
};

#endif // NODEPAGESFIXTURE_H
