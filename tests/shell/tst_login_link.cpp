// The link as the login leaves it: a binding that failed, or one that shares its
// port with another program on the chosen address, is told to the operator. Each
// case puts a second socket on port 41234 the way another program (a second
// installation, say) would. Runs in a network namespace of its own, so that the
// link tests running beside it, which hold the same port, cannot interfere.
#include <QtTest>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>
#include <QUdpSocket>

#include <cstdlib>

#include "cusermanage.h"
#include "fakenode.h"
#include "fhelper.h"
#include "mlogindialog.h"
#include "my_warning.h"
#include "passwordcipher.h"
#include "resources.h"
#include "udpcommunication.h"

namespace {

// Written to the key file and used to encipher the account's password, so the login under test can
// check it.
const char Key[] = "k3Y-of-the-link-test";
const char ClientIp[] = "10.99.0.1";
// Set in main() when the veth pair was created; without it loginTellsOperator skips, while the
// loopback cases still run.
bool g_veth = false;

// How the other socket holds the port. The Shared kinds let a second socket bind beside them, the
// Exclusive kinds do not. OnAddress means the address the link uses, OnAny means every IPv4
// address.
enum Holder { NoHolder, SharedOnAddress, SharedOnAny, SharedOnOtherAddress, ExclusiveOnAny, ExclusiveOnAddress };

// A socket of "another program" on port 41234; null for NoHolder.
QUdpSocket *holdPort(Holder holder, const QString &address, QObject *parent)
{
    // Null also comes back when the bind fails. Callers tell the two apart by comparing isNull()
    // with holder == NoHolder.
    if (holder == NoHolder)
        return nullptr;
    auto *socket = new QUdpSocket(parent);
    QHostAddress at(address);
    if (holder == SharedOnAny || holder == ExclusiveOnAny)
        at = QHostAddress(QHostAddress::AnyIPv4);
    else if (holder == SharedOnOtherAddress)
        at = QHostAddress(QStringLiteral("127.0.0.3"));
    const bool shared = holder == SharedOnAddress || holder == SharedOnAny || holder == SharedOnOtherAddress;
    // Sharing takes the consent of both sockets, so the flags here decide whether the link can
    // still bind afterwards.
    const bool bound = socket->bind(at, Protocol::kLinkPort,
                                    shared ? QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint
                                           : QUdpSocket::DontShareAddress);
    if (!bound) {
        // The caller only sees a null pointer; this line keeps the reason for the failed case.
        qWarning() << "holder cannot bind" << at << socket->errorString();
        delete socket;
        return nullptr;
    }
    return socket;
}

// An empty string means that no notice is up, which the cases use to wait for its end.
QString noticeText(QWidget *widget)
{
    const auto notices = widget->findChildren<My_Warning *>();
    return notices.isEmpty() ? QString() : notices.first()->label()->text();
}

// Tells the colour from the text of the style sheet, so the same red written another way, as a hex
// value for instance, would not be recognised.
bool noticeIsRed(QWidget *widget)
{
    const auto notices = widget->findChildren<My_Warning *>();
    return !notices.isEmpty() && notices.first()->styleSheet().contains(QStringLiteral("204, 0, 0"));
}

} // namespace

// Needed to use Holder as a column type in the data tables. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Holder)

