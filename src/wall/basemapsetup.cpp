/*
 * Shows a wall as a grid of numbered tiles, cuts a chosen picture into one piece per tile and
 * exchanges these pieces with the nodes. setScreenGroup() builds the tiles and starts reading back
 * the current pictures; browsing replaces the tile images locally, and uploading sends them. Tile,
 * transfer client and upload flag share one index, which lets the finish and failure handlers find
 * their tile. An overlay covers the waiting time, and failures are collected until both it and the
 * transfers are over.
 */
#include "basemapsetup.h"

#include "basemapuploadsetup.h"
#include "fhelper.h"
#include "ipv4address.h"
#include "tftp/mythread.h"
#include "titlebar.h"
#include "udpcommunication.h"
#include "upgradepathfile.h"
#include "walllayout.h"
#include "waiting_interface.h"

#include <QBuffer>
#include <QDebug>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char *const kImageProperty = "background-image";
constexpr int kAnimationMs = 400;

// The image lives in a dynamic property of the tile, from which painting and uploading take it. A
// null image brings back the plain grey tile.
void setTileImage(BaseMapWidget *tile, const QImage &image)
{
    tile->setProperty(kImageProperty, image);
    tile->update();
}

} // namespace

// ---------------------------------------------------------------- BaseMapWidget

BaseMapWidget::BaseMapWidget(QWidget *parent)
    : QWidget(parent)
{
}

BaseMapWidget::~BaseMapWidget() = default;

void BaseMapWidget::setCaption(const QString &caption)
{
    strCaption = caption;
    update();
}

QImage BaseMapWidget::image() const
{
    // A tile that was never given a picture has no such property, and the conversion then yields a
    // null image.
    return property(kImageProperty).value<QImage>();
}

void BaseMapWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void BaseMapWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void BaseMapWidget::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void BaseMapWidget::enterEvent(QEvent *)
{
    bHover = true;
    update();
}

void BaseMapWidget::leaveEvent(QEvent *)
{
    bHover = false;
    update();
}

void BaseMapWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect();
    painter.setPen(Qt::NoPen);
    // The red pen set here stays active for the second rectangle below, so a hovered tile has a
    // red outline around its picture too.
    if (bHover) {
        painter.setPen(QColor(255, 0, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area, 20, 20, Qt::RelativeSize);
    }
    const QImage picture = image();
    // The picture is scaled to the tile and used as a brush, so the rounded rectangle also cuts
    // its corners.
    if (!picture.isNull())
        painter.setBrush(QPixmap::fromImage(picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    else
        painter.setBrush(bHover ? QColor(180, 180, 180) : QColor(155, 155, 155));
    painter.drawRoundedRect(area, 5, 5);

    QFont font = painter.font();
    // The caption shrinks with small tiles: 100 x 12 gives 12 pixels, or 14 when hovered, and
    // large tiles give 18 or 20. The lower limit of 1 covers a tile without size, as a font needs
    // a pixel size above zero.
    font.setPixelSize(qMax(1, qMin(qMin(width(), height()), 18) + (bHover ? 2 : 0)));
    painter.setFont(font);
    painter.setPen(bHover ? Qt::black : Qt::white);
    painter.drawText(area, Qt::AlignCenter, strCaption);
}

// ---------------------------------------------------------------- BaseMapSetUp

BaseMapSetUp::BaseMapSetUp(QWidget *parent)
    : FBaseDialog(parent)
    , m_uploading(MaxClients, false)
{
    m_size = QSize(800, 600);
    m_sizeMode = FreeSize;
    const QString title = tr("底图设置");
    initTitleBar(30, QStringLiteral("FBaseDialogTitle"), title, 14, false);
    setWindowTitle(title);

    auto *gridHolder = new QWidget(this);
    gridLayout = new QGridLayout(gridHolder);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(4);

    browseBtn = new QPushButton(tr("浏览"), this);
    // Room for the English texts inside the dialog buttons' padding.
    const int buttonWidth = FHelper::nLanguage == 1 ? 80 : 70;
    browseBtn->setFixedSize(buttonWidth, 25);
    uploadBtn = new QPushButton(tr("上传"), this);
    uploadBtn->setFixedSize(buttonWidth, 25);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(10);
    buttonRow->addStretch();
    buttonRow->addWidget(browseBtn);
    buttonRow->addWidget(uploadBtn);
    buttonRow->addSpacing(15);

    auto *main = new QVBoxLayout(this);
    main->setSpacing(0);
    main->setContentsMargins(0, 0, 0, 6);
    main->addWidget(m_titleBar);
    main->addWidget(gridHolder, 1);
    main->addSpacing(6);
    main->addLayout(buttonRow);

    waitingInterface = new Waiting_Interface(this);
    waitingInterface->hide();

    // Client i serves tile i for the dialog's whole life, and the lambdas capture that index.
    // Tiles beyond MaxClients have no client and are left out of transfers.
    for (int i = 0; i < MaxClients; ++i) {
        auto *client = new MyThread(this);
        threadList << client;
        connect(client, &MyThread::sendReciveData, this, &BaseMapSetUp::getReciveData);
        // Bound once here, so a second upload adds no second binding.
        connect(client, &MyThread::transOver, this, [this, i] { onUploadFinished(i); });
        connect(client, &MyThread::transferFailed, this, [this, i] { onUploadFailed(i); });
    }
    connect(browseBtn, &QPushButton::clicked, this, &BaseMapSetUp::onOpenButClicked);
    connect(uploadBtn, &QPushButton::clicked, this, &BaseMapSetUp::onUploadButClicked);
    connect(m_titleBar, &TitleBar::send_close, this, &BaseMapSetUp::closeLoginInterface);

    // Opening: the dialog unfolds from a line across the middle of the screen.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, m_size.width(), m_size.height());
    // Centres the dialog: on a 1920 x 1080 screen at the origin, 800 x 600 ends at (560, 240). The
    // start rectangle is (560, 540) with height 0, so the dialog grows up and down from the
    // middle.
    const QRect end(area.x() + (area.width() - m_size.width()) / 2, area.y() + (area.height() - m_size.height()) / 2,
                    m_size.width(), m_size.height());
    const QRect start(end.x(), area.y() + area.height() / 2, m_size.width(), 0);
    auto *group = new QParallelAnimationGroup(this);
    auto *geometry = new QPropertyAnimation(this, "geometry", group);
    geometry->setDuration(kAnimationMs);
    geometry->setStartValue(start);
    geometry->setEndValue(end);
    geometry->setEasingCurve(QEasingCurve::Linear);
    auto *opacity = new QPropertyAnimation(this, "windowOpacity", group);
    opacity->setDuration(kAnimationMs);
    opacity->setStartValue(0.0);
    opacity->setEndValue(1.0);
    opacity->setEasingCurve(QEasingCurve::Linear);
    group->addAnimation(geometry);
    group->addAnimation(opacity);
    // The overlay takes its place from the dialog's geometry, which is final only once the
    // animation has finished.
    connect(group, &QAbstractAnimation::finished, this, [this] {
        nFinishCount = 0;
        showOverlay();
    });
    // The group deletes itself and both animations when it stops.
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

BaseMapSetUp::~BaseMapSetUp() = default;

// The name bk.jpg must match the fileName given to the clients, because the node is told to show
// the file just transferred.
QString BaseMapSetUp::setBaseMapCommand()
{
    return QStringLiteral(
        "{\"Function\":\"setBaseMap\",\"Type\":\"System\",\"Value\":{\"model\":\"picture\",\"picture_path\":\"bk.jpg\"}}");
}

// Reads "3x4" as 3 rows and 4 columns. Without an x the whole text is the row count and the
// columns are 0; text that is no number also counts as 0. The cap is applied after that.
void BaseMapSetUp::layoutRowsColumns(const QString &layout, int *rows, int *cols)
{
    const int x = layout.indexOf(QLatin1Char('x'));
    *rows = (x < 0 ? layout : layout.left(x)).toInt();
    *cols = x < 0 ? 0 : layout.mid(x + 1, 5).toInt();
    // One tile per screen of the wall.
    WallLayout::capRowsColumns(rows, cols, WallLayout::kMaxWallScreens);
}

bool BaseMapSetUp::isTileAddress(const QString &ip)
{
    return Ipv4Address::isNodeAddress(ip);
}

void BaseMapSetUp::showOverlay()
{
    waitingInterface->setGeometry(geometry());
    waitingInterface->show();
}

void BaseMapSetUp::hideOverlay()
{
    if (waitingInterface->isVisible())
        waitingInterface->hide();
}

void BaseMapSetUp::setScreenGroup(const SCREEN_CONF &screen)
{
    screenConf = screen;
    nFinishCount = 0;
    layoutRowsColumns(screen.nScreenConf.layout, &nRows, &nCols);

    // A screen without a list of bound addresses is treated as a single node with its output
    // address.
    QStringList ips = screen.nScreenConf.allBindIpList;
    if (ips.isEmpty())
        ips << screen.nOutPutIp;

    // The old tiles go before the new ones are made, and the list is emptied at once so that no
    // deleted tile can be reached through it. Deleted widgets leave the grid layout by themselves.
    qDeleteAll(baseMapWidgetList);
    baseMapWidgetList.clear();
    // A layout without rows or columns has no tiles (and nothing to divide a picture by).
    const int rows = qMax(0, nRows);
    const int cols = rows > 0 ? qMax(0, nCols) : 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Tiles count row by row: in a layout of 2 rows and 3 columns, row 1 and column 2 give
            // index 5 and the caption 6. If there are fewer addresses than tiles, value() leaves
            // the rest with an empty address.
            const int k = r * cols + c;
            auto *tile = new BaseMapWidget(this);
            tile->strIp = ips.value(k);
            tile->setCaption(QString::number(k + 1));
            baseMapWidgetList << tile;
            gridLayout->addWidget(tile, r, c);
            tile->update();
        }
    }
    readBaseMap();
}

// Asks each node for its current picture; the answers arrive later in getReciveData(). The timer
// takes the overlay away even when some nodes never answer.
void BaseMapSetUp::readBaseMap()
{
    QPointer<BaseMapSetUp> self(this);
    QTimer::singleShot(OverlayMs, this, [this] { hideOverlay(); });
    for (int i = 0; i < baseMapWidgetList.size() && i < MaxClients; ++i) {
        const QString ip = baseMapWidgetList.at(i)->strIp;
        if (!isTileAddress(ip))
            continue;
        MyThread *client = threadList.at(i);
        quint32 address = 0;
        Ipv4Address::parse(ip, &address);
        client->serverIp = QHostAddress(address);
        qDebug() << "BaseMapSetUp::readBaseMap()---115---thread->serverIp = " << ip;
        client->InitState();
        client->fileName = QStringLiteral("bk.jpg");
        // Marks this transfer as a read, so its end or failure is not taken for that of an upload.
        m_uploading[i] = false;
        client->SendReadReq();
        // If the dialog was destroyed during the request, the loop must not touch its members
        // again.
        if (!self)
            return;
    }
}

// Answers are matched by address, so tiles that share one all get the picture and each adds to the
// count. Data that cannot be decoded gives a null image: the tile turns grey but still counts as
// answered.
void BaseMapSetUp::getReciveData(QByteArray reciveDatagram, QString dstIp)
{
    if (reciveDatagram.isEmpty() || dstIp.isEmpty())
        return;
    const QImage picture = QImage::fromData(reciveDatagram);
    const QList<BaseMapWidget *> tiles = baseMapWidgetList;
    for (BaseMapWidget *tile : tiles) {
        if (tile->strIp != dstIp)
            continue;
        setTileImage(tile, picture);
        ++nFinishCount;
        if (nFinishCount == screenConf.nScreenConf.bindIpList.count())
            hideOverlay();
    }
}

void BaseMapSetUp::onOpenButClicked()
{
    // The dialog opens at the last picture chosen, or at the default path when none is stored.
    const QString start = UpgradePathFile::read(UpgradePathFile::Choice::BaseMapPreview,
                                                BaseMapUploadSetUp::defaultPicturePath());
    strFilePath = chooseImageFile(tr("选择图片"), start, tr("图片文件(*.jpg)"));
    if (!strFilePath.isEmpty())
        UpgradePathFile::write(UpgradePathFile::Choice::BaseMapPreview, strFilePath);

    // After a cancelled choice the path is empty and the picture null, which clears all tiles; the
    // stored path is kept.
    const QImage picture = strFilePath.isEmpty() ? QImage() : QImage(strFilePath);
    const int rows = qMax(0, nRows);
    const int cols = qMax(0, nCols);
    if (rows == 0 || cols == 0)
        return;
    // Whole-number division: 1920 x 1080 on 2 rows and 3 columns gives pieces of 640 x 540, and
    // the last tile copies from (1280, 540). Pixels left by a remainder are not shown: 1000 across
    // 3 columns gives 333 each and drops one.
    const int pieceWidth = picture.width() / cols;
    const int pieceHeight = picture.height() / rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int k = r * cols + c;
            if (k >= baseMapWidgetList.size())
                return;
            BaseMapWidget *tile = baseMapWidgetList.at(k);
            // A picture with fewer pixels than rows or columns gives a piece size of 0. copy()
            // must not see that, as a null rectangle makes it return the whole image.
            const QImage piece = picture.isNull() || pieceWidth == 0 || pieceHeight == 0
                                     ? QImage()
                                     : picture.copy(c * pieceWidth, r * pieceHeight, pieceWidth, pieceHeight);
            setTileImage(tile, piece);
            tile->setCaption(QString::number(k + 1));
            gridLayout->addWidget(tile, r, c);
        }
    }
}

