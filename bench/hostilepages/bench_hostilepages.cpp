// A hostile host and crafted files against the pages, with the real link bound to
// 127.0.0.1, the real live wall view and scene list (the scene fixture of the
// tests), and the message log writing its file as the client does:
//   scenenames  - "GetSceneNames" replies of 64 KB repeating one scene number, from
//                 the wall's decoder: time in the handler (the GUI freeze) per reply;
//                 baseline: a reply naming 8 scenes.
//   callscene   - N "CallScene" reports of a touring wall, every other one naming the
//                 other scene, from the wall's decoder: time until all are handled,
//                 the longest handler, and the "GetWindows" queries sent back.
//   peripheral  - "config/RS232表格.csv" of N lines read into the RS232 table:
//                 time and peak memory; baseline: a file of the table's 120 rows.
//   nodetable   - the input node page built with N saved "InputTable" rows;
//                 baseline: 20 rows.
//   videostream - the custom streams of a "VideoStream" table of N rows read into the
//                 registry and the input tree; baseline: 20 rows.
//   scenepoll   - a scene tour file of N entries of 128 scenes read into the scene
//                 model; baseline: 8 entries of 10 scenes.
// One mode per run (peak memory is per process):
//   scripts/netns.sh build-rel/bench/hostilepages/bench_hostilepages <mode> [N]

#include "benchcommon.h"
#include "fakenode.h"
#include "inputoutputsettingswidget.h"
#include "messagelog.h"
#include "minputlistwidget.h"
#include "mscreengroupmanage.h"
#include "msencelistwidget.h"
#include "msencemanage.h"
#include "msubcardmanage.h"
#include "peripheralcontrolwidget.h"
#include "scenefixture.h"
#include "scenepollfile.h"
#include "udpcommunication.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <cstdio>
#include <cstring>

