#include <QtTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTranslator>

#include <QtGui/private/qzipreader_p.h>
#include <QtGui/private/qzipwriter_p.h>

#include "clientsetupdialog.h"
#include "cusermanage.h"
#include "fhelper.h"
#include "my_warning.h"
#include "passwordcipher.h"
#include "resources.h"
#include "ziptestdata.h"

namespace {

enum { Browse = 0, Import = 1, Export = 2, Chinese = 3, English = 4 };

// The dialog with its file dialogs answered from a script and the page calls counted.
class ScriptedSetup : public ClientSetupDialog
{
public:
    using ClientSetupDialog::ClientSetupDialog;
    QStringList importAnswers;
    QString exportAnswer;
    QString proposed;
    int reloads = 0;
    int saves = 0;
    int savesBeforeAsking = -1;
    int asked = 0;
    QStringList unsaved; // what the save before an export reports
    // Run at the pause of that name ("browse", "reload", "save", "export"): the
    // operator's other work, which may take the dialog away.
    QString pauseName;
    std::function<void()> duringPause;

protected:
    QString getImportFileName() override
    {
        const QString answer = importAnswers.isEmpty() ? QString() : importAnswers.takeFirst();
        pause(QStringLiteral("browse"));
        return answer;
    }
    QString getExportFileName(const QString &proposedName) override
    {
        proposed = proposedName;
        savesBeforeAsking = saves;
        ++asked;
        const QString answer = exportAnswer;
        pause(QStringLiteral("export"));
        return answer;
    }
    void reloadPagesAfterImport() override
    {
        ++reloads;
        pause(QStringLiteral("reload"));
    }
    QStringList saveConfigBeforeExport() override
    {
        ++saves;
        const QStringList result = unsaved;
        pause(QStringLiteral("save"));
        return result;
    }

private:
    void pause(const QString &name)
    {
        if (name == pauseName && duringPause)
            duringPause();
    }
};

QString noticeText(QWidget *dialog)
{
    const auto notices = dialog->findChildren<My_Warning *>();
    return notices.isEmpty() ? QString() : notices.first()->label()->text();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QStringList entriesOf(const QString &zipPath)
{
    QZipReader reader(zipPath);
    QStringList names;
    for (const QZipReader::FileInfo &e : reader.fileInfoList())
        names << e.filePath;
    names.sort();
    return names;
}

using ZipTestData::zipOf;

QStringList fileNamesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

} // namespace

class TestClientSetup : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    void writeConfig()
    {
        QDir(QStringLiteral("config")).removeRecursively();
        writeFile(QStringLiteral("config/App_Config.dat"), "[Login]\ntype=1\n");
        writeFile(QStringLiteral("config/inputOutput_Config.dat"), "[InputTable]\nsize=0\n");
        writeFile(QStringLiteral("config/RS232表格.csv"), "名称,\n");
        writeFile(QStringLiteral("config/sub/deep.dat"), "deep");
    }

    // Presses a button and returns the notice it raised (waiting for it to leave
    // again, since the process shows one notice at a time).
    QString press(ClientSetupDialog &dialog, int button)
    {
        dialog.buttons().at(button)->click();
        const QString text = noticeText(&dialog);
        if (!text.isEmpty()) {
            QElapsedTimer t;
            t.start();
            while (!noticeText(&dialog).isEmpty() && t.elapsed() < 5000)
                QTest::qWait(50);
        }
        return text;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // The language choice of the user running the tests stays out of them.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
        initKitResources();
    }

    void init() { writeConfig(); }

