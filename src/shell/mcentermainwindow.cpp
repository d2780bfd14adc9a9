#include "mcentermainwindow.h"

#include "accessrights.h"
#include "cusermanage.h"
#include "fhelper.h"
#include "homepagewidget.h"
#include "inputconfigurationwidget.h"
#include "inputoutputsettingswidget.h"
#include "mpreviewlistwidget.h"
#include "mscreenviewwidget.h"
#include "msencelistwidget.h"
#include "msubcardmanage.h"
#include "outputconfigurationwidget.h"
#include "screengroupmanagementwidget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

MCenterMainWindow *MCenterMainWindow::s_instance = nullptr;

void MCenterMainWindow::resetInstance()
{
    delete s_instance; // the destructor clears the pointer
}

MCenterMainWindow *MCenterMainWindow::getInstance()
{
    if (!s_instance) {
        static QMutex mutex;
        QMutexLocker locker(&mutex);
        if (!s_instance)
            s_instance = new MCenterMainWindow();
    }
    return s_instance;
}

MCenterMainWindow::MCenterMainWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("MCenterMainWindow");
    setAttribute(Qt::WA_StyledBackground);

    QWidget *pages[] = {HomePageWidget::getInstance(), InputConfigurationWidget::getInstance(),
                        OutputConfigurationWidget::getInstance(), ScreenGroupManagementWidget::getInstance()};

    m_pStackedWidget = new QStackedWidget(this);
    m_pStackedWidget->setObjectName("mainStackedWidget");
    for (QWidget *page : pages) {
        page->setParent(this);
        m_pStackedWidget->addWidget(page);
    }

    // The first page the account may open; an account without any page gets none.
    const int first = AccessRights::firstAllowedPage(CUserManage::getInstance()->loggedInUser());
    m_pStackedWidget->setCurrentIndex(first < 0 ? 0 : first);
    m_pStackedWidget->setEnabled(first >= 0);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pStackedWidget);

    // The wall editor reaches the home page and the node pages through their page peers.
    ScreenGroupManagementWidget::getInstance()->refreshTreeListRight(false);

    startPreviews();

    // The scene list and its save dialog photograph the wall view through the host.
    MSenceListWidget::setSnapshotTaker([](int id, int delayMs) {
        if (s_instance)
            s_instance->snap(id, delayMs);
    });
}

MCenterMainWindow::~MCenterMainWindow()
{
    MSenceListWidget::setSnapshotTaker(nullptr);
    if (s_instance == this)
        s_instance = nullptr;
}

void MCenterMainWindow::startPreviews()
{
    MSubCardManage *registry = MSubCardManage::getInstance();
    if (!registry->initPlayer()) {
        qWarning() << "MCenterMainWindow::startPreviews---preview players unavailable, no preview tiles";
        return;
    }
    registry->registerHomePageRenderers();
    HomePageWidget::getInstance()->previewListWidget()->onUpPage();
    m_bPreviewsStarted = true;
}

void MCenterMainWindow::getChangeIndex(int index)
{
    qDebug() << "index = " << index;
    if (index < 0 || index >= m_pStackedWidget->count())
        return;
    if (!AccessRights::mayOpenPage(CUserManage::getInstance()->loggedInUser(), index)) {
        qDebug() << "MCenterMainWindow::getChangeIndex---page" << index << "not granted to the account";
        return;
    }
    m_pStackedWidget->setCurrentIndex(index);
    if (index == AccessRights::ScreenGroupManagement)
        ScreenGroupManagementWidget::getInstance()->getOutputNodeList();
}

void MCenterMainWindow::snap(int id, int delayMs)
{
    const QWidget *top = window();
    if (isHidden() || !isVisible() || (top && top->isMinimized())) {
        qDebug() << "主界面影藏不生成场景快照";
        return;
    }
    const QString path = QString("%1%2.jpg").arg("data/snaps/", QString::number(id));
    QDir().mkpath(QFileInfo(path).absolutePath());

    // Held across the pauses: looking the page up again afterwards would build a new
    // one if this one went meanwhile.
    QPointer<MScreenViewWidget> wall = HomePageWidget::getInstance()->screenViewWidget();
    QGraphicsView *view = wall->graphicsView();
    view->viewport()->update();
    wall->backgroundItem()->update();
    QCoreApplication::processEvents();
    FHelper::Sleep(delayMs);

    view = wall ? wall->graphicsView() : nullptr;
    if (!view) {
        qDebug() << "新建场景快照失败" << path;
        return;
    }
    QRect rect = view->mapFromScene(wall->backgroundItem()->geometry()).boundingRect();
    rect.adjust(0, 0, -1, -1);

    // The view draws its scene into the picture itself, so the result is the same
    // whether the canvas is raster or OpenGL (reading an OpenGL viewport's frame
    // buffer gives black on some drivers).
    QImage picture(rect.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    if (!picture.isNull()) {
        QPainter painter(&picture);
        view->render(&painter, QRectF(picture.rect()), rect);
    }
    if (!picture.isNull() && picture.save(path, "JPG", 100))
        qDebug() << "新建场景快照" << path;
    else
        qDebug() << "新建场景快照失败" << path;
}
