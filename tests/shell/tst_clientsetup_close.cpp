// An import followed by a close: every file the import restored keeps the imported
// bytes, though the close writes the files it keeps in memory.
#include <QtTest>
#include <QPushButton>
#include <QSettings>

#include <QtGui/private/qzipreader_p.h>

#include "clientsetupdialog.h"
#include "cusermanage.h"
#include "iniarray.h"
#include "mainwindow.h"
#include "msencemanage.h"
#include "msubcardmanage.h"
#include "screengroupmanagementwidget.h"
#include "subcardconf.h"
#include "wallgroupsfile.h"

namespace {

// Stands in for the file chooser: the dialog gets the path held in importAnswer, so the import
// runs without a user. The answer has to be set before the button that asks for it is clicked.
class PagesSetup : public ClientSetupDialog
{
public:
    QString importAnswer;

protected:
    QString getImportFileName() override { return importAnswer; }
};

// Creates the parent folder first, so the first write into config/ works in an empty directory. A
// QVERIFY that fails here returns from this helper only; the test is marked failed but its body
// goes on.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The marker for a file that can't be opened keeps a deleted file distinct from an empty one when
// bytes are compared.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeArray(const QString &file, const QString &array, const QString &key, const QStringList &values)
{
    // The QSettings object is local, so its destructor writes pending changes to disk before the
    // helper returns. Two calls on the same file therefore add up, each with its own array.
    QSettings s(file, QSettings::IniFormat);
    IniArray::rewrite(s, array, key, values);
}

User_Info administrator()
{
    User_Info user;
    user.nUserId = 1;
    user.nGroup = 0;
    return user;
}

} // namespace

