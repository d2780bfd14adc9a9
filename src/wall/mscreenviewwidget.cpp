#include "mscreenviewwidget.h"

#include "cscreenwidget.h"
#include "cwindowwidget.h"
#include "fhelper.h"
#include "mscreengroupmanage.h"
#include "wallhost.h"

#include <QDebug>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>

// ---- Widget (wall background) ---------------------------------------------------------

Widget::Widget(QGraphicsItem *parent)
    : QGraphicsWidget(parent)
{
}

void Widget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(21, 60, 116));
    painter->drawRect(rect());
    painter->restore();
}

// ---- MScreenViewWidget ----------------------------------------------------------------------

MScreenViewWidget::MScreenViewWidget(QWidget *parent)
    : QWidget(parent)
{
    m_curGroupIndex = 1;
    m_oldGroupIndex = 1;
    initView();
}

MScreenViewWidget::~MScreenViewWidget()
{
    // The scene goes with the view; keep the items from calling back into a
    // half-destroyed view while it deletes them.
    for (CWindowWidget *w : qAsConst(listWindowWidget))
        w->setWallView(nullptr);
}

bool MScreenViewWidget::openGLViewportAvailable()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    QOpenGLContext context;
    if (!context.create() || !context.isValid())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return false;
    context.doneCurrent();
    return true;
}

void MScreenViewWidget::initView()
{
    setMinimumHeight(300);
    setStyleSheet(QStringLiteral("QWidget{border:none;}"));

    m_pView = new QGraphicsView(this);
    m_pView->setObjectName(QStringLiteral("ScreenCon"));
    m_pView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pView->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    m_pView->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                            | QPainter::SmoothPixmapTransform);
    // The OpenGL viewport only where a real display has working OpenGL; the raster
    // viewport draws the same picture everywhere else (offscreen, remote sessions).
    m_bOpenGL = openGLViewportAvailable();
    if (m_bOpenGL)
        m_pView->setViewport(new QOpenGLWidget());

    m_pScene = new QGraphicsScene(m_pView);
    m_pScene->installEventFilter(this);
    m_pScene->setBackgroundBrush(QColor(21, 59, 115));
    m_pView->setScene(m_pScene);

    m_pBackground = new Widget();
    m_pScene->addItem(m_pBackground);

    initWindowPool();

    QHBoxLayout *layout = new QHBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pView);
    screenLayout();
    setLayout(layout);
}

void MScreenViewWidget::initWindowPool()
{
    for (int i = listWindowWidget.size(); i < WindowPoolSize; ++i) {
        CWindowWidget *w = new CWindowWidget(nullptr);
        w->setWallView(this);
        WINDOW_CONF conf;
        conf.nIndexWindow = i;
        conf.nLayer = i;
        w->setZValue(i);
        w->setWindowConf(conf, false);
        w->hide();

        const QColor c = FHelper::indexToColor(i % 36, 36).darker(200);
        w->setColors(c, c);

        listWindowWidget.append(w);
        m_pScene->addItem(w);

        connect(w, &CWindowWidget::signalTopWindow, this, &MScreenViewWidget::windowWidgetTopWindow);
        connect(w, &CWindowWidget::signalBottomWindow, this, &MScreenViewWidget::windowWidgetBottomWindow);
        connect(w, &CWindowWidget::closeCWindowWidget, this, &MScreenViewWidget::getcloseCWindowWidget);
        connect(w, &CWindowWidget::signalWindowWidgetGeometryChange, this,
                &MScreenViewWidget::windowWidgetGeometryChange);
        connect(w, &CWindowWidget::signalZoomInWindow, this, &MScreenViewWidget::windowWidgetZoomInWindow);
        connect(w, &CWindowWidget::signalZoomOutWindow, this, &MScreenViewWidget::windowWidgetGeometryChange);
        connect(w, &CWindowWidget::signalLineWindowDrop, this, &MScreenViewWidget::screenWidgetDropped);
        connect(w, &CWindowWidget::signalCodeStreamChange, this, &MScreenViewWidget::standardOpenWindow);
        connect(w, &CWindowWidget::signalWindowWidgetChangeVideoSource, this,
                &MScreenViewWidget::windowWidgetChangeVideoSource);
        connect(this, &MScreenViewWidget::setfScaleValueMin, w, &CWindowWidget::setfScaleValueMin);
    }
}

void MScreenViewWidget::screenLayout()
{
    for (CScreenWidget *s : qAsConst(listScreenWidget))
        s->hide();
    listScreenWidget.clear();
    m_nWallWidth = 0;
    m_nWallHeight = 0;

    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    const int id = model->getGroupSpliceWallConf(m_curGroupIndex).nSpliceUuid;
    const SCREEN_GROUP_CONF group = model->getGroupConf(m_curGroupIndex);

    for (auto it = group.screenMap.constBegin(); it != group.screenMap.constEnd(); ++it) {
        const int k = it.key();
        if (k < 0 || k > MaxScreenNumber)
            continue;
        const SCREEN_CONF &s = it.value();

        CScreenWidget *item = nullptr;
        if (listScreenWidgetPool.size() > k) {
            item = listScreenWidgetPool.at(k);
        } else {
            item = new CScreenWidget(m_pBackground);
            connect(item, &CScreenWidget::dropped, this, &MScreenViewWidget::screenWidgetDropped);
            connect(this, &MScreenViewWidget::setfScaleValueMin, item, &CScreenWidget::setfScaleValueMin);
            listScreenWidgetPool.append(item);
        }

        m_nWallWidth = qMax(m_nWallWidth, s.nX + s.nWidth);
        m_nWallHeight = qMax(m_nWallHeight, s.nY + s.nHeight);

        item->setPos(s.nX, s.nY);
        item->resize(s.nWidth, s.nHeight);
        SCREEN_CONF copy = s;
        copy.nScreenConf.nSpliceUuid = id;
        item->setScreenConf(copy);
        item->show();
        listScreenWidget.append(item);
    }

    m_pBackground->resize(m_nWallWidth, m_nWallHeight);
    resizeEvent(nullptr);
}

