#ifndef ENCODERCOMMANDS_H
#define ENCODERCOMMANDS_H

#include <QString>
#include <QtGlobal>

#include "protocolconstants.h"

namespace EncoderCommands {

// Puts one stream of an encoder ("main", "sub0" or "sub1") on a multicast group and
// port: {"Function":"setMulticast",...,"mcast_ip":"<group>","mcast_port":<port>,"name":"<stream>"}.
QString setMulticast(const QString &stream, const QString &mcastIp, quint16 mcastPort);

} // namespace EncoderCommands

#endif // ENCODERCOMMANDS_H
