#ifndef SENDRECORDER_H
#define SENDRECORDER_H

#include "udpcommunication.h"

#include <QList>
#include <QStringList>

// Records every UdpCommunication::send while it lives (the link's send trace), so a
// test checks the commands to multicast groups and privileged ports without a
// socket, and whether the link is bound or not. Beside each send it keeps the pauses
// the client asked for (FHelper::Sleep) since the send before, so a test checks the
// gap between two commands by the pause requested, not by a clock.
class SendRecorder
{
public:
    SendRecorder();
    ~SendRecorder();
    SendRecorder(const SendRecorder &) = delete;
    SendRecorder &operator=(const SendRecorder &) = delete;

    QList<UdpCommunication::SendRecord> records;
    // Per record: the milliseconds of pause asked for since the record before.
    QList<int> pausesBefore;

    // The texts sent to address (any address when empty) and port (any when 0), in order.
    QStringList texts(const QString &address = QString(), quint16 port = 0) const;
    void clear()
    {
        records.clear();
        pausesBefore.clear();
        m_pausing = 0;
    }

private:
    int m_pausing = 0;
};

#endif // SENDRECORDER_H
