#ifndef SENDRECORDER_H
#define SENDRECORDER_H

#include "udpcommunication.h"

#include <QList>
#include <QStringList>

// Records every UdpCommunication::send while it lives (the link's send trace), so a
// test checks the commands to multicast groups and privileged ports without a
// socket, and whether the link is bound or not.
class SendRecorder
{
public:
    SendRecorder();
    ~SendRecorder();
    SendRecorder(const SendRecorder &) = delete;
    SendRecorder &operator=(const SendRecorder &) = delete;

    QList<UdpCommunication::SendRecord> records;

    // The texts sent to address (any address when empty) and port (any when 0), in order.
    QStringList texts(const QString &address = QString(), quint16 port = 0) const;
    void clear() { records.clear(); }
};

#endif // SENDRECORDER_H
