/*
 * Turns the results of a scan or a choice of nodes into ordered lists of command steps. The
 * functions only append to a local plan and return it, so nothing is sent while a plan is built,
 * and an empty input list gives an empty plan.
 */
#include "nodeplans.h"

#include "nodediscovery.h"
#include "protocolconstants.h"

namespace NodePlans {

const QString kScanWindow = QStringLiteral("scan window");

namespace {
// The encoder takes the next setting of the push only a moment after the last.
constexpr int kPushPauseMs = 3;
} // namespace

CommandPlan inputPush(const QList<ScannedInput> &inputs)
{
    CommandPlan steps;
    const quint16 port = Protocol::kEncoderConfigPort;
    for (const ScannedInput &in : inputs) {
        // The whole chain down to the sub-stream step hangs on this test, while the events step
        // below stands outside it: one pushed and one skipped input give 7 and 1 steps, 8 in all.
        if (in.push)
            steps << CommandStep::update(kScanWindow, in.address)
                  << CommandStep::toAddress(in.address, port, NodeDiscovery::getVencConfigText())
                  << CommandStep::pause(kPushPauseMs)
                  << CommandStep::toAddress(in.address, port,
                                            NodeDiscovery::setAuMulticastText(in.audioMcastIp, in.audioMcastPort))
                  << CommandStep::pause(kPushPauseMs)
                  << CommandStep::toAddress(in.address, port, NodeDiscovery::setVencSub1Text());
        steps << CommandStep::events();
    }
    return steps;
}

CommandPlan outputPush(const QStringList &outputs, bool push)
{
    CommandPlan steps;
    for (const QString &ip : outputs) {
        if (push)
            steps << CommandStep::toAddress(ip, Protocol::kDecoderConfigPort, NodeDiscovery::getSoftwareConfigText());
        steps << CommandStep::events();
    }
    return steps;
}

CommandPlan reboot(const QStringList &targets, quint16 port)
{
    CommandPlan steps;
    for (const QString &ip : targets)
        steps << CommandStep::ask(ip, port, Protocol::rebootWord());
    return steps;
}

} // namespace NodePlans
