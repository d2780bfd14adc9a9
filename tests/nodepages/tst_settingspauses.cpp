// The scan-settings dialog of a node page runs other handlers: the page may be deleted
// before the operator answers it. Nothing of the page is touched afterwards (the
// sanitizer build reports any use).
#include <QtTest>
#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include "fakenode.h"
#include "inputoutputsettingswidget.h"
#include "messagecatcher.h"
#include "scansetup.h"
#include "testfixture.h"

class TestSettingsPauses : public TestFixture
{
    Q_OBJECT

private slots:
    void pageGoesWhileScanSettingsOpen_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("input page") << "inSetting";
        QTest::newRow("output page") << "outSetting";
    }
    void pageGoesWhileScanSettingsOpen()
    {
        QFETCH(QString, mode);
        QPointer<InputOutputSettingsWidget> page = new InputOutputSettingsWidget(nullptr, mode);
        bool answered = false;
        answerNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<scanSetup *>(modal);
            QVERIFY(dialog);
            delete page.data();
            dialog->okButClicked(); // the operator confirms afterwards
            answered = true;
        });
        page->barButton(InputOutputSettingsWidget::ScanSettingsButton)->click();
        QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);
        QVERIFY(page.isNull());
    }
};

VELKORA_ISOLATED_TEST_MAIN(TestSettingsPauses)
#include "tst_settingspauses.moc"
