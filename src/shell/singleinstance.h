#ifndef SINGLEINSTANCE_H
#define SINGLEINSTANCE_H

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;
class QWidget;

// Keeps the program to one running instance per user and program file.
//
// Lives beside the application object (it is not one). The first instance holds
// a lock file (a lock that names no running instance of this program, such as
// one left by a crashed instance or an empty or foreign file, is taken over) and listens on a
// local socket; a later instance finds the lock taken and hands its message to
// the running one with sendMessage(), which counts only an acknowledged message.
// The running instance raises its activation window on every message.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // Identity from the user (the runtime folder is per user) and the program's file path.
    explicit SingleInstance(QObject *parent = nullptr);
    // Explicit folder for the lock file and the socket, and key; for tests.
    SingleInstance(const QString &folder, const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when another instance holds the lock.
    bool isRunning() const;

    // What a start is to do: run (this instance holds the lock), end because the
    // running instance acknowledged message, or end because the lock could not be
    // taken and nobody answered (running beside another instance would let both
    // write the same settings files).
    enum class Outcome { Run, HandedOver, Refused };
    Outcome claim(const QString &message, int timeoutMs = 5000);
    // The notice shown when a start is refused.
    static QString refusedText();

    // Sends message to the running instance and waits up to timeoutMs for its
    // acknowledgement. False when this is the only instance, when nobody
    // answers in time or when the answer is not the acknowledgement.
    bool sendMessage(const QString &message, int timeoutMs = 5000);

    // The window raised when a message arrives (when activateOnMessage is true).
    void setActivationWindow(QWidget *window, bool activateOnMessage = true);
    QWidget *activationWindow() const;

    // Restores, raises and activates the activation window.
    void activateWindow();

    // The largest message accepted from a client, in bytes.
    static constexpr quint32 kMaxMessageSize = 64 * 1024;

signals:
    void messageReceived(const QString &message);

private:
    void start(const QString &folder, const QString &key);
    bool takeOverDeadLock(const QString &path);
    void onNewConnection();
    void onClientData(QLocalSocket *socket);

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    QString m_serverPath;
    bool m_primary = false;
    QPointer<QWidget> m_window;
    bool m_activateOnMessage = false;
};

#endif // SINGLEINSTANCE_H
