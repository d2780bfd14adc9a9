#ifndef PLANRUNNER_H
#define PLANRUNNER_H

#include "protocol/commandplan.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

// Runs a command plan through the link: sends each step's text, pauses with events
// handled, waits for the answer of a name change and hands Update steps to the page.
// A pause runs other handlers, so the owner may go away in one, the page may no
// longer want the rest or the program may be asked to end (CloseRequest): the run
// then stops before the next step and touches nothing of the owner again.
class PlanRunner
{
public:
    // Where Destinations, NameChange and Current steps go.
    QStringList destinations;
    QString current;
    // Asked before every step and after the last; false ends the run.
    std::function<bool()> keepGoing;
    // An Update step; only called while the owner lives.
    std::function<void(const CommandStep &)> onUpdate;
    // A NameChange one of the destinations answered (the owner still lives).
    std::function<void(const CommandStep &)> onNameConfirmed;
    // The node of an Ask step answered (the owner lives and the run may go on).
    std::function<void(const CommandStep &)> onAnswered;

    // True when every step ran and the owner still lives.
    bool run(const CommandPlan &plan, QObject *owner);
    // Steps carried out by the last run.
    int stepsDone() const { return m_done; }

private:
    bool mayGoOn(const QPointer<QObject> &owner) const;

    int m_done = 0;
};

#endif // PLANRUNNER_H
