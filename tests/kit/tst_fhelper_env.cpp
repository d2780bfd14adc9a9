// FHelper's contact with the environment: window placement, style sheets, the language
// choice and its catalogues, the locale codec and the local addresses.
#include <QtTest>
#include <QApplication>
#include <QNetworkInterface>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QWidget>

#include "fhelper.h"

// These tests change state of the whole process, such as the working folder, application style
// sheet, translators and locale codec, so each must undo what a later one could notice.
class TestFHelperEnv : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;

private slots:
    // The settings path has to be redirected before the first QSettings object is created, because
    // existing objects keep the location they started with.
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        QVERIFY(QDir::setCurrent(m_tmp.path()));
        // Keep the operator's own language choice out of reach.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_tmp.path() + "/settings");
    }

    void moveToCenter_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QPoint>("pos");
        // Positions are half the difference without its sign: (200-300)/2 = -50 becomes 50, and
        // (400-100)/2 = 150.
        QTest::newRow("wider than area") << QSize(300, 100) << QSize(200, 400) << QPoint(50, 150);
        QTest::newRow("half rounds up") << QSize(100, 100) << QSize(301, 301) << QPoint(101, 101);
        // The half is rounded upwards before the sign is dropped: (100-301)/2 = -100.5 becomes
        // -100 and then 100. Dropping the sign first would give 101.
        QTest::newRow("negative half") << QSize(301, 301) << QSize(100, 100) << QPoint(100, 100);
        QTest::newRow("same size") << QSize(640, 480) << QSize(640, 480) << QPoint(0, 0);
        // One zero dimension is still taken as an area, here giving |0-100|/2 = 50; the fallback
        // to parent or desktop is tested with both at zero.
        QTest::newRow("only width zero") << QSize(100, 100) << QSize(0, 300) << QPoint(50, 100);
    }
    void moveToCenter()
    {
        QFETCH(QSize, window);
        QFETCH(QSize, area);
        QFETCH(QPoint, pos);
        QWidget w;
        w.resize(window);
        FHelper::MoveToCenter(&w, area.width(), area.height());
        QCOMPARE(w.pos(), pos);
    }

    void moveToCenterOfParentOrDesktop()
    {
        QWidget parent;
        parent.resize(400, 300);
        auto *child = new QWidget(&parent);
        child->resize(100, 100);
        FHelper::MoveToCenter(child, 0, 0);
        QCOMPARE(child->pos(), QPoint(150, 100));

        QWidget top;
        top.resize(100, 100);
        FHelper::MoveToCenter(&top, 0, 0);
        const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
        // The desktop spans all screens. Adding 1 before the integer division rounds halves up: a
        // width of 1367 gives 1268/2 = 634 for the exact 633.5.
        QCOMPARE(top.pos(), QPoint((desktop.width() - 100 + 1) / 2, (desktop.height() - 100 + 1) / 2));
        // A null widget must be ignored; reaching the end of the test is the check.
        FHelper::MoveToCenter(nullptr, 0, 0);
    }

    void setSkin()
    {
        QFile qss(m_tmp.path() + "/a.qss");
        QVERIFY(qss.open(QIODevice::WriteOnly));
        static const char content[] = "QLabel{color:#e9e9e9;} /* \xe9 */\0QLabel{color:red;}";
        // sizeof counts the whole array, so the bytes after the embedded NUL are written too and
        // only the closing terminator is left out. SetSkin has to stop at that NUL and read the
        // bytes as Latin-1.
        qss.write(content, sizeof content - 1);
        qss.close();

        QWidget w;
        FHelper::SetSkin(qss.fileName(), &w);
        QCOMPARE(w.styleSheet(), QString::fromLatin1("QLabel{color:#e9e9e9;} /* \xe9 */"));
        // A missing file applies the empty sheet, removing the earlier one.
        FHelper::SetSkin(m_tmp.path() + "/missing.qss", &w);
        QCOMPARE(w.styleSheet(), QString());

        // Without a widget argument the sheet goes to the whole application.
        FHelper::SetSkin(qss.fileName());
        QCOMPARE(qApp->styleSheet(), QString::fromLatin1("QLabel{color:#e9e9e9;} /* \xe9 */"));
        // The default path is relative to the working folder.
        QVERIFY(QDir().mkpath("skin/qss"));
        QVERIFY(QFile::copy(qss.fileName(), "skin/qss/Blue.qss"));
        // With the original gone, the empty path can succeed only through the default file. If
        // that were not found, the application sheet would be cleared and the next check would
        // fail.
        QVERIFY(QFile::remove(qss.fileName()));
        FHelper::SetSkin(QString());
        QCOMPARE(qApp->styleSheet(), QString::fromLatin1("QLabel{color:#e9e9e9;} /* \xe9 */"));
        FHelper::SetSkin(m_tmp.path() + "/missing.qss");
        QCOMPARE(qApp->styleSheet(), QString());
    }

    void languageSettingStoredForUser()
    {
        // Holds because this test runs before any other writes a language into the redirected,
        // initially empty settings.
        QCOMPARE(FHelper::readLanguageSetting(), QStringLiteral("zh_CN")); // default
        FHelper::writeLanguageSetting(QStringLiteral("en_US"));
        QCOMPARE(FHelper::readLanguageSetting(), QStringLiteral("en_US"));
        // Native format, user scope, organisation "Velkora", value "Language".
        QSettings direct(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velkora"));
        QCOMPARE(direct.value("Language").toString(), QStringLiteral("en_US"));
        QVERIFY(QFile::exists(m_tmp.path() + "/settings/Velkora.conf"));
    }

    void languageSwitch_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("english") << "en_US" << 0 << 1;
        QTest::newRow("chinese") << "zh_CN" << 1 << 0;
        // An unrecognised stored value leaves nLanguage as it was, hence the starting value 1
        // instead of the 0 that a reset would give.
        QTest::newRow("unknown keeps") << "fr_FR" << 1 << 1;
        QTest::newRow("en_CN is not a choice") << "en_CN" << 0 << 0;
    }
    void languageSwitch()
    {
        QFETCH(QString, stored);
        QFETCH(int, before);
        QFETCH(int, after);
        FHelper::writeLanguageSetting(stored);
        FHelper::nLanguage = before;
        FHelper::LanguageSwitch();
        QCOMPARE(FHelper::nLanguage, after);
        const QString title = QCoreApplication::translate("FHelper", "导出表格");
        // The translated text is checked only if the catalogue is built into the program. Its file
        // is named en_CN although the stored choice is en_US.
        if (stored == QLatin1String("en_US") && QFile::exists(":/Language/en_CN.qm"))
            QCOMPARE(title, QStringLiteral("Export Table"));
        // Leave no catalogue behind for the next row.
        const QList<QTranslator *> installed = qApp->findChildren<QTranslator *>();
        // Works because the translators are children of the application object; each is
        // deregistered before it is deleted. The check below confirms that the source text is
        // back.
        for (QTranslator *t : installed) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QCOMPARE(QCoreApplication::translate("FHelper", "导出表格"), QString::fromUtf8("导出表格"));
    }

    void setCodecForLocale()
    {
        QTextCodec *original = QTextCodec::codecForLocale();
        FHelper::SetCodecForLocale("GB2312");
        QCOMPARE(QString::fromLocal8Bit("\xc3\xfb"), QString::fromUtf8("名"));
        // An unknown codec name leaves the previous one in force, so the GB2312 bytes still
        // decode.
        FHelper::SetCodecForLocale("no-such-codec");
        QCOMPARE(QString::fromLocal8Bit("\xc3\xfb"), QString::fromUtf8("名"));
        FHelper::SetCodecForLocale("utf-8");
        QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
        QCOMPARE(QString::fromLocal8Bit("\xe5\x90\x8d"), QString::fromUtf8("名"));
        // Set again after someone else changed it: the same name still takes effect.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("GB2312"));
        FHelper::SetCodecForLocale("utf-8");
        QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
        FHelper::SetCodecForLocale("GB2312");
        QCOMPARE(QString::fromLocal8Bit("\xc3\xfb"), QString::fromUtf8("名"));
        QTextCodec::setCodecForLocale(original);
    }

    void localIpList()
    {
        const QStringList list = FHelper::GetLocalIpList();
        for (const QString &ip : list) {
            QVERIFY2(FHelper::IsIpAddress(ip), qPrintable(ip));
            QVERIFY2(!ip.startsWith("127."), qPrintable(ip));
        }
        // Inside the test namespace: the veth pair is listed, loopback's extra addresses not.
        const QNetworkInterface veth0 = QNetworkInterface::interfaceFromName("veth0");
        // The fixed addresses exist just in a prepared network namespace; elsewhere the checks
        // above still cover whatever the machine reports, even an empty list.
        if (!veth0.isValid() || !(veth0.flags() & QNetworkInterface::IsRunning))
            QSKIP("not inside the test network namespace");
        QVERIFY(list.contains("10.99.0.1"));
        QVERIFY(list.contains("10.99.0.2"));
        QVERIFY(list.contains("10.99.0.9"));
    }
};

QTEST_MAIN(TestFHelperEnv)
#include "tst_fhelper_env.moc"
