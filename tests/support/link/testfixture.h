#ifndef TESTFIXTURE_H
#define TESTFIXTURE_H

#include "messagecatcher.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The frame most test programs share, as the base of the test object:
// - from initTestCase on, a fresh working folder holding "config/" is current (the
//   client's files are relative to it);
// - inside the test network the link is bound to 127.0.0.1 (again after each reset);
// - the singletons named are reset after each test, so no test sees another's;
// - every notice and FHelper message box is caught (boxes answered with
//   QDialog::Accepted, or what messages().setBoxAnswer says): one the test neither
//   takes nor expects fails that test, as the operator would have been told something
//   the test did not look at.
// A test object with an initTestCase, init, cleanup or cleanupTestCase of its own
// calls the fixture's at its start.
class TestFixture : public QObject
{
    Q_OBJECT
public:
    using Reset = void (*)();
    enum LinkUse { BindLink, NoLink };

    explicit TestFixture(QList<Reset> resets = {}, LinkUse link = BindLink);
    ~TestFixture() override;

protected slots:
    virtual void initTestCase();
    virtual void init();
    virtual void cleanup();
    virtual void cleanupTestCase();

protected:
    // What the operator was told since the last take; taken, it counts as expected.
    QList<MessageCatcher::Notice> takeNotices();
    QList<MessageCatcher::Box> takeBoxes();
    // The texts of the notices of one kind (FHelper::NoticeKind), taken; the others stay.
    QStringList takeNoticeTexts(int kind);
    // The current test tells the operator things it does not check.
    void expectMessages() { m_messagesExpected = true; }
    MessageCatcher &messages() { return *m_messages; }

    // A path in the working folder; the folder itself without one.
    QString workPath(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
    }

private:
    void bindLink();

    QList<Reset> m_resets;
    LinkUse m_link;
    QTemporaryDir m_dir;
    QString m_previousFolder;
    std::unique_ptr<MessageCatcher> m_messages;
    bool m_messagesExpected = false;
};

#endif // TESTFIXTURE_H