class TestLoginLink : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips all the cases of the class.
        if (!FakeNetwork::isIsolated())
            QSKIP("needs a private network namespace");
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QVERIFY(QDir().mkdir(QStringLiteral("config")));
        QFile key(AccountKey::filePath());
        QVERIFY(key.open(QIODevice::WriteOnly));
        key.write(Key);
        key.close();
        PasswordCipher cipher;
        cipher.reset();
        const QJsonObject admin{
            {QStringLiteral("Id"), 1},
            {QStringLiteral("Group"), 1},
            {QStringLiteral("UserName"), QStringLiteral("admin")},
            {QStringLiteral("PassWord"), cipher.encrypt(QStringLiteral("secret1"), QString::fromLatin1(Key))},
            {QStringLiteral("Description"), QString()}};
        // Closed, and so written out, when this function returns, which is before the first case
        // runs.
        QFile users(CUserManage::configFilePath());
        QVERIFY(users.open(QIODevice::WriteOnly));
        users.write(QJsonDocument(QJsonObject{{QStringLiteral("user-list"), QJsonArray{admin}}}).toJson());
    }

    // The link's own account of its binding, for every kind of other socket on the port.
    void bindStateWithAnotherSocket_data()
    {
        QTest::addColumn<Holder>("holder");
        QTest::addColumn<int>("state");
        QTest::newRow("port free") << NoHolder << int(UdpCommunication::Bound);
        QTest::newRow("shared, on the same address") << SharedOnAddress << int(UdpCommunication::PortShared);
        // A socket on every address also covers the link's 127.0.0.2.
        QTest::newRow("shared, on every address") << SharedOnAny << int(UdpCommunication::PortShared);
        QTest::newRow("shared, on another address") << SharedOnOtherAddress << int(UdpCommunication::Bound);
        QTest::newRow("exclusive, on every address") << ExclusiveOnAny << int(UdpCommunication::BindFailed);
        QTest::newRow("exclusive, on the same address") << ExclusiveOnAddress << int(UdpCommunication::BindFailed);
    }
    void bindStateWithAnotherSocket()
    {
        QFETCH(Holder, holder);
        QFETCH(int, state);
        const QString ip = QStringLiteral("127.0.0.2");
        UdpCommunication *link = UdpCommunication::getInstance();
        // The link's own earlier binding is not another program.
        link->udpBind(ip);
        link->udpBind(ip);
        QCOMPARE(int(link->bindState()), int(UdpCommunication::Bound));
        // Gives the port back; with the link still on it, an exclusive holder could not bind.
        link->socket->abort();

        // The scoped pointer also frees the port when a check below fails and returns early.
        QScopedPointer<QUdpSocket> other(holdPort(holder, ip, nullptr));
        QCOMPARE(other.isNull(), holder == NoHolder);
        // Asked while the link's socket is closed, so the answer concerns the other program's
        // socket alone.
        QCOMPARE(UdpCommunication::isPortHeld(QHostAddress(ip).toIPv4Address(), Protocol::kLinkPort),
                 holder != NoHolder && holder != SharedOnOtherAddress);

        link->udpBind(ip);
        QCOMPARE(int(link->bindState()), state);
        // A shared port still counts as bound and carries no error text; only BindFailed has one.
        QCOMPARE(link->isBound(), state != UdpCommunication::BindFailed);
        QCOMPARE(link->bindError().isEmpty(), state != UdpCommunication::BindFailed);
        if (state == UdpCommunication::PortShared) {
            // Why it matters: a reply to the address reaches only one of the two sockets.
            int heard = 0;
            // Counts the datagrams the link hands on. Filtering by one handler name counts a reply
            // once, even if the trace reports it for several handlers.
            link->setDispatchTrace([&heard](const char *handler, const QString &text) {
                if (text == QLatin1String("reply") && qstrcmp(handler, "setNodeInformation") == 0)
                    ++heard;
            });
            QUdpSocket node;
            // Port 0 lets the system pick a free one; only the destination matters here.
            QVERIFY(node.bind(QHostAddress(QStringLiteral("127.0.0.4")), 0));
            QCOMPARE(node.writeDatagram("reply", QHostAddress(ip), Protocol::kLinkPort), qint64(5));
            // The other socket is never read, so a datagram it gets stays pending. The sum is
            // therefore 1 whichever of the two receives the reply.
            QTRY_COMPARE_WITH_TIMEOUT(heard + (other->hasPendingDatagrams() ? 1 : 0), 1, 30000);
            // Leaves time for a second delivery to show: if both sockets got the reply, the sum
            // would now be 2.
            QTest::qWait(100);
            QCOMPARE(heard + (other->hasPendingDatagrams() ? 1 : 0), 1);
            // The trace refers to the local counter, so it has to go before the counter does.
            link->setDispatchTrace(nullptr);
        }
        other.reset();
        // The state is worked out anew at each bind: once the other socket is gone, the earlier
        // sharing or failure is forgotten.
        link->udpBind(ip);
        QCOMPARE(int(link->bindState()), int(UdpCommunication::Bound));
        link->socket->abort();
    }

    void bindStateWithoutAddress()
    {
        UdpCommunication *link = UdpCommunication::getInstance();
        // An empty address must fail and not turn into a binding on every interface.
        link->udpBind(QString());
        QCOMPARE(int(link->bindState()), int(UdpCommunication::BindFailed));
        QVERIFY(!link->isBound());
    }

    void noticeTexts_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("bound") << "10.99.0.1" << int(UdpCommunication::Bound) << QString();
        // A link that was never bound is no failure to report, so the text is empty as for a good
        // binding.
        QTest::newRow("never bound") << "10.99.0.1" << int(UdpCommunication::NotBound) << QString();
        QTest::newRow("failed") << "10.99.0.1" << int(UdpCommunication::BindFailed)
                                << QStringLiteral("本机地址 10.99.0.1 绑定UDP端口 41234 失败，无法与设备通信！");
        // With no address to name, the general text for BindFailed would have a gap, so this case
        // has its own.
        QTest::newRow("no address") << "" << int(UdpCommunication::BindFailed)
                                    << QStringLiteral("没有可用的本机IP地址，无法与设备通信！");
        QTest::newRow("port held")
            << "192.168.100.200" << int(UdpCommunication::PortShared)
            << QStringLiteral("本机地址 192.168.100.200 的UDP端口 41234 已被其他程序占用，设备的回复可能发给它！");
    }
    void noticeTexts()
    {
        QFETCH(QString, ip);
        QFETCH(int, state);
        QFETCH(QString, text);
        QCOMPARE(MLoginDialog::linkNoticeText(ip, state), text);
    }

    // The English catalogue carries every notice.
    void noticeTextsInEnglish()
    {
        // Comes first, because the catalogue is loaded from these resources.
        initKitResources();
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/Language/en_CN.qm")));
        // The texts are translated at the moment they are made, so the three calls have to lie
        // between installing and removing the translator.
        QCoreApplication::installTranslator(&english);
        const QString held = MLoginDialog::linkNoticeText(QStringLiteral("10.99.0.1"), UdpCommunication::PortShared);
        const QString failed = MLoginDialog::linkNoticeText(QStringLiteral("10.99.0.1"), UdpCommunication::BindFailed);
        const QString none = MLoginDialog::linkNoticeText(QString(), UdpCommunication::BindFailed);
        // Removed before the comparisons: a failed one returns, and later cases that expect the
        // Chinese texts would get English ones.
        QCoreApplication::removeTranslator(&english);
        QCOMPARE(held, QStringLiteral(
                           "Another program also holds UDP port 41234 on 10.99.0.1: device replies may go to it!"));
        QCOMPARE(failed, QStringLiteral("Could not bind UDP port 41234 on 10.99.0.1: no device can be reached!"));
        QCOMPARE(none, QStringLiteral("No usable local IP address: no device can be reached!"));
    }

    // A login on the veth address while another socket holds the port: the login
    // goes on, and the operator gets the red notice over the window that follows.
    void loginTellsOperator_data()
    {
        QTest::addColumn<Holder>("holder");
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<QString>("notice");
        QTest::newRow("port free") << NoHolder << false << QString();
        QTest::newRow("another installation shares the port")
            << SharedOnAny << false
            << QStringLiteral("本机地址 10.99.0.1 的UDP端口 41234 已被其他程序占用，设备的回复可能发给它！");
        QTest::newRow("the port is taken")
            << ExclusiveOnAddress << false
            << QStringLiteral("本机地址 10.99.0.1 绑定UDP端口 41234 失败，无法与设备通信！");
        // No other socket is involved; the cleared address list alone leaves the link with nothing
        // to bind to.
        QTest::newRow("no usable interface")
            << NoHolder << true << QStringLiteral("没有可用的本机IP地址，无法与设备通信！");
    }
    void loginTellsOperator()
    {
        QFETCH(Holder, holder);
        QFETCH(bool, emptyList);
        QFETCH(QString, notice);
        if (!g_veth)
            QSKIP("no veth pair in this namespace");
        // The link is one object for the whole process and may still hold the port from an earlier
        // row, which would keep an exclusive holder from binding.
        UdpCommunication::getInstance()->socket->abort();
        // The pair may still be coming up: the login lists only running interfaces.
        QTRY_VERIFY_WITH_TIMEOUT(FHelper::GetLocalIpList().contains(QString::fromLatin1(ClientIp)), 30000);
        // The other socket has to be there before the login, because the link binds and judges the
        // port during it.
        QScopedPointer<QUdpSocket> other(holdPort(holder, QString::fromLatin1(ClientIp), nullptr));
        QCOMPARE(other.isNull(), holder == NoHolder);

        MLoginDialog dialog;
        if (emptyList)
            dialog.ipComboBox()->clear();
        else
            dialog.ipComboBox()->setCurrentIndex(dialog.ipComboBox()->findText(QString::fromLatin1(ClientIp)));
        dialog.accountEdit()->setText(QStringLiteral("admin"));
        dialog.passwordEdit()->setText(QStringLiteral("secret1"));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        // Accepted in every row: a link that fails or shares its port does not stop the login.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The dialog keeps the text, since it closes before the operator could read it there;
        // showLinkNotice puts it on the next window.
        QCOMPARE(dialog.linkNotice(), notice);

        QWidget window;
        window.resize(1400, 800);
        window.show();
        dialog.showLinkNotice(&window, 50);
        if (notice.isEmpty()) {
            // Well past the delay of 50 ms, so a notice sent by mistake would be up by now.
            QTest::qWait(300);
            QVERIFY(noticeText(&window).isEmpty());
            return;
        }
        // No events are processed between the call and this check, so a delayed notice cannot have
        // appeared yet.
        QVERIFY2(noticeText(&window).isEmpty(), "not before the delay");
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(&window), notice, 30000);
        QVERIFY(noticeIsRed(&window));
        // One notice at a time in the process: let it go before the next case.
        QTRY_VERIFY_WITH_TIMEOUT(noticeText(&window).isEmpty(), 30000);
        QTest::qWait(700);
    }
};

// Written out instead of using QTEST_MAIN, because the namespace and its interfaces must be in
// place before the application object and the sockets are created.
int main(int argc, char *argv[])
{
    // If the process cannot be isolated, no interface is touched and initTestCase skips the cases.
    // The commands are joined by &&, so the result is 0 only when each of them succeeded.
    if (FakeNetwork::isolate()) {
        // The login lists no loopback address: give it the veth pair of scripts/netns.sh.
        g_veth = std::system("ip link add veth0 type veth peer name veth1"
                             " && ip link set veth0 multicast on && ip link set veth1 multicast on"
                             " && ip addr add 10.99.0.1/24 dev veth0 && ip addr add 10.99.0.2/24 dev veth1"
                             " && ip link set veth0 up && ip link set veth1 up")
                 == 0;
    }
    QApplication app(argc, argv);
    TestLoginLink test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_login_link.moc"
