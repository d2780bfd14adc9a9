#include "sendrecorder.h"

SendRecorder::SendRecorder()
{
    UdpCommunication::getInstance()->setSendTrace(
        [this](const UdpCommunication::SendRecord &record) { records.append(record); });
}

SendRecorder::~SendRecorder()
{
    UdpCommunication::getInstance()->setSendTrace(nullptr);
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
