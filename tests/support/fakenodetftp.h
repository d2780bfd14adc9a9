#ifndef FAKENODETFTP_H
#define FAKENODETFTP_H

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

class QTimer;
class QUdpSocket;

// The TFTP service of a fake output node, where the client reads and writes the base
// map ("bk.jpg"): a plain server (RFC 1350, octet mode, the block-size option of RFC
// 2348) on the node's own address, serving the files of one folder. Each request is
// answered from a transfer port of its own. A written file replaces the old one whole
// once its last block has arrived, so a broken upload leaves the old picture.
class FakeNodeTftp : public QObject
{
    Q_OBJECT
public:
    FakeNodeTftp(const QString &ip, const QString &folder, QObject *parent = nullptr);
    ~FakeNodeTftp() override;

    // Listens on ip:port (69 unless a test asks for another); false with errorString().
    bool start(quint16 port = 69);
    QString errorString() const { return m_error; }
    QString folder() const { return m_folder; }
    quint16 port() const;

    // Largest file taken or served; a write beyond it ends with "disk full".
    static constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;

signals:
    // A write ended and the file is in the folder.
    void fileWritten(const QString &name);

private:
    struct Transfer
    {
        QUdpSocket *socket = nullptr;
        QTimer *timer = nullptr;
        QHostAddress client;
        quint16 clientPort = 0;
        bool writing = false;
        QString name;
        int blockSize = 512;
        quint16 block = 0;   // write: last block taken; read: last block sent
        QByteArray data;     // write: the file so far; read: the whole file
        QByteArray lastSent; // sent again when the client is silent
        int retries = 0;
        bool finished = false; // write: stored, only a repeated last block is answered
    };

    void onRequest();
    void handleRequest(const QByteArray &bytes, const QHostAddress &from, quint16 fromPort);
    void onTransferData(Transfer *t);
    void onTransferTimeout(Transfer *t);
    void sendBlock(Transfer *t);
    void send(Transfer *t, const QByteArray &bytes);
    void sendError(QUdpSocket *socket, const QHostAddress &to, quint16 port, quint16 code, const char *message);
    void endTransfer(Transfer *t);
    bool storeFile(Transfer *t);

    QString m_ip;
    QString m_folder;
    QString m_error;
    QUdpSocket *m_listen = nullptr;
    QList<Transfer *> m_transfers;
};

#endif // FAKENODETFTP_H
