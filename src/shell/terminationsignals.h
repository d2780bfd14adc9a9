#ifndef TERMINATIONSIGNALS_H
#define TERMINATIONSIGNALS_H

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT (log-out, shutdown, Ctrl+C in a terminal) into
// a Qt signal in the GUI thread, so that the program ends through its own close
// sequence instead of being cut off. The handler only writes the signal number
// into a pipe the event loop watches.
//
// One object at a time; its destruction puts the default handlers back.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // False when the pipe or a handler could not be set up (logged).
    bool isInstalled() const { return m_installed; }

signals:
    // Once per signal received; the receiver guards against running twice.
    void terminationRequested(int signalNumber);

private:
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
    bool m_installed = false;
};

#endif // TERMINATIONSIGNALS_H
