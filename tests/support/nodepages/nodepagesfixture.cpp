/*
 * Brings up two fake nodes and both node pages on the real link, then lets tests act as the
 * network and as the operator. The order in initTestCase counts: the base binds the link, the
 * nodes start and serve their configurations, and only then are the pages rebuilt and given one
 * row each. Discovery answers are handed straight to the link, with no datagram involved.
 */
#include "nodepagesfixture.h"

#include "fhelper.h"
#include "inputconfigurationwidget.h"
#include "inputoutputsettingstablewidget.h"
#include "inputoutputsettingswidget.h"
#include "nodepagesreset.h"
#include "outputconfigurationwidget.h"
#include "resources.h"
#include "udpcommunication.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStackedWidget>
#include <QtTest>

NodePagesFixture::NodePagesFixture() = default;

void NodePagesFixture::initTestCase()
{
    TestFixture::initTestCase();
    // QSKIP returns from here, so link stays null; cleanupTestCase checks for that.
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    initKitResources();
    link = UdpCommunication::getInstance();
    QVERIFY(link->isBound());
    QVERIFY2(m_nodes.start(1, 1), qPrintable(m_nodes.errorString()));
    for (FakeNode *n : m_nodes.nodes())
        m_configs << serveNodeConfiguration(*n);
    FHelper::inputScanMode = FHelper::outputScanMode = Protocol::kScanNormal;
    // Pages built earlier are dropped, so the ones created next start under the scan modes just
    // set.
    resetNodePagesSingletons();
    InputConfigurationWidget::getInstance()->refreshInputNodeInfo(line("127.0.0.2", "in-node"));
    OutputConfigurationWidget::getInstance()->refreshOutputNodeInfo(line("127.0.0.3", "out-node"));
}

void NodePagesFixture::cleanupTestCase()
{
    // A query still running is ended before the pages are deleted.
    if (link)
        link->endQuery();
    resetNodePagesSingletons();
    TestFixture::cleanupTestCase();
}

QStringList NodePagesFixture::line(const QString &ip, const QString &uuid)
{
    return {"   " + uuid, ip, "false", "slave", uuid, "v1"};
}

void NodePagesFixture::hearDiscovery(const QString &model, const QString &uuid, const QString &ip, const QString &name)
{
    const QJsonObject version{{QStringLiteral("software_version"), QStringLiteral("V1")}};
    const QJsonObject o{{QStringLiteral("node_model"), model},
                        {QStringLiteral("hw_name"), QStringLiteral("HW")},
                        {QStringLiteral("tick_module"), QStringLiteral("slave")},
                        {QStringLiteral("sync"), false},
                        {QStringLiteral("node_ip"), ip},
                        {QStringLiteral("node_name"), name},
                        {QStringLiteral("version"), version},
                        {QStringLiteral("uuid"), uuid}};
    UdpCommunication *udp = UdpCommunication::getInstance();
    // No datagram arrives to set the sender, so it is set by hand to the same address as node_ip.
    udp->senderAddress = QHostAddress(ip);
    udp->setNodeInformation(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
}

InputOutputSettingsWidget *NodePagesFixture::page(bool input) const
{
    return input ? InputConfigurationWidget::getInstance()->settingsWidget()
                 : OutputConfigurationWidget::getInstance()->settingsWidget();
}

void NodePagesFixture::waitForDiscoveryAnswer()
{
    // QTRY_VERIFY keeps the event loop running while it polls, so the answer can come in; if it
    // never does, the test fails.
    QTRY_VERIFY(!link->bQuery);
}

void NodePagesFixture::click(bool input, int pageIndex)
{
    InputOutputSettingsWidget *p = page(input);
    const int row = p->rowOfUuid(input ? QStringLiteral("in-node") : QStringLiteral("out-node"));
    QVERIFY(row >= 0);
    p->stackedWidget()->setCurrentIndex(pageIndex);
    // Moving the current cell does not emit cellClicked, so the signal is emitted by hand. The
    // page index is set before it, so that the click finds the wanted page showing.
    p->nodeTable()->setCurrentCell(row, 2);
    emit p->nodeTable()->cellClicked(row, 2);
}
