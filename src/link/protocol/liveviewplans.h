#ifndef LIVEVIEWPLANS_H
#define LIVEVIEWPLANS_H

#include "commandplan.h"

#include <QList>
#include <QString>
#include <QStringList>

// The live wall view's series as command plans: a layout of the wall's windows with
// the sound that follows it, the empty layout, closing every window, and the sound
// per screen of the matrix mode.
namespace LiveViewPlans {

// The windows of a layout ("SetWindows" entries, bottom first) to the wall's group;
// the group cleared first when the stacking changed. With audioFollows the top
// window's sound (its main stream) goes to the group after a pause, so the decoders
// open the windows first; without, the sound goes per screen.
CommandPlan layout(const QString &group, int wallId, const QStringList &entries, bool clearFirst,
                   const QString &audioMcastIp, int audioMcastPort, bool audioFollows);
// No window on the wall: the group shows none and, after a pause, plays no sound.
CommandPlan emptyLayout(const QString &group, int wallId);
// Every window closed: the wall's bound address shows none and, after a pause, the
// group plays no sound.
CommandPlan closeAll(const QString &bound, const QString &group, int wallId);

// The sound of one window over one screen, for that screen's decoder.
struct ScreenSound
{
    QString decoder;
    int wallId = -1;
    QString mcastIp;
    int mcastPort = 0;
};
// Matrix mode: each screen's decoder gets the sound of the windows over it, in order.
CommandPlan matrixAudio(const QList<ScreenSound> &sounds);

} // namespace LiveViewPlans

#endif // LIVEVIEWPLANS_H
