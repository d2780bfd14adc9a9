// The scan settings, confirmation and name dialog: name limits by title, the scan
// values it stores per side, and the flag each way of closing leaves.
#include "fhelper.h"
#include "messagecatcher.h"
#include "scansetup.h"
#include "titlebar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Each test builds its own scanSetup and calls setType first, because the mode decides which
// widgets exist; accessors for widgets a mode lacks return null. Results are read from two places:
// bAccepted on the dialog, and the static FHelper fields, which outlive it and therefore have to
// be put back before each test.
class TestScanSetup : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object, so the directory made current in initTestCase exists for
    // the whole run.
    QTemporaryDir m_dir;

    // The two sides get different addresses, so a write to the wrong side shows up. Both modes
    // start at 1; where a row also expects 1 to be stored, it is the changed address that proves
    // the store took place.
    static void resetSides()
    {
        FHelper::inputIpComboBoxCurText = QStringLiteral("10.1.1.1");
        FHelper::outputIpComboBoxCurText = QStringLiteral("10.2.2.2");
        FHelper::inputScanMode = 1;
        FHelper::outputScanMode = 1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The current directory belongs to the whole process, so setting it once covers all tests.
        // A failure here makes Qt Test skip them.
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    // Qt Test calls init again for every data row, so no row sees values stored by the row before
    // it.
    void init() { resetSides(); }

    // A limit of -1 stands for "no limit set". The title picks the limit, not the mode alone: mode
    // 4 gives 8, 9 or 6 depending on what is renamed.
    void nameLimits_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("limit");
        QTest::newRow("add input group") << 3 << "添加输入分组" << 8;
        QTest::newRow("add input group, English") << 3 << "Add input group" << 8;
        QTest::newRow("input group rename") << 4 << "输入分组重命名" << 8;
        QTest::newRow("input group rename, English") << 4 << "Input group rename" << 8;
        QTest::newRow("scene rename") << 4 << "场景重命名" << 9;
        QTest::newRow("scene rename, English") << 4 << "Scene rename" << 9;
        QTest::newRow("output group rename") << 4 << "输出分组重命名" << 6;
        QTest::newRow("output group rename, English") << 4 << "Output group rename" << 6;
        QTest::newRow("other title") << 4 << "重命名" << -1;
        // Titles have to match exactly. One trailing blank, or another letter case as in the next
        // row, leaves the field without a limit, so changing a title where the dialog is opened
        // can drop its limit.
        QTest::newRow("title with a blank") << 4 << "场景重命名 " << -1;
        QTest::newRow("English in other case") << 4 << "scene rename" << -1;
    }
    void nameLimits()
    {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(int, limit);
        scanSetup dlg;
        dlg.setType(mode, title);
        QVERIFY(dlg.m_pNameEdit);
        // A fresh QLineEdit supplies the expected default, so Qt's own number is not repeated
        // here.
        QCOMPARE(dlg.m_pNameEdit->maxLength(), limit > 0 ? limit : QLineEdit().maxLength());
        // A pre-filled name longer than the limit is cut; the caller reads the cut name.
        const QString longName = QStringLiteral("一二三四五六七八九十abcdef");
        // The text has 16 characters, more than the largest limit. With limit 8 it is cut to
        // "一二三四五六七八"; with -1 all 16 stay.
        dlg.m_pNameEdit->setText(longName);
        QCOMPARE(dlg.m_pNameEdit->text(), limit > 0 ? longName.left(limit) : longName);
        // The prompt depends on the mode alone, so an English title in mode 3 still gives the
        // Chinese prompt.
        QCOMPARE(dlg.promptLabel()->text(), mode == 3 ? QStringLiteral("分组名称:") : QStringLiteral("请输入名称:"));
    }

    void modeLooks_data()
    {
        // Modes 1, 2 and 7 show a message and share one size; modes 3 and 4 ask for a name and
        // share a lower one.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("size");
        QTest::newRow("scan settings") << 0 << QSize(413, 234);
        QTest::newRow("restore default") << 1 << QSize(300, 150);
        QTest::newRow("reboot") << 2 << QSize(300, 150);
        QTest::newRow("send") << 7 << QSize(300, 150);
        QTest::newRow("add") << 3 << QSize(300, 130);
        QTest::newRow("rename") << 4 << QSize(300, 130);
    }
    void modeLooks()
    {
        QFETCH(int, mode);
        QFETCH(QSize, size);
        scanSetup dlg;
        dlg.setType(mode, QStringLiteral("标题"));
        QCOMPARE(dlg.m_size, size);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("标题"));
        QVERIFY(dlg.m_titleBar);
        QCOMPARE(dlg.m_titleBar->objectName(), QStringLiteral("FBaseDialogTitle"));
        QCOMPARE(dlg.m_titleBar->height(), 30);
        // Turning the pointers into bool checks presence and absence in one line. Mode 7, for
        // instance, must have the message label and Cancel, but neither the address list nor the
        // name field.
        QCOMPARE(bool(dlg.ipComboBox()), mode == 0);
        QCOMPARE(bool(dlg.messageLabel()), mode == 1 || mode == 2 || mode == 7);
        QCOMPARE(bool(dlg.m_pNameEdit), mode == 3 || mode == 4);
        // Mode 0 has no Cancel button, which is why the closing step further down uses the title
        // bar, present in all the rows.
        QCOMPARE(bool(dlg.cancelButton()), mode != 0);
        QVERIFY(dlg.okButton());
        if (mode == 0) {
            QCOMPARE(dlg.ipComboBox()->objectName(), QStringLiteral("ipComboBox"));
            // Neither box is ticked until setScanMode is called.
            QVERIFY(!dlg.normalScanBox()->isChecked());
            QVERIFY(!dlg.crossScanBox()->isChecked());
            // Only usable interfaces: never the loopback address.
            for (int i = 0; i < dlg.ipComboBox()->count(); ++i)
                QVERIFY(!dlg.ipComboBox()->itemText(i).startsWith(QLatin1String("127.")));
        }
        // Shown modally at its fixed size, then cancelled through the title bar.
        answerNextModal([](QWidget *modal) {
            auto *d = qobject_cast<scanSetup *>(modal);
            QVERIFY(d);
            QCOMPARE(d->size(), d->m_size);
            d->m_titleBar->closeButton()->click();
        });
        // exec does not return until the dialog closes, so the handler has to be installed before
        // it; it then runs while the dialog is up.
        dlg.exec();
        QVERIFY(!dlg.isVisible());
        QVERIFY(!dlg.bAccepted);
    }

    // setMessage is called twice per row and "shown" is the text after both calls. In mode 1 an
    // empty second message leaves the label empty, while in mode 7 the same call keeps the earlier
    // text.
    void messages_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("shown");
        QTest::newRow("mode 1") << 1 << "恢复默认?"
                                << ""
                                << "";
        QTest::newRow("mode 2") << 2 << ""
                                << "重启?"
                                << "重启?";
        QTest::newRow("mode 7 text") << 7 << ""
                                     << "设置?"
                                     << "设置?";
        QTest::newRow("mode 7 empty keeps") << 7 << "设置?"
                                            << ""
                                            << "设置?";
        QTest::newRow("mode 7 never set") << 7 << ""
                                          << ""
                                          << "";
    }
    void messages()
    {
        QFETCH(int, mode);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, shown);
        scanSetup dlg;
        dlg.setType(mode, QStringLiteral("确认"));
        dlg.setMessage(first);
        dlg.setMessage(second);
        QCOMPARE(dlg.messageLabel()->text(), shown);
        QVERIFY(dlg.messageLabel()->wordWrap());

        // No effect on the other modes.
        scanSetup name;
        name.setType(4, QStringLiteral("场景重命名"));
        name.setMessage(QStringLiteral("x"));
        // Mode 4 has no message label, so setMessage must get past the null pointer without
        // creating one.
        QVERIFY(!name.messageLabel());
    }

    // Mode 1 is the normal box and 2 the cross box, and ticking one clears the other. In "in, 1 to
    // cross", setScanMode(1) ticks normal, the click moves the tick to cross, and OK stores 2.
    void scanModeStore_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<int>("handedIn");
        QTest::addColumn<QString>("click"); // "", "normal", "cross"
        QTest::addColumn<bool>("normalChecked");
        QTest::addColumn<bool>("crossChecked");
        QTest::addColumn<int>("stored");
        QTest::newRow("in, 2 unchanged") << "inSetting" << 2 << "" << false << true << 2;
        QTest::newRow("in, 1 unchanged") << "inSetting" << 1 << "" << true << false << 1;
        QTest::newRow("in, 1 to cross") << "inSetting" << 1 << "cross" << false << true << 2;
        QTest::newRow("out, 2 to normal") << "outSetting" << 2 << "normal" << true << false << 1;
        // With 0 neither box is ticked, yet OK stores 2: only a ticked normal box gives 1.
        QTest::newRow("out, 0 none chosen") << "outSetting" << 0 << "" << false << false << 2;
        // A value other than 1 and 2 must not keep a later click from choosing normal.
        QTest::newRow("out, 5 then normal") << "outSetting" << 5 << "normal" << true << false << 1;
        QTest::newRow("out, 2 unchanged") << "outSetting" << 2 << "" << false << true << 2;
    }
    void scanModeStore()
    {
        QFETCH(QString, side);
        QFETCH(int, handedIn);
        QFETCH(QString, click);
        QFETCH(bool, normalChecked);
        QFETCH(bool, crossChecked);
        QFETCH(int, stored);
        const bool in = side == QLatin1String("inSetting");

        scanSetup dlg;
        dlg.setType(0, QStringLiteral("扫描设置"));
        // The machine's addresses vary: give the dialog a known list.
        dlg.ipComboBox()->clear();
        dlg.ipComboBox()->addItems({QStringLiteral("192.168.5.7"), QStringLiteral("172.16.0.9")});
        // Selects which pair of FHelper fields OK writes, so it has to be set before OK is
        // pressed.
        dlg.m_strSettingMode = side;
        dlg.ipComboBox()->setCurrentText(QStringLiteral("172.16.0.9"));
        dlg.setScanMode(handedIn);
        if (click == QLatin1String("normal"))
            QTest::mouseClick(dlg.normalScanBox(), Qt::LeftButton);
        else if (click == QLatin1String("cross"))
            QTest::mouseClick(dlg.crossScanBox(), Qt::LeftButton);
        QCOMPARE(dlg.normalScanBox()->isChecked(), normalChecked);
        QCOMPARE(dlg.crossScanBox()->isChecked(), crossChecked);

        // The dialog is never shown in this test. The store happens inside the click itself, so
        // the values can be compared at once, without waiting for the fade.
        dlg.okButton()->click();
        QVERIFY(dlg.bAccepted);
        QCOMPARE(in ? FHelper::inputScanMode : FHelper::outputScanMode, stored);
        QCOMPARE(in ? FHelper::inputIpComboBoxCurText : FHelper::outputIpComboBoxCurText, QStringLiteral("172.16.0.9"));
        // The other side is untouched.
        QCOMPARE(in ? FHelper::outputScanMode : FHelper::inputScanMode, 1);
        QCOMPARE(in ? FHelper::outputIpComboBoxCurText : FHelper::inputIpComboBoxCurText,
                 in ? QStringLiteral("10.2.2.2") : QStringLiteral("10.1.1.1"));
        // The fade-out has begun: a second press stores nothing more.
        QVERIFY(!dlg.okButton()->isEnabled());
        // The dialog stores 1 or 2, so 7 would be overwritten visibly by a second store on either
        // side.
        FHelper::inputScanMode = FHelper::outputScanMode = 7;
        // The slot is called directly because click() on a disabled button does nothing, which
        // would hide a slot that still stores.
        dlg.okButClicked();
        QCOMPARE(FHelper::inputScanMode, 7);
        QCOMPARE(FHelper::outputScanMode, 7);
    }

    void scanAddressEdges_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("bound");
        QTest::addColumn<QString>("storedIp");
        QTest::newRow("no usable interface keeps the address") << QStringList() << "10.9.9.9"
                                                               << "10.1.1.1";
        QTest::newRow("bound address gone: first entry") << QStringList{"192.168.5.7", "172.16.0.9"} << "10.9.9.9"
                                                         << "192.168.5.7";
        QTest::newRow("bound address listed") << QStringList{"192.168.5.7", "172.16.0.9"} << "172.16.0.9"
                                              << "172.16.0.9";
    }
    void scanAddressEdges()
    {
        QFETCH(QStringList, addresses);
        QFETCH(QString, bound);
        QFETCH(QString, storedIp);
        scanSetup dlg;
        dlg.setType(0, QStringLiteral("扫描设置"));
        dlg.ipComboBox()->clear();
        dlg.ipComboBox()->addItems(addresses);
        dlg.m_strSettingMode = QStringLiteral("inSetting");
        dlg.ipComboBox()->setCurrentText(bound);
        dlg.setScanMode(2);
        dlg.okButClicked();
        QCOMPARE(FHelper::inputIpComboBoxCurText, storedIp);
        // The scan mode is stored in all three rows, even where there is no address to store.
        QCOMPARE(FHelper::inputScanMode, 2);
    }

    // A setting mode that names neither side still closes as accepted but writes nothing. The
    // address and mode chosen here differ from those of resetSides, so a write to either side
    // would be noticed.
    void otherSideStoresNothing()
    {
        scanSetup dlg;
        dlg.setType(0, QStringLiteral("扫描设置"));
        dlg.ipComboBox()->addItem(QStringLiteral("172.16.0.9"));
        dlg.m_strSettingMode = QStringLiteral("mainSetting");
        dlg.setScanMode(2);
        dlg.okButClicked();
        QVERIFY(dlg.bAccepted);
        QCOMPARE(FHelper::inputScanMode, 1);
        QCOMPARE(FHelper::outputScanMode, 1);
        QCOMPARE(FHelper::inputIpComboBoxCurText, QStringLiteral("10.1.1.1"));
        QCOMPARE(FHelper::outputIpComboBoxCurText, QStringLiteral("10.2.2.2"));
    }

    void confirmationOutcomes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("OK") << "ok" << true;
        QTest::newRow("Cancel") << "cancel" << false;
        QTest::newRow("title-bar close") << "close" << false;
        QTest::newRow("Escape") << "escape" << false;
    }
    void confirmationOutcomes()
    {
        QFETCH(QString, how);
        QFETCH(bool, accepted);
        scanSetup dlg;
        dlg.setType(2, QStringLiteral("重启"));
        dlg.setMessage(QStringLiteral("确定重启?"));
        // "how" is captured by value, so the handler keeps its own copy.
        answerNextModal([how](QWidget *modal) {
            auto *d = static_cast<scanSetup *>(modal);
            if (how == QLatin1String("ok"))
                d->okButton()->click();
            else if (how == QLatin1String("cancel"))
                d->cancelButton()->click();
            else if (how == QLatin1String("close"))
                d->m_titleBar->closeButton()->click();
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
        dlg.exec();
        // The answer is read from bAccepted; the return value of exec is not used.
        QCOMPARE(dlg.bAccepted, accepted);
        // A confirmation never touches the scan values.
        QCOMPARE(FHelper::inputScanMode, 1);
        QCOMPARE(FHelper::inputIpComboBoxCurText, QStringLiteral("10.1.1.1"));
    }

    // Each step: "name:<text>" types a name, then "ok", "cancel", "close" or "escape".
    void nameOutcomes_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("accepted");
        // "boxes" is the number of message boxes raised along the way, and "field" is the text
        // left in the edit after closing.
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("field");
        QTest::newRow("name, OK") << QStringList{"name:大厅", "ok"} << true << 0 << "大厅";
        // Blanks around a name do not make it invalid and are not trimmed, so the caller receives
        // " 大厅 " and has to trim it if needed.
        QTest::newRow("outer blanks kept for the caller") << QStringList{"name: 大厅 ", "ok"} << true << 0 << " 大厅 ";
        QTest::newRow("name, Cancel") << QStringList{"name:大厅", "cancel"} << false << 0 << "大厅";
        QTest::newRow("name, title-bar close") << QStringList{"name:大厅", "close"} << false << 0 << "大厅";
        QTest::newRow("name, Escape") << QStringList{"name:大厅", "escape"} << false << 0 << "大厅";
        // A refused OK raises one box and leaves the dialog open, so the next step still acts on
        // the same dialog.
        QTest::newRow("empty refused, then Cancel") << QStringList{"name:", "ok", "cancel"} << false << 1 << "";
        QTest::newRow("blanks refused, then close") << QStringList{"name:   ", "ok", "close"} << false << 1 << "   ";
        QTest::newRow("blanks refused, then Escape") << QStringList{"name:  ", "ok", "escape"} << false << 1 << "  ";
        // The first OK meets an empty field and raises the single box; the second finds "B区" and
        // accepts. An earlier refusal therefore leaves no trace in bAccepted.
        QTest::newRow("empty refused, then a name")
            << QStringList{"name:", "ok", "name:B区", "ok"} << true << 1 << "B区";
    }
    void nameOutcomes()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, accepted);
        QFETCH(int, boxes);
        QFETCH(QString, field);
        // Has to exist before the steps run, since it records the boxes raised while exec is
        // active.
        MessageCatcher catcher;
        scanSetup dlg;
        dlg.setType(4, QStringLiteral("场景重命名"));
        answerNextModal([steps](QWidget *modal) {
            auto *d = static_cast<scanSetup *>(modal);
            for (const QString &step : steps) {
                // mid(5) drops the five characters of "name:", so "name:" alone sets an empty text
                // and blanks after the colon are kept.
                if (step.startsWith(QLatin1String("name:")))
                    d->m_pNameEdit->setText(step.mid(5));
                else if (step == QLatin1String("ok"))
                    d->okButton()->click();
                else if (step == QLatin1String("cancel"))
                    d->cancelButton()->click();
                else if (step == QLatin1String("close"))
                    d->m_titleBar->closeButton()->click();
                else
                    QTest::keyClick(d, Qt::Key_Escape);
            }
        });
        dlg.exec();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.bAccepted, accepted);
        QCOMPARE(catcher.boxes.size(), boxes);
        // first() must not be called on an empty list.
        if (boxes)
            QCOMPARE(catcher.boxes.first().text, QStringLiteral("名称不能为空!"));
        // The text survives Cancel, close and Escape too, so a caller has to look at bAccepted
        // before using it.
        QCOMPARE(dlg.m_pNameEdit->text(), field);
    }

    void fadesInAndOut()
    {
        scanSetup dlg;
        dlg.setType(1, QStringLiteral("恢复默认"));
        // setType already makes the window fully transparent, so the fade-in starts from nothing.
        QCOMPARE(dlg.windowOpacity(), 0.0);
        // Declared outside the handler because it is started there but read after exec has
        // returned.
        QElapsedTimer clock;
        answerNextModal([&clock](QWidget *modal) {
            auto *d = static_cast<scanSetup *>(modal);
            // Events keep running during the wait, and 30000 ms is an upper bound, not a delay.
            // Waiting for full opacity keeps the fade-in out of the measured time.
            QTRY_COMPARE_WITH_TIMEOUT(d->windowOpacity(), 1.0, 30000);
            clock.start();
            d->okButton()->click();
            // Once OK is taken the other button is locked, so a late Cancel cannot change the
            // answer during the fade-out.
            QVERIFY(!d->cancelButton()->isEnabled());
        });
        dlg.exec();
        // exec returns only after the fade-out, so at least 450 ms must have passed since the OK
        // click.
        QVERIFY(clock.elapsed() >= 450);
        QVERIFY(dlg.bAccepted);
    }
};

QTEST_MAIN(TestScanSetup)
#include "tst_scansetup.moc"
