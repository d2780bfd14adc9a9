/*
 * Drives the subtitle dialog through its own widgets and compares, as text, the UDP commands that
 * fake nodes on loopback addresses receive. Dialog answers the pickers and records the notices,
 * screen() builds the wall record that decides the receivers, and the nodes started in
 * initTestCase() collect the datagrams. A send test fills the fields, clicks, calls settle() so
 * the datagrams can arrive, and only then reads heard(). The same nodes serve the whole run, so
 * they are cleared before each test. Static helpers of the dialog are also tested directly,
 * without any network.
 */
#include <QtTest>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>

#include "cscreenwidget.h"
#include "fakenode.h"
#include "fakewallhost.h"
#include "mscreengroupmanage.h"
#include "msubtitledialog.h"
#include "udpcommunication.h"

namespace {

// Pickers answer from the test; notices are recorded.
class Dialog : public MSubTitleDialog
{
public:
    // One entry per notice, as "kind:text", so a single comparison covers both the kind and the
    // wording.
    QStringList notices;
    // Left unset it is an invalid QColor, which is how a cancelled colour picker answers.
    QColor nextColor;
    QString lastColorTitle;
    QColorDialog::ColorDialogOptions lastOptions;
    bool fontAccepted = false;
    QFont nextFont;

protected:
    // On refusal the caller's font stays untouched, even when nextFont is set.
    bool chooseFont(QFont *font) override
    {
        if (fontAccepted)
            *font = nextFont;
        return fontAccepted;
    }
    // The current colour passed in is ignored; title and options are kept so that a test can tell
    // which picker was opened and how.
    QColor chooseColor(const QColor &, const QString &title, QColorDialog::ColorDialogOptions options) override
    {
        lastColorTitle = title;
        lastOptions = options;
        return nextColor;
    }
    void showNotice(const QString &text, int kind) override { notices << QString::number(kind) + ":" + text; }
};

// bound receives the first pass and all the second. own is the screen's output address, to which
// the second pass falls back when all is empty.
SCREEN_CONF screen(const QStringList &bound, const QStringList &all, const QString &layout,
                   const QString &own = QStringLiteral("127.0.0.3"))
{
    SCREEN_CONF s;
    s.nHeight = 1080;
    s.nOutPutIp = own;
    s.nScreenConf.nSpliceUuid = 600001;
    // The X range comes from this width, while the Y range comes from nHeight less the subtitle
    // height.
    s.nScreenConf.nSpliceWidth = 3840;
    s.nScreenConf.layout = layout;
    s.nScreenConf.bindIpList = bound;
    s.nScreenConf.allBindIpList = all;
    return s;
}

QStringList texts(const QList<FakeDatagram> &datagrams)
{
    QStringList out;
    for (const FakeDatagram &d : datagrams)
        out << QString::fromUtf8(d.bytes);
    return out;
}

// The groups between semicolons are the wall id, then X, Y and height, then transparent flag,
// background, slider value and direction, and last the text, its colour and its point size. The
// two passes differ only in the height, 0 here and 100 below.
const QString kPass1 = QStringLiteral("{SubtitleOsd;600001;10,20,0;0,#ff0000ff,5,right;ABC,#ffffff,100}");
const QString kPass2 = QStringLiteral("{SubtitleOsd;600001;10,20,100;0,#ff0000ff,5,right;ABC,#ffffff,100}");

} // namespace

