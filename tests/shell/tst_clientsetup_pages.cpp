#include <QtTest>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>

#include <QtGui/private/qzipreader_p.h>

#include "clientsetupdialog.h"
#include "inputconfigurationwidget.h"
#include "inputoutputsettingswidget.h"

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
            s.setValue(QStringLiteral("RowData"), (cells + QStringList{QStringLiteral("uuid-1"), QStringLiteral("0")})
                                                      .join(QLatin1Char(';')));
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
};

QTEST_MAIN(TestClientSetupPages)
#include "tst_clientsetup_pages.moc"
