/*
 * Frames each test: initTestCase moves into a temporary folder and installs the message catcher,
 * init empties it and binds the link, and cleanup gathers leftover messages, runs the resets and
 * only then judges. A reset may delete the link, which is why init binds again before each test.
 */
#include "testfixture.h"

#include "fakenode.h"
#include "udpcommunication.h"

#include <QDir>
#include <QtTest>

TestFixture::TestFixture(QList<Reset> resets, LinkUse link)
    : m_resets(std::move(resets))
    , m_link(link)
{
}

TestFixture::~TestFixture() = default;

void TestFixture::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(QDir().mkpath(QStringLiteral("config")));
    m_messages.reset(new MessageCatcher);
    bindLink();
}

void TestFixture::init()
{
    m_messagesExpected = false;
    if (m_messages)
        m_messages->clear();
    bindLink();
}

void TestFixture::cleanup()
{
    // Leftovers are turned into text before the catcher is emptied, and the verdict waits for the
    // resets, because a failing QVERIFY2 returns at once and would skip them.
    QStringList unexpected;
    if (m_messages && !m_messagesExpected) {
        for (const MessageCatcher::Notice &n : qAsConst(m_messages->notices))
            unexpected << QStringLiteral("notice (kind %1) \"%2\"").arg(n.kind).arg(n.text);
        for (const MessageCatcher::Box &b : qAsConst(m_messages->boxes))
            unexpected << QStringLiteral("box \"%1\": \"%2\"").arg(b.title, b.text);
    }
    if (m_messages)
        m_messages->clear();
    for (Reset reset : qAsConst(m_resets))
        reset();
    // A test that failed already says why; what it told the operator on the way would
    // only bury that.
    if (!QTest::currentTestFailed())
        QVERIFY2(unexpected.isEmpty(), qPrintable(QStringLiteral("the operator was told what the test did not expect: ")
                                                  + unexpected.join(QStringLiteral("; "))));
}

void TestFixture::cleanupTestCase()
{
    for (Reset reset : qAsConst(m_resets))
        reset();
    m_messages.reset();
    // Leaves the temporary folder before m_dir removes it on destruction. The name is still empty
    // when initTestCase stopped before recording it.
    if (!m_previousFolder.isEmpty())
        QDir::setCurrent(m_previousFolder);
}

QList<MessageCatcher::Notice> TestFixture::takeNotices()
{
    const QList<MessageCatcher::Notice> taken = m_messages->notices;
    m_messages->notices.clear();
    return taken;
}

QList<MessageCatcher::Box> TestFixture::takeBoxes()
{
    const QList<MessageCatcher::Box> taken = m_messages->boxes;
    m_messages->boxes.clear();
    return taken;
}

QStringList TestFixture::takeNoticeTexts(int kind)
{
    QStringList texts;
    QList<MessageCatcher::Notice> &notices = m_messages->notices;
    // erase() returns the following element, so the iterator steps on only past a kept notice:
    // kinds 1, 2, 1 taken for 1 leave the 2.
    for (auto it = notices.begin(); it != notices.end();) {
        if (it->kind == kind) {
            texts << it->text;
            it = notices.erase(it);
        } else {
            ++it;
        }
    }
    return texts;
}

void TestFixture::bindLink()
{
    if (m_link != BindLink || !FakeNetwork::isIsolated())
        return;
    UdpCommunication *link = UdpCommunication::getInstance();
    // A link that survived the last test is still bound and is left as it is.
    if (!link->isBound())
        link->udpBind(QStringLiteral("127.0.0.1"));
    QVERIFY(link->isBound());
}
