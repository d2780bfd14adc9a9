/*
 * Works through a plan in order, sending texts over the shared UdpCommunication link and returning
 * to its caller only when the plan is finished or cut short. Pauses, reply waits and event
 * handling let other code run in between, so mayGoOn is asked again before each step and once more
 * at the end.
 */
#include "planrunner.h"

#include "closerequest.h"
#include "fhelper.h"
#include "udpcommunication.h"

#include <QCoreApplication>

bool PlanRunner::mayGoOn(const QPointer<QObject> &owner) const
{
    // The program is ending: whatever the plan still holds would only hold up the close.
    return owner && !CloseRequest::isSet() && (!keepGoing || keepGoing());
}

bool PlanRunner::run(const CommandPlan &plan, QObject *owner)
{
    // Turns null when a handler deletes the owner, where a raw pointer would dangle. A null owner
    // ends the run before the first step.
    const QPointer<QObject> alive(owner);
    m_done = 0;
    UdpCommunication *link = UdpCommunication::getInstance();
    for (const CommandStep &step : plan) {
        if (!mayGoOn(alive))
            return false;
        switch (step.kind) {
        case CommandStep::Destinations:
            for (const QString &ip : destinations)
                link->send(ip, step.port, step.text);
            break;
        case CommandStep::Current:
            if (!current.isEmpty())
                link->send(current, step.port, step.text);
            break;
        case CommandStep::Address:
            link->send(step.address, step.port, step.text);
            break;
        case CommandStep::Pause:
            FHelper::Sleep(step.ms);
            break;
        case CommandStep::NameChange:
            // Nothing sent, nothing to wait for.
            if (destinations.isEmpty())
                break;
            for (const QString &ip : destinations)
                link->send(ip, step.port, step.text);
            // Unlike Ask, this does not consult keepGoing: a confirmed name is reported even if
            // the page wants no further steps.
            if (link->waitForReplyFrom(destinations) && alive && onNameConfirmed)
                onNameConfirmed(step);
            break;
        case CommandStep::Update:
            if (onUpdate)
                onUpdate(step);
            break;
        case CommandStep::Events:
            QCoreApplication::processEvents();
            break;
        case CommandStep::Ask:
            link->send(step.address, step.port, step.text);
            // Only an answer of that node counts; the page hears of it while it still wants to.
            if (link->waitForReplyFrom({step.address}) && mayGoOn(alive) && onAnswered)
                onAnswered(step);
            break;
        }
        // Unanswered steps count too. If the owner dies during a pause that is step 3, the count
        // is 3 and the run returns false before step 4.
        ++m_done;
    }
    return mayGoOn(alive);
}
