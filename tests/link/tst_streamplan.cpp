/*
 * Checks with data tables how IPv4 text is read, rewritten and turned into a multicast stream
 * plan. The plan tests take a node address and compare two group addresses and a block of four
 * consecutive ports; the other tests cover the strict decimal parser, the check for usable node
 * addresses and the rewriting of addresses and URLs without leading zeros. Qt Test runs the
 * function ending in _data first, then calls its partner once per row, so a new case usually needs
 * only a new row. The tests share no state and use no network.
 */
#include <QtTest>

#include "ipv4address.h"
#include "streamplan.h"

// The slots work in pairs tied together by name: renaming one without its _data partner leaves
// QFETCH with no data to read.
class TestStreamPlan : public QObject
{
    Q_OBJECT
private slots:
    void plan_data();
    void plan();
    void parseDecimal_data();
    void parseDecimal();
    void nodeAddress_data();
    void nodeAddress();
    void canonical_data();
    void canonical();
    void canonicalUrl_data();
    void canonicalUrl();
};

void TestStreamPlan::plan_data()
{
    // Column names and types must match the QFETCH lines in plan(), and rows stream their values
    // in this order.
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("snapGroup");

    QTest::newRow("192.168.1.10") << "192.168.1.10" << true << "224.168.1.10" << 31064 << "224.169.1.10";
    QTest::newRow("10.0.255.255") << "10.0.255.255" << true << "224.168.255.255" << 36140 << "224.169.255.255";
    // The groups go to the decoders: no leading zero a reader could take for octal.
    QTest::newRow("leading zero dropped from the group")
        << "192.168.01.5" << true << "224.168.1.5" << 30000 + 4 * (1 * 256 + 5) << "224.169.1.5";
    QTest::newRow("octal-looking parts read and written as decimal")
        << "10.99.000.010" << true << "224.168.0.10" << 30000 + 4 * (0 * 256 + 10) << "224.169.0.10";
    QTest::newRow("leading zeros, last digit of the third part")
        << "10.99.013.007" << true << "224.168.13.7" << 33100 << "224.169.13.7";
    // This row and the next share port 33100, since 3 and 13 end in the same digit; only the
    // groups tell the two nodes apart.
    QTest::newRow("port from the last digit only (3)")
        << "192.168.3.7" << true << "224.168.3.7" << 33100 << "224.169.3.7";
    QTest::newRow("port from the last digit only (13)")
        << "192.168.13.7" << true << "224.168.13.7" << 33100 << "224.169.13.7";
    QTest::newRow("lowest") << "1.1.0.0" << true << "224.168.0.0" << 30000 << "224.169.0.0";
    // The largest digit and last part give 30000 + 4 * 2559 = 40236, so the highest port of a plan
    // is 40239, well inside 16 bits.
    QTest::newRow("highest") << "1.1.9.255" << true << "224.168.9.255" << 40236 << "224.169.9.255";
    QTest::newRow("not an address") << "192.168.1" << false << "" << 0 << "";
    QTest::newRow("out of range") << "192.168.1.256" << false << "" << 0 << "";
    QTest::newRow("empty") << "" << false << "" << 0 << "";
}

void TestStreamPlan::plan()
{
    QFETCH(QString, ip);
    QFETCH(bool, valid);
    QFETCH(QString, group);
    QFETCH(int, base);
    QFETCH(QString, snapGroup);

    const StreamMulticastPlan p = StreamMulticastPlan::forAddress(ip);
    QCOMPARE(p.valid, valid);
    QCOMPARE(p.mainIp, group);
    QCOMPARE(p.snapIp, snapGroup);
    // An invalid plan has empty groups and main port 0. The return is needed because base is 0 in
    // these rows, and the checks below would then expect ports 1 to 3.
    if (!valid) {
        QCOMPARE(p.mainPort, quint16(0));
        return;
    }
    // The step of 4 in the base formula leaves room for exactly these four ports, so neighbouring
    // last parts do not overlap. The casts give QCOMPARE the same type on both sides.
    QCOMPARE(int(p.mainPort), base);
    QCOMPARE(int(p.sub0Port), base + 1);
    QCOMPARE(int(p.sub1Port), base + 2);
    QCOMPARE(int(p.snapPort), base + 3);
}

