#ifndef BASEMAPUPLOADSETUP_H
#define BASEMAPUPLOADSETUP_H

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

class MyThread;
class QWidget;

// Gives many output nodes the same base-map picture: the operator picks one JPG of
// 1920 x 1080 pixels and 200 KB to 10 MB; it is written as "bk.jpg" by TFTP to every
// node of the list at once (at most 100). Every upload ends with a signal:
// uploadBaseMapFinish once every node of the list has acknowledged the whole file,
// uploadBaseMapFailed otherwise (at once for an empty list, after the transfers that
// could run ended, or from the watchdogs). The owner (the output node page, created
// once with the page as parent) sends "setBaseMap" itself after the finish signal.
// GUI thread only.
class BaseMapUploadSetUp : public QObject
{
    Q_OBJECT
public:
    explicit BaseMapUploadSetUp(QObject *parent = nullptr);
    ~BaseMapUploadSetUp() override;

    static constexpr int MaxNodes = 100;
    static constexpr int MinKb = 200;
    static constexpr int MaxKb = 10240;
    static constexpr int WatchdogMs = 5000;
    // A transfer that makes no progress this long has stalled; longer than a TFTP
    // client's own give-up after its retries, so it normally reports first.
    static constexpr int StallMs = 15000;

    // The open-file dialog for the picture; returns the chosen path, empty when cancelled.
    QString selectImageFile();
    // Checks the chosen picture; when it passes, keeps the node list and the bytes.
    void setNodeIpList(QStringList nodeIpList);
    // Starts the transfers; returns at once.
    void uploadBaseMap();

    // The addresses of the current upload's list whose node has not acknowledged the
    // whole file (no answer, an ERROR reply, the transfer's deadline, past the 100th,
    // or still running); empty entries are left out. What a failure notice names.
    QStringList failedNodes() const;

    // Where the picture dialog starts: the user's desktop folder.
    static QString defaultPicturePath();

    int reciveCount = 0;
    QString fileName;
    QString strLastPath;
    QByteArray imageByteArray;
    QList<MyThread *> threadList;
    QTimer uploadBaseMapTimer;
    QStringList m_nodeIpList;
    bool bImageValid = false;

public slots:
    // One node acknowledged the whole file.
    void onSendFileOver();
    void onUploadBaseMapTimerTimeout();

signals:
    void uploadBaseMapFinish();
    void uploadBaseMapFailed();

protected:
    // Chooser and notices behind small functions, so tests never meet a native dialog.
    virtual QString chooseImageFile(QWidget *parent, const QString &title, const QString &dir, const QString &filter);
    virtual void showNotice(const QString &text, int kind);

private:
    void onClientEnded(int index, bool succeeded);
    void fail();

    QTimer m_stallTimer;
    QSet<int> m_pending;     // clients of the current upload still transferring
    QSet<int> m_succeeded;   // ... whose node acknowledged the whole file
    bool m_finished = false; // the current upload emitted its finish signal
    bool m_failed = false;   // ... its failure signal
};

#endif // BASEMAPUPLOADSETUP_H
