/*
 * Prepares once what drawing needs: style folder, settings path, resources, style sheet, font and
 * a logged-in user. cleanup goes back to language 0 before the base fixture runs its resets and
 * checks.
 */
#include "styledfixture.h"

#include "cusermanage.h"
#include "fhelper.h"
#include "resources.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QtTest>

StyledFixture::StyledFixture()
    : TestFixture({}, NoLink)
{
}

void StyledFixture::initTestCase()
{
    TestFixture::initTestCase();
    // Must exist before SetSkin, whose path is relative to the working folder.
    QVERIFY(QFile::link(QStringLiteral(VELKORA_SOURCE_DIR "/style"), QStringLiteral("style")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, workPath(QStringLiteral("settings")));
    initKitResources();
    QVERIFY(m_english.load(QStringLiteral(":/Language/en_CN.qm")));
    FHelper::SetSkin(QStringLiteral("style/qss/Velkora.qss"));
    QVERIFY(!qApp->styleSheet().isEmpty());
    QFont font(QStringLiteral("思源黑体 Arial"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    User_Info admin;
    admin.nUserId = 1;
    admin.nGroup = 0;
    CUserManage::getInstance()->setLoggedInUser(admin);
}

void StyledFixture::cleanup()
{
    setLanguage(0);
    TestFixture::cleanup();
}

void StyledFixture::setLanguage(int language)
{
    // Removed first, so that setting language 1 twice does not install the translator twice.
    QCoreApplication::removeTranslator(&m_english);
    FHelper::nLanguage = language;
    if (language == 1)
        QCoreApplication::installTranslator(&m_english);
}