    void buildsBlocksByLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Chinese") << 0;
        QTest::newRow("English") << 1;
    }
    void buildsBlocksByLanguage()
    {
        QFETCH(int, language);
        FHelper::nLanguage = language;
        ScriptedSetup dialog;
        FHelper::nLanguage = 0;
        QCOMPARE(dialog.labels().size(), 7);
        QCOMPARE(dialog.buttons().size(), 5);
        QCOMPARE(dialog.labels().at(6)->text(), QStringLiteral("客户端版本:V1.0.1.0"));
        QCOMPARE(dialog.buttons().at(Chinese)->isChecked(), language == 0);
        QCOMPARE(dialog.buttons().at(English)->isChecked(), language == 1);
        QCOMPARE(dialog.buttons().at(Export)->size(), language ? QSize(180, 35) : QSize(85, 35));
        QCOMPARE(dialog.buttons().at(Chinese)->size(), language ? QSize(160, 35) : QSize(85, 35));
        QCOMPARE(dialog.pathEdit()->size(), QSize(550, 35));
        dialog.show();
        QCOMPARE(dialog.size(), QSize(950, 620));
    }

    // Under the application's style sheet the sizes the dialog fixes still hold, and
    // the chosen language's button stands out from the other one.
    void styledSizesAndCheckedLook_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Chinese") << 0;
        QTest::newRow("English") << 1;
    }
    void styledSizesAndCheckedLook()
    {
        QFETCH(int, language);
        const QString before = qApp->styleSheet();
        FHelper::SetSkin(QStringLiteral(VELKORA_SOURCE_DIR "/style/qss/Velkora.qss"));
        QVERIFY(!qApp->styleSheet().isEmpty());
        FHelper::nLanguage = language;
        ScriptedSetup dialog;
        FHelper::nLanguage = 0;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        const QList<QSize> sizes = language ? QList<QSize>{{85, 35}, {85, 35}, {180, 35}, {160, 35}, {85, 35}}
                                            : QList<QSize>{{85, 35}, {85, 35}, {85, 35}, {85, 35}, {85, 35}};
        for (int i = 0; i < sizes.size(); ++i)
            QCOMPARE(dialog.buttons().at(i)->size(), sizes.at(i));
        QCOMPARE(dialog.pathEdit()->size(), QSize(550, 35));
        for (QLabel *label : dialog.labels())
            QCOMPARE(label->height(), 35);
        QCOMPARE(dialog.size(), QSize(950, 620));

        // The face just inside the border, where no text is drawn.
        auto face = [](QPushButton *button) { return button->grab().toImage().pixelColor(3, 3); };
        QPushButton *chosen = dialog.buttons().at(language ? English : Chinese);
        QPushButton *other = dialog.buttons().at(language ? Chinese : English);
        QVERIFY(chosen->isChecked());
        const QColor checkedFace = face(chosen);
        const QColor plainFace = face(other);
        QVERIFY2(qAbs(checkedFace.lightness() - plainFace.lightness()) > 60,
                 qPrintable(checkedFace.name() + QStringLiteral(" vs ") + plainFace.name()));
        QCOMPARE(face(dialog.buttons().at(Browse)), plainFace);
        // The look follows the choice.
        press(dialog, language ? Chinese : English);
        QVERIFY(other->isChecked());
        QCOMPARE(face(other), checkedFace);
        QCOMPARE(face(chosen), plainFace);

        qApp->setStyleSheet(before);
    }

    // Export, change the folder, import: the archive's files come back, files it
    // does not hold stay, and the pages reload once.
    void exportThenImportRestores()
    {
        ScriptedSetup dialog;
        const QString archive = m_dir.filePath(QStringLiteral("backup.zip"));
        dialog.exportAnswer = archive;
        QCOMPARE(press(dialog, Export), QStringLiteral("导出配置文件成功!"));
        QCOMPARE(dialog.saves, 1);
        QCOMPARE(dialog.savesBeforeAsking, 1); // saved before the file is asked for
        QCOMPARE(entriesOf(archive),
                 QStringList({QStringLiteral("App_Config.dat"), QStringLiteral("RS232表格.csv"),
                              QStringLiteral("inputOutput_Config.dat"), QStringLiteral("sub/deep.dat")}));

        writeFile(QStringLiteral("config/App_Config.dat"), "changed");
        QFile::remove(QStringLiteral("config/sub/deep.dat"));
        writeFile(QStringLiteral("config/Local_Config.dat"), "not in the backup");

        dialog.importAnswers = QStringList({archive});
        press(dialog, Browse);
        QCOMPARE(dialog.chosenArchivePath(), archive);
        QCOMPARE(dialog.pathEdit()->text(), archive);
        QCOMPARE(press(dialog, Import), QStringLiteral("导入配置文件成功!"));
        QCOMPARE(dialog.reloads, 1);
        QCOMPARE(readFile(QStringLiteral("config/App_Config.dat")), QByteArray("[Login]\ntype=1\n"));
        QCOMPARE(readFile(QStringLiteral("config/RS232表格.csv")), QByteArray("名称,\n"));
        QCOMPARE(readFile(QStringLiteral("config/Local_Config.dat")), QByteArray("not in the backup"));
        // No settings file of the client: backed up with the folder, never restored.
        QVERIFY(!QFileInfo::exists(QStringLiteral("config/sub/deep.dat")));
    }

    void importFailureChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("archive"); // "<none>": Browse never answered
        QTest::newRow("no file chosen") << QByteArray("<none>");
        QTest::newRow("file gone") << QByteArray("<gone>");
        QTest::newRow("not an archive") << QByteArray("App_Config.dat=overwritten\n");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("cut-off archive") << zipOf({{QStringLiteral("App_Config.dat"), QByteArray(4000, 'x')}}).left(60);
        QTest::newRow("archive without entries") << zipOf({});
        QTest::newRow("only folders") << zipOf({}, {QStringLiteral("sub/")});
        QTest::newRow("only entries outside the folder")
            << zipOf({{QStringLiteral("sub/../../x.dat"), "up"}, {QStringLiteral("a/../../../y.dat"), "up"}});
    }
    void importFailureChangesNothing()
    {
        QFETCH(QByteArray, archive);
        ScriptedSetup dialog;
        const QString path = m_dir.filePath(QStringLiteral("in.zip"));
        QFile::remove(path);
        if (archive != "<none>") {
            if (archive != "<gone>")
                writeFile(path, archive);
            dialog.importAnswers = QStringList({path});
            press(dialog, Browse);
        }
        QCOMPARE(press(dialog, Import), QStringLiteral("导入配置文件失败!"));
        QCOMPARE(dialog.reloads, 0);
        QCOMPARE(readFile(QStringLiteral("config/App_Config.dat")), QByteArray("[Login]\ntype=1\n"));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("App_Config.dat"))));
        QCOMPARE(QDir(QStringLiteral("config")).entryList(QDir::Files).size(), 3);
    }

    // Crafted archives: refused as a whole before anything in the folder changes.
    // Each row is an attack that once crashed the client, blanked a file or was
    // reported as a success.
    void importRefusesHostileArchive_data()
    {
        using namespace ZipTestData;
        QTest::addColumn<QByteArray>("archive");
        const QByteArray good = "[Login]\ntype=9\n";

        QByteArray bomb = zipOf({{"bomb.dat", QByteArray(4096, '\0')}});
        setDeclaredSize(&bomb, "bomb.dat", 3500u * 1024 * 1024);
        QTest::newRow("3.5 GB entry") << bomb;
        QByteArray gig = zipOf({{"App_Config.dat", good}, {"big.dat", QByteArray(4096, '\0')}});
        setDeclaredSize(&gig, "big.dat", 1024u * 1024 * 1024);
        QTest::newRow("1 GB entry") << gig;
        Files many;
        for (int i = 0; i < 20000; ++i)
            many << qMakePair(QStringLiteral("f%1.dat").arg(i), QByteArray("x"));
        QTest::newRow("20000 entries") << zipOf(many);

        // Qt's reader lists these without their "./" or "/", then reads nothing for them.
        QByteArray dot = zipOf({{"__User_Config.dat", "{\"user-list\":[]}"}});
        renameEntry(&dot, "__User_Config.dat", "./User_Config.dat");
        QTest::newRow("./User_Config.dat") << dot;
        QByteArray slash = zipOf({{"_User_Config.dat", "{\"user-list\":[]}"}});
        renameEntry(&slash, "_User_Config.dat", "/User_Config.dat");
        QTest::newRow("/User_Config.dat") << slash;
        const QList<QPair<QByteArray, QByteArray>> climbs{{"__/climb.dat", "../climb.dat"},
                                                          {"sub/__/__/x.dat", "sub/../../x.dat"},
                                                          {"ok/__/in.dat", "ok/../in.dat"},
                                                          {"C_/drive.dat", "C:/drive.dat"},
                                                          {"sub_x.dat", "sub\\x.dat"}};
        for (const auto &c : climbs) {
            QByteArray zip = zipOf({{"App_Config.dat", good}, {QString::fromLatin1(c.first), "bad"}});
            renameEntry(&zip, c.first, c.second);
            QTest::newRow(c.second.constData()) << zip;
        }

        QByteArray shorter = zipOf({{"App_Config.dat", good}});
        setDeclaredSize(&shorter, "App_Config.dat", quint32(good.size() - 1));
        QTest::newRow("declared size smaller than the data") << shorter;
        QByteArray longer = zipOf({{"App_Config.dat", good}});
        setDeclaredSize(&longer, "App_Config.dat", quint32(good.size() + 100));
        QTest::newRow("declared size larger than the data") << longer;
        QByteArray damaged = zipOf({{"App_Config.dat", good}, {"Local_Config.dat", QByteArray(300, 'L')}});
        const int crcAt = damaged.lastIndexOf(QByteArray("PK\x01\x02", 4)) + 16; // checksum of the second
        damaged[crcAt] = char(damaged.at(crcAt) ^ 1);
        QTest::newRow("second entry damaged") << damaged;

        QTest::newRow("only lock files") << zipOf({{"inputOutput_Config.dat.lock", "1234\nVelkora\nhost\n"}});
        QTest::newRow("entry twice") << zipOf({{"App_Config.dat", good}, {"app_config.dat", "other"}});
        QTest::newRow("entry where a folder is") << zipOf({{"App_Config.dat", good}, {"IO表格.csv", "not a folder"}});
    }
    void importRefusesHostileArchive()
    {
        QFETCH(QByteArray, archive);
        writeFile(QStringLiteral("config/User_Config.dat"), "accounts");
        // A folder where a settings file of the client belongs.
        QVERIFY(QDir().mkpath(QStringLiteral("config/IO表格.csv")));
        const QString path = m_dir.filePath(QStringLiteral("hostile.zip"));
        writeFile(path, archive);
        // (False is what makes the dialog show "导入配置文件失败!" and reload nothing.)
        QVERIFY(!ClientSetupDialog::importConfig(path, QStringLiteral("config")));
        QCOMPARE(readFile(QStringLiteral("config/App_Config.dat")), QByteArray("[Login]\ntype=1\n"));
        QCOMPARE(readFile(QStringLiteral("config/User_Config.dat")), QByteArray("accounts"));
        QCOMPARE(readFile(QStringLiteral("config/sub/deep.dat")), QByteArray("deep"));
        QStringList left = QDir(QStringLiteral("config")).entryList(QDir::Files);
        left.sort();
        QCOMPARE(left, QStringList({QStringLiteral("App_Config.dat"), QStringLiteral("RS232表格.csv"),
                                    QStringLiteral("User_Config.dat"), QStringLiteral("inputOutput_Config.dat")}));
        // Nothing landed beside the folder, and no staging folder is left.
        const QStringList beside = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString &name : beside)
            QVERIFY2(!name.startsWith(QLatin1String(".config-import")) && !name.endsWith(QLatin1String(".dat")),
                     qPrintable(name));
    }

    // Lock files and folders in an archive are skipped, and an empty entry never
    // blanks a file that has content; the rest is restored.
    void importSkipsLocksAndEmptyOverContent()
    {
        ScriptedSetup dialog;
        const QString path = m_dir.filePath(QStringLiteral("mixed.zip"));
        writeFile(path, ZipTestData::zipOf({{QStringLiteral("App_Config.dat"), "new"},
                                            {QStringLiteral("inputOutput_Config.dat.lock"), "999999\nVelkora\n\n"},
                                            {QStringLiteral("RS232表格.csv"), QByteArray()},
                                            {QStringLiteral("IR表格.csv"), QByteArray()}},
                                           {QStringLiteral("fresh/")}));
        dialog.importAnswers = QStringList({path});
        press(dialog, Browse);
        QCOMPARE(press(dialog, Import), QStringLiteral("导入配置文件成功!"));
        QCOMPARE(dialog.reloads, 1);
        QCOMPARE(readFile(QStringLiteral("config/App_Config.dat")), QByteArray("new"));
        QCOMPARE(readFile(QStringLiteral("config/RS232表格.csv")), QByteArray("名称,\n"));
        QCOMPARE(readFile(QStringLiteral("config/IR表格.csv")), QByteArray());
        QVERIFY(!QFileInfo::exists(QStringLiteral("config/fresh")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("config/inputOutput_Config.dat.lock")));
    }

    // A file that cannot be written half way puts back the files already replaced.
    void importUndoneWhenAWriteFails()
    {
        // A link into a folder that does not exist: the write through it fails.
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("no/such/folder/x.dat")),
                            QStringLiteral("config/UpgradeFilePath.dat")));
        const QString path = m_dir.filePath(QStringLiteral("blocked.zip"));
        writeFile(path, ZipTestData::zipOf({{QStringLiteral("App_Config.dat"), "new"},
                                            {QStringLiteral("Local_Config.dat"), "created"},
                                            {QStringLiteral("UpgradeFilePath.dat"), "x"}}));
        QVERIFY(!ClientSetupDialog::importConfig(path, QStringLiteral("config")));
        QCOMPARE(readFile(QStringLiteral("config/App_Config.dat")), QByteArray("[Login]\ntype=1\n"));
        QVERIFY(!QFileInfo::exists(QStringLiteral("config/Local_Config.dat")));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("no"))));
        QFile::remove(QStringLiteral("config/UpgradeFilePath.dat"));
    }

    // The import and export take their names from each file's owner: the names the
    // client has always stored under stay the names, in the same order.
    void settingsFileNamesComeFromTheOwners()
    {
        const QStringList expected{"App_Config.dat",
                                   "User_Config.dat",
                                   "PageScreenModeConfig.dat",
                                   "PreviewSence_Config.dat",
                                   "save_Config.dat",
                                   "Local_Config.dat",
                                   "SencePoll_Config.dat",
                                   "RS232表格.csv",
                                   "IO表格.csv",
                                   "IR表格.csv",
                                   "ScreenGroupManagement_Config.dat",
                                   "inputOutput_Config.dat",
                                   "UpgradeFilePath.dat"};
        QCOMPARE(ClientSetupDialog::settingsFileNames(), expected);
    }

    // Only the settings files the client reads are restored: an archive once put up to
    // 4096 files of any name into the folder and called that a success. Each other
    // entry is skipped with a log line; an archive without a settings file is refused
    // and changes nothing.
    void importRestoresOnlySettingsFiles_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("restored"); // empty: refused
        QTest::newRow("settings and strangers")
            << QStringList{"App_Config.dat", "evil.sh", "sub/deep.dat", "提示信息.txt", "SencePoll_Config.dat"}
            << QStringList{"App_Config.dat", "SencePoll_Config.dat"};
        QTest::newRow("a settings name in a sub-folder")
            << QStringList{"x/App_Config.dat", "Local_Config.dat"} << QStringList{"Local_Config.dat"};
        QTest::newRow("name in another case") << QStringList{"APP_CONFIG.DAT"} << QStringList();
        QTest::newRow("only strangers") << QStringList{"a.dat", "b/c.dat", "App_Config.dat.bak"} << QStringList();
        QStringList every = ClientSetupDialog::settingsFileNames();
        every.removeAll(QStringLiteral("User_Config.dat")); // restored only with our key: its own test
        QTest::newRow("every settings file") << every << every;
    }
    void importRestoresOnlySettingsFiles()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, restored);
        QDir(QStringLiteral("config")).removeRecursively();
        writeFile(QStringLiteral("config/App_Config.dat"), "before");
        ZipTestData::Files files;
        for (const QString &name : names)
            files << qMakePair(name, QByteArray("from the archive: ") + name.toUtf8());
        const QString path = m_dir.filePath(QStringLiteral("strangers.zip"));
        writeFile(path, ZipTestData::zipOf(files));

        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) {
                if (text.contains(QLatin1String("entry skipped")))
                    logged << text;
            });
        const QStringList before = QDir(QStringLiteral("config")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        ScriptedSetup dialog;
        dialog.importAnswers = QStringList({path});
        press(dialog, Browse);
        const QString notice = press(dialog, Import);
        qInstallMessageHandler(previous);
        // One line for each entry left out, naming it.
        QStringList strangers = names;
        for (const QString &name : qAsConst(restored))
            strangers.removeAll(name);
        QCOMPARE(logged.size(), strangers.size());
        for (int i = 0; i < strangers.size(); ++i)
            QVERIFY2(logged.at(i).contains(strangers.at(i)), qPrintable(logged.at(i)));
        if (restored.isEmpty()) {
            QCOMPARE(notice, QStringLiteral("导入配置文件失败!"));
            QCOMPARE(dialog.reloads, 0);
            QCOMPARE(QDir(QStringLiteral("config")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
            QCOMPARE(readFile(QStringLiteral("config/App_Config.dat")), QByteArray("before"));
            return;
        }
        QCOMPARE(notice, QStringLiteral("导入配置文件成功!"));
        QStringList expected = restored;
        if (!expected.contains(QStringLiteral("App_Config.dat")))
            expected << QStringLiteral("App_Config.dat");
        expected.sort();
        QCOMPARE(fileNamesIn(QStringLiteral("config")), expected);
        QCOMPARE(QDir(QStringLiteral("config")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        for (const QString &name : restored)
            QCOMPARE(readFile(QStringLiteral("config/") + name), QByteArray("from the archive: ") + name.toUtf8());
    }

    // Only the path chosen with Browse counts: a cancelled Browse keeps it, typed text
    // is not used.
    void browseCancelKeepsChoice()
    {
        ScriptedSetup dialog;
        const QString first = m_dir.filePath(QStringLiteral("first.zip"));
        writeFile(first, zipOf({{QStringLiteral("App_Config.dat"), "from first"}}));
        dialog.importAnswers = QStringList({first, QString()});
        press(dialog, Browse);
        press(dialog, Browse); // cancelled
        QCOMPARE(dialog.chosenArchivePath(), first);
        QCOMPARE(dialog.pathEdit()->text(), first);

        dialog.pathEdit()->setText(m_dir.filePath(QStringLiteral("typed.zip")));
        QCOMPARE(press(dialog, Import), QStringLiteral("导入配置文件成功!"));
        QCOMPARE(readFile(QStringLiteral("config/App_Config.dat")), QByteArray("from first"));
    }

    // The backup holds the accounts' cipher texts: only its owner may read it, also
    // when it replaces an archive others could read. Lock files stay out of it.
    void exportIsOwnerOnlyWithoutLocks()
    {
        writeFile(QStringLiteral("config/inputOutput_Config.dat.lock"), "4242\nVelkora\nhost\n");
        const QString archive = m_dir.filePath(QStringLiteral("private.zip"));
        writeFile(archive, "an older, world-readable backup");
        QVERIFY(
            QFile::setPermissions(archive, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        ScriptedSetup dialog;
        dialog.exportAnswer = archive;
        QCOMPARE(press(dialog, Export), QStringLiteral("导出配置文件成功!"));
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(archive).permissions() & others, QFile::Permissions());
        QVERIFY(QFileInfo(archive).permissions() & QFile::ReadOwner);
        QVERIFY(!entriesOf(archive).contains(QStringLiteral("inputOutput_Config.dat.lock")));
        QVERIFY(entriesOf(archive).contains(QStringLiteral("inputOutput_Config.dat")));

        const QString fresh = m_dir.filePath(QStringLiteral("fresh.zip"));
        QFile::remove(fresh);
        QVERIFY(ClientSetupDialog::exportConfig(QStringLiteral("config"), fresh));
        QCOMPARE(QFileInfo(fresh).permissions() & others, QFile::Permissions());
    }

    // An archive saved inside the folder it backs up never holds itself, nor its
    // earlier version at the same path.
    void exportIntoConfigLeavesArchiveOut_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("in the folder") << "config/backup.zip";
        QTest::newRow("in a sub-folder") << "config/sub/backup.zip";
        QTest::newRow("through ./ and ..") << "./config/sub/../backup.zip";
    }
    void exportIntoConfigLeavesArchiveOut()
    {
        QFETCH(QString, target);
        ScriptedSetup dialog;
        dialog.exportAnswer = target;
        QCOMPARE(press(dialog, Export), QStringLiteral("导出配置文件成功!"));
        QCOMPARE(press(dialog, Export), QStringLiteral("导出配置文件成功!"));
        const QString inside = QDir::cleanPath(target).mid(QStringLiteral("config/").size());
        const QStringList names = entriesOf(target);
        QVERIFY2(!names.contains(inside), qPrintable(names.join(QLatin1Char(','))));
        QVERIFY(names.contains(QStringLiteral("App_Config.dat")));
        QVERIFY(names.contains(QStringLiteral("sub/deep.dat")));
        QCOMPARE(names.size(), 4);

        // And it restores.
        writeFile(QStringLiteral("config/App_Config.dat"), "changed");
        QVERIFY(ClientSetupDialog::importConfig(target, QStringLiteral("config")));
        QCOMPARE(readFile(QStringLiteral("config/App_Config.dat")), QByteArray("[Login]\ntype=1\n"));
    }

    void exportFailureOrCancel_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("removeConfig");
        QTest::addColumn<bool>("failed");
        QTest::newRow("cancelled") << QString() << false << false;
        QTest::newRow("folder does not exist") << "no/such/folder/b.zip" << false << true;
        QTest::newRow("target is a folder") << "config/sub" << false << true;
        QTest::newRow("no config folder") << "b.zip" << true << true;
    }
    void exportFailureOrCancel()
    {
        QFETCH(QString, target);
        QFETCH(bool, removeConfig);
        QFETCH(bool, failed);
        if (removeConfig)
            QVERIFY(QDir(QStringLiteral("config")).removeRecursively());
        ScriptedSetup dialog;
        dialog.exportAnswer = target;
        const QString notice = press(dialog, Export);
        QCOMPARE(dialog.saves, 1);
        if (failed)
            QCOMPARE(notice, QStringLiteral("导出配置文件失败: ") + QDir::toNativeSeparators(target));
        else
            QCOMPARE(notice, QString());
        if (!target.isEmpty())
            QVERIFY(!QFileInfo(target).isFile());
        QCOMPARE(fileNamesIn(m_dir.path()).filter(QStringLiteral(".partial")), QStringList());
    }

    // A save before the export that fails stops it: an archive of the files as they
    // were before would pass for a backup of the current settings.
    void exportStopsWhenTheSaveFails()
    {
        ScriptedSetup dialog;
        dialog.exportAnswer = m_dir.filePath(QStringLiteral("stopped.zip"));
        dialog.unsaved = QStringList{QStringLiteral("config/PageScreenModeConfig.dat"),
                                     m_dir.filePath(QStringLiteral("config/inputOutput_Config.dat"))};
        QCOMPARE(press(dialog, Export), QStringLiteral("配置文件保存失败，已取消导出: config/PageScreenModeConfig.dat, "
                                                       "config/inputOutput_Config.dat"));
        QCOMPARE(dialog.asked, 0);
        QVERIFY(!QFileInfo::exists(dialog.exportAnswer));
    }

    // An archive that does not read back whole never counts: a full disk once left an
    // empty archive reported as "导出配置文件成功!". The previous backup at the path
    // stays, nothing half written is left beside it, and the notice names the file.
    void exportKeepsOnlyWholeArchives_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("empty archive said to be written") << "empty";
        QTest::newRow("archive cut short") << "cut";
        QTest::newRow("an entry's data damaged") << "damaged";
        QTest::newRow("archive of nothing") << "nothing";
        QTest::newRow("writer fails") << "fails";
    }
    void exportKeepsOnlyWholeArchives()
    {
        QFETCH(QString, writer);
        const QByteArray whole = zipOf({{QStringLiteral("App_Config.dat"), QByteArray(3000, 'a')},
                                        {QStringLiteral("Local_Config.dat"), QByteArray(3000, 'l')}});
        auto write = [writer, whole](const QString &, const QString &path) {
            QByteArray bytes;
            if (writer == QLatin1String("cut")) {
                bytes = whole.left(whole.size() - 30);
            } else if (writer == QLatin1String("damaged")) {
                bytes = whole;
                bytes[46] = char(bytes.at(46) ^ 0x55); // in the first entry's data
            } else if (writer == QLatin1String("nothing")) {
                bytes = zipOf({});
            }
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return false;
            return writer != QLatin1String("fails");
        };
        const QString previous = m_dir.filePath(QStringLiteral("previous.zip"));
        writeFile(previous, whole);
        QVERIFY(!ClientSetupDialog::exportConfig(QStringLiteral("config"), previous, write));
        QCOMPARE(readFile(previous), whole);
        const QString fresh = m_dir.filePath(QStringLiteral("fresh.zip"));
        QFile::remove(fresh);
        QVERIFY(!ClientSetupDialog::exportConfig(QStringLiteral("config"), fresh, write));
        QVERIFY(!QFileInfo::exists(fresh));
        QCOMPARE(fileNamesIn(m_dir.path()).filter(QStringLiteral(".partial")), QStringList());

        // The archive the client writes itself passes the same check.
        QVERIFY(ClientSetupDialog::exportConfig(QStringLiteral("config"), previous));
        QVERIFY(entriesOf(previous).contains(QStringLiteral("App_Config.dat")));
        QFile::remove(previous);
    }

    // Every pause of a button's handler (file dialogs, the saves, the pages' reload and
    // its re-programming) runs other events: the dialog may be gone after it, and its
    // handler then touched freed memory (the sanitizer build stops there).
    void dialogGoneDuringAPause_data()
    {
        QTest::addColumn<QString>("pause");
        QTest::addColumn<int>("button");
        QTest::newRow("browse's file dialog") << "browse" << int(Browse);
        QTest::newRow("reload after the import") << "reload" << int(Import);
        QTest::newRow("save before the export") << "save" << int(Export);
        QTest::newRow("export's file dialog") << "export" << int(Export);
    }
    void dialogGoneDuringAPause()
    {
        QFETCH(QString, pause);
        QFETCH(int, button);
        const QString archive = m_dir.filePath(QStringLiteral("gone.zip"));
        writeFile(archive, zipOf({{QStringLiteral("App_Config.dat"), "imported"}}));
        auto *owner = new QWidget;
        auto *dialog = new ScriptedSetup(owner);
        dialog->importAnswers = QStringList({archive, archive});
        dialog->exportAnswer = m_dir.filePath(QStringLiteral("gone-export.zip"));
        if (button == Import)
            dialog->buttons().at(Browse)->click();
        QPointer<ScriptedSetup> alive = dialog;
        dialog->pauseName = pause;
        dialog->duringPause = [owner] {
            // What a nested event loop may do: the window holding the dialog goes.
            QTimer::singleShot(0, owner, [owner] { delete owner; });
            QTest::qWait(20);
        };
        dialog->buttons().at(button)->click();
        QVERIFY(alive.isNull());
        QTest::qWait(50);
        // The handler stopped where it was: no archive written after the dialog went.
        if (pause == QLatin1String("save") || pause == QLatin1String("export"))
            QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("gone-export.zip"))));
    }

    // The save dialog of this platform does not add the filter's suffix: a backup
    // saved under the proposed name once had none, and the import, which lists
    // "*.zip", could not find it. The export adds ".zip" to a name without a suffix,
    // and what it wrote imports.
    void exportAddsZipSuffix_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("proposed name") << "2024-11-12 14-05-09_备份文件"
                                       << "2024-11-12 14-05-09_备份文件.zip";
        QTest::newRow("plain name") << "backup"
                                    << "backup.zip";
        QTest::newRow("trailing dot") << "backup."
                                      << "backup.zip";
        QTest::newRow("with .zip") << "backup.zip"
                                   << "backup.zip";
        QTest::newRow("with .ZIP") << "backup.ZIP"
                                   << "backup.ZIP";
        QTest::newRow("other suffix kept") << "backup.bak"
                                           << "backup.bak";
        QTest::newRow("dotted folder") << "my.dir/backup"
                                       << "my.dir/backup.zip";
    }
    void exportAddsZipSuffix()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("my.dir"))));
        const QString chosenPath = m_dir.filePath(chosen);
        const QString writtenPath = m_dir.filePath(written);
        QFile::remove(writtenPath);
        ScriptedSetup dialog;
        dialog.exportAnswer = chosenPath;
        QCOMPARE(press(dialog, Export), QStringLiteral("导出配置文件成功!"));
        QVERIFY2(QFileInfo(writtenPath).isFile(), qPrintable(writtenPath));
        if (written != chosen)
            QVERIFY(!QFileInfo::exists(chosenPath));

        writeFile(QStringLiteral("config/App_Config.dat"), "changed");
        dialog.importAnswers = QStringList({writtenPath});
        press(dialog, Browse);
        QCOMPARE(press(dialog, Import), QStringLiteral("导入配置文件成功!"));
        QCOMPARE(readFile(QStringLiteral("config/App_Config.dat")), QByteArray("[Login]\ntype=1\n"));
        QFile::remove(writtenPath);
    }

    // Backups leave the account key out. An account file made with another
    // installation's key once replaced ours and locked every administrator out at the
    // next start: it is not restored, the rest is, and the notice says the accounts
    // were kept. One made with our key is restored like any file.
    void accountFileOfAnotherKeyIsKept_data()
    {
        QTest::addColumn<QString>("archiveKey"); // the key the archive's accounts use
        QTest::addColumn<QString>("ourKey");     // "" when this installation has none
        QTest::addColumn<bool>("restored");
        const QString ours = QStringLiteral("Our-key:0123456789");
        QTest::newRow("another installation") << QStringLiteral("Their-key:98765432") << ours << false;
        QTest::newRow("this installation") << ours << ours << true;
        QTest::newRow("no key here") << ours << QString() << false;
    }
    void accountFileOfAnotherKeyIsKept()
    {
        QFETCH(QString, archiveKey);
        QFETCH(QString, ourKey);
        QFETCH(bool, restored);
        auto accountFile = [](const QString &password, const QString &key) {
            PasswordCipher cipher;
            cipher.reset();
            const QString hex = cipher.encrypt(password, key);
            return QStringLiteral("{\"user-list\":[{\"Id\":1,\"Group\":0,\"UserName\":\"admin\","
                                  "\"PassWord\":\"%1\"}]}")
                .arg(hex)
                .toUtf8();
        };
        QFile::remove(AccountKey::filePath());
        if (!ourKey.isEmpty()) {
            writeFile(AccountKey::filePath(), ourKey.toLatin1() + '\n');
            QFile(AccountKey::filePath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        const QByteArray current = accountFile(QStringLiteral("Current-pw-1"),
                                               ourKey.isEmpty() ? QStringLiteral("x") : ourKey);
        writeFile(CUserManage::configFilePath(), current);
        const QByteArray incoming = accountFile(QStringLiteral("Backup-pw-22"), archiveKey);
        const QString path = m_dir.filePath(QStringLiteral("accounts.zip"));
        writeFile(path, ZipTestData::zipOf({{QStringLiteral("User_Config.dat"), incoming},
                                            {QStringLiteral("App_Config.dat"), "from the backup"}}));

        ScriptedSetup dialog;
        dialog.importAnswers = QStringList({path});
        press(dialog, Browse);
        const QString notice = press(dialog, Import);
        QCOMPARE(dialog.reloads, 1);
        QCOMPARE(readFile(QStringLiteral("config/App_Config.dat")), QByteArray("from the backup"));
        QCOMPARE(readFile(CUserManage::configFilePath()), restored ? incoming : current);
        if (restored)
            QCOMPARE(notice, QStringLiteral("导入配置文件成功!"));
        else
            QVERIFY2(notice.contains(QStringLiteral("已保留当前账号")), qPrintable(notice));
        QFile::remove(AccountKey::filePath());
        QFile::remove(CUserManage::configFilePath());
    }

    void proposedExportName()
    {
        const QDateTime at(QDate(2024, 11, 12), QTime(14, 5, 9));
        ScriptedSetup dialog;
        dialog.exportAnswer.clear();
        dialog.buttons().at(Export)->click();
        QVERIFY(dialog.proposed.startsWith(QStringLiteral("./")));
        QVERIFY(dialog.proposed.endsWith(QStringLiteral("_备份文件")));

        QCOMPARE(ClientSetupDialog::proposedExportName(at), QStringLiteral("./2024-11-12 14-05-09_备份文件"));
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/Language/en_CN.qm")));
        QCoreApplication::installTranslator(&english);
        const QString translated = ClientSetupDialog::proposedExportName(at);
        QCoreApplication::removeTranslator(&english);
        QCOMPARE(translated, QStringLiteral("./2024-11-12 14-05-09_Backup Files"));
    }

    void languageButtonsWriteChoice()
    {
        ScriptedSetup dialog;
        QCOMPARE(press(dialog, English), QStringLiteral("语言切换成功，重启软件生效!"));
        QCOMPARE(FHelper::readLanguageSetting(), QStringLiteral("en_US"));
        QCOMPARE(press(dialog, English), QStringLiteral("语言切换成功，重启软件生效!")); // again: same value
        QCOMPARE(FHelper::readLanguageSetting(), QStringLiteral("en_US"));
        QCOMPARE(FHelper::nLanguage, 0); // the running program keeps its language
        press(dialog, Chinese);
        QCOMPARE(FHelper::readLanguageSetting(), QStringLiteral("zh_CN"));
        QVERIFY(dialog.buttons().at(Chinese)->isChecked());
        QVERIFY(!dialog.buttons().at(English)->isChecked());
    }
};

QTEST_MAIN(TestClientSetup)
#include "tst_clientsetup.moc"
