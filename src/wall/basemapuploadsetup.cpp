/*
 * Validates one picked picture and sends it to a list of nodes in parallel, then reports the
 * outcome by signal. The calls build on each other: selectImageFile() stores the path,
 * setNodeIpList() checks that file and keeps the node list and the encoded bytes, and
 * uploadBaseMap() sends what was kept. One index ties everything together: list entry i uses
 * client i, and the pending and succeeded sets hold the same i. Client endings pass through
 * onClientEnded(), which counts successes and decides when nothing more can arrive, while two
 * timers end an upload that stops moving.
 */
#include "basemapuploadsetup.h"

#include "fhelper.h"
#include "ipv4address.h"
#include "linkpeers.h"
#include "tftp/mythread.h"
#include "upgradepathfile.h"

#include <QBuffer>
#include <QDebug>
#include <QImage>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>

namespace {

// Looked up anew for each notice or dialog; without a registered console the result is null and
// the dialog has no parent.
QWidget *noticeParent()
{
    LinkConsolePeer *console = Peers<LinkConsolePeer>::get();
    return console ? console->noticeParent() : nullptr;
}

} // namespace

BaseMapUploadSetUp::BaseMapUploadSetUp(QObject *parent)
    : QObject(parent)
    , strLastPath(defaultPicturePath())
{
    // This timer keeps firing until stop() is called, which fail(), a complete upload and the
    // start of a new one do.
    uploadBaseMapTimer.setSingleShot(false);
    m_stallTimer.setSingleShot(true);
    for (int i = 0; i < MaxNodes; ++i) {
        auto *client = new MyThread(this);
        threadList << client;
        // The node has the file only once it acknowledged the last block (transOver);
        // SendFileOver comes before that block has even left.
        connect(client, &MyThread::transOver, this, [this, i] { onClientEnded(i, true); });
        // No answer, an ERROR reply, the transfer's deadline or a local refusal.
        connect(client, &MyThread::transferFailed, this, [this, i] { onClientEnded(i, false); });
        // Every packet of a running transfer shows progress.
        connect(client, &MyThread::showMsg, this, [this, i, client] {
            // The pending check keeps packets of a client that has already been counted out from
            // arming the timer again once the upload is complete.
            if (m_pending.contains(i) && client->isBusy())
                m_stallTimer.start(StallMs);
        });
    }
    connect(&uploadBaseMapTimer, &QTimer::timeout, this, &BaseMapUploadSetUp::onUploadBaseMapTimerTimeout);
    connect(&m_stallTimer, &QTimer::timeout, this, &BaseMapUploadSetUp::onUploadBaseMapTimerTimeout);
}

BaseMapUploadSetUp::~BaseMapUploadSetUp() = default;

QString BaseMapUploadSetUp::defaultPicturePath()
{
    QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        desktop = QDir::homePath();
    return desktop + QLatin1Char('/');
}

QString BaseMapUploadSetUp::selectImageFile()
{
    strLastPath = UpgradePathFile::read(UpgradePathFile::Choice::Upload, defaultPicturePath());
    // The file dialog runs other handlers; its owner may delete this service meanwhile.
    const QPointer<BaseMapUploadSetUp> self(this);
    const QString chosen = chooseImageFile(noticeParent(), tr("选择图片"), strLastPath, tr("图片文件(*.jpg)"));
    if (!self)
        return chosen;
    // A cancelled dialog empties fileName, so an earlier pick is dropped, while the remembered
    // path stays as it was.
    fileName = chosen;
    if (!fileName.isEmpty()) {
        strLastPath = fileName;
        UpgradePathFile::write(UpgradePathFile::Choice::Upload, strLastPath);
    }
    return fileName;
}

void BaseMapUploadSetUp::setNodeIpList(QStringList nodeIpList)
{
    qDebug() << "BaseMapUploadSetUp::setNodeIpList()---nodeIpList = " << nodeIpList;
    qDebug() << "BaseMapUploadSetUp::setNodeIpList()---fileName = " << fileName;
    if (!FHelper::FileExists(fileName)) {
        bImageValid = false;
        showNotice(tr("文件不存在!"), FHelper::ErrorNotice);
        return;
    }
    // Cleared before the picture is checked: after a rejection below, uploadBaseMap() finds no
    // nodes and fails at once.
    m_nodeIpList.clear();
    QImage image(fileName);
    if (image.isNull()) {
        bImageValid = false;
        showNotice(tr("图片打开失败!"), FHelper::ErrorNotice);
        return;
    }
    const qint64 bytes = FHelper::getFileSize(fileName);
    // Integer division rounds down, so 204800 bytes give 200 and pass, while 204799 give 199 and
    // are refused. At the upper end 10486783 bytes still give 10240 and pass.
    const qint64 kb = bytes / 1024;
    qDebug() << "QImageWidth:" << image.width() << "QImageHeight:" << image.height() << "QImageSize:" << bytes
             << "kbFormByte = " << kb << "KB";
    if (image.width() != 1920 || image.height() != 1080) {
        bImageValid = false;
        showNotice(tr("图片分辨率必须为1920x1080!"), FHelper::ErrorNotice);
        return;
    }
    if (kb < MinKb || kb > MaxKb) {
        bImageValid = false;
        showNotice(tr("图片大小需在200KB~10M之内!"), FHelper::ErrorNotice);
        return;
    }
    bImageValid = true;
    m_nodeIpList = nodeIpList;
    // The nodes receive the decoded picture encoded again as JPG, not the bytes of the file, so
    // the size sent can differ from the size checked above. If the second load fails, the array
    // stays empty.
    QByteArray encoded;
    const QImage again(fileName);
    if (!again.isNull()) {
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        again.save(&buffer, "JPG");
    }
    imageByteArray = encoded;
}

