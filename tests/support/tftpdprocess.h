#ifndef TFTPDPROCESS_H
#define TFTPDPROCESS_H

#include <QByteArray>
#include <QString>

#include <memory>

class QProcess;
class QTemporaryDir;

// Debian's tftpd-hpa (in.tftpd) serving a fresh folder of its own on one address
// of the test namespace (port 69). Needs root (port 69, change to user tftp).
class TftpdProcess
{
public:
    TftpdProcess();
    ~TftpdProcess();
    TftpdProcess(const TftpdProcess &) = delete;
    TftpdProcess &operator=(const TftpdProcess &) = delete;

    // Starts the server on address:69 and waits until it answers; false with the
    // reason when it cannot run here.
    bool start(const QString &address, QString *reason);
    void stop();
    bool isRunning() const;

    QString address() const { return m_address; }
    QString rootPath() const;
    // A file of the served folder; "<missing>" when absent.
    QByteArray file(const QString &name) const;
    bool hasFile(const QString &name) const;
    // Puts a file into the served folder, readable by the server.
    bool writeFile(const QString &name, const QByteArray &bytes) const;

    // Whether a server that cannot start is a fault of this machine rather than of
    // the environment: real root outside a user namespace, with tftpd-hpa installed.
    static bool mustRun();

private:
    QProcess *m_process = nullptr;
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_address;
};

#endif // TFTPDPROCESS_H
