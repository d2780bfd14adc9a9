/*
 * Checks which object WallHost::instance() hands out: a built-in host with neutral answers, a
 * FakeWallHost from the moment it is constructed, and the built-in one again after the fake is
 * destroyed or removed. The last test reads a presented frame back through the built-in host.
 */
#include "fakewallhost.h"
#include "preview/previewrenderer.h"
#include "wallhost.h"

#include <QtTest>

class TestWallHost : public QObject
{
    Q_OBJECT
private slots:
    void defaultsWithoutHomePage();
    void registrationAndRelease();
    void defaultReadsTheRenderer();
};

void TestWallHost::defaultsWithoutHomePage()
{
    WallHost *host = WallHost::instance();
    QVERIFY(host);
    QCOMPARE(host->curGroupIndex(), 1);
    QCOMPARE(host->selectedInputIndex(), -1);
    QCOMPARE(host->selectedInputKind(), 0);
    QVERIFY(host->noticeParent() == nullptr);
    QVERIFY(!host->itemPlayerIsPlaying(nullptr));
    QVERIFY(!host->isItemShowCard(1));
    // Nothing is returned to compare; the calls only have to get through with a null renderer.
    host->play(nullptr, 1);
    host->stopVideoRenderer(nullptr);
    QVERIFY(host->latestFrame(nullptr).isNull());
    QVERIFY(host->rendererItem(nullptr) == nullptr);
    QVERIFY(!bMatrixMode);
}

void TestWallHost::registrationAndRelease()
{
    WallHost *builtIn = WallHost::instance();
    {
        FakeWallHost fake;
        fake.group = 5;
        QCOMPARE(WallHost::instance(), static_cast<WallHost *>(&fake));
        QCOMPARE(WallHost::instance()->curGroupIndex(), 5);
    }
    // A host that goes away is no longer reached.
    QCOMPARE(WallHost::instance(), builtIn);

    FakeWallHost fake;
    // Removal alone has to be enough, as the fake is still alive when the instance is compared.
    Peers<WallHost>::remove(&fake);
    QCOMPARE(WallHost::instance(), builtIn);
}

void TestWallHost::defaultReadsTheRenderer()
{
    // The built-in host reports a null image until the renderer has been given its first frame.
    PreviewGraphicsItemRenderer renderer;
    WallHost *host = WallHost::instance();
    QVERIFY(host->latestFrame(&renderer).isNull());
    QImage frame(32, 18, QImage::Format_RGB32);
    frame.fill(Qt::green);
    renderer.presentFrame(frame);
    QCOMPARE(host->latestFrame(&renderer), frame);
    QCOMPARE(host->rendererItem(&renderer), static_cast<QGraphicsItem *>(&renderer));
}

QTEST_MAIN(TestWallHost)
#include "tst_wallhost.moc"
