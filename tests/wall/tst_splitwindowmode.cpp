/*
 * Drives the split window layout dialog through its own buttons, boxes and name field, then
 * compares what it shows and what it stores in the INI file. The dialog loads its names and
 * layouts while it is being constructed, so a test fills the file first and builds the dialog
 * afterwards. A subclass collects the messages, and a counting peer shows whether a save was
 * announced. The last test feeds layout texts straight to the preview widget. As the file path is
 * relative, all of this happens in a temporary directory.
 */
#include <QtTest>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include "iniarray.h"
#include "splitwindowmodedialog.h"
#include "splitwindowmodewidget.h"

namespace {

const QString kFile = QStringLiteral("config/PageScreenModeConfig.dat");
// Names and layouts are two separate arrays matched by position: entry n of each belongs to layout
// button n. They can differ in length.
const QString kNames = QStringLiteral("SplitWindowModeLayoutName");
const QString kModes = QStringLiteral("SplitWindowModeLayout");

// Records notices and the closing message instead of showing them.
class Dialog : public SplitWindowModeDialog
{
public:
    QStringList notices;
    QStringList messages;

    // The layout buttons share one list with the set, save and modify buttons, so i counts from
    // FirstLayoutBut and runs from 0 to LayoutButCount - 1.
    QPushButton *layoutBut(int i) const { return buttons.at(FirstLayoutBut + i); }
    // The layout travels with the button as a dynamic property, apart from the visible name. A
    // button without the property would give an empty string.
    QString mode(int i) const { return layoutBut(i)->property("LayoutMode").toString(); }
    QStringList texts() const
    {
        QStringList out;
        for (int i = 0; i < LayoutButCount; ++i)
            out << layoutBut(i)->text();
        return out;
    }
    QStringList modes() const
    {
        QStringList out;
        for (int i = 0; i < LayoutButCount; ++i)
            out << mode(i);
        return out;
    }
    // Counting, rather than asking for the checked button, lets a test tell "none" from "exactly
    // one".
    int checkedCount() const
    {
        int n = 0;
        for (int i = 0; i < LayoutButCount; ++i)
            n += layoutBut(i)->isChecked() ? 1 : 0;
        return n;
    }

protected:
    // The kind is put in front of the text, so one comparison covers both: "1:" plus the message
    // for a notice of kind 1.
    void showNotice(const QString &text, int kind) override { notices << QString::number(kind) + ":" + text; }
    void showSavedMessage(const QString &text) override { messages << text; }
};

// Stands in for the other party that is told about new layout names, and counts the calls.
class Peer : public SplitWindowModePeer
{
public:
    int refreshed = 0;
    void refreshLayoutNames() override { ++refreshed; }
};

// The settings object ends with the function, which writes its changes out before a dialog is
// built on the file.
void writeArray(const QString &array, const QString &key, const QStringList &values)
{
    QSettings s(kFile, QSettings::IniFormat);
    IniArray::rewrite(s, array, key, values);
}

QStringList readArray(const QString &array, const QString &key)
{
    QSettings s(kFile, QSettings::IniFormat);
    return IniArray::read(s, array, key);
}

// Both default lists are repeated here as expectations and used for every place the file does not
// fill.
const QStringList kDefaultNames{QStringLiteral("布局一"), QStringLiteral("布局二"), QStringLiteral("布局三"),
                                QStringLiteral("布局四")};
const QStringList kDefaultModes{QStringLiteral("1x1"), QStringLiteral("2x2"), QStringLiteral("3x3"),
                                QStringLiteral("4x4")};

} // namespace

