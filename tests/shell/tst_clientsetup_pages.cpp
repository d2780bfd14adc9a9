#include <QtTest>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>

#include <QtGui/private/qzipreader_p.h>

#include "clientsetupdialog.h"
#include "closerequest.h"
#include "homepagewidget.h"
#include "inputconfigurationwidget.h"
#include "inputoutputsettingswidget.h"
#include "messagecatcher.h"
#include "screengroupmanagementwidget.h"
#include "sendrecorder.h"
#include "splicingscreentreewidget.h"
#include "terminationsignals.h"
#include "wallgroupsfile.h"

#include <csignal>

namespace {

// The real dialog with the real pages; only the file dialogs are answered.
class PagesSetup : public ClientSetupDialog
{
public:
    QString importAnswer;
    QString exportAnswer;

protected:
    QString getImportFileName() override { return importAnswer; }
    QString getExportFileName(const QString &) override { return exportAnswer; }
};

const char kLayout[] = "config/ScreenGroupManagement_Config.dat";

bool layoutHolds(const QString &text)
{
    QFile f(QString::fromLatin1(kLayout));
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8());
}

} // namespace

class TestClientSetupPages : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
        QVERIFY(QDir().mkpath(QStringLiteral("config")));
    }

    // The wall editor writes its files before the folder is archived.
    void exportSavesWallEditorFirst()
    {
        QVERIFY(!QFileInfo::exists(QStringLiteral("config/ScreenGroupManagement_Config.dat")));
        PagesSetup dialog;
        dialog.exportAnswer = m_dir.filePath(QStringLiteral("out.zip"));
        dialog.buttons().at(2)->click();
        QZipReader reader(dialog.exportAnswer);
        QStringList names;
        for (const QZipReader::FileInfo &e : reader.fileInfoList())
            names << e.filePath;
        QVERIFY2(names.contains(QStringLiteral("ScreenGroupManagement_Config.dat")), qPrintable(names.join(',')));
    }

    // After an import the input page's node table shows the restored rows.
    void importReloadsPages()
    {
        QTableWidget *table = InputConfigurationWidget::getInstance()->settingsWidget()->nodeTable();
        QStringList cells;
        for (int c = 0; c < table->columnCount() - 1; ++c)
            cells << QStringLiteral("cell%1").arg(c);
        const QString staging = m_dir.filePath(QStringLiteral("staging"));
        QVERIFY(QDir().mkpath(staging));
        {
            QSettings s(staging + QStringLiteral("/inputOutput_Config.dat"), QSettings::IniFormat);
            s.beginWriteArray(QStringLiteral("InputTable"));
            s.setArrayIndex(0);
            s.setValue(QStringLiteral("RowData"),
                       (cells + QStringList{QStringLiteral("uuid-1"), QStringLiteral("0")}).join(QLatin1Char(';')));
            s.endArray();
        }
        const QString archive = m_dir.filePath(QStringLiteral("in.zip"));
        QVERIFY(ClientSetupDialog::exportConfig(staging, archive));

        table->setRowCount(3); // stale rows the reload must drop
        PagesSetup dialog;
        dialog.importAnswer = archive;
        dialog.buttons().at(0)->click();
        dialog.buttons().at(1)->click();
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->data(Qt::UserRole + 1).toString(), QStringLiteral("uuid-1"));
    }

    // An import started from the top bar while "确定" pauses between its commands was
    // once skipped by the wall editor, and "确定" then saved the old layout over the
    // restored file while the notice said the import had worked. It is refused with a
    // notice and restores nothing; once "确定" is done the same import restores.
    void importWaitsForWallProgramming()
    {
        const QString staging = m_dir.filePath(QStringLiteral("walls"));
        QVERIFY(QDir().mkpath(staging));
        WallGroupsFile::writeTo(staging + QStringLiteral("/ScreenGroupManagement_Config.dat"),
                                {{2, {QStringLiteral("2;1;Imported;1;1;1920;1080;600077;")}}});
        const QString archive = m_dir.filePath(QStringLiteral("walls.zip"));
        QVERIFY(ClientSetupDialog::exportConfig(staging, archive));

        WallGroupsFile::writeTo(QString::fromLatin1(kLayout), {});
        ScreenGroupManagementWidget *editor = ScreenGroupManagementWidget::getInstance();
        editor->refreshTreeListRight(false);
        editor->onTreeItemClicked(editor->treeWidget()->topLevelItem(0), 0);
        PagesSetup dialog;
        dialog.importAnswer = archive;
        dialog.buttons().at(0)->click();

        MessageCatcher catcher;
        bool ranDuringProgramming = false;
        QTimer::singleShot(0, [&] {
            ranDuringProgramming = editor->isCommandRunning();
            dialog.buttons().at(1)->click();
        });
        editor->findChild<QPushButton *>(QStringLiteral("okBut"))->click();
        QVERIFY(ranDuringProgramming);
        QStringList texts;
        for (const MessageCatcher::Notice &n : qAsConst(catcher.notices))
            texts << n.text;
        const bool reportedImported = texts.contains(QStringLiteral("导入配置文件成功!"));
        QVERIFY2(!reportedImported || layoutHolds(QStringLiteral("Imported")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QStringLiteral("视频墙配置正在下发，请完成后再导入!")), qPrintable(texts.join('|')));

        catcher.clear();
        dialog.buttons().at(1)->click();
        QCOMPARE(catcher.lastNoticeText(), QStringLiteral("导入配置文件成功!"));
        QVERIFY(layoutHolds(QStringLiteral("Imported")));
        QCOMPARE(editor->treeWidget()->topLevelItem(1)->child(0)->text(0), QStringLiteral("Imported"));
    }

    // A page that goes while the import's re-programming pauses is skipped: looked up
    // again after the pause, getInstance() once built a new one in its place.
    void pageGoneDuringReprogramming()
    {
        const QString staging = m_dir.filePath(QStringLiteral("gone"));
        QVERIFY(QDir().mkpath(staging));
        WallGroupsFile::writeTo(staging + QStringLiteral("/ScreenGroupManagement_Config.dat"),
                                {{1,
                                  {QStringLiteral("1;1;Wall;1;2;1920;1080;600011;127.0.0.2#0#0#100#100,"
                                                  "127.0.0.3#100#0#100#100")}}});
        const QString archive = m_dir.filePath(QStringLiteral("gone.zip"));
        QVERIFY(ClientSetupDialog::exportConfig(staging, archive));

        auto homePages = [] {
            int n = 0;
            for (QWidget *w : QApplication::allWidgets())
                n += qobject_cast<HomePageWidget *>(w) ? 1 : 0;
            return n;
        };
        QPointer<HomePageWidget> home = HomePageWidget::getInstance();
        QCOMPARE(homePages(), 1);
        PagesSetup dialog;
        dialog.importAnswer = archive;
        dialog.buttons().at(0)->click();
        bool deletedInPause = false;
        QTimer::singleShot(0, [&] {
            deletedInPause = ScreenGroupManagementWidget::isProgramming();
            delete home.data();
        });
        MessageCatcher catcher;
        dialog.buttons().at(1)->click();
        QVERIFY(deletedInPause);
        QVERIFY(home.isNull());
        QCOMPARE(homePages(), 0);
        QCOMPARE(catcher.lastNoticeText(), QStringLiteral("导入配置文件成功!"));
    }

    // SIGTERM during the re-programming after an import once left the process
    // sending to its last datagram; the signal ends the sequence at its next pause.
    void signalEndsReprogramming()
    {
        CloseRequest::clear();
        QStringList windows;
        for (int i = 0; i < 200; ++i)
            windows << QStringLiteral("127.0.0.%1#%2#0#100#100").arg(2 + i).arg(i % 10 * 100);
        WallGroupsFile::writeTo(
            QString::fromLatin1(kLayout),
            {{1, {QStringLiteral("1;1;Big;1;14;1920;1080;600001;") + windows.join(QLatin1Char(','))}}});
        TerminationSignals termination;
        QVERIFY(termination.isInstalled());
        SendRecorder rec;
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        ScreenGroupManagementWidget::getInstance()->refreshTreeListRight(true);
        QVERIFY(CloseRequest::isSet());
        // The first programming's command, and at most the one a pause already under
        // way lets through, never the whole wall.
        QVERIFY2(rec.records.size() <= 3, qPrintable(QString::number(rec.records.size())));
        CloseRequest::clear();
        WallGroupsFile::writeTo(QString::fromLatin1(kLayout), {});
    }
};

QTEST_MAIN(TestClientSetupPages)
#include "tst_clientsetup_pages.moc"
