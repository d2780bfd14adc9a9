// Files of the console far larger than anything it can use, as a damaged disk or a
// crafted archive leaves them: a peripheral table file of hundreds of thousands of
// lines, a scene tour file of thousands of entries. Each is read as far as the
// table or the scene model reaches, with one log line for the rest.
#include "msencemanage.h"
#include "peripheralcontrolwidget.h"
#include "peripheraltableview.h"
#include "scenepollfile.h"

#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QStringList g_lines;
QtMessageHandler g_previous = nullptr;
void keepLines(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    g_lines << text;
    if (g_previous && type != QtDebugMsg && type != QtWarningMsg)
        g_previous(type, context, text);
}

int linesWith(const QString &part)
{
    int n = 0;
    for (const QString &line : qAsConst(g_lines))
        n += line.contains(part) ? 1 : 0;
    return n;
}

// The scene model as a test may build it.
class SceneModel : public MSenceManage
{
};
} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void peripheralTableStopsAtItsRows_data();
    void peripheralTableStopsAtItsRows();
    void scenePollFileStopsAtTheModel();

private:
    QTemporaryDir m_dir;
};

void TestHostileFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(QDir().mkpath(QStringLiteral("config")));
    g_previous = qInstallMessageHandler(keepLines);
}

void TestHostileFiles::init()
{
    g_lines.clear();
}

void TestHostileFiles::peripheralTableStopsAtItsRows_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("warnings");
    QTest::newRow("a table as saved") << PeripheralTableView::kRowCount << 0;
    QTest::newRow("300,000 lines") << 300000 << 1;
}

void TestHostileFiles::peripheralTableStopsAtItsRows()
{
    QFETCH(int, lines);
    QFETCH(int, warnings);
    QByteArray text = "No,IP,Format,Command,Note,\n";
    text.reserve(lines * 40);
    for (int i = 1; i <= lines; ++i)
        text += QByteArray::number(i) + ",10.0.0." + QByteArray::number(i % 250) + ",HEX,AA BB," + "n"
                + QByteArray::number(i) + ",\n";
    {
        QFile file(QStringLiteral("config/RS232表格.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(text), qint64(text.size()));
    }
    Rs232ControlWidget page;
    page.loadTableData();
    QStandardItemModel *model = page.tableView()->tableModel();
    QCOMPARE(model->rowCount(), PeripheralTableView::kRowCount);
    QCOMPARE(model->item(0, 4)->text(), QStringLiteral("n1"));
    QCOMPARE(model->item(PeripheralTableView::kRowCount - 1, 4)->text(),
             QStringLiteral("n%1").arg(PeripheralTableView::kRowCount));
    QCOMPARE(linesWith(QStringLiteral("the rest is not read")), warnings);
}

// Entries of 300 scenes for 100 groups: the model holds 34 groups of 128 scenes, and
// that is what is read, with one line for the entries and one for what was left,
// in place of a line per scene.
void TestHostileFiles::scenePollFileStopsAtTheModel()
{
    const QString path = m_dir.filePath(QStringLiteral("poll.dat"));
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.beginWriteArray(QStringLiteral("SencePollConfig"));
        for (int entry = 0; entry < 100; ++entry) {
            QStringList scenes;
            for (int id = 1; id <= 300; ++id)
                scenes << QStringLiteral("%1#s%1#2#p#1#%2#%3").arg(id).arg(5 + entry).arg(entry + 1);
            settings.setArrayIndex(entry);
            settings.setValue(QStringLiteral("SenceData"), scenes.join(QLatin1Char(';')));
        }
        settings.endArray();
    }
    SceneModel model;
    QSettings settings(path, QSettings::IniFormat);
    ScenePollFile::read(settings, model);
    for (int group = MSenceManage::MinGroup; group <= MSenceManage::MaxGroup; ++group) {
        const QList<SENCE_CONF> scenes = model.getPlanScenes(group);
        QCOMPARE(scenes.size(), MSenceManage::MaxScene);
        QCOMPARE(scenes.last().id, MSenceManage::MaxScene);
        QCOMPARE(scenes.first().pollInterval, 5 + group - 1);
    }
    QVERIFY(model.getPlanScenes(MSenceManage::MaxGroup + 1).isEmpty());
    QCOMPARE(g_lines.size(), 2);
    QCOMPARE(linesWith(QStringLiteral("the rest is not read")), 1);
}

QTEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
