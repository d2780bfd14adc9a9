/*
 * Picks the pass-through port for a peripheral kind and writes the IO switch text, both from the
 * argument alone.
 */
#include "peripheralcommands.h"

namespace PeripheralCommands {

quint16 port(int kind)
{
    switch (kind) {
    case Rs232:
        return Protocol::kRs232PassPort;
    case Io:
        return Protocol::kIoPassPort;
    case Ir:
        return Protocol::kIrPassPort;
    // The parameter is a plain int, so numbers outside Kind can arrive here.
    default:
        return 0;
    }
}

QString ioSwitch(bool on)
{
    return on ? QStringLiteral("IO_0=1") : QStringLiteral("IO_0=0");
}

} // namespace PeripheralCommands