class TestSubtitle : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QList<FakeNode *> decoders; // 127.0.0.3 .. 127.0.0.6

    void clearDecoders()
    {
        for (FakeNode *n : qAsConst(decoders))
            n->clearReceived();
    }
    // Lets datagrams arrive, then what decoder i heard on the wall port.
    QStringList heard(int i) { return texts(decoders.at(i)->receivedOnPort(41234)); }
    // qWait() keeps the event loop running, which the sockets need to deliver; a plain sleep would
    // not. Where a test expects silence, this is also how long the silence is observed.
    void settle() { QTest::qWait(150); }

    // The example of a send: X 10, Y 20, height 100, slider 5, right scroll, ABC.
    void fillExample(Dialog &d)
    {
        d.xSpin->setValue(10);
        d.heightSpin->setValue(100);
        d.ySpin->setValue(20);
        d.horizontalSlider->setValue(5);
        // Index 1 is written into the command as "right", index 0 as "left".
        d.comboBox->setCurrentIndex(1);
        d.contentEdit->setPlainText(QStringLiteral("ABC"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // From here on relative paths resolve inside the temporary directory, not where the test
        // was started.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // A skip in initTestCase() skips every test of the class, so none of them runs without the
        // nodes.
        if (!FakeNetwork::isIsolated())
            QSKIP("needs a private network namespace");
        UdpCommunication::getInstance()->udpBind(QStringLiteral("127.0.0.1"));
        QVERIFY(UdpCommunication::getInstance()->isBound());
        for (int host = 3; host <= 6; ++host) {
            auto *node = new FakeNode(FakeNode::Output, QStringLiteral("127.0.0.%1").arg(host),
                                      QStringLiteral("127.0.0.1"), this);
            QVERIFY2(node->start(), qPrintable(node->errorString()));
            decoders << node;
        }
    }

    // Qt Test calls this before every data row as well, so rows cannot see each other's datagrams.
    void init() { clearDecoders(); }

    void freshWallDefaults()
    {
        Dialog d;
        QCOMPARE(d.contentEdit->toPlainText(), QString());
        QCOMPARE(d.fontEdit->text(), QStringLiteral("Arial Black | 100"));
        QCOMPARE(d.textColorEdit->text(), QStringLiteral("#ffffff"));
        // Alpha comes first: ff is opaque, followed by 0000ff for blue.
        QCOMPARE(d.backgroundColorEdit->text(), QStringLiteral("#ff0000ff"));
        QCOMPARE(d.heightSpin->value(), 200);
        QCOMPARE(d.heightSpin->maximum(), 200);
        QCOMPARE(d.xSpin->value(), 0);
        QCOMPARE(d.ySpin->value(), 0);
        QCOMPARE(d.horizontalSlider->value(), 0);
        QCOMPARE(d.comboBox->currentIndex(), 0);
        QVERIFY(!d.subtitlecloseBtn->isChecked());
        QVERIFY(!d.transparencyBox->isChecked());
        // Colours and font come from the pickers only.
        QVERIFY(d.textColorEdit->isReadOnly());
        QVERIFY(d.backgroundColorEdit->isReadOnly());
        QVERIFY(d.fontEdit->isReadOnly());
        QCOMPARE(d.heightSpin->toolTip(), QString::fromUtf8("取值范围：0～200"));
    }

    // The example of a send, byte for byte, in both passes: the first (height 0) to
    // every usable bindIpList entry, the second to the first C per-screen addresses.
    void sendBothPasses()
    {
        Dialog d;
        // The empty and "-1" entries of the first list are skipped, leaving nodes 0 and 1 for the
        // first pass. 2x3 means 3 columns, so the second pass looks at the first three entries
        // only: .5 is used, "-1" is skipped yet still takes up its place, .6 is used, and .4 is
        // never reached.
        d.setScreenConf(screen({"127.0.0.3", "", "-1", "127.0.0.4"}, {"127.0.0.5", "-1", "127.0.0.6", "127.0.0.4"},
                               QStringLiteral("2x3")));
        fillExample(d);
        d.sendSubTitleBtn->click();
        settle();
        QCOMPARE(heard(0), QStringList{kPass1});
        QCOMPARE(heard(1), QStringList{kPass1});
        QCOMPARE(heard(2), QStringList{kPass2});
        QCOMPARE(heard(3), QStringList{kPass2}); // entry 3 lies beyond the 3 columns
        // Equal stamps are allowed, as both passes may fall within one millisecond. Calling
        // first() is fine here because the comparisons above have shown that both nodes received
        // something.
        QVERIFY(decoders.at(0)->received().first().msecsSinceEpoch
                <= decoders.at(2)->received().first().msecsSinceEpoch);
        // A send also turns the switch on; checked means the subtitle is showing.
        QVERIFY(d.subtitlecloseBtn->isChecked());
        QCOMPARE(d.notices, QStringList{QString::fromUtf8("0:字幕设置成功!")});
        QCOMPARE(d.subtitleConf.strText, QStringLiteral("ABC"));
        QVERIFY(d.subtitleConf.bVisible);
    }

    void secondPassAddresses_data()
    {
        QTest::addColumn<QStringList>("all");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("2x3, five entries")
            << QStringList{"a", "b", "c", "d", "e"} << "2x3" << QStringList{"a", "b", "c"};
        // The column count is only an upper bound: 8 columns with three entries give three
        // addresses.
        QTest::newRow("2x8, three entries") << QStringList{"a", "b", "c"} << "2x8" << QStringList{"a", "b", "c"};
        QTest::newRow("empty and -1 skipped") << QStringList{"", "-1", "c", "d"} << "1x4" << QStringList{"c", "d"};
        // Only an empty list falls back to the screen's own address.
        QTest::newRow("no list: the screen's own address") << QStringList() << "1x1" << QStringList{"own"};
        // Without an x there is no column count, so nothing is taken although the list has an
        // entry.
        QTest::newRow("layout without x") << QStringList{"a"} << "3" << QStringList();
    }
    void secondPassAddresses()
    {
        QFETCH(QStringList, all);
        QFETCH(QString, layout);
        QFETCH(QStringList, expected);
        QCOMPARE(MSubTitleDialog::secondPassAddresses(screen({}, all, layout, QStringLiteral("own"))), expected);
    }

    // Nothing left for any node: no success notice.
    void nothingSentNoNotice_data()
    {
        QTest::addColumn<bool>("withScreen");
        QTest::newRow("no screen") << false;
        QTest::newRow("only unusable addresses") << true;
    }
    void nothingSentNoNotice()
    {
        QFETCH(bool, withScreen);
        Dialog d;
        if (withScreen)
            d.setScreenConf(screen({"", "-1"}, {"-1"}, QStringLiteral("1x1")));
        fillExample(d);
        d.sendSubTitleBtn->click();
        settle();
        QCOMPARE(d.notices, QStringList());
        for (int i = 0; i < decoders.size(); ++i)
            QCOMPARE(heard(i), QStringList());
    }

    void transparentBackground()
    {
        Dialog d;
        d.setScreenConf(screen({"127.0.0.3"}, {}, QStringLiteral("1x1"), QStringLiteral("127.0.0.4")));
        fillExample(d);
        d.transparencyBox->setChecked(true);
        QCOMPARE(d.backgroundColorEdit->text(), QString::fromUtf8("透明"));
        QVERIFY(d.subtitleConf.bTransparent);
        d.sendSubTitleBtn->click();
        settle();
        QCOMPARE(heard(0),
                 QStringList{QString::fromUtf8("{SubtitleOsd;600001;10,20,0;1,透明,5,right;ABC,#ffffff,100}")});
        QCOMPARE(heard(1),
                 QStringList{QString::fromUtf8("{SubtitleOsd;600001;10,20,100;1,透明,5,right;ABC,#ffffff,100}")});
        d.transparencyBox->setChecked(false);
        // The chosen colour outlives the transparent setting and comes back when the box is
        // cleared.
        QCOMPARE(d.backgroundColorEdit->text(), QStringLiteral("#ff0000ff"));
    }

    // Separators typed into the text cannot add fields or end the command.
    void textCannotReshapeCommand()
    {
        // The separators inside the text are replaced by their full-width forms, so the text stays
        // readable while the receiver's field split is unaffected.
        const QString cmd = MSubTitleDialog::buildSubtitleCommand(7, 1, 2, 3, false, QStringLiteral("#ff0000ff"), 4, 0,
                                                                  QStringLiteral("a;b,c{d}e"),
                                                                  QStringLiteral("#ffffff"), 9);
        QCOMPARE(cmd, QString::fromUtf8("{SubtitleOsd;7;1,2,3;0,#ff0000ff,4,left;a；b，c｛d｝e,#ffffff,9}"));
        // Four semicolons separate the five groups and one brace closes the command; a higher
        // count would mean that the text had leaked into the structure.
        QCOMPARE(cmd.count(QLatin1Char(';')), 4);
        QCOMPARE(cmd.count(QLatin1Char('}')), 1);
    }

    // A CJK character counts as two units and a Latin one as one. 300 CJK characters are cut to
    // 256, and 255 of them use 510 units, which leaves room for "ab" but not for "c", hence 257.
    void textLimitedTo512Units_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kept");
        QTest::newRow("600 latin") << QString(600, QLatin1Char('a')) << 512;
        QTest::newRow("300 CJK") << QString(300, QChar(0x4E2D)) << 256;
        QTest::newRow("512 latin stays") << QString(512, QLatin1Char('a')) << 512;
        QTest::newRow("mixed") << QString(255, QChar(0x4E2D)) + QStringLiteral("abc") << 257;
    }
    void textLimitedTo512Units()
    {
        QFETCH(QString, typed);
        QFETCH(int, kept);
        Dialog d;
        d.contentEdit->setPlainText(typed);
        QCOMPARE(d.contentEdit->toPlainText().size(), kept);
        // Surplus characters are dropped from the end; what remains is an unchanged beginning of
        // the input.
        QVERIFY(typed.startsWith(d.contentEdit->toPlainText()));
    }

    void positionRanges()
    {
        Dialog d;
        // These are the ranges before a screen is set; the subtitle height of 200 is not yet taken
        // off the Y maximum.
        QCOMPARE(d.xSpin->maximum(), 1920);
        QCOMPARE(d.ySpin->maximum(), 1080);
        d.setScreenConf(screen({}, {}, QStringLiteral("1x1")));
        QCOMPARE(d.xSpin->maximum(), 3840);
        QCOMPARE(d.ySpin->maximum(), 1080 - 200);
        QCOMPARE(d.ySpin->toolTip(), QString::fromUtf8("取值范围：0～880"));
        // A lower subtitle leaves more room below: 1080 - 150 = 930. The range has to follow the
        // height field at once, without a send.
        d.heightSpin->setValue(150);
        QCOMPARE(d.ySpin->minimum(), 0);
        QCOMPARE(d.ySpin->maximum(), 930);
        d.ySpin->setValue(2000);
        QCOMPARE(d.ySpin->value(), 930);
    }

    // The switch sends the record's last text and position to bindIpList: height 0
    // when off, the height field's value when on again.
    void switchOffAndOn()
    {
        Dialog d;
        d.setScreenConf(screen({"127.0.0.3", "-1"}, {"127.0.0.4"}, QStringLiteral("1x1")));
        fillExample(d);
        d.sendSubTitleBtn->click();
        settle();
        // Drops the datagrams of the send so that only those of the switch are compared below.
        clearDecoders();
        d.contentEdit->setPlainText(QStringLiteral("not sent yet"));
        d.subtitlecloseBtn->click(); // off
        settle();
        QVERIFY(!d.subtitlecloseBtn->isChecked());
        QCOMPARE(heard(0), QStringList{kPass1});
        QCOMPARE(heard(1), QStringList());
        clearDecoders();
        d.heightSpin->setValue(120);
        d.subtitlecloseBtn->click(); // on
        settle();
        // The new height is taken from the field although it was never sent, while the text is
        // still ABC and not the unsent edit.
        QCOMPARE(heard(0),
                 QStringList{QStringLiteral("{SubtitleOsd;600001;10,20,120;0,#ff0000ff,5,right;ABC,#ffffff,100}")});
        QCOMPARE(d.notices.size(), 1); // the switch shows no notice
    }

    void pickers()
    {
        Dialog d;
        d.nextColor = QColor(0x12, 0x34, 0x56);
        d.textColorBtn->click();
        QCOMPARE(d.lastColorTitle, QString::fromUtf8("选择字体颜色"));
        QCOMPARE(d.textColorEdit->text(), QStringLiteral("#123456"));
        d.nextColor = QColor(1, 2, 3, 0x80);
        d.backgroundColorBtn->click();
        QCOMPARE(d.lastColorTitle, QString::fromUtf8("选择背景颜色"));
        QVERIFY(d.lastOptions.testFlag(QColorDialog::ShowAlphaChannel));
        // The background text carries the alpha in front, 80 here, whereas the text colour above
        // has no alpha part.
        QCOMPARE(d.backgroundColorEdit->text(), QStringLiteral("#80010203"));
        // A cancelled picker changes nothing.
        d.nextColor = QColor();
        d.textColorBtn->click();
        QCOMPARE(d.textColorEdit->text(), QStringLiteral("#123456"));
        d.fontAccepted = true;
        d.nextFont = QFont(QStringLiteral("Serif"), 48);
        d.fontSelectBtn->click();
        QCOMPARE(d.fontEdit->text(), QStringLiteral("Serif | 48"));
        QCOMPARE(d.subtitleFont.pointSize(), 48);
        d.fontAccepted = false;
        // A size different from the accepted 48 makes it visible if a cancelled picker were to
        // change the font.
        d.nextFont = QFont(QStringLiteral("Serif"), 12);
        d.fontSelectBtn->click();
        QCOMPARE(d.subtitleFont.pointSize(), 48);
    }

    // The record comes from the home page's current group; the wall and its nodes
    // from the screen item as it is when the subtitle is sent.
    void fromScreenItemOfCurrentGroup()
    {
        // Constructing the fake makes it the current WallHost. This and the stored record must
        // both precede the Dialog, which takes its group and fields from them when it is created.
        FakeWallHost host;
        host.group = 3;
        SUBTITLE_CONF conf;
        conf.strText = QStringLiteral("Hello");
        conf.nHeight = 60;
        conf.bTransparent = true;
        conf.font = QFont(QStringLiteral("Serif"));
        conf.font.setPixelSize(20); // no point size
        MScreenGroupManage::getInstance()->setSubtitleConf(3, conf);

        CScreenWidget item;
        item.setScreenConf(screen({"127.0.0.5"}, {}, QStringLiteral("1x1"), QStringLiteral("127.0.0.6")));
        Dialog d;
        QCOMPARE(d.nGroupIndex, 3);
        QCOMPARE(d.contentEdit->toPlainText(), QStringLiteral("Hello"));
        QCOMPARE(d.heightSpin->value(), 60);
        QCOMPARE(d.backgroundColorEdit->text(), QString::fromUtf8("透明"));
        // QFont reports a point size of -1 once a pixel size is set; the dialog ends up with 255,
        // and that number is also sent.
        QCOMPARE(d.subtitleFont.pointSize(), 255);
        d.setCScreenWidget(&item);
        QCOMPARE(d.xSpin->maximum(), 3840);
        SCREEN_CONF moved = item.getScreenConf();
        // The id changes after the item was handed to the dialog. Seeing 700002 in the commands
        // proves that the item is read at the time of sending, not when it was set.
        moved.nScreenConf.nSpliceUuid = 700002;
        item.setScreenConf(moved);
        d.sendSubTitleBtn->click();
        settle();
        QCOMPARE(heard(2).size(), 1);
        QVERIFY(heard(2).first().startsWith(QStringLiteral("{SubtitleOsd;700002;0,0,0;1,")));
        QCOMPARE(heard(3).size(), 1);
        QVERIFY(heard(3).first().startsWith(QStringLiteral("{SubtitleOsd;700002;0,0,60;1,")));
        QVERIFY(heard(3).first().endsWith(QStringLiteral(";Hello,#ffffff,255}")));
        // The model keeps its record: the dialog works on a copy.
        QCOMPARE(MScreenGroupManage::getInstance()->getSubtitleConf(3).bVisible, false);
    }

    // The value is written as plain hex without padding: 0x00000000 becomes "#0", and an alpha of
    // 0x0f loses its leading zero, giving seven digits.
    void argbText_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("text");
        QTest::newRow("opaque blue") << QColor(Qt::blue) << "#ff0000ff";
        QTest::newRow("transparent black has no leading zeros") << QColor(0, 0, 0, 0) << "#0";
        QTest::newRow("half red") << QColor(255, 0, 0, 0x0f) << "#fff0000";
    }
    void argbText()
    {
        QFETCH(QColor, color);
        QFETCH(QString, text);
        QCOMPARE(MSubTitleDialog::argbText(color), text);
    }
};

VELKORA_ISOLATED_TEST_MAIN(TestSubtitle)
#include "tst_subtitle.moc"
