/*
 * Listens to the link's sends and the client's pauses: pauses add up until a send stores the total
 * beside its record and zeroes it, so pauses of 20 and 30 ms give 50.
 */
#include "sendrecorder.h"

#include "timesource.h"

SendRecorder::SendRecorder()
{
    UdpCommunication::getInstance()->setSendTrace([this](const UdpCommunication::SendRecord &record) {
        records.append(record);
        pausesBefore.append(m_pausing);
        m_pausing = 0;
    });
    TimeSource::setPauseWatch([this](int ms) { m_pausing += ms; });
}

SendRecorder::~SendRecorder()
{
    // Both callbacks capture this, so they must not outlive it.
    UdpCommunication::getInstance()->setSendTrace(nullptr);
    TimeSource::setPauseWatch(nullptr);
}

QStringList SendRecorder::texts(const QString &address, quint16 port) const
{
    QStringList out;
    for (const UdpCommunication::SendRecord &r : records) {
        if ((address.isEmpty() || r.address == address) && (port == 0 || r.port == port))
            out << r.text;
    }
    return out;
}