// The current directory is moved into m_dir, so the relative config/ paths in the test resolve
// there, and the folder is removed when the test object is destroyed.
class TestClientSetupClose : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // QSettings::setPath has no effect on QSettings objects that already exist, so it comes
        // before the window and dialog are built.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
        CUserManage::getInstance()->setLoggedInUser(administrator());
    }

    // After an import the close once wrote the pre-import scene previews ("[SenceConfig]
    // size=0") and the pre-import node numbers merged with the imported ones back over
    // the restored files.
    void closeKeepsImportedFiles()
    {
        // The settings as a backup holds them.
        writeArray(QStringLiteral("config/PageScreenModeConfig.dat"), QStringLiteral("InputSourceMap"),
                   QStringLiteral("InputSourceMapData"), {QStringLiteral("uuid-a,1"), QStringLiteral("uuid-b,2")});
        writeArray(QStringLiteral("config/PageScreenModeConfig.dat"), QStringLiteral("OutIpMapId"),
                   QStringLiteral("OutIpMapIdData"), {QStringLiteral("127.0.0.5,1")});
        // The layout the home page chooses for the shown group when it is refreshed.
        writeArray(QStringLiteral("config/PageScreenModeConfig.dat"), QStringLiteral("SplitWindowMode"),
                   QStringLiteral("splitWindowModeData"), {QStringLiteral("1,1,1x1;")});
        writeArray(QStringLiteral("config/PreviewSence_Config.dat"), QStringLiteral("SenceConfig"),
                   QStringLiteral("SenceData"), {QStringLiteral("1$3$a#b"), QStringLiteral("2$5$c")});
        writeArray(QStringLiteral("config/inputOutput_Config.dat"), QStringLiteral("InputTable"),
                   QStringLiteral("RowData"), {QStringLiteral("enc-a;;127.0.0.3;离线;;v1;master\n(已同步);uuid-a;0")});
        WallGroupsFile::writeTo(QStringLiteral("config/ScreenGroupManagement_Config.dat"),
                                {{2, {QStringLiteral("2;1;Imported;1;1;1920;1080;600077;")}}});
        // Written as raw text, not through QSettings. The quotes around "1,enc-a," matter:
        // QSettings reads an unquoted value with commas as a string list.
        writeFile(QStringLiteral("config/Local_Config.dat"),
                  "[Order]\n1\\groupIndex=1\nsize=1\n\n[InputGroup1]\n"
                  "Name=Lobby\nIndex=1\n1\\cardIndex=\"1,enc-a,\"\nsize=1\n");
        writeFile(QStringLiteral("config/App_Config.dat"), "[Login]\ntype=1\n");
        writeArray(QStringLiteral("config/SencePoll_Config.dat"), QStringLiteral("SencePollConfig"),
                   QStringLiteral("SenceData"), {QStringLiteral("1$3$15$1")});
        writeFile(QStringLiteral("config/save_Config.dat"), "[LockScreen]\nlock=0\n");
        writeFile(QStringLiteral("config/UpgradeFilePath.dat"), "[Path]\nfile=/tmp/map.jpg\n");
        for (const char *table : {"RS232", "IO", "IR"})
            writeFile(QStringLiteral("config/%1表格.csv").arg(QLatin1String(table)), "名称,命令,\nA,1,\n");

        // Built only after the files above are in place, so whatever it reads from them at start
        // is the prepared content.
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy finished(&w, &MainWindow::closeFinished);
        // The client's own writing of those settings is the backup.
        QVERIFY(ScreenGroupManagementWidget::getInstance()->saveAllConfig().isEmpty());
        const QString archive = m_dir.filePath(QStringLiteral("backup.zip"));
        QVERIFY(ClientSetupDialog::exportConfig(QStringLiteral("config"), archive));
        QZipReader reader(archive);
        QMap<QString, QByteArray> imported;
        // The entry paths serve as map keys and are later appended to "config/", so the archive
        // has to hold bare file names without a folder prefix.
        for (const QZipReader::FileInfo &e : reader.fileInfoList())
            imported.insert(e.filePath, reader.fileData(e.filePath));
        // Every settings file but the accounts (restored only with this installation's key).
        QStringList expected = ClientSetupDialog::settingsFileNames();
        expected.removeAll(QStringLiteral("User_Config.dat"));
        expected.sort();
        QStringList names = imported.keys();
        names.sort();
        // With both lists sorted, this catches a file left out of the archive as well as one too
        // many.
        QCOMPARE(names, expected);

        // This session goes on: other node numbers and previews, saved as it goes.
        SUB_CARD_CONF card;
        card.uuid = QStringLiteral("uuid-later");
        card.nIndexCard = 9;
        // These values go into the managers' memory first, and the saveAllConfig() call below is
        // what brings them to disk. The two files written by hand come after that save, so it
        // can't replace them.
        MSubCardManage::getInstance()->setInputSourceMap(card);
        MSubCardManage::getInstance()->setOutIpMapId(QStringLiteral("127.0.0.9"), 4);
        SENCE_CONF scene;
        scene.id = 7;
        scene.nIndexScreenGroup = 3;
        scene.previewList = QStringList{QStringLiteral("later")};
        MSenceManage::getInstance()->setPreviewScene(3, scene);
        QVERIFY(ScreenGroupManagementWidget::getInstance()->saveAllConfig().isEmpty());
        writeFile(QStringLiteral("config/Local_Config.dat"), "[Order]\nsize=0\n");
        writeFile(QStringLiteral("config/App_Config.dat"), "[Login]\ntype=0\n");
        QStringList changed;
        for (auto it = imported.cbegin(); it != imported.cend(); ++it) {
            if (readFile(QStringLiteral("config/") + it.key()) != it.value())
                changed << it.key();
        }
        // Proves that the files on disk really differ from the archive before the import. Without
        // it, an import that did nothing could still pass the comparisons below.
        QVERIFY2(changed.contains(QStringLiteral("PreviewSence_Config.dat"))
                     && changed.contains(QStringLiteral("PageScreenModeConfig.dat")),
                 qPrintable(changed.join(',')));

        PagesSetup dialog;
        dialog.importAnswer = archive;
        dialog.buttons().at(0)->click();
        dialog.buttons().at(1)->click();
        // Checked straight after the clicks, so the import must be complete when click() returns.
        // A failure here points to the import, one after closeSoftware() to the close.
        for (auto it = imported.cbegin(); it != imported.cend(); ++it)
            QCOMPARE(readFile(QStringLiteral("config/") + it.key()), it.value());

        w.closeSoftware();
        // Runs the event loop until closeFinished has been counted once, for at most 30 seconds,
        // so the files are not read while the close is still under way.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        // Collects every differing file with both contents instead of stopping at the first, so
        // one run shows all that the close overwrote.
        QStringList lost;
        for (auto it = imported.cbegin(); it != imported.cend(); ++it) {
            const QByteArray now = readFile(QStringLiteral("config/") + it.key());
            if (now != it.value())
                lost << it.key() + QStringLiteral(":\n") + QString::fromUtf8(now) + QStringLiteral("\nimported:\n")
                            + QString::fromUtf8(it.value());
        }
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QStringLiteral("\n----\n"))));
    }
};

QTEST_MAIN(TestClientSetupClose)
#include "tst_clientsetup_close.moc"
