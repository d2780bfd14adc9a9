#ifndef BASEMAPSETUP_H
#define BASEMAPSETUP_H

#include "fbasedialog.h"
#include "wallrecords.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class MyThread;
class QGridLayout;
class QPushButton;
class Waiting_Interface;

// One tile of the base-map dialog: the picture piece of one output node of a wall,
// held in the dynamic property "background-image" (a QImage), with its number.
class BaseMapWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BaseMapWidget(QWidget *parent = nullptr);
    ~BaseMapWidget() override;

    void setCaption(const QString &caption);
    QString caption() const { return strCaption; }
    QImage image() const;

    QString strCaption;
    bool bHover = false;
    QString strIp; // the tile's output node; empty for a tile without node

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// Sets one picture as the base map of a whole wall: a grid of rows x columns tiles,
// one per output node. On opening every node's "bk.jpg" is read back by TFTP into
// its tile; "浏览" cuts a chosen picture into the tiles; "上传" writes each tile's
// piece to its node as "bk.jpg" and, once the node acknowledged the whole file,
// tells it to use it ("setBaseMap", port 41234). Opened from a screen item's menu
// entry "上传底图" on the stack of its handler:
//     BaseMapSetUp dialog(nullptr);
//     dialog.setScreenGroup(screenItem->getScreenConf());
//     dialog.exec();
class BaseMapSetUp : public FBaseDialog
{
    Q_OBJECT
public:
    explicit BaseMapSetUp(QWidget *parent = nullptr);
    ~BaseMapSetUp() override;

    static constexpr int MaxClients = 200;
    static constexpr int OverlayMs = 5000;
    // The command that makes a node show its "bk.jpg".
    static QString setBaseMapCommand();
    // Rows: the number before the first "x"; columns: the number in the up to five
    // characters after it; at most WallLayout::kMaxWallScreens tiles.
    static void layoutRowsColumns(const QString &layout, int *rows, int *cols);
    // Whether a tile's address can be read from and written to: a dotted IPv4 node
    // address ("-1" marks a screen without decoder).
    static bool isTileAddress(const QString &ip);

    void setScreenGroup(const SCREEN_CONF &screen);
    void readBaseMap();

    int nRows = 1;
    int nCols = 2;
    int nFinishCount = 0;
    QGridLayout *gridLayout = nullptr;
    QList<BaseMapWidget *> baseMapWidgetList;
    QList<MyThread *> threadList;
    QString strFilePath;
    QPushButton *browseBtn = nullptr;
    QPushButton *uploadBtn = nullptr;
    SCREEN_CONF screenConf;
    Waiting_Interface *waitingInterface = nullptr;

public slots:
    void onOpenButClicked();
    void onUploadButClicked();
    void getReciveData(QByteArray reciveDatagram, QString dstIp);
    void closeLoginInterface();

protected:
    // The picture chooser behind a small function, so tests never meet a native dialog.
    virtual QString chooseImageFile(const QString &title, const QString &dir, const QString &filter);
    virtual void showNotice(const QString &text, int kind);

private:
    void onUploadFinished(int index);
    void onUploadFailed(int index);
    // After the overlay of an upload, names the nodes whose upload failed.
    void reportFailures();
    void showOverlay();
    void hideOverlay();

    QVector<bool> m_uploading; // client i carries a write of tile i
    QSet<int> m_failedTiles;   // tiles of the current upload whose write failed
    int m_uploadRound = 0;
    bool m_overlayOver = true; // the current upload's overlay time is over
};

#endif // BASEMAPSETUP_H
