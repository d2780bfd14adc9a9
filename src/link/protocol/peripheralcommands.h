#ifndef PERIPHERALCOMMANDS_H
#define PERIPHERALCOMMANDS_H

#include <QString>
#include <QtGlobal>

#include "protocolconstants.h"

// Commands the nodes relay to the devices on their serial, IO and IR ports. The
// serial and IR texts go out as the operator wrote them; only the IO switch has a
// fixed form. Nothing comes back.
namespace PeripheralCommands {

enum Kind { Rs232 = 0, Io = 1, Ir = 2 };

// The node port of a kind's pass-through; 0 for an unknown kind.
quint16 port(int kind);

// "IO_0=1" to close the IO output (on), "IO_0=0" to open it (off).
QString ioSwitch(bool on);

} // namespace PeripheralCommands

#endif // PERIPHERALCOMMANDS_H
