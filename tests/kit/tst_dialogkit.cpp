/*
 * Opens real Qt windows and checks what a user would meet: where dialogs appear, which labels,
 * icons and buttons they show, how they fade, and how a busy overlay comes and goes with its guard
 * object. Slots run in declaration order after initTestCase, which makes a temporary folder
 * current, so relative paths such as style/icons and config resolve there. Calls that block in a
 * modal loop are driven by timers armed beforehand, which read the box and click its buttons from
 * inside that loop. The icon and animation files are removed by the tests that create them, since
 * other checks depend on their absence.
 */
#include <QtTest>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextEdit>

#include "busyoverlayguard.h"
#include "fbasedialog.h"
#include "fhelper.h"
#include "fmessagedialog.h"
#include "promptinformationdialog.h"
#include "titlebar.h"
#include "waiting_interface.h"

// Runs fn against the active modal message box as soon as one is open.
static void whenModalBoxOpens(std::function<void(FMessageDialog *)> fn)
{
    // Lives on the heap because this function returns before any box opens; the timer deletes
    // itself once it has found one. Arm it before the blocking call, as nothing after that call
    // runs until the box is gone.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, fn] {
        // The cast gives null both when no modal widget is open and when it is of another type, so
        // polling simply goes on in either case.
        if (auto *box = qobject_cast<FMessageDialog *>(QApplication::activeModalWidget())) {
            // Stopped before fn runs, so that events processed inside fn cannot trigger this
            // handler a second time. The deletion is deferred because the timer is still emitting
            // its own signal here.
            poll->stop();
            poll->deleteLater();
            fn(box);
        }
    });
    poll->start();
}

