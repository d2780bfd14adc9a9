/*
 * Builds the setMulticast JSON by joining its parts; stream and address go in unescaped, so
 * callers must pass text that is valid inside quotes.
 */
#include "encodercommands.h"

QString EncoderCommands::setMulticast(const QString &stream, const QString &mcastIp, quint16 mcastPort)
{
    return QLatin1String(
               R"({"Function":"setMulticast","Type":"System","Value":{"channel":"chn0","mcast_enable":1,"mcast_ip":")")
           + mcastIp + QLatin1String(R"(","mcast_port":)") + QString::number(mcastPort) + QLatin1String(R"(,"name":")")
           + stream + QLatin1String(R"("}})");
}