void BaseMapUploadSetUp::uploadBaseMap()
{
    reciveCount = 0;
    // With the set empty, a late ending from the previous upload is ignored by onClientEnded() and
    // cannot count towards this one.
    m_pending.clear();
    m_succeeded.clear();
    m_finished = false;
    m_failed = false;
    uploadBaseMapTimer.stop();
    m_stallTimer.stop();
    if (m_nodeIpList.isEmpty()) {
        qWarning() << "BaseMapUploadSetUp::uploadBaseMap()---no node address";
        fail();
        return;
    }
    if (imageByteArray.isEmpty())
        qWarning() << "BaseMapUploadSetUp::uploadBaseMap()---imageByteArray.isEmpty()";

    // Addresses are read before any transfer starts: a start may run other handlers.
    const QStringList nodes = m_nodeIpList.mid(0, MaxNodes);
    QList<int> started;
    for (int i = 0; i < nodes.size(); ++i) {
        const QString &ip = nodes.at(i);
        qDebug() << "BaseMapUploadSetUp::uploadBaseMap()---sendIp = " << ip << "i = " << i;
        // Skipped entries keep their position, so i still matches the client and the list entry.
        if (ip.isEmpty())
            continue;
        MyThread *client = threadList.at(i);
        quint32 address = 0;
        // Text that does not parse gives a null address, which also replaces the target left from
        // an earlier upload.
        client->serverIp = Ipv4Address::parse(ip, &address) ? QHostAddress(address) : QHostAddress();
        qDebug() << "BaseMapUploadSetUp::uploadBaseMap()---thread->serverIp = " << client->serverIp.toString();
        client->InitState();
        client->fileName = QStringLiteral("bk.jpg");
        // Counted only once started: a refusal inside the start must not end the upload.
        if (client->SendWriteReq(imageByteArray))
            m_pending.insert(i);
    }
    if (m_pending.isEmpty()) {
        // Not a single transfer could start (no usable address, no picture).
        fail();
        return;
    }
    m_stallTimer.start(StallMs);
}

void BaseMapUploadSetUp::onClientEnded(int index, bool succeeded)
{
    // Only the first ending of a counted client passes; a repeated one, or one raised inside
    // SendWriteReq() before the insert, stops here.
    if (!m_pending.remove(index))
        return;
    if (succeeded) {
        m_succeeded.insert(index);
        onSendFileOver();
    } else if (m_pending.isEmpty() && !m_finished) {
        // Every transfer that could run has ended and not all nodes have the file.
        fail();
    }
}

void BaseMapUploadSetUp::onSendFileOver()
{
    ++reciveCount;
    // Each success restarts this shorter watchdog, so after the first one the next must follow
    // within 5 seconds. Until then only the stall timer is running.
    uploadBaseMapTimer.start(WatchdogMs);
    qDebug() << "BaseMapUploadSetUp::onSendFileOver()---单个上传完成, reciveCount = " << reciveCount
             << "m_nodeIpList.count() = " << m_nodeIpList.count();
    // Compared with the whole list, not with the transfers started: three entries of which one is
    // empty reach at most 2 and end in fail().
    if (reciveCount == m_nodeIpList.count()) {
        qDebug() << "BaseMapUploadSetUp::onSendFileOver()---全部上传完成";
        uploadBaseMapTimer.stop();
        m_stallTimer.stop();
        m_finished = true;
        emit uploadBaseMapFinish();
    } else if (m_pending.isEmpty()) {
        // The rest of the list was never uploaded to (empty addresses, past the 100th,
        // or transfers that failed): no later success can complete it.
        fail();
    }
}

// Works from missing successes, so nodes that were never started are named too. An address listed
// twice appears once, even if only one of its two transfers failed.
QStringList BaseMapUploadSetUp::failedNodes() const
{
    QStringList failed;
    for (int i = 0; i < m_nodeIpList.size(); ++i) {
        const QString &ip = m_nodeIpList.at(i);
        if (!ip.isEmpty() && !m_succeeded.contains(i) && !failed.contains(ip))
            failed << ip;
    }
    return failed;
}

void BaseMapUploadSetUp::onUploadBaseMapTimerTimeout()
{
    qWarning() << "BaseMapUploadSetUp::onUploadBaseMapTimerTimeout()---upload not complete, pending"
               << m_pending.size();
    fail();
}

// Emits at most once per upload, as only uploadBaseMap() resets the flag. The signal comes last,
// so a connected slot may start a new upload without its fresh state being overwritten here.
void BaseMapUploadSetUp::fail()
{
    uploadBaseMapTimer.stop();
    m_stallTimer.stop();
    if (m_failed)
        return;
    m_failed = true;
    emit uploadBaseMapFailed();
}

QString BaseMapUploadSetUp::chooseImageFile(QWidget *parent, const QString &title, const QString &dir,
                                            const QString &filter)
{
    return FHelper::AskOpenFileName(parent, title, dir, filter);
}

void BaseMapUploadSetUp::showNotice(const QString &text, int kind)
{
    FHelper::HintMessage(noticeParent(), text, kind);
}