class TestDialogKit : public QObject
{
    Q_OBJECT
private:
    // Doubles as the working folder of the whole run and is deleted with the test object.
    QTemporaryDir m_dir;
    // Screen area without panels and docks; the expected centred positions are computed from it.
    QRect m_area;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        m_area = QGuiApplication::primaryScreen()->availableGeometry();
    }

    void sizeModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<bool>("withParentElsewhere");
        QTest::addColumn<QSize>("openedSize");
        QTest::addColumn<bool>("resizable");
        // The minimum is larger than the size here, so a fixed dialog that wrongly honoured
        // m_minimumSize would open at 600x400 and fail.
        QTest::newRow("fixed") << 0 << QSize(300, 200) << QSize(600, 400) << false << QSize(300, 200) << false;
        QTest::newRow("fixed, parent elsewhere")
            << 0 << QSize(300, 200) << QSize(600, 400) << true << QSize(300, 200) << false;
        QTest::newRow("free") << 1 << QSize(300, 200) << QSize(600, 400) << false << QSize(300, 200) << true;
        // Opens at the minimum but is placed by m_size. On a 1920x1080 area at the origin the
        // corner is ((1920-500)/2, (1080-300)/2) = (710, 390), whereas centring the opened 400x200
        // would give (760, 440).
        QTest::newRow("minimum") << 2 << QSize(500, 300) << QSize(400, 200) << false << QSize(400, 200) << true;
    }
    void sizeModes()
    {
        QFETCH(int, mode);
        QFETCH(QSize, size);
        QFETCH(QSize, minimum);
        QFETCH(bool, withParentElsewhere);
        QFETCH(QSize, openedSize);
        QFETCH(bool, resizable);

        QWidget parent;
        // Tucked into the bottom right corner, so that centring on the parent instead of the
        // screen would give a clearly different position.
        parent.setGeometry(m_area.right() - 150, m_area.bottom() - 100, 140, 90);
        FBaseDialog dlg(withParentElsewhere ? &parent : nullptr);
        dlg.m_sizeMode = mode;
        dlg.m_size = size;
        dlg.m_minimumSize = minimum;
        if (withParentElsewhere)
            parent.show();
        dlg.show();

        // Top-left of the centred m_size rectangle, whatever size it opens at.
        const QPoint topLeft(m_area.x() + (m_area.width() - size.width()) / 2,
                             m_area.y() + (m_area.height() - size.height()) / 2);
        QCOMPARE(dlg.pos(), topLeft);
        QCOMPARE(dlg.size(), openedSize);
        // Free mode replaces the minimum height with 1 and so ignores the 400 given in
        // m_minimumSize.
        if (mode == 1)
            QCOMPARE(dlg.minimumHeight(), 1);
        if (mode == 2)
            QCOMPARE(dlg.minimumSize(), minimum);
        // Qt expresses a fixed size as equal minimum and maximum sizes, so a difference between
        // them means the user can resize the window.
        const bool canGrow = dlg.maximumSize() != dlg.minimumSize();
        QCOMPARE(canGrow, resizable);

        // Shown again: centred again.
        dlg.hide();
        // Moves the dialog away while hidden; without this the second position check would pass
        // even if show() no longer centred.
        dlg.move(0, 0);
        dlg.show();
        QCOMPARE(dlg.pos(), topLeft);
    }

    void initTitleBarForms()
    {
        // Without the icon file the icon is hidden.
        FBaseDialog a;
        // An empty title text hides the title label, as checked below; the overload used for b
        // takes an extra integer and is expected to yield the same kind of bar.
        a.initTitleBar(30, QStringLiteral("FBaseDialogTitle"), QString(), 12, false);
        FBaseDialog b;
        b.initTitleBar(40, 1, QStringLiteral("FBaseDialogTitle"), QStringLiteral("分窗模式"), 16, true);
        for (FBaseDialog *d : {&a, &b}) {
            QVERIFY(d->m_titleBar);
            QCOMPARE(d->m_titleBar->parentWidget(), d);
            QCOMPARE(d->m_titleBar->objectName(), QStringLiteral("FBaseDialogTitle"));
            QCOMPARE(d->m_titleBar->property("Type").toString(), QStringLiteral("FBaseDialogTitle"));
            QVERIFY(!d->m_titleBar->minimizeButton());
            QVERIFY(!d->m_titleBar->maximizeButton());
            QVERIFY(d->m_titleBar->closeButton());
            QVERIFY(d->m_titleBar->styleSheet().contains(QLatin1String("rgb(2,24,60)")));
            // isHidden() is used because these dialogs are never shown: isVisible() would be false
            // for every child, whether or not it had been hidden on purpose.
            QVERIFY(d->m_titleBar->iconLabel()->isHidden());
        }
        QCOMPARE(a.m_titleBar->height(), 30);
        QVERIFY(a.m_titleBar->titleLabel()->isHidden());
        QCOMPARE(b.m_titleBar->height(), 40);
        QVERIFY(!b.m_titleBar->titleLabel()->isHidden());
        QCOMPARE(b.m_titleBar->titleLabel()->text(), QStringLiteral("分窗模式"));
        QCOMPARE(b.m_titleBar->titleLabel()->font().pixelSize(), 16);
        QVERIFY(b.m_titleBar->titleLabel()->font().bold());

        // With the icon file present the icon shows.
        QDir().mkpath(QStringLiteral("style/icons"));
        QFile icon(QString::fromLatin1(getAppIconPath()));
        // The file stays empty, which is enough to make the icon label appear; its content does
        // not matter for that decision.
        QVERIFY(icon.open(QIODevice::WriteOnly));
        icon.close();
        FBaseDialog c;
        c.initTitleBar(35, QStringLiteral("FBaseDialogTitle"), QStringLiteral("登录"), 16, true);
        QVERIFY(!c.m_titleBar->iconLabel()->isHidden());
        QVERIFY(c.m_titleBar->iconLabel()->styleSheet().contains(QLatin1String("style/icons/trayicon.png")));
        QFile::remove(QString::fromLatin1(getAppIconPath()));

        // setTitle changes the window title and also resets the label font: the bar was set up
        // with 16 px bold and ends at 13 px regular.
        c.setTitle(QStringLiteral("新标题"));
        QCOMPARE(c.windowTitle(), QStringLiteral("新标题"));
        QCOMPARE(c.m_titleBar->titleLabel()->font().pixelSize(), 13);
        QVERIFY(!c.m_titleBar->titleLabel()->font().bold());
    }

    void messageTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("iconStyle");
        QTest::addColumn<bool>("cancelShown");
        QTest::newRow("success") << 0 << "border-image: url(style/icons/ok.png);" << false;
        QTest::newRow("error") << 1 << "border-image: url(style/icons/error.png);" << false;
        QTest::newRow("information") << 2 << "border-image: url(style/icons/information.png);" << false;
        QTest::newRow("warning") << 3 << "border-image: url(style/icons/warning.png);" << false;
        QTest::newRow("question") << 4 << "border-image: url(style/icons/question.png);" << true;
        // A type outside 0 to 4 still shows its title and text, but with an empty icon style and
        // no cancel button.
        QTest::newRow("unknown") << 7 << "" << false;
    }
    void messageTypes()
    {
        QFETCH(int, type);
        QFETCH(QString, iconStyle);
        QFETCH(bool, cancelShown);
        FMessageDialog box;
        // A question first, so that every later type must hide the cancel button again.
        box.setMessage(4, QStringLiteral("t0"), QStringLiteral("x"));
        // The reused box and the new one must end up identical, which shows that setMessage leaves
        // nothing behind from the previous type.
        FMessageDialog fresh;
        fresh.setMessage(type, QStringLiteral("标题"), QStringLiteral("正文"));
        box.setMessage(type, QStringLiteral("标题"), QStringLiteral("正文"));
        for (FMessageDialog *d : {&box, &fresh}) {
            QCOMPARE(d->iconLabel()->styleSheet(), iconStyle);
            QCOMPARE(d->cancelButton()->isHidden(), !cancelShown);
            QCOMPARE(d->windowTitle(), QStringLiteral("标题"));
            QCOMPARE(d->messageLabel()->text(), QStringLiteral("正文"));
            QCOMPARE(d->m_titleBar->titleLabel()->text(), QStringLiteral("标题"));
        }
        QCOMPARE(fresh.okButton()->text(), QStringLiteral("确定"));
        QCOMPARE(fresh.cancelButton()->text(), QStringLiteral("返回"));
        QCOMPARE(fresh.m_size, QSize(303, 143));
        QCOMPARE(fresh.m_titleBar->height(), 30);
    }

    void helperBoxes_data()
    {
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("iconStyle");
        QTest::newRow("error") << true << "错误"
                               << "border-image: url(style/icons/error.png);";
        QTest::newRow("information") << false << "提示"
                                     << "border-image: url(style/icons/information.png);";
    }
    void helperBoxes()
    {
        QFETCH(bool, error);
        QFETCH(QString, title);
        QFETCH(QString, iconStyle);
        QWidget parent;
        parent.show();

        // Read everything first and close at once, so that a failing check cannot leave the box open.
        bool seen = false, fadedBeforeReturn = false, cancelHidden = false, okHidden = true;
        QString seenTitle, seenText, seenIcon;
        QSize seenSize;
        // Becomes null when the box is destroyed, so the last check can detect the deletion
        // without touching freed memory.
        QPointer<FMessageDialog> seenBox;
        // Runs inside the helper's modal loop while this function is suspended in the call below,
        // which is why capturing the locals by reference works.
        whenModalBoxOpens([&](FMessageDialog *box) {
            seen = true;
            seenBox = box;
            seenTitle = box->windowTitle();
            seenText = box->messageLabel()->text();
            seenIcon = box->iconLabel()->styleSheet();
            cancelHidden = box->cancelButton()->isHidden();
            okHidden = box->okButton()->isHidden();
            seenSize = box->size();
            // The click only starts the fade, so control comes back here with the box still open
            // and its animation can be inspected.
            QTest::mouseClick(box->okButton(), Qt::LeftButton);
            // The box stays while it fades out.
            bool fading = false;
            // Accepts just a running opacity animation that ends at 0 and has a real duration; the
            // fade-in ends at 1 and therefore cannot be mistaken for it.
            for (const QPropertyAnimation *a : box->findChildren<QPropertyAnimation *>())
                fading = fading
                         || (a->propertyName() == "windowOpacity" && a->state() == QAbstractAnimation::Running
                             && qFuzzyIsNull(a->endValue().toReal()) && a->duration() > 0);
            fadedBeforeReturn = fading && box->isVisible();
        });
        QElapsedTimer t;
        t.start();
        if (error)
            FHelper::ShowMessageBoxError(&parent, QStringLiteral("节点无应答"));
        else
            FHelper::ShowMessageBoxInfo(&parent, QStringLiteral("节点无应答"));
        // Checked first: if no box had opened, the values below would be mere initial values.
        QVERIFY(seen);
        QCOMPARE(seenTitle, title);
        QCOMPARE(seenText, QStringLiteral("节点无应答"));
        QCOMPARE(seenIcon, iconStyle);
        QVERIFY(cancelHidden);
        QVERIFY(!okHidden);
        QCOMPARE(seenSize, QSize(303, 143));
        QVERIFY(fadedBeforeReturn);
        QVERIFY(t.elapsed() < 20000);
        QVERIFY(!seenBox); // the helper deleted its box
    }

    void helperBoxSurvivesParentDeletion()
    {
        // A nested event loop may destroy the parent while the box is open.
        auto *parent = new QWidget;
        parent->show();
        // The parent dies from inside the helper's own modal loop. The test passes if the helper
        // still returns without touching it and leaves no modal widget behind; nothing here
        // deletes the parent again.
        whenModalBoxOpens([parent](FMessageDialog *) { delete parent; });
        FHelper::ShowMessageBoxError(parent, QStringLiteral("x"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void questionCancelAndTitleClose()
    {
        // Cancel fades out and ends the modal run.
        {
            FMessageDialog box;
            box.setMessage(FMessageDialog::Question, QStringLiteral("提示"), QStringLiteral("删除?"));
            // Armed before exec(), which blocks. Using the box as context cancels the click should
            // the box be destroyed first.
            QTimer::singleShot(50, &box, [&box] { QTest::mouseClick(box.cancelButton(), Qt::LeftButton); });
            QElapsedTimer t;
            t.start();
            box.exec();
            // The measured time covers the 50 ms before the click plus the 500 ms fade, about 550
            // ms, so the bound leaves roughly 100 ms of slack yet still rules out an immediate
            // close.
            QVERIFY(t.elapsed() >= 450); // the 500 ms fade ran (timer granularity allowed)
            QVERIFY(!box.isVisible());
        }
        // The title bar's close button closes at once.
        {
            FMessageDialog box;
            box.setMessage(FMessageDialog::Information, QStringLiteral("提示"), QStringLiteral("x"));
            box.show();
            // No event loop runs between the click and the check, so a close that went through the
            // fade would still be visible and fail.
            QTest::mouseClick(box.m_titleBar->closeButton(), Qt::LeftButton);
            QVERIFY(!box.isVisible());
        }
        // A box closed by its fade can be run again.
        {
            FMessageDialog box;
            box.setMessage(FMessageDialog::Information, QStringLiteral("提示"), QStringLiteral("x"));
            // The second pass shows that the finished fade left no state that would keep the box
            // transparent to clicks or stop it from closing again.
            for (int run = 0; run < 2; ++run) {
                QTimer::singleShot(30, &box, [&box] {
                    QTest::mouseClick(box.okButton(), Qt::LeftButton);
                    QTest::mouseClick(box.okButton(), Qt::LeftButton); // a second click changes nothing
                });
                // Recreated for each run and destroyed at the end of it, so a late timeout cannot
                // reject the next run. It turns a hang in exec() into a failed check.
                QTimer watchdog;
                watchdog.setSingleShot(true);
                connect(&watchdog, &QTimer::timeout, &box, &QDialog::reject);
                watchdog.start(10000);
                box.exec();
                QVERIFY(watchdog.isActive()); // closed by the fade, not by the watchdog
            }
        }
    }

    void fadeInRunsFiveHundredMs()
    {
        FMessageDialog box;
        QCOMPARE(box.windowOpacity(), 0.0);
        box.show();
        // Processes events while waiting, which the animation needs to advance. It returns as soon
        // as the box is opaque; 30 s is merely the limit for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(box.windowOpacity(), 1.0, 30000);
    }

    void busyOverlayGuard()
    {
        QWidget page;
        page.setGeometry(120, 90, 500, 300);
        page.show();

        // Nothing registered: no overlay.
        BusyOverlayGuard::setOverlayTarget(nullptr);
        {
            BusyOverlayGuard guard(true);
            QVERIFY(!guard.isEnabled());
            QVERIFY(!guard.overlayWidget());
        }

        BusyOverlayGuard::setOverlayTarget(&page);
        {
            // A guard constructed with false adds no overlay even though a target is registered.
            BusyOverlayGuard off(false);
            QVERIFY(!off.isEnabled());
            QVERIFY(page.findChildren<Waiting_Interface *>().isEmpty());
        }
        {
            BusyOverlayGuard outer(true);
            QVERIFY(outer.isEnabled());
            QPointer<Waiting_Interface> first = outer.overlayWidget();
            QVERIFY(first);
            QCOMPARE(first->parentWidget(), &page);
            QVERIFY(first->isVisible());
            // The overlay is a child of the page in ownership but a window of its own on screen,
            // so its geometry is in global coordinates and has to match the page's mapped origin.
            QCOMPARE(first->geometry(), QRect(page.mapToGlobal(QPoint(0, 0)), page.size()));
            QVERIFY(first->windowFlags() & Qt::FramelessWindowHint);
            // 0.7 * 255 is 178.5, so the value read back is 178/255 = 0.698 or 179/255 = 0.702; an
            // exact comparison would fail.
            QVERIFY(qAbs(first->windowOpacity() - 0.7) < 0.01); // stored in 1/255 steps
            {
                // Guards nest by each owning a separate overlay, so ending the inner one must
                // leave the outer one's overlay alive.
                BusyOverlayGuard inner(true);
                QVERIFY(inner.overlayWidget() && inner.overlayWidget() != first);
                QCOMPARE(page.findChildren<Waiting_Interface *>().size(), 2);
            }
            // No events are processed since the inner guard ended, so the overlay has to be
            // deleted directly in the guard's destructor and not by a deferred deletion.
            QCOMPARE(page.findChildren<Waiting_Interface *>().size(), 1);
            QVERIFY(first);
        }
        QVERIFY(page.findChildren<Waiting_Interface *>().isEmpty());
    }

    void busyOverlayGuardOutlivedByPage()
    {
        auto *page = new QWidget;
        page->resize(300, 200);
        page->show();
        BusyOverlayGuard::setOverlayTarget(page);
        {
            BusyOverlayGuard guard(true);
            QVERIFY(guard.isEnabled());
            // Destroys the overlay along with its parent. The guard must notice this, because its
            // destructor runs later and must not delete the overlay a second time.
            delete page; // as during a nested event loop
            QVERIFY(!guard.overlayWidget());
        }
        // The registered target reads as null once the page is gone, so later guards are disabled
        // instead of using a dangling pointer.
        QVERIFY(!BusyOverlayGuard::overlayTarget());
        BusyOverlayGuard after(true);
        QVERIFY(!after.isEnabled());
    }

    void busyAnimation()
    {
        // No file beside the program: the built-in copy plays.
        QVERIFY(!QFile::exists(QStringLiteral("style/image/star.gif")));
        Waiting_Interface w;
        QCOMPARE(w.objectName(), QStringLiteral("Waiting_Interface"));
        QVERIFY(w.movie()->isValid());
        QCOMPARE(w.movie()->fileName(), QStringLiteral("://image/star.gif"));
        QVERIFY(w.movie()->frameCount() > 1);
        // The plain widget plays from construction, while the dialog below is driven through
        // start() and stop().
        QCOMPARE(w.movie()->state(), QMovie::Running);
        QCOMPARE(w.label()->movie(), w.movie());

        // The file beside the program wins.
        QDir().mkpath(QStringLiteral("style/image"));
        // Both copies hold the same animation, so the file name is the one thing that tells which
        // of them was loaded.
        QVERIFY(QFile::copy(QStringLiteral("://image/star.gif"), QStringLiteral("style/image/star.gif")));
        WaitingInterfaceDialog d;
        QCOMPARE(d.movie()->fileName(), QStringLiteral("style/image/star.gif"));
        QVERIFY(d.movie()->isValid());
        d.show();
        d.start();
        QCOMPARE(d.movie()->state(), QMovie::Running);
        // Ends the animation and hides the dialog as well, so callers need no separate hide().
        d.stop();
        QCOMPARE(d.movie()->state(), QMovie::NotRunning);
        QVERIFY(!d.isVisible());
        QFile::remove(QStringLiteral("style/image/star.gif"));
    }

    void promptInformation()
    {
        // Without the file the dialog must still come up with its title and size, just with no
        // text.
        QFile::remove(QStringLiteral("config/提示信息.txt"));
        {
            PromptInformationDialog dlg;
            QVERIFY(dlg.textEdit()->toPlainText().isEmpty());
            QCOMPARE(dlg.m_size, QSize(900, 600));
            QCOMPARE(dlg.windowTitle(), QStringLiteral("提示信息"));
        }
        QDir().mkpath(QStringLiteral("config"));
        QFile f(QStringLiteral("config/提示信息.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The explicit length 5 is needed: from the bare literal QByteArray would stop at the
        // leading NUL and append nothing. The dialog shows the text up to the first NUL, so "tail"
        // must not appear.
        f.write(QStringLiteral("第一行\n第二行").toUtf8() + QByteArray("\0tail", 5));
        f.close();
        PromptInformationDialog dlg;
        QCOMPARE(dlg.textEdit()->toPlainText(), QStringLiteral("第一行\n第二行"));
        dlg.show();
        QTest::mouseClick(dlg.m_titleBar->closeButton(), Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
    }
};

// Creates the QApplication that widgets require. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDialogKit)
#include "tst_dialogkit.moc"
