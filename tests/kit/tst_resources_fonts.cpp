/*
 * Checks that each font family KitFonts substitutes resolves to an installed font with Chinese
 * glyphs. initTestCase first makes sure that font is present, then installs the substitutions the
 * later lookups depend on.
 */
#include <QtTest>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

#include "fonts.h"

class TestResourcesFonts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QFontDatabase().families().contains(QStringLiteral("WenQuanYi Micro Hei")),
                 "install fonts-wqy-microhei");
        KitFonts::installSubstitutions();
    }

    void windowsFamiliesRenderChinese_data()
    {
        QTest::addColumn<QString>("family");
        for (const QString &family : KitFonts::substitutedFamilies())
            QTest::newRow(family.toUtf8().constData()) << family;
    }
    void windowsFamiliesRenderChinese()
    {
        QFETCH(QString, family);
        QFont font(family);
        font.setPixelSize(12);
        // QFontInfo reports the family actually matched, while QFont would just repeat the
        // requested name.
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("WenQuanYi Micro Hei"));
        const QRawFont raw = QRawFont::fromFont(font);
        QVERIFY(raw.isValid());
        // Chinese, Latin and digits must all come from the one font.
        for (const QChar c : QStringLiteral("视频墙登录错误提示Ab1"))
            QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));
    }
};

QTEST_MAIN(TestResourcesFonts)
#include "tst_resources_fonts.moc"