double MScreenViewWidget::fitScale(int wallWidth, int wallHeight, int viewWidth, int viewHeight)
{
    // A view without area (not laid out yet) would divide 0 by 0.
    const double dx = qMax(wallWidth, viewWidth);
    const double dy = qMax(wallHeight, viewHeight);
    const double sx = dx > 0 ? viewWidth / dx : 1.0;
    const double sy = dy > 0 ? viewHeight / dy : 1.0;
    const double s = sy <= sx ? sy : sx;
    return s > 0 ? s : 1.0;
}

void MScreenViewWidget::resizeEvent(QResizeEvent *)
{
    const int vw = m_pView->width();
    const int vh = m_pView->height();
    fScaleValueMin = fitScale(m_nWallWidth, m_nWallHeight, vw, vh);

    m_pView->setTransform(QTransform::fromScale(fScaleValueMin, fScaleValueMin));

    // The view's own rectangle: its viewport may not have been laid out yet when the
    // view was resized while hidden.
    QRectF r = m_pView->mapToScene(m_pView->rect()).boundingRect();
    r.moveTopLeft(QPointF(-(r.width() - m_nWallWidth) * 0.5, -(r.height() - m_nWallHeight) * 0.5));
    m_pScene->setSceneRect(r);

    m_pBackground->setGeometry(QRectF(0, 0, m_nWallWidth, m_nWallHeight));
    emit setfScaleValueMin(fScaleValueMin);
}

QRectF MScreenViewWidget::wallRect() const
{
    return m_pBackground->geometry();
}

void MScreenViewWidget::switchGroup()
{
    m_curGroupIndex = WallHost::instance()->curGroupIndex();
    qDebug() << "m_curGroupIndex = " << m_curGroupIndex << "m_oldGroupIndex = " << m_oldGroupIndex;
    clearWindow();
    screenLayout();
    getWindows();
    m_oldGroupIndex = m_curGroupIndex;
}

void MScreenViewWidget::clearWindow()
{
    clearWindow1(m_oldGroupIndex);
}

void MScreenViewWidget::clearWindow1(int groupIndex)
{
    qDebug() << "clearWindow1---clearGroupIndex = " << groupIndex << "curGroupIndex = "
             << WallHost::instance()->curGroupIndex();
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    const QList<WINDOW_CONF> records = model->getWindowList(groupIndex) + model->getWindowList2(groupIndex);
    for (const WINDOW_CONF &rec : records) {
        if (rec.nIndexWindow >= 0 && rec.nIndexWindow < listWindowWidget.size())
            listWindowWidget.at(rec.nIndexWindow)->hide();
    }
    const QList<CWindowWidget *> open = listOpenWindowWidget;
    for (CWindowWidget *w : open)
        w->hide();
    listOpenWindowWidget.clear();
    model->clearWindows(groupIndex);
}

CWindowWidget *MScreenViewWidget::getFreeWindow()
{
    for (int i = 0; i < listWindowWidget.size() && i < WindowPoolSize; ++i) {
        CWindowWidget *w = listWindowWidget.at(i);
        if (listOpenWindowWidget.contains(w))
            continue;
        if (w->scene() != m_pScene)
            m_pScene->addItem(w);
        w->setZValue(i);
        return w;
    }
    return nullptr;
}

int MScreenViewWidget::getWindowInVaild1(CWindowWidget *pWin)
{
    return (pWin && pWin->getWindowConf().bValid) ? 3 : 0;
}

bool MScreenViewWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The swipe that opens a window watches the scene's mouse events here; the
    // filter never consumes an event.
    Q_UNUSED(watched)
    Q_UNUSED(event)
    return false;
}

// ---- Window editing and layout sending: the operations the items call ------------------

void MScreenViewWidget::alignWindowToScreen(CWindowWidget *pWin)
{
    Q_UNUSED(pWin)
}

void MScreenViewWidget::getWindows()
{
}

void MScreenViewWidget::screenWidgetDropped(int nIndex, QPointF mousePos)
{
    qDebug() << "MScreenViewWidget::screenWidgetDropped---" << nIndex << mousePos;
}

void MScreenViewWidget::windowWidgetTopWindow(CWindowWidget *pWin)
{
    Q_UNUSED(pWin)
}

void MScreenViewWidget::windowWidgetBottomWindow(CWindowWidget *pWin)
{
    Q_UNUSED(pWin)
}

void MScreenViewWidget::windowWidgetGeometryChange(CWindowWidget *pWin, bool bInValid)
{
    Q_UNUSED(pWin)
    Q_UNUSED(bInValid)
}

void MScreenViewWidget::windowWidgetZoomInWindow(CWindowWidget *pWin)
{
    Q_UNUSED(pWin)
}

void MScreenViewWidget::windowWidgetChangeVideoSource()
{
}

void MScreenViewWidget::getcloseCWindowWidget(CWindowWidget *pWin)
{
    // Closing hides the pool item; it is never deleted.
    if (!pWin)
        return;
    pWin->hide();
    listOpenWindowWidget.removeAll(pWin);
}

void MScreenViewWidget::standardOpenWindow(CWindowWidget *pWin, bool closeOneself)
{
    Q_UNUSED(pWin)
    Q_UNUSED(closeOneself)
}