void BaseMapSetUp::onUploadButClicked()
{
    nFinishCount = 0;
    showOverlay();
    // Each upload gets its own number, so the timer of an earlier upload cannot declare this one's
    // waiting time over and report too soon.
    const int round = ++m_uploadRound;
    m_failedTiles.clear();
    m_overlayOver = false;
    QTimer::singleShot(OverlayMs, this, [this, round] {
        hideOverlay();
        if (round != m_uploadRound)
            return;
        m_overlayOver = true;
        reportFailures();
    });

    // What to send is read before any transfer starts.
    struct Job
    {
        int index;
        QString ip;
        QByteArray bytes;
    };
    QList<Job> jobs;
    for (int i = 0; i < baseMapWidgetList.size() && i < MaxClients; ++i) {
        const BaseMapWidget *tile = baseMapWidgetList.at(i);
        // Tiles without a usable node address are skipped, and so never hold up the failure
        // report.
        if (!isTileAddress(tile->strIp))
            continue;
        const QImage picture = tile->image();
        // Without a picture there is nothing to give the node; the client would
        // otherwise fall back to a file of its own.
        if (picture.isNull())
            continue;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Encoded in memory from the tile's image, so no temporary file is needed. An encoder that
        // yields nothing leaves the tile out of the jobs.
        picture.save(&buffer, "JPG", 100);
        if (!bytes.isEmpty())
            jobs.append(Job{i, tile->strIp, bytes});
    }
    QPointer<BaseMapSetUp> self(this);
    for (const Job &job : jobs) {
        MyThread *client = threadList.at(job.index);
        quint32 address = 0;
        Ipv4Address::parse(job.ip, &address);
        client->serverIp = QHostAddress(address);
        qDebug() << "BaseMapSetUp::onUploadButClicked()---thread->serverIp = " << job.ip;
        client->InitState();
        client->fileName = QStringLiteral("bk.jpg");
        // Set before the request, because onUploadFinished() and onUploadFailed() ignore tiles
        // without the flag. When the request is refused the flag is cleared, as a flag left set
        // would keep reportFailures() waiting.
        m_uploading[job.index] = true;
        if (!client->SendWriteReq(job.bytes))
            m_uploading[job.index] = false;
        if (!self)
            return;
    }
}