void TestStreamPlan::parseDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("address");

    QTest::newRow("plain") << "192.168.1.10" << true << quint32(0xC0A8010A);
    QTest::newRow("leading zeros are decimal") << "192.168.001.010" << true << quint32(0xC0A8010A);
    QTest::newRow("zero") << "0.0.0.0" << true << quint32(0);
    QTest::newRow("broadcast") << "255.255.255.255" << true << quint32(0xFFFFFFFF);
    QTest::newRow("256") << "1.2.3.256" << false << quint32(0);
    // A part may have at most three digits, even when its value would fit.
    QTest::newRow("four digits") << "1.2.3.0001" << false << quint32(0);
    QTest::newRow("three parts") << "1.2.3" << false << quint32(0);
    QTest::newRow("five parts") << "1.2.3.4.5" << false << quint32(0);
    QTest::newRow("empty part") << "1..3.4" << false << quint32(0);
    // The trailing blank makes the text invalid; the parser does not trim.
    QTest::newRow("blank") << "1.2.3.4 " << false << quint32(0);
    QTest::newRow("sign") << "1.2.+3.4" << false << quint32(0);
    QTest::newRow("hex") << "0x1.2.3.4" << false << quint32(0);
    QTest::newRow("host name") << "localhost" << false << quint32(0);
    // The first character is a Unicode digit, which QChar::isDigit would accept, so the parser has
    // to limit itself to ASCII 0 to 9.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١.2.3.4") << false << quint32(0);
}

void TestStreamPlan::parseDecimal()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(quint32, address);
    quint32 value = 0;
    // The value is compared only on success; the zeros in the failing rows are fillers and promise
    // nothing about the output.
    QCOMPARE(Ipv4Address::parse(text, &value), ok);
    if (ok)
        QCOMPARE(value, address);
}

void TestStreamPlan::nodeAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("usable");
    QTest::newRow("LAN") << "192.168.1.10" << true;
    QTest::newRow("loopback") << "127.0.0.2" << true;
    QTest::newRow("last unicast") << "223.255.255.254" << true;
    QTest::newRow("any") << "0.0.0.0" << false;
    QTest::newRow("this network") << "0.1.2.3" << false;
    QTest::newRow("multicast") << "224.168.1.1" << false;
    QTest::newRow("discovery group") << "239.255.255.250" << false;
    QTest::newRow("reserved") << "240.0.0.1" << false;
    QTest::newRow("broadcast") << "255.255.255.255" << false;
    QTest::newRow("URL") << "1.2.3.4/x" << false;
    QTest::newRow("empty") << "" << false;
}

void TestStreamPlan::nodeAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, usable);
    QCOMPARE(Ipv4Address::isNodeAddress(text), usable);
}

void TestStreamPlan::canonical_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain stays") << "192.168.1.10"
                                 << "192.168.1.10";
    QTest::newRow("leading zeros go") << "10.99.000.010"
                                      << "10.99.0.10";
    QTest::newRow("all zeros") << "000.000.000.000"
                               << "0.0.0.0";
    QTest::newRow("08 is eight, not an error") << "192.168.08.09"
                                               << "192.168.8.9";
    // Text that does not parse comes back unchanged, so a caller can pass a field that may hold
    // either an address or a URL.
    QTest::newRow("not an address stays as it is") << "rtsp://10.0.0.1/1"
                                                   << "rtsp://10.0.0.1/1";
    QTest::newRow("out of range stays as it is") << "1.2.3.256"
                                                 << "1.2.3.256";
    QTest::newRow("empty") << ""
                           << "";
}

void TestStreamPlan::canonical()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(Ipv4Address::canonical(text), written);
    // Where the text was rewritten, both spellings must still count as the same address. Unchanged
    // rows are left out, among them those that are not addresses.
    if (written != text && !written.isEmpty())
        QVERIFY(Ipv4Address::same(text, written));
}

void TestStreamPlan::canonicalUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain host stays") << "rtsp://10.0.0.9/1"
                                      << "rtsp://10.0.0.9/1";
    QTest::newRow("leading zeros go") << "rtsp://010.000.000.011/1"
                                      << "rtsp://10.0.0.11/1";
    QTest::newRow("with port") << "rtsp://10.0.0.010:554/live"
                               << "rtsp://10.0.0.10:554/live";
    // The password itself contains @ and a colon, so the host begins after the last @ and the port
    // is split off only from there.
    QTest::newRow("with credentials") << "rtsp://adm:p@ss:w0rd@10.0.0.010:8554/a"
                                      << "rtsp://adm:p@ss:w0rd@10.0.0.10:8554/a";
    QTest::newRow("no path") << "rtsp://10.0.0.010"
                             << "rtsp://10.0.0.10";
    QTest::newRow("host name stays") << "rtsp://cam01.local/1"
                                     << "rtsp://cam01.local/1";
    QTest::newRow("zeros in the path stay") << "rtsp://10.0.0.9/010.000"
                                            << "rtsp://10.0.0.9/010.000";
    // Without a scheme the text is not treated as a URL and keeps its zeros, although canonical()
    // would shorten the same text.
    QTest::newRow("no scheme stays") << "10.0.0.010"
                                     << "10.0.0.010";
    QTest::newRow("empty") << ""
                           << "";
}

void TestStreamPlan::canonicalUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, written);
    QCOMPARE(Ipv4Address::canonicalUrl(url), written);
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestStreamPlan)
#include "tst_streamplan.moc"
