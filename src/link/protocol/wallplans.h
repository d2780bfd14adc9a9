#ifndef WALLPLANS_H
#define WALLPLANS_H

#include "commandplan.h"
#include "wallconfigcodec.h"

#include <QList>
#include <QString>
#include <QStringList>

// The wall editor's series as command plans: programming a wall ("确定"), releasing
// the outputs of a deleted wall and programming the stored walls again after an
// import. What the wall model and the output list must learn in the middle of a
// series comes as Update steps named below, applied by the page where they stand.
namespace WallPlans {

// The output (address) now shows the wall: into the wall model and the output list.
extern const QString kBind;
// The output (address) leaves the wall: out of the wall model and the output list.
extern const QString kRelease;
// The output list's bound marks follow the wall model again.
extern const QString kMarks;
// The wall's record goes to the wall model (after the outputs are settled).
extern const QString kRecord;

// A window of the wall on the map and the wall its output shows until now.
struct MapWindow
{
    WallConfigCodec::WallWindow window;
    int shownWallId = -1;
};

struct Apply
{
    CommandPlan steps;
    // The outputs bound, in window order.
    QStringList bound;
    // Every window's output, "-1" for a window without one; empty when none is bound.
    QStringList allBound;
    bool anyBound() const { return !bound.isEmpty(); }
};

// "确定": every bound output is cleared, given a pause and then its part of the wall;
// released are the outputs unbound by the operator and those the stored wall used
// and the new one does not, never an output just programmed; at the end the wall's
// group is cleared (when anything is bound) and the nodes get time to take it.
Apply apply(int wallId, qint64 totalWidth, qint64 totalHeight, const QList<MapWindow> &windows,
            const QStringList &stored, const QStringList &unbound, const QString &wallGroup);

// Deleting a wall: each output it used, released and told to show no window.
CommandPlan deleteWall(int wallId, const QStringList &outputs);
// Every output of every stored wall gets its part of the wall, a short pause, and
// then no windows.
CommandPlan reprogram(const QList<WallConfigCodec::Programming> &programs);
// The outputs fully programmed by the first `steps` steps of a reprogram plan.
int reprogrammed(int steps);

} // namespace WallPlans

#endif // WALLPLANS_H