void BaseMapSetUp::onUploadFinished(int index)
{
    // transOver also ends the read-back; only a write's final acknowledgement counts.
    if (index < 0 || index >= m_uploading.size() || !m_uploading.at(index))
        return;
    // Cleared first, so a repeated end signal does not count twice and reportFailures() sees this
    // transfer as ended.
    m_uploading[index] = false;
    if (index >= baseMapWidgetList.size())
        return;
    qDebug() << "BaseMapSetUp::onUploadFinished()---上传完成" << index;
    ++nFinishCount;
    // The node is told to show the picture only now, when its file has fully arrived.
    UdpCommunication::getInstance()->send(baseMapWidgetList.at(index)->strIp, Protocol::kDecoderConfigPort,
                                          setBaseMapCommand());
    if (nFinishCount == screenConf.nScreenConf.bindIpList.count())
        hideOverlay();
    reportFailures();
}

void BaseMapSetUp::onUploadFailed(int index)
{
    // Failures of the read-back keep their grey tile without a word.
    if (index < 0 || index >= m_uploading.size() || !m_uploading.at(index))
        return;
    m_uploading[index] = false;
    // Logs the last complete line of the client's message text: for "a", "b" and a closing line
    // break, section -2 is "b", since the piece after the last break is empty.
    qWarning() << "BaseMapSetUp::onUploadFailed()---tile" << index + 1
               << threadList.at(index)->msgText.section(QLatin1Char('\n'), -2, -2);
    m_failedTiles.insert(index);
    reportFailures();
}