class TestSplitWindowMode : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Has to succeed before init() runs for the first time, since that removes the config folder
    // of whatever directory is current.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void init() { QDir(QStringLiteral("config")).removeRecursively(); }

    void firstRunShowsDefaults()
    {
        Dialog d;
        QCOMPARE(d.texts(), kDefaultNames);
        QCOMPARE(d.modes(), kDefaultModes);
        QVERIFY(d.layoutBut(0)->isChecked());
        QCOMPARE(d.checkedCount(), 1);
        QCOMPARE(d.spinBoxes.at(0)->value(), 1);
        QCOMPARE(d.spinBoxes.at(1)->value(), 1);
        QCOMPARE(d.preview->layoutMode(), QStringLiteral("1x1"));
        QCOMPARE(d.spinBoxes.at(0)->maximum(), 8);
        // A minimum of 0 is needed for layouts such as "0x3", which a box starting at 1 could
        // neither show nor set.
        QCOMPARE(d.spinBoxes.at(1)->minimum(), 0);
    }

    // Stored arrays: at most four entries are taken in order; more than four leave
    // that array and the ones after it at their defaults and check no button.
    void loadArrays_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("modes");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("shownModes");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        // Each array fills only as many places as it has entries: names 3 and 4 and layouts 2 to 4
        // stay at their defaults. The boxes show 2 and 3 from the "2x3" of the first button.
        QTest::newRow("two names, one layout") << QStringList{"A", "B"} << QStringList{"2x3"}
                                               << QStringList{"A", "B", kDefaultNames.at(2), kDefaultNames.at(3)}
                                               << QStringList{"2x3", "2x2", "3x3", "4x4"} << true << 2 << 3;
        QTest::newRow("four of each") << QStringList{"A", "B", "C", "D"} << QStringList{"1x2", "2x1", "0x3", "8x8"}
                                      << QStringList{"A", "B", "C", "D"} << QStringList{"1x2", "2x1", "0x3", "8x8"}
                                      << true << 1 << 2;
        // Names are read before layouts, so too many names end the loading early and even the
        // valid "1x2" is not taken. With no button checked the boxes stay at 0.
        QTest::newRow("five names: all defaults") << QStringList{"A", "B", "C", "D", "E"} << QStringList{"1x2"}
                                                  << kDefaultNames << kDefaultModes << false << 0 << 0;
        // The other way round, the name "A" has already been taken when the layouts turn out to be
        // too many, so it stays.
        QTest::newRow("five layouts: names taken, layouts default")
            << QStringList{"A"} << QStringList{"1x2", "1x2", "1x2", "1x2", "1x2"}
            << QStringList{"A", kDefaultNames.at(1), kDefaultNames.at(2), kDefaultNames.at(3)} << kDefaultModes << false
            << 0 << 0;
        // A text without 'x' is all rows. It is kept as it stands on the button, and the columns
        // box shows 0.
        QTest::newRow("layout without columns") << QStringList() << QStringList{"3"} << kDefaultNames
                                                << QStringList{"3", "2x2", "3x3", "4x4"} << true << 3 << 0;
    }
    void loadArrays()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, modes);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, shownModes);
        QFETCH(bool, checked);
        QFETCH(int, rows);
        QFETCH(int, cols);
        writeArray(kNames, QStringLiteral("LayoutName"), names);
        writeArray(kModes, QStringLiteral("LayoutMode"), modes);
        Dialog d;
        QCOMPARE(d.texts(), texts);
        QCOMPARE(d.modes(), shownModes);
        QCOMPARE(d.checkedCount(), checked ? 1 : 0);
        QCOMPARE(d.layoutBut(0)->isChecked(), checked);
        QCOMPARE(d.spinBoxes.at(0)->value(), rows);
        QCOMPARE(d.spinBoxes.at(1)->value(), cols);
    }

    void layoutButtonFillsBoxesAndPreview()
    {
        Dialog d;
        d.layoutBut(2)->click();
        QVERIFY(d.layoutBut(2)->isChecked());
        // The layout buttons exclude each other: checking the third one releases the first.
        QVERIFY(!d.layoutBut(0)->isChecked());
        QCOMPARE(d.spinBoxes.at(0)->value(), 3);
        QCOMPARE(d.spinBoxes.at(1)->value(), 3);
        QCOMPARE(d.preview->layoutMode(), QStringLiteral("3x3"));
    }

    // "设置" takes the boxes as they are, 0 included, and the value survives a save
    // and the next opening.
    void setZeroRowsIsStored()
    {
        Peer peer;
        Peers<SplitWindowModePeer>::set(&peer);
        {
            // The inner scope closes this dialog before the file is read again, so the later
            // checks and the second dialog depend on stored values only.
            Dialog d;
            d.layoutBut(1)->click();
            d.spinBoxes.at(0)->setValue(0);
            d.spinBoxes.at(1)->setValue(3);
            // Takes both boxes into the checked button and the preview: with 0 and 3 the second
            // button changes from "2x2" to "0x3".
            d.buttons.at(SplitWindowModeDialog::SetBut)->click();
            QCOMPARE(d.mode(1), QStringLiteral("0x3"));
            QCOMPARE(d.preview->layoutMode(), QStringLiteral("0x3"));
            d.buttons.at(SplitWindowModeDialog::SaveBut)->click();
            QCOMPARE(d.messages, QStringList{QStringLiteral("保存配置成功!")});
        }
        // The registry was given the address of a local object, so it has to be taken out before
        // this function ends.
        Peers<SplitWindowModePeer>::remove(&peer);
        QCOMPARE(peer.refreshed, 1);
        // The save writes all four layouts, including the three that were not touched.
        QCOMPARE(readArray(kModes, QStringLiteral("LayoutMode")), (QStringList{"1x1", "0x3", "3x3", "4x4"}));
        Dialog again;
        again.layoutBut(1)->click();
        QCOMPARE(again.spinBoxes.at(0)->value(), 0);
        QCOMPARE(again.spinBoxes.at(1)->value(), 3);
    }

    void setWithoutCheckedButtonDoesNothing()
    {
        // Five names are one too many, which is how these tests get a dialog with no button
        // checked.
        writeArray(kNames, QStringLiteral("LayoutName"), {"A", "B", "C", "D", "E"});
        Dialog d;
        d.spinBoxes.at(0)->setValue(5);
        d.buttons.at(SplitWindowModeDialog::SetBut)->click();
        QCOMPARE(d.modes(), kDefaultModes);
        // Setting without a selection is silently ignored, whereas renaming in the same state
        // gives a notice.
        QVERIFY(d.notices.isEmpty());
    }

    // The expected notice starts with its kind, as recorded by Dialog::showNotice; an empty one
    // means that none may appear. Each refusal has to leave the button's old name in place.
    void rename_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notice");
        QTest::newRow("accepted, trimmed") << true << "  Hall  "
                                           << "Hall"
                                           << "";
        QTest::newRow("empty") << true << "" << kDefaultNames.at(0) << "1:布局名称不能为空!";
        // Blanks are trimmed before the test for emptiness, so they get the same notice as an
        // empty field.
        QTest::newRow("blanks") << true << "   " << kDefaultNames.at(0) << "1:布局名称不能为空!";
        // The limit is what the button can display, not a number of characters. The row relies on
        // 26 capitals being too wide while "Hall" fits.
        QTest::newRow("wider than the button")
            << true << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << kDefaultNames.at(0) << "1:名称超出显示长度!";
        QTest::newRow("no layout selected") << false << "Hall" << kDefaultNames.at(0) << "1:请选中要修改的布局!";
    }
    void rename()
    {
        QFETCH(bool, checked);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, notice);
        // The names written here never show up: being five, they are rejected, and button 0 keeps
        // its default name.
        if (!checked)
            writeArray(kNames, QStringLiteral("LayoutName"), {"a", "b", "c", "d", "e"});
        Dialog d;
        QCOMPARE(d.checkedCount(), checked ? 1 : 0);
        d.nameEdit->setText(name);
        d.buttons.at(SplitWindowModeDialog::ModifyBut)->click();
        QCOMPARE(d.layoutBut(0)->text(), text);
        QCOMPARE(d.notices, notice.isEmpty() ? QStringList() : QStringList{notice});
    }

    // The save rewrites only its two arrays, always with four entries each.
    void saveLeavesOtherArraysAlone()
    {
        {
            QSettings s(kFile, QSettings::IniFormat);
            IniArray::rewrite(s, QStringLiteral("ScreenMode"), QStringLiteral("screenModeData"), {"1,1,2x2;"});
            IniArray::rewrite(s, QStringLiteral("SplitWindowMode"), QStringLiteral("splitWindowModeData"),
                              {"1,1,3x3;", "2,1,1x1;"});
            // Only three names are stored, so the save has to add the fourth from the defaults to
            // reach its fixed length of four.
            IniArray::rewrite(s, kNames, QStringLiteral("LayoutName"), {"A", "B", "C"});
            s.setValue(QStringLiteral("Other/key"), QStringLiteral("kept"));
        }
        {
            Dialog d;
            d.nameEdit->setText(QStringLiteral("Big"));
            d.buttons.at(SplitWindowModeDialog::ModifyBut)->click();
            d.buttons.at(SplitWindowModeDialog::SaveBut)->click();
        }
        QCOMPARE(readArray(kNames, QStringLiteral("LayoutName")), (QStringList{"Big", "B", "C", kDefaultNames.at(3)}));
        QCOMPARE(readArray(kModes, QStringLiteral("LayoutMode")), kDefaultModes);
        QSettings s(kFile, QSettings::IniFormat);
        // The size keys are read directly because IniArray::read returns just the values.
        QCOMPARE(s.value(kNames + "/size").toInt(), 4);
        QCOMPARE(s.value(kModes + "/size").toInt(), 4);
        QCOMPARE(IniArray::read(s, QStringLiteral("ScreenMode"), QStringLiteral("screenModeData")),
                 QStringList{"1,1,2x2;"});
        QCOMPARE(IniArray::read(s, QStringLiteral("SplitWindowMode"), QStringLiteral("splitWindowModeData")),
                 (QStringList{"1,1,3x3;", "2,1,1x1;"}));
        QCOMPARE(s.value(QStringLiteral("Other/key")).toString(), QStringLiteral("kept"));
    }

    // A save that cannot write the file says so instead of "saved".
    void failedSaveIsNoSuccess()
    {
        Dialog d;
        // No file can be written under a name that a folder already holds, so the save fails at
        // the file itself.
        QVERIFY(QDir().mkpath(kFile)); // a folder where the file should be
        d.buttons.at(SplitWindowModeDialog::SaveBut)->click();
        QVERIFY(d.messages.isEmpty());
        QCOMPARE(d.notices, QStringList{QStringLiteral("1:保存配置失败!")});
        // rmdir removes only an empty folder, so its success also shows that nothing was put
        // inside.
        QVERIFY(QDir().rmdir(kFile));
    }

    void rowsColumnsOfLayoutText_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::newRow("2x3") << "2x3" << 2 << 3;
        QTest::newRow("0x3") << "0x3" << 0 << 3;
        QTest::newRow("no x") << "4" << 4 << 0;
        QTest::newRow("empty") << "" << 0 << 0;
        // The column text "12345" is cut to "123" before it is converted, and 1 x 123 is below the
        // limit, so 123 stands.
        QTest::newRow("columns cut at three characters") << "1x12345" << 1 << 123;
        // A layout text from the file drawn in the preview: at most a wall's 300 windows.
        QTest::newRow("2000000000 rows") << "2000000000x2" << 300 << 1;
        // Rows are limited to 300 first, then columns to what is left of 300 windows: 300 / 9
        // gives 33, or 297 windows in all. In the row above, 300 rows leave room for one column.
        QTest::newRow("rows first, then columns") << "9x999" << 9 << 33;
    }
    void rowsColumnsOfLayoutText()
    {
        QFETCH(QString, mode);
        QFETCH(int, rows);
        QFETCH(int, cols);
        // No row expects -1, so an output that rowsColumns failed to set would show.
        int r = -1;
        int c = -1;
        SplitWindowModeWidget::rowsColumns(mode, &r, &c);
        QCOMPARE(r, rows);
        QCOMPARE(c, cols);
        // Drawing any layout, 0 rows or columns included, must not divide by zero.
        SplitWindowModeWidget w;
        w.resize(200, 100);
        w.setLayoutMode(mode);
        QImage target(200, 100, QImage::Format_ARGB32);
        // render() runs the paint code without a window on screen. The pixels are not compared;
        // getting through is the test.
        w.render(&target);
    }
};

// Widgets need a full QApplication, which this macro creates, so unlike plain parser tests these
// need a working GUI platform.
QTEST_MAIN(TestSplitWindowMode)
#include "tst_splitwindowmode.moc"
