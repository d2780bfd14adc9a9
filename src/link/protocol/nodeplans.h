#ifndef NODEPLANS_H
#define NODEPLANS_H

#include "commandplan.h"

#include <QList>
#include <QString>
#include <QStringList>

// The link's and the node pages' series to nodes as command plans: the push that
// follows a scan, and the reboot of the chosen nodes.
namespace NodePlans {

// Update: the scan's answer window is open (again) for the address.
extern const QString kScanWindow;

// An input found by the scan: its address and the audio multicast of its stream plan.
struct ScannedInput
{
    QString address;
    QString audioMcastIp;
    quint16 audioMcastPort = 0;
    // False: a custom stream or a scan without its follow-up; nothing is sent to it.
    bool push = false;
};

// After an input scan: each pushed input opens the answer window, is asked for its
// encoder settings and, 3 ms apart, given its audio multicast and its sub-stream;
// events are handled after every input.
CommandPlan inputPush(const QList<ScannedInput> &inputs);
// After an output scan: each output is asked for its software settings when push is
// set; events are handled after every output.
CommandPlan outputPush(const QStringList &outputs, bool push);

// The reboot word to each target in turn on the page's configuration port, each
// waiting for its own node's answer.
CommandPlan reboot(const QStringList &targets, quint16 port);

} // namespace NodePlans

#endif // NODEPLANS_H