// Called when the overlay time ends and after each finished or failed transfer, because any of
// these may be the last condition to be met. Calls that come too early return without losing the
// collected tiles.
void BaseMapSetUp::reportFailures()
{
    // One notice once the overlay is gone and every transfer of the upload has ended.
    if (!m_overlayOver || m_failedTiles.isEmpty() || m_uploading.contains(true))
        return;
    // A set has no fixed order; sorting lists the nodes in tile order.
    QList<int> tiles = m_failedTiles.values();
    std::sort(tiles.begin(), tiles.end());
    // Emptied before the notice is shown, so a later call does not report the same failures again.
    m_failedTiles.clear();
    QStringList nodes;
    for (int index : tiles) {
        // The wall may have been rebuilt with fewer tiles since the upload began, hence the range
        // check. A node that serves several tiles is named once.
        const QString ip = index < baseMapWidgetList.size() ? baseMapWidgetList.at(index)->strIp : QString();
        if (!ip.isEmpty() && !nodes.contains(ip))
            nodes << ip;
    }
    if (!nodes.isEmpty())
        showNotice(tr("底图上传失败: %1").arg(nodes.join(QStringLiteral(", "))), FHelper::ErrorNotice);
}

void BaseMapSetUp::showNotice(const QString &text, int kind)
{
    FHelper::HintMessage(this, text, kind);
}

// Reverses the opening: from (560, 240) with height 600 the dialog folds to y = 540 and height 0
// while fading out. It closes only when the animation ends, as closing at once would hide the
// effect.
void BaseMapSetUp::closeLoginInterface()
{
    const QRect from = geometry();
    const QRect to(from.x(), from.y() + from.height() / 2, from.width(), 0);
    auto *group = new QParallelAnimationGroup(this);
    auto *geometryAnimation = new QPropertyAnimation(this, "geometry", group);
    geometryAnimation->setDuration(kAnimationMs);
    geometryAnimation->setStartValue(from);
    geometryAnimation->setEndValue(to);
    auto *opacity = new QPropertyAnimation(this, "windowOpacity", group);
    opacity->setDuration(kAnimationMs);
    opacity->setStartValue(1.0);
    opacity->setEndValue(0.0);
    group->addAnimation(geometryAnimation);
    group->addAnimation(opacity);
    connect(group, &QAbstractAnimation::finished, this, &QDialog::close);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// Returns an empty string when the user cancels, which onOpenButClicked() relies on.
QString BaseMapSetUp::chooseImageFile(const QString &title, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(this, title, dir, filter);
}
