/*
 * Builds the steps of a command plan and turns them into comparable, readable values. Each factory
 * sets the kind and the fields that kind uses and leaves the others at their defaults, so steps
 * made from equal arguments compare equal. The code sends nothing and waits for nothing; it only
 * records what has to happen.
 */
#include "commandplan.h"

CommandStep CommandStep::toDestinations(quint16 port, const QString &text)
{
    CommandStep s;
    s.kind = Destinations;
    s.port = port;
    s.text = text;
    return s;
}

CommandStep CommandStep::toCurrent(quint16 port, const QString &text)
{
    CommandStep s;
    s.kind = Current;
    s.port = port;
    s.text = text;
    return s;
}

CommandStep CommandStep::toAddress(const QString &address, quint16 port, const QString &text)
{
    CommandStep s;
    s.kind = Address;
    s.address = address;
    s.port = port;
    s.text = text;
    return s;
}

CommandStep CommandStep::pause(int ms)
{
    CommandStep s;
    s.kind = Pause;
    s.ms = ms;
    return s;
}

CommandStep CommandStep::nameChange(quint16 port, const QString &text, const QString &name)
{
    CommandStep s;
    s.kind = NameChange;
    s.port = port;
    s.text = text;
    s.name = name;
    return s;
}

CommandStep CommandStep::update(const QString &what, const QString &address)
{
    CommandStep s;
    s.kind = Update;
    s.name = what;
    s.address = address;
    return s;
}

CommandStep CommandStep::events()
{
    CommandStep s;
    s.kind = Events;
    return s;
}

CommandStep CommandStep::ask(const QString &address, quint16 port, const QString &text)
{
    CommandStep s;
    s.kind = Ask;
    s.address = address;
    s.port = port;
    s.text = text;
    return s;
}

// Compares unused fields too. This works because the factories leave them at their defaults, so a
// step filled by hand with a stray value in an unused field differs from a factory-made one.
bool CommandStep::operator==(const CommandStep &o) const
{
    return kind == o.kind && port == o.port && text == o.text && address == o.address && ms == o.ms && name == o.name;
}

QString CommandStep::describe() const
{
    switch (kind) {
    case Destinations:
        return QStringLiteral("dest ") + QString::number(port) + QLatin1Char(' ') + text;
    case Current:
        return QStringLiteral("current ") + QString::number(port) + QLatin1Char(' ') + text;
    case Address:
        return address + QLatin1Char(':') + QString::number(port) + QLatin1Char(' ') + text;
    case Pause:
        return QStringLiteral("pause ") + QString::number(ms);
    // The new name is left out, so two name changes that differ only in that field read alike here
    // and are still unequal.
    case NameChange:
        return QStringLiteral("name ") + QString::number(port) + QLatin1Char(' ') + text;
    case Update:
        return address.isEmpty() ? QStringLiteral("update ") + name
                                 : QStringLiteral("update ") + name + QLatin1Char(' ') + address;
    case Events:
        return QStringLiteral("events");
    case Ask:
        return QStringLiteral("ask ") + address + QLatin1Char(':') + QString::number(port) + QLatin1Char(' ') + text;
    }
    // Reached only by a kind outside the enum. Without a default label, a compiler can warn when a
    // new kind has no case.
    return QString();
}
