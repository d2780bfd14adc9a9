/*
 * Checks a TitleBar on a frameless window, which has no system frame and so relies on the bar for
 * moving, resizing, maximising and closing. Each test creates the window first and the bar second,
 * so the bar is destroyed before the window it was given as parent. Pointer tests send press, move
 * and release in that order: the press fixes the region, the moves act on it and the release
 * clears it. Expected positions derive from the screen's available area, read once before the
 * tests.
 */
#include <QtTest>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "fhelper.h"
#include "titlebar.h"

// Sends a mouse event with explicit buttons to the bar (QTest's move carries none).
static void sendMouse(QWidget *w, QEvent::Type type, const QPoint &local, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    // "button" is the one that changed and "buttons" are those held afterwards: a drag move has
    // NoButton with LeftButton held, a release the reverse. The global position is worked out at
    // sending time, so the same local point maps elsewhere once the window has moved.
    QMouseEvent ev(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    // Delivery is synchronous, so callers can check the result on the next line, and the event can
    // live on the stack.
    QApplication::sendEvent(w, &ev);
}

class TestTitleBar : public QObject
{
    Q_OBJECT
private:
    // The screen area without panels or task bars; a window maximised by the bar must fill exactly
    // this.
    QRect m_area;

private slots:
    void initTestCase() { m_area = QGuiApplication::primaryScreen()->availableGeometry(); }

    void construction()
    {
        QWidget window(nullptr, Qt::FramelessWindowHint); // as the windows that carry the bar
        window.resize(500, 300);
        TitleBar bar(&window, 40);
        QCOMPARE(bar.height(), 40);
        QCOMPARE(bar.iconLabel()->size(), QSize(30, 30));
        QCOMPARE(bar.minimizeButton()->size(), QSize(30, 30));
        QCOMPARE(bar.maximizeButton()->size(), QSize(30, 30));
        // The close button is as high as the bar, while the other buttons keep 30 by 30.
        QCOMPARE(bar.closeButton()->size(), QSize(40, 40));
        QCOMPARE(bar.closeButton()->iconSize(), QSize(30, 30));
        // Clicking a title button must not take the keyboard focus from the window's content.
        for (QPushButton *b : {bar.minimizeButton(), bar.maximizeButton(), bar.closeButton()})
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QCOMPARE(bar.closeButton()->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));

        // The spy has to be connected before the click, as it records only later signals.
        QSignalSpy closeSpy(&bar, &TitleBar::send_close);
        bar.closeButton()->click();
        QCOMPARE(closeSpy.count(), 1);
    }

    void tooltipsFollowLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("tips");
        QTest::newRow("chinese") << 0 << QStringList({"最小化", "最大化", "关闭"});
        QTest::newRow("english") << 1 << QStringList({"Minimize", "Maximize", "Close"});
        QTest::newRow("other") << 7 << QStringList({"", "", ""});
    }
    void tooltipsFollowLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, tips);
        const int saved = FHelper::nLanguage;
        // The bar reads the language while it is being built, so the value must be set before the
        // constructor runs.
        FHelper::nLanguage = language;
        QWidget window(nullptr, Qt::FramelessWindowHint); // as the windows that carry the bar
        TitleBar bar(&window, 30);
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the changed language to later tests.
        FHelper::nLanguage = saved;
        QCOMPARE(bar.minimizeButton()->toolTip(), tips.at(0));
        QCOMPARE(bar.maximizeButton()->toolTip(), tips.at(1));
        QCOMPARE(bar.closeButton()->toolTip(), tips.at(2));
    }

    void buttonTypes_data()
    {
        // The flags tell which buttons are left afterwards. Types 0 to 2 each remove one button, 3
        // leaves only close, 4 removes all three and an unknown type removes none.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("min");
        QTest::addColumn<bool>("max");
        QTest::addColumn<bool>("close");
        QTest::newRow("0 maximise") << 0 << true << false << true;
        QTest::newRow("1 minimise") << 1 << false << true << true;
        QTest::newRow("2 close") << 2 << true << true << false;
        QTest::newRow("3 close only") << 3 << false << false << true;
        QTest::newRow("4 none") << 4 << false << false << false;
        QTest::newRow("9 unchanged") << 9 << true << true << true;
    }
    void buttonTypes()
    {
        QFETCH(int, type);
        QFETCH(bool, min);
        QFETCH(bool, max);
        QFETCH(bool, close);
        QWidget window(nullptr, Qt::FramelessWindowHint); // as the windows that carry the bar
        TitleBar bar(&window, 30);
        bar.setButtonType(type);
        QCOMPARE(bar.minimizeButton() != nullptr, min);
        QCOMPARE(bar.maximizeButton() != nullptr, max);
        QCOMPARE(bar.closeButton() != nullptr, close);
        // Counts the real child buttons, so a button that is merely hidden or detached from its
        // accessor would be noticed. Type 3 gives 0 + 0 + 1 = 1.
        QCOMPARE(bar.findChildren<QPushButton *>().size(), int(min) + int(max) + int(close));
        // Operations on removed buttons skip them.
        bar.ModifyTitleBarTip();
        bar.showMax();
        // Repeating the type must not delete a button a second time.
        bar.setButtonType(type);
    }

    void titleContent()
    {
        QWidget window(nullptr, Qt::FramelessWindowHint); // as the windows that carry the bar
        TitleBar bar(&window, 45);
        bar.setTitleContent(QStringLiteral("视频处理"), 16, true);
        QVERIFY(!bar.titleLabel()->isHidden());
        QCOMPARE(bar.titleLabel()->text(), QStringLiteral("视频处理"));
        QCOMPARE(bar.titleLabel()->font().pixelSize(), 16);
        QCOMPARE(bar.titleLabel()->font().weight(), 75);
        // An empty title clears the label and hides it, even though size and weight are given.
        bar.setTitleContent(QString(), 16, true);
        QVERIFY(bar.titleLabel()->isHidden());
        QVERIFY(bar.titleLabel()->text().isEmpty());
        // An icon that cannot be loaded hides its label.
        bar.setTitleIcon(QStringLiteral("no/such/icon.png"));
        QVERIFY(bar.iconLabel()->isHidden());
        bar.setBackgroundColor(2, 24, 60);
        QCOMPARE(bar.styleSheet(), QStringLiteral("QFrame{background-color:rgb(2,24,60);outline: none;border:none;}"));
    }

    void doubleClickMaximisesAndRestores()
    {
        QWidget window(nullptr, Qt::FramelessWindowHint); // as the windows that carry the bar
        window.setGeometry(m_area.x() + 50, m_area.y() + 60, 400, 300);
        TitleBar bar(&window, 40);
        bar.enableDoubleClickMaximize();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The point lies inside the 40 pixel high bar, away from the edges.
        QTest::mouseDClick(&bar, Qt::LeftButton, {}, QPoint(100, 20));
        QCOMPARE(window.geometry(), m_area);
        // While maximised a drag does not move the window.
        sendMouse(&bar, QEvent::MouseButtonPress, QPoint(100, 20), Qt::LeftButton, Qt::LeftButton);
        sendMouse(&bar, QEvent::MouseMove, QPoint(160, 60), Qt::NoButton, Qt::LeftButton);
        sendMouse(&bar, QEvent::MouseButtonRelease, QPoint(160, 60), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(window.geometry(), m_area);

        QTest::mouseDClick(&bar, Qt::LeftButton, {}, QPoint(100, 20));
        // The second double click brings back the geometry from before the first, so the drag
        // attempted in between has not altered the saved rectangle.
        QCOMPARE(window.geometry(), QRect(m_area.x() + 50, m_area.y() + 60, 400, 300));
    }

    // Double click to maximise is off until enableDoubleClickMaximize is called.
    void doubleClickWithoutFlagDoesNothing()
    {
        QWidget window(nullptr, Qt::FramelessWindowHint); // as the windows that carry the bar
        const QRect start(m_area.x() + 50, m_area.y() + 60, 400, 300);
        window.setGeometry(start);
        TitleBar bar(&window, 30);
        bar.setCloseButtonOnly();
        window.show();
        QTest::mouseDClick(&bar, Qt::LeftButton, {}, QPoint(100, 15));
        QCOMPARE(window.geometry(), start);
    }

    void restoreWithoutSavedGeometry()
    {
        QWidget window(nullptr, Qt::FramelessWindowHint); // as the windows that carry the bar
        window.setMinimumSize(300, 200);
        window.setGeometry(m_area);
        TitleBar bar(&window, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window already fills the area, but the bar did not put it there and has no geometry
        // to go back to. showMax then falls back to the minimum size, centred in the area.
        bar.showMax();
        QCOMPARE(window.size(), QSize(300, 200));
        QCOMPARE(window.geometry().center(), m_area.center());
    }

    void dragMovesWindow()
    {
        QWidget window(nullptr, Qt::FramelessWindowHint); // as the windows that carry the bar
        window.setGeometry(m_area.x() + 100, m_area.y() + 100, 400, 300);
        TitleBar bar(&window, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint start = window.pos();
        sendMouse(&bar, QEvent::MouseButtonPress, QPoint(100, 20), Qt::LeftButton, Qt::LeftButton);
        sendMouse(&bar, QEvent::MouseMove, QPoint(130, 40), Qt::NoButton, Qt::LeftButton);
        sendMouse(&bar, QEvent::MouseButtonRelease, QPoint(130, 40), Qt::LeftButton, Qt::NoButton);
        // From (100, 20) to (130, 40) is 30 right and 20 down. The release uses the same local
        // point although the bar has moved with the window, and it must not move the window again.
        QCOMPARE(window.pos(), start + QPoint(30, 20));
        QCOMPARE(bar.region(), int(TitleBar::NoRegion));
    }

    void edgeResizing()
    {
        QWidget window(nullptr, Qt::FramelessWindowHint); // as the windows that carry the bar
        window.setMinimumSize(200, 100);
        window.setGeometry(m_area.x() + 200, m_area.y() + 200, 400, 300);
        TitleBar bar(&window, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Not resizable: an edge press starts a drag instead.
        sendMouse(&bar, QEvent::MouseButtonPress, QPoint(2, 20), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(bar.region(), int(TitleBar::NoRegion));
        sendMouse(&bar, QEvent::MouseButtonRelease, QPoint(2, 20), Qt::LeftButton, Qt::NoButton);

        bar.setResizable(true);
        const QRect before = window.geometry();
        // Taken before the resize, because mapToGlobal gives another result once the window's left
        // edge has moved.
        const int pointerX = bar.mapToGlobal(QPoint(-48, 0)).x();
        // Left edge outward by 50.
        sendMouse(&bar, QEvent::MouseButtonPress, QPoint(2, 20), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(bar.region(), int(TitleBar::LeftEdge));
        sendMouse(&bar, QEvent::MouseMove, QPoint(-48, 20), Qt::NoButton, Qt::LeftButton);
        // The edge goes to the pointer itself and does not keep the 2 pixels between edge and
        // press, so the width grows by 48, from 400 to 448, with the right edge fixed.
        QCOMPARE(window.geometry().left(), pointerX);
        QCOMPARE(window.geometry().right(), before.right());
        // Dragged in past the minimum width: the left edge stays.
        const int left = window.geometry().left();
        // With the pointer 150 left of the right edge the width would be 151, below the minimum of
        // 200. The move is dropped, not cut down to 200. mapFromGlobal is needed because the bar
        // has shifted with the window.
        sendMouse(&bar, QEvent::MouseMove, QPoint(bar.mapFromGlobal(QPoint(before.right() - 150, 0)).x(), 20),
                  Qt::NoButton, Qt::LeftButton);
        QCOMPARE(window.geometry().left(), left);
        sendMouse(&bar, QEvent::MouseButtonRelease, QPoint(2, 20), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(bar.region(), int(TitleBar::NoRegion));

        // Top-right corner: width follows the pointer, top moves up.
        bar.grab(); // the bar takes the window's new width when it paints
        const QRect r0 = window.geometry();
        QCOMPARE(bar.width(), r0.width());
        // Two pixels in from the right and from the top, so both edges are hit and the press
        // selects the corner.
        const QPoint corner(bar.width() - 2, 2);
        sendMouse(&bar, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(bar.region(), int(TitleBar::TopRightCorner));
        const QPoint g = bar.mapToGlobal(corner + QPoint(40, -30));
        sendMouse(&bar, QEvent::MouseMove, corner + QPoint(40, -30), Qt::NoButton, Qt::LeftButton);
        sendMouse(&bar, QEvent::MouseButtonRelease, corner + QPoint(40, -30), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(window.geometry().top(), g.y());
        QCOMPARE(window.geometry().bottom(), r0.bottom());
        QCOMPARE(window.geometry().left(), r0.left());
        // The bar is 448 wide, so the corner is at x 446 and the pointer ends at 486, which
        // becomes the new width. The top moves up by 28, from 2 - 30, while left and bottom stay.
        QCOMPARE(window.geometry().width(), g.x() - r0.left());
        QVERIFY(window.geometry().width() > r0.width());
    }

    void barFollowsWindowWidth()
    {
        QWidget window(nullptr, Qt::FramelessWindowHint); // as the windows that carry the bar
        window.resize(500, 300);
        TitleBar bar(&window, 30);
        window.show();
        window.resize(640, 300);
        // Resizing the window alone is not enough: the bar adopts the new width when it paints,
        // and grab forces a paint.
        bar.grab();
        QCOMPARE(bar.width(), 640);
    }
};

QTEST_MAIN(TestTitleBar)
#include "tst_titlebar.moc"
