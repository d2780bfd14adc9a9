#ifndef COMMANDPLAN_H
#define COMMANDPLAN_H

#include <QList>
#include <QString>
#include <QtGlobal>

// A series of datagrams with pauses between them, as pure data: the builders decide
// every text, destination and pause and the order; PlanRunner sends them. What a page
// must change in its models in the middle of a series is an Update step, applied by
// the page at that point, so handlers running in a pause see what they saw before.

// One thing done while a plan runs.
struct CommandStep
{
    enum Kind {
        Destinations, // text to every destination of the run (ticked online rows)
        Current,      // text to the current node only (the follow-up queries)
        Address,      // text to the given address
        Pause,        // ms of event-processing pause
        NameChange,   // text to every destination, then wait for one of them to answer
        Update,       // the page applies what `name` says, for `address`
        Events,       // pending events handled, without waiting
        Ask,          // text to the given address, then wait for that address to answer
    };

    Kind kind = Pause;
    quint16 port = 0;
    QString text;
    QString address;
    int ms = 0;
    QString name; // NameChange: the new name, for the node table; Update: what

    static CommandStep toDestinations(quint16 port, const QString &text);
    static CommandStep toCurrent(quint16 port, const QString &text);
    static CommandStep toAddress(const QString &address, quint16 port, const QString &text);
    static CommandStep pause(int ms);
    static CommandStep nameChange(quint16 port, const QString &text, const QString &name);
    static CommandStep update(const QString &what, const QString &address = QString());
    static CommandStep events();
    static CommandStep ask(const QString &address, quint16 port, const QString &text);

    bool operator==(const CommandStep &other) const;
    bool operator!=(const CommandStep &other) const { return !(*this == other); }
    // "dest 12345 {...}", "pause 50" ...: readable test failures and log lines.
    QString describe() const;
};

using CommandPlan = QList<CommandStep>;

#endif // COMMANDPLAN_H
