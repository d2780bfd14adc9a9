// The wall editor against crafted stored files, each figure beside a baseline of the
// same work on an ordinary file, in the same run:
//   import - the re-programming after a settings import (refreshTreeListRight with
//            true) of one wall of 5000 bound windows, some of them on broadcast and
//            multicast addresses: datagrams sent and wall time; baseline: a 1 x 2
//            wall with its two decoders.
//   start  - building the page and its first show (what a start does with the wall
//            files) with 16,000 stored walls in the eight groups: wall time and the
//            bytes logged; baseline: eight ordinary walls.
// Run in the private network namespace (the commands go to the loopback only):
//   scripts/netns.sh build-rel/bench/walleditorfiles/bench_walleditorfiles

#include "benchcommon.h"
#include "mscreengroupmanage.h"
#include "screengroupmanagementwidget.h"
#include "udpcommunication.h"
#include "wall/wallgroupsfile.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

qint64 g_logBytes = 0;
qint64 g_logLines = 0;

void countLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    ++g_logLines;
    g_logBytes += text.toUtf8().size() + 1;
}

// The stored file of eight output groups, the walls of each as given.
void writeLayout(const QMap<int, QStringList> &walls)
{
    QStringList names;
    for (int i = 1; i <= 8; ++i)
        names << QStringLiteral("Output Group %1").arg(i);
    WallGroupsFile::write(walls, 8, names);
}

QString address(int i)
{
    return QStringLiteral("127.%1.%2.%3").arg(i / 62500).arg(i / 250 % 250).arg(1 + i % 250);
}

struct Import
{
    int sent = 0;
    double ms = 0;
};

Import runImport(ScreenGroupManagementWidget *page)
{
    Import r;
    UdpCommunication::getInstance()->setSendTrace([&r](const UdpCommunication::SendRecord &) { ++r.sent; });
    const qint64 t0 = bench::nowNs();
    page->refreshTreeListRight(true);
    r.ms = bench::ms(bench::nowNs() - t0);
    UdpCommunication::getInstance()->setSendTrace(nullptr);
    return r;
}

struct Start
{
    double ms = 0;
    qint64 logBytes = 0;
};

Start runStart()
{
    ScreenGroupManagementWidget::resetInstance();
    MScreenGroupManage::resetInstance();
    g_logBytes = 0;
    g_logLines = 0;
    const qint64 t0 = bench::nowNs();
    ScreenGroupManagementWidget *page = ScreenGroupManagementWidget::getInstance();
    page->resize(1600, 900);
    page->show();
    QCoreApplication::processEvents();
    Start r;
    r.ms = bench::ms(bench::nowNs() - t0);
    r.logBytes = g_logBytes;
    page->hide();
    return r;
}

} // namespace

int main(int argc, char *argv[])
{
    // No display needed: offscreen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        return 1;
    QDir().mkpath("config");
    UdpCommunication::getInstance()->udpBind(QStringLiteral("127.0.0.1"));
    qInstallMessageHandler(countLog);

    // import
    const QString ordinary = QStringLiteral(
        "1;1;Hall;1;2;1920;1080;600001;127.0.0.3#0#0#1920#1080,127.0.0.4#1920#0#1920#1080");
    QStringList windows;
    for (int i = 0; i < 5000; ++i) {
        const QString ip = i % 100 == 0    ? QStringLiteral("127.255.255.255")
                           : i % 100 == 50 ? QStringLiteral("224.168.1.1")
                                           : address(i);
        windows << QStringLiteral("%1#%2#0#1920#1080").arg(ip).arg(i % 14 * 1920);
    }
    const QString crafted = QStringLiteral("1;1;Crafted;1;14;1920;1080;600001;") + windows.join(',');
    ScreenGroupManagementWidget *page = ScreenGroupManagementWidget::getInstance();
    writeLayout({{1, {ordinary}}});
    const Import base = runImport(page);
    writeLayout({{1, {crafted}}});
    const Import hostile = runImport(page);
    std::printf("import: baseline (1 x 2 wall): %d datagrams, %.1f ms\n", base.sent, base.ms);
    std::printf("import: one wall of 5000 windows: %d datagrams, %.1f ms (%.1f x baseline)\n", hostile.sent, hostile.ms,
                hostile.ms / qMax(0.001, base.ms));

    // start
    QMap<int, QStringList> normal;
    QMap<int, QStringList> many;
    for (int g = 1; g <= 8; ++g) {
        normal[g]
            << QStringLiteral("%1;1;Wall%1;2;2;1920;1080;%2;%3#0#0#1920#1080").arg(g).arg(600000 + g).arg(address(g));
        for (int w = 0; w < 2000; ++w) {
            const int n = (g - 1) * 2000 + w;
            many[g] << QStringLiteral("%1;1;Wall%2;2;2;1920;1080;%3;%4#0#0#1920#1080")
                           .arg(g)
                           .arg(n)
                           .arg(600001 + n)
                           .arg(address(n));
        }
    }
    writeLayout(normal);
    const Start s0 = runStart();
    writeLayout(many);
    const Start s1 = runStart();
    writeLayout(normal);
    const Start s2 = runStart();
    const double baseMs = (s0.ms + s2.ms) / 2;
    std::printf("start: baseline (8 walls): %.1f ms, %lld bytes logged\n", baseMs, (long long)s0.logBytes);
    std::printf("start: 16,000 walls: %.1f ms (+%.1f ms, %.1f x baseline), %lld bytes logged\n", s1.ms, s1.ms - baseMs,
                s1.ms / qMax(0.001, baseMs), (long long)s1.logBytes);
    qInstallMessageHandler(nullptr);
    return 0;
}
