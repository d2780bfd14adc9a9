// The README's recipe for trying the client with fake nodes tells the operator which
// address to pick at login, in the order the login's list shows them inside the
// test network namespace: the list and the README must agree.
#include <QtTest>
#include <QComboBox>
#include <QNetworkInterface>

#include "mlogindialog.h"
#include "testfixture.h"

class TestReadmeRecipe : public TestFixture
{
    Q_OBJECT
public:
    TestReadmeRecipe()
        : TestFixture({}, NoLink)
    {
    }

private slots:
    void loginAddressesAsTheReadmeSays()
    {
        const QNetworkInterface veth0 = QNetworkInterface::interfaceFromName(QStringLiteral("veth0"));
        if (!veth0.isValid() || !(veth0.flags() & QNetworkInterface::IsRunning))
            QSKIP("run inside scripts/netns.sh: the recipe's veth pair is missing");

        // A first start: nothing remembered yet.
        MLoginDialog dialog;
        QStringList listed;
        for (int i = 0; i < dialog.ipComboBox()->count(); ++i)
            listed << dialog.ipComboBox()->itemText(i);
        QStringList expected;
        for (int i = 2; i <= 9; ++i)
            expected << QStringLiteral("10.99.0.%1").arg(i);
        expected << QStringLiteral("10.99.0.1");
        QCOMPARE(listed, expected);
        QCOMPARE(dialog.ipComboBox()->currentText(), QStringLiteral("10.99.0.2"));

        QFile readme(QStringLiteral(VELKORA_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll()).simplified();
        for (const char *says : {"shows nine addresses: 10.99.0.2 to 10.99.0.9", "with 10.99.0.2 preselected",
                                 "and 10.99.0.1 last. Pick 10.99.0.1, the last entry", "--client-interface 10.99.0.1"})
            QVERIFY2(text.contains(QLatin1String(says)), says);
    }
};

QTEST_MAIN(TestReadmeRecipe)
#include "tst_readme_recipe.moc"
