#ifndef TFTPPORTROUTER_H
#define TFTPPORTROUTER_H

#include <QHostAddress>
#include <QList>
#include <QObject>

class MyThread;
class QUdpSocket;

// The one UDP socket on local port 6666 shared by every TFTP client object. It
// drains all pending datagrams and hands each to the transfer it belongs to:
// first by server address and transfer port, then, for a server's first answer
// (which comes from a new port), to the transfer still waiting for that
// server's answer. Datagrams that belong to no transfer are dropped.
// GUI thread only. The socket is bound while at least one client exists.
class TftpPortRouter : public QObject
{
    Q_OBJECT
public:
    static TftpPortRouter *getInstance();

    void attach(MyThread *client);
    void detach(MyThread *client);

    // The shared socket (bound, or null when no port could be bound).
    QUdpSocket *socket() const { return m_socket; }
    // Whether a client other than `asking` waits on the shared socket for the
    // first answer of `server`.
    bool awaitsFirstAnswer(const QHostAddress &server, const MyThread *asking) const;

private:
    explicit TftpPortRouter(QObject *parent = nullptr);
    void open();
    void close();
    void onReadyRead();
    void dispatch(const QByteArray &bytes, const QHostAddress &address, quint16 port);
    bool isKnownServer(const QHostAddress &address) const;

    QUdpSocket *m_socket = nullptr;
    QList<MyThread *> m_clients;
};

// IPv4 addresses in IPv6-mapped form become plain IPv4.
QHostAddress tftpPlainAddress(const QHostAddress &address);

// Whether a datagram that no transfer took is answered with ERROR 5 ("unknown transfer
// ID"): only from a server we talk to, and never an error for an error. A server that
// answered a repeated request from a second transfer port keeps sending from there
// until told; meanwhile its first packet could pass for the answer to our next request.
bool tftpAnswersStray(const QByteArray &bytes);

#endif // TFTPPORTROUTER_H