namespace {

// Wall registers this address as the decoder and sendAndHandle binds its socket to it. Both must
// use the same one, or the datagrams would come from a host that is not part of the wall.
const char kDecoder[] = "127.0.0.3";

// Peak resident memory of the process so far, MB.
double peakMb()
{
    // The kernel gives the value in kB after the label: "VmHWM: 204800 kB" becomes 200 MB. The
    // mark does not drop when memory is freed, so a small load has to be measured before a large
    // one. A missing file or line gives 0.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Drops the Qt messages raised while startLog sets up the logger, until the logger's own handler
// takes over.
void silent(QtMsgType, const QMessageLogContext &, const QString &) { }

// The client's log, written into folder.
void startLog(const QString &folder)
{
    qInstallMessageHandler(silent);
    STMsgLogger::logger().setLogRoot(folder);
    STMsgLogger::logger().setLogLevel(3); // the level the client runs at
    STMsgLogger::logger().openLogFile();
    STMsgLogger::installMessageHandler();
}

// Sets up wall 1 with one 1920 x 1080 screen fed by the decoder, shows it and binds the link. The
// fixture is a member, so it is built before the constructor body fills the models. A Wall has to
// outlive the datagrams sent in its run.
struct Wall
{
    SceneFixture fixture;
    Wall()
    {
        SceneFixture::setWall(1, VWP::SPLICESCREEN, 600001, QLatin1String(kDecoder), {QLatin1String(kDecoder)});
        MScreenGroupManage *walls = MScreenGroupManage::getInstance();
        SCREEN_CONF screen;
        screen.nIndexScreen = 0;
        screen.nIndexScreenGroup = 1;
        screen.nWidth = 1920;
        screen.nHeight = 1080;
        screen.nOutPutIp = QLatin1String(kDecoder);
        // Reads back the configuration of wall 1, so setWall has to come first.
        screen.nScreenConf = walls->getSpliceWallConf(1);
        walls->setScreenConf(1, 0, screen);
        fixture.host.show();
        // The link is bound last, so that the wall and its screen are in place before the first
        // datagram can arrive.
        UdpCommunication::getInstance()->udpBind(QStringLiteral("127.0.0.1"));
    }
};

// Sends the datagrams from the decoder's address and runs the event loop until the
// link handled them all; returns the longest handler of kind and the total time.
struct Handled
{
    double longestMs = 0;
    double totalMs = 0;
    int count = 0;
};

// Times handlers through the dispatch trace: the clock starts when the trace names the wanted
// handler and stops at the next setNodeInformation. A datagram counts as handled only when both
// were seen in that order.
Handled sendAndHandle(const QList<QByteArray> &datagrams, const char *handler)
{
    UdpCommunication *link = UdpCommunication::getInstance();
    Handled h;
    // Zero means that no wanted handler is open, so a setNodeInformation without one before it is
    // ignored.
    qint64 started = 0;
    link->setDispatchTrace([&](const char *name, const QString &) {
        if (qstrcmp(name, handler) == 0) {
            started = bench::nowNs();
        } else if (started && qstrcmp(name, "setNodeInformation") == 0) {
            h.longestMs = qMax(h.longestMs, bench::ms(bench::nowNs() - started));
            started = 0;
            ++h.count;
        }
    });
    QUdpSocket sender;
    sender.bind(QHostAddress(QLatin1String(kDecoder)), 0);
    const qint64 t0 = bench::nowNs();
    for (int i = 0; i < datagrams.size(); ++i) {
        sender.writeDatagram(datagrams.at(i), QHostAddress(QStringLiteral("127.0.0.1")), 41234);
        // The link is read by this same thread. Without a turn of the event loop after every 64
        // datagrams, a long flood would overflow the receive buffer and datagrams would be
        // dropped.
        if (i % 64 == 63)
            QCoreApplication::processEvents();
    }
    QElapsedTimer guard;
    guard.start();
    // Dropped datagrams would keep the count short forever, so the wait ends after 10 minutes. The
    // caller prints the count reached, which then shows the shortfall.
    while (h.count < datagrams.size() && guard.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    h.totalMs = bench::ms(bench::nowNs() - t0);
    link->setDispatchTrace(nullptr);
    return h;
}

// Sends one small reply and then the flood, and reads the size of the log folder around each, so
// that both time and log growth can be set against the baseline.
void runSceneNames(int replies, const QString &logDir)
{
    Wall wall;
    // A preset file as the client writes it: a few scenes with items.
    {
        // The block matters: the settings object writes its file at the latest when it is
        // destroyed, so the presets are on disk before the first reply is handled.
        QSettings presets(QStringLiteral("config/PreviewSence_Config.dat"), QSettings::IniFormat);
        presets.beginWriteArray(QStringLiteral("SenceConfig"));
        for (int i = 0; i < 8; ++i) {
            presets.setArrayIndex(i);
            // Both parts of the text come from i + 1 and a fixed frame: the first scene is stored
            // as 1$1$a#b, the third as 1$3$a#b.
            presets.setValue(QStringLiteral("SenceData"), QStringLiteral("1$%1$a#b").arg(i + 1));
        }
        presets.endArray();
    }
    QByteArray normal = "{GetSceneNames;600001";
    for (int n = 1; n <= 8; ++n)
        normal += ";" + QByteArray::number(n) + ",scene" + QByteArray::number(n);
    normal += "}";
    QByteArray big = "{GetSceneNames;600001";
    // Each entry adds 8 bytes to a start of 21, so 7998 entries, all for scene 1, make a reply of
    // 64006 bytes. That still fits into one UDP datagram.
    while (big.size() < 64000)
        big += ";1,lobby";
    big += "}";
    const qint64 log0 = bench::folderBytes(logDir);
    const Handled base = sendAndHandle({normal}, "setSceneData");
    QList<QByteArray> flood;
    for (int i = 0; i < replies; ++i)
        flood << big;
    // This reading ends the baseline's share of the log and begins the flood's, so it has to stay
    // between the two runs.
    const qint64 log1 = bench::folderBytes(logDir);
    const Handled h = sendAndHandle(flood, "setSceneData");
    std::printf("scenenames: baseline reply of 8 scenes: %.1f ms in the handler\n", base.longestMs);
    std::printf("scenenames: %d replies of %d bytes: longest handler %.1f ms, all handled in %.1f ms "
                "(ratio to baseline %.0f); log %.1f KB per reply (baseline %.1f KB)\n",
                h.count, int(big.size()), h.longestMs, h.totalMs, h.longestMs / qMax(0.001, base.longestMs),
                (bench::folderBytes(logDir) - log1) / 1024.0 / qMax(1, replies), (log1 - log0) / 1024.0);
}

// Scenes 5 and 6 are put into both the model and the list before the flood, so that the reports
// name scenes the client knows.
void runCallScene(int reports)
{
    Wall wall;
    MSenceManage *scenes = MSenceManage::getInstance();
    for (int id : {5, 6}) {
        SENCE_CONF scene;
        scene.id = id;
        scene.strName = QStringLiteral("s%1").arg(id);
        scene.nIndexScreenGroup = 1;
        scenes->setScene(1, scene);
        wall.fixture.list->addSceneItem(id, scene.strName);
    }
    scenes->setGroupPolling(1, true);
    int queries = 0;
    int sent = 0;
    UdpCommunication *link = UdpCommunication::getInstance();
    // Installed after the setup, right before the flood. It counts each datagram the link sends
    // and, apart from that, the window queries. It refers to locals, so it is removed at the end.
    link->setSendTrace([&](const UdpCommunication::SendRecord &r) {
        ++sent;
        if (r.text.startsWith(QLatin1String("{GetWindows;")))
            ++queries;
    });
    QList<QByteArray> flood;
    // Even reports name scene 5 and odd ones scene 6, so no report repeats the scene of the one
    // before.
    for (int i = 0; i < reports; ++i)
        flood << (i % 2 ? QByteArray("{CallScene;600001;6}") : QByteArray("{CallScene;600001;5}"));
    const Handled h = sendAndHandle(flood, "setCurrentRoundScene");
    std::printf("callscene: %d reports handled in %.1f ms, longest handler %.1f ms; sent back %d datagrams, "
                "%d of them GetWindows\n",
                h.count, h.totalMs, h.longestMs, sent, queries);
    link->setSendTrace(nullptr);
}

// Loads a file of 120 rows and then the large one into the same page. The second time therefore
// includes replacing the rows of the first load.
void runPeripheral(int lines)
{
    QDir().mkpath(QStringLiteral("config"));
    auto write = [](int count) {
        QFile file(QStringLiteral("config/RS232表格.csv"));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write("No,IP,Format,Command,Note,\n");
        QByteArray chunk;
        for (int i = 1; i <= count; ++i) {
            chunk += QByteArray::number(i) + ",192.168.1." + QByteArray::number(i % 250)
                     + ",HEX,AA BB CC DD EE FF 00 11,projector power on,\n";
            // Rows are written out in pieces of about 1 MB. Building the whole text in memory
            // would raise the peak that is to be measured for the page.
            if (chunk.size() > (1 << 20)) {
                file.write(chunk);
                chunk.clear();
            }
        }
        file.write(chunk);
        return file.size();
    };
    const double peak0 = peakMb();
    write(120);
    Rs232ControlWidget page;
    qint64 t = bench::nowNs();
    page.loadTableData();
    const double base = bench::ms(bench::nowNs() - t);
    const qint64 bytes = write(lines);
    // Read after the file is written, so that whatever the writing used is already in the figure
    // before the load.
    const double peak1 = peakMb();
    t = bench::nowNs();
    page.loadTableData();
    const double crafted = bench::ms(bench::nowNs() - t);
    std::printf("peripheral: 120 rows %.1f ms; %d lines (%.1f MB) %.1f ms (ratio %.0f); peak memory %.0f MB "
                "before the crafted file, %.0f MB after\n",
                base, lines, bytes / 1048576.0, crafted, crafted / qMax(0.001, base), peak1, peakMb());
    Q_UNUSED(peak0)
}

// The settings object is destroyed on return and has then written its file, so a page built after
// the call reads the new table.
void writeInputTable(int rows)
{
    QSettings settings(QStringLiteral("config/inputOutput_Config.dat"), QSettings::IniFormat);
    // Writing an array replaces only the keys it sets, so the old rows are removed first; a
    // shorter table would otherwise leave some behind.
    settings.remove(QStringLiteral("InputTable"));
    settings.beginWriteArray(QStringLiteral("InputTable"), rows);
    for (int i = 0; i < rows; ++i) {
        settings.setArrayIndex(i);
        settings.setValue(
            QStringLiteral("RowData"),
            QStringLiteral("   node%1;10.0.%2.%3;online;true;master;u%1;V1.0;u%1;1").arg(i).arg(i / 250).arg(i % 250));
    }
    settings.endArray();
}

// Each page lives in a block of its own inside the timed span. The times thus cover building it,
// one turn of the event loop and destroying it, and the second page starts from nothing.
void runNodeTable(int rows)
{
    QDir().mkpath(QStringLiteral("config"));
    writeInputTable(20);
    qint64 t = bench::nowNs();
    {
        InputOutputSettingsWidget page(nullptr, QStringLiteral("inSetting"));
        QCoreApplication::processEvents();
    }
    const double base = bench::ms(bench::nowNs() - t);
    writeInputTable(rows);
    const double peak0 = peakMb();
    t = bench::nowNs();
    {
        InputOutputSettingsWidget page(nullptr, QStringLiteral("inSetting"));
        QCoreApplication::processEvents();
    }
    const double crafted = bench::ms(bench::nowNs() - t);
    std::printf("nodetable: page with 20 saved rows %.1f ms; with %d rows %.1f ms (ratio %.0f); peak memory %.0f -> "
                "%.0f MB\n",
                base, rows, crafted, crafted / qMax(0.001, base), peak0, peakMb());
}

// Builds the table anew on the default database connection, which must already be open.
void fillStreams(int rows)
{
    QSqlQuery query;
    query.exec(QStringLiteral("drop table if exists VideoStream"));
    query.exec(QStringLiteral("create table VideoStream (id text, inputGroupName text, videoStreamName text, "
                              "videoStreamIpAddress text, mainStream text, subStream text, videoStreamIndex text)"));
    // One transaction for all rows; otherwise SQLite would commit each insert on its own, and
    // filling 100000 rows would take far longer.
    QSqlDatabase::database().transaction();
    query.prepare(QStringLiteral("insert into VideoStream values (?, 'g1', ?, '10.0.0.9', 'rtsp://10.0.0.9/0', "
                                 "'rtsp://10.0.0.9/1', ?)"));
    for (int i = 0; i < rows; ++i) {
        query.addBindValue(QString::number(i));
        query.addBindValue(QStringLiteral("camera %1").arg(i));
        // The index runs from 100 to 200 and then starts over: row 101 has 100 again, like row 0.
        // Large tables therefore repeat indexes, while ids and names stay unique.
        query.addBindValue(QString::number(100 + i % 101));
        query.exec();
    }
    QSqlDatabase::database().commit();
}

void runVideoStream(int rows)
{
    // Added without a connection name, this becomes the default connection, the one the queries in
    // fillStreams use.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QStringLiteral("log.db"));
    db.open();
    QDir().mkpath(QStringLiteral("config"));
    {
        // The group has to be on disk before the list is created, hence the block. Its name g1 is
        // the one fillStreams writes into each row.
        QSettings groups(QStringLiteral("config/Local_Config.dat"), QSettings::IniFormat);
        groups.beginWriteArray(QStringLiteral("Order"), 1);
        groups.setArrayIndex(0);
        groups.setValue(QStringLiteral("groupIndex"), 1);
        groups.endArray();
        groups.setValue(QStringLiteral("InputGroup1/Name"), QStringLiteral("g1"));
    }
    MInputListWidget list;
    list.show();
    // Times one full refresh: the registry is updated from the table, then the tree is refreshed,
    // then pending events run, so that work put off to the event loop counts too.
    auto once = [&] {
        const qint64 t = bench::nowNs();
        MSubCardManage::getInstance()->updateVideoStreamCards();
        list.refreshTreeList();
        QCoreApplication::processEvents();
        return bench::ms(bench::nowNs() - t);
    };
    fillStreams(20);
    const double base = once();
    // The registry and the tree still hold the 20 baseline rows here, so the second time is that
    // of a change from 20 rows to the large table.
    fillStreams(rows);
    const double crafted = once();
    std::printf("videostream: 20 rows %.1f ms; %d rows %.1f ms (ratio %.0f); registry numbers %d\n", base, rows,
                crafted, crafted / qMax(0.001, base), int(MSubCardManage::getInstance()->inputCardNumbers.size()));
}

void writePollFile(int entries, int scenes)
{
    // Clearing first drops the entries of an earlier, longer file. The new content is on disk when
    // the function returns and the object is destroyed.
    QSettings settings(QStringLiteral("config/SencePoll_Config.dat"), QSettings::IniFormat);
    settings.clear();
    settings.beginWriteArray(QStringLiteral("SencePollConfig"));
    for (int e = 0; e < entries; ++e) {
        QStringList items;
        // Scene 2 of the first entry becomes 2#scene2#2#p#1#5#1. The last number follows the entry
        // and runs from 1 to 8, so the ninth entry has 1 again.
        for (int id = 1; id <= scenes; ++id)
            items << QStringLiteral("%1#scene%1#2#p#1#5#%2").arg(id).arg(e % 8 + 1);
        settings.setArrayIndex(e);
        settings.setValue(QStringLiteral("SenceData"), items.join(QLatin1Char(';')));
    }
    settings.endArray();
}

void runScenePoll(int entries, const QString &logDir)
{
    QDir().mkpath(QStringLiteral("config"));
    auto once = [&] {
        // Drops the scenes of the previous read, so that the large file is not timed on a model
        // already filled by the baseline.
        MSenceManage::resetInstance();
        const qint64 log0 = bench::folderBytes(logDir);
        const qint64 t = bench::nowNs();
        // Opened inside the timed span, so that parsing the file counts as well as filling the
        // model.
        QSettings settings(QStringLiteral("config/SencePoll_Config.dat"), QSettings::IniFormat);
        ScenePollFile::read(settings, *MSenceManage::getInstance());
        return qMakePair(bench::ms(bench::nowNs() - t), (bench::folderBytes(logDir) - log0) / 1024.0);
    };
    writePollFile(8, 10);
    const auto base = once();
    writePollFile(entries, 128);
    const auto crafted = once();
    std::printf("scenepoll: 8 entries of 10 scenes %.1f ms, log %.1f KB; %d entries of 128 scenes %.1f ms "
                "(ratio %.0f), log %.1f KB\n",
                base.first, base.second, entries, crafted.first, crafted.first / qMax(0.001, base.first),
                crafted.second);
}

} // namespace

int main(int argc, char **argv)
{
    if (!FakeNetwork::isolate() && !FakeNetwork::isIsolated()) {
        std::printf("needs a private network namespace (run under scripts/netns.sh)\n");
        return 1;
    }
    // Has to be set before the application object is created, as Qt chooses its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("scenenames");
    // Zero stands for no number given and lets each mode use its own default. A number that is
    // given is raised to at least 1.
    const int n = argc > 2 ? qMax(1, atoi(argv[2])) : 0;
    QTemporaryDir dir;
    // The config files and log.db are opened by relative paths, so the folder has to change before
    // a mode runs. It is deleted with its content when main returns.
    QDir::setCurrent(dir.path());
    // The logger gets the temporary folder as its root, while the log growth is measured in the
    // Log folder below it. The two have to fit together for the printed log sizes to mean
    // anything.
    const QString logDir = dir.filePath(QStringLiteral("Log"));
    startLog(dir.path());
    if (mode == "scenenames")
        runSceneNames(n ? n : 10, logDir);
    else if (mode == "callscene")
        runCallScene(n ? n : 8059);
    else if (mode == "peripheral")
        runPeripheral(n ? n : 2000000);
    else if (mode == "nodetable")
        runNodeTable(n ? n : 50000);
    else if (mode == "videostream")
        runVideoStream(n ? n : 100000);
    else if (mode == "scenepoll")
        runScenePoll(n ? n : 2000, logDir);
    else
        std::printf("modes: scenenames callscene peripheral nodetable videostream scenepoll\n");
    return 0;
}
