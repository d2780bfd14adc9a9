// The node settings page of the output side with N discovered nodes (250 to 4000), as
// the operator has it: the page shown under the client's skin, its log at the level
// the client starts with, the event loop running throughout. Per N and round:
//   new    - N discovery answers into an empty table, handed to the page the way the
//            link hands them (each answer and its duplicate-address request, at most
//            10 ms of answers per turn of the event loop), until the table is shown;
//   again  - the same N nodes answering again with new names (rows updated in place);
//   sort   - the table sorted by IP, shown;
//   search - a search that shows one row in ten, shown;
//   read   - the saved table read back into the page, shown;
//   stall  - the longest a posted event waited on the GUI thread during "new" (probed
//            every millisecond from another thread: what a click would wait), beside
//            the same for the bare table fed the same answers the same way (one row
//            appended per answer, at most 10 ms of them per turn), and their ratio.
// Baseline in the same run, rounds interleaved: a bare QTableWidget of the same size
// filled with the same texts in one batch and shown ("bare"). Each figure is given as
// min/median/max over the rounds, CPU time of the process beside wall time; "x bare"
// is the median CPU time over the bare fill's median CPU time of the same N. The
// growth table gives the CPU time per answer of "new" and "again" over that at 250.
// Then the start: both node pages built and shown with a saved table of 1000 nodes
// per side, beside the same start with no saved table.
// Usage: bench_nodetable [rounds (3)] [largest N (4000)]

#include "benchcommon.h"
#include "inputconfigurationwidget.h"
#include "inputoutputsettingswidget.h"
#include "messagelog.h"
#include "outputconfigurationwidget.h"
#include "savednodetables.h"
#include "screengroupmanagementwidget.h"
#include "udpcommunication.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>

namespace {

QStringList discoveryLine(int i, int round)
{
    // Every tenth node shares its address with the next one (duplicates to mark).
    const int host = i - (i % 10 == 1 ? 1 : 0);
    return {QStringLiteral("   node-%1-%2").arg(i).arg(round),
            QStringLiteral("10.%1.%2.%3").arg(host / 65536).arg((host / 256) % 256).arg(host % 256),
            QStringLiteral("true"),
            QStringLiteral("master"),
            QStringLiteral("uuid-%1").arg(i),
            QStringLiteral("V1.0.%1").arg(i % 7)};
}

// The seven texts the node page shows for one discovery line, as the bare table
// baselines fill them.
std::array<QString, 7> bareRowTexts(const QStringList &l)
{
    return {l.at(0),
            QStringLiteral("-1"),
            l.at(1),
            QStringLiteral("在线"),
            QString(),
            l.at(5),
            l.at(3) + QStringLiteral("(已同步)")};
}

// Lets the event loop run until nothing is pending, painting included.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
    }
}

struct Sample
{
    double wallMs = 0;
    double cpuMs = 0;
};

// Wall and process CPU time of step() followed by the event loop showing its result.
Sample measure(const std::function<void()> &step)
{
    const qint64 t0 = bench::nowNs();
    const double c0 = bench::processCpu();
    step();
    settle();
    return {bench::ms(bench::nowNs() - t0), (bench::processCpu() - c0) * 1000};
}

// How long posted events wait on the GUI thread while it is on: a thread posts one
// every millisecond, the GUI thread notes how late it ran it.
class StallProbe
{
public:
    void start()
    {
        m_max = 0;
        m_run = true;
        m_thread = std::thread([this] {
            while (m_run) {
                const qint64 sent = bench::nowNs();
                QMetaObject::invokeMethod(
                    qApp, [this, sent] { m_max = std::max(m_max.load(), bench::ms(bench::nowNs() - sent)); },
                    Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    double stop()
    {
        m_run = false;
        m_thread.join();
        settle();
        return m_max;
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_run{false};
    std::atomic<double> m_max{0};
};

double bareFill(QTableWidget &t, const QList<QStringList> &lines, double *cpuMs)
{
    t.setRowCount(0);
    settle();
    const Sample s = measure([&] {
        t.setRowCount(lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList &l = lines.at(i);
            const std::array<QString, 7> texts = bareRowTexts(l);
            for (int c = 0; c < 7; ++c)
                t.setItem(i, c, new QTableWidgetItem(texts[c]));
        }
    });
    *cpuMs = s.cpuMs;
    return s.wallMs;
}

// The answers handed over as the link does: at most 10 ms of them per turn of the
// event loop, each followed by the duplicate-address request.
Sample pumped(const QList<QStringList> &lines, const std::function<void(const QStringList &)> &answer, double *stallMs)
{
    StallProbe probe;
    probe.start();
    int next = 0;
    QEventLoop loop;
    std::function<void()> pump = [&] {
        QElapsedTimer slice;
        slice.start();
        while (next < lines.size() && slice.elapsed() < 10)
            answer(lines.at(next++));
        if (next < lines.size())
            QTimer::singleShot(0, &loop, pump);
        else
            loop.quit();
    };
    const Sample s = measure([&] {
        QTimer::singleShot(0, &loop, pump);
        loop.exec();
    });
    *stallMs = probe.stop();
    return s;
}

Sample burst(OutputConfigurationWidget *page, const QList<QStringList> &lines, double *stallMs)
{
    return pumped(
        lines,
        [page](const QStringList &line) {
            page->refreshOutputNodeInfo(line);
            page->checkRepeatIp();
        },
        stallMs);
}

// The baseline of the stall: the bare table given one row per answer.
double bareBurstStall(QTableWidget &t, const QList<QStringList> &lines)
{
    t.setRowCount(0);
    settle();
    double stall = 0;
    pumped(
        lines,
        [&t](const QStringList &l) {
            const int row = t.rowCount();
            t.insertRow(row);
            const std::array<QString, 7> texts = bareRowTexts(l);
            for (int c = 0; c < 7; ++c)
                t.setItem(row, c, new QTableWidgetItem(texts[c]));
        },
        &stall);
    return stall;
}

struct Figure
{
    bench::Stat wall, cpu;
    void add(const Sample &s)
    {
        wall.add(s.wallMs);
        cpu.add(s.cpuMs);
    }
};

QString triple(bench::Stat &s)
{
    return QStringLiteral("%1/%2/%3").arg(s.pct(0), 0, 'f', 1).arg(s.median(), 0, 'f', 1).arg(s.max(), 0, 'f', 1);
}

void printFigure(const char *name, Figure &f, double bareCpu)
{
    std::printf("  %-7s cpu %-26s wall %-26s x bare %6.2f\n", name, qPrintable(triple(f.cpu)),
                qPrintable(triple(f.wall)), bareCpu > 0 ? f.cpu.median() / bareCpu : 0.0);
}

// Both node pages built, shown and painted (the saved tables are read in their
// constructors), then taken down again.
Sample startPages()
{
    QWidget *window = nullptr;
    const Sample s = measure([&] {
        window = new QWidget;
        InputConfigurationWidget *in = InputConfigurationWidget::getInstance();
        OutputConfigurationWidget *out = OutputConfigurationWidget::getInstance();
        in->setParent(window);
        out->setParent(window);
        in->setGeometry(0, 0, 1400, 700);
        out->setGeometry(0, 0, 1400, 700);
        window->resize(1400, 700);
        window->show();
    });
    InputConfigurationWidget::resetInstance();
    OutputConfigurationWidget::resetInstance();
    delete window;
    settle();
    return s;
}

// One output node's discovery answer as it arrives: its address and the datagram's
// text. Every hundredth node shares the address of the one before (the address rule runs).
QStringList outputAnswer(int i, int round)
{
    const int host = i - (i % 100 == 99 ? 1 : 0);
    const QString ip = QStringLiteral("10.%1.%2.%3").arg(host / 62500).arg(host / 250 % 250).arg(1 + host % 250);
    const QString text = QStringLiteral("{\"node_model\":\"output\",\"node_board\":\"dec-board\",\"hw_name\":"
                                        "\"VK-D100\",\"tick_module\":\"slave\",\"sync\":false,\"node_ip\":\"%1\","
                                        "\"node_mac\":\"02:00:00:00:%2:%3\",\"node_name\":\"OUT-%4 r%5\",\"version\":"
                                        "{\"software_version\":\"D-2.3.1\",\"hardware_version\":\"1.0\",\"mode\":"
                                        "\"normal\"},\"uuid\":\"bench-%4\",\"barcode\":\"BC%4\",\"public\":false}")
                             .arg(ip)
                             .arg(i / 256 % 256, 2, 16, QLatin1Char('0'))
                             .arg(i % 256, 2, 16, QLatin1Char('0'))
                             .arg(i)
                             .arg(round);
    return {ip, text, QStringLiteral("OUT-%1 r%2").arg(i).arg(round), QStringLiteral("bench-%1").arg(i)};
}

// The wall editor's search and the answers to it, as the client runs them: the search
// (list rows hidden, registry emptied), then each answer handed to the link's handlers
// (parse, address rules, registry, the editor's output list) at most 10 ms of them per
// turn of the event loop. Beside it the bare baseline: the same datagrams read as JSON
// and given to a 4-column table, one row per uuid (appended or updated).
struct WallEditorAnswers
{
    ScreenGroupManagementWidget *page = nullptr;
    QTableWidget *bare = nullptr;
    QHash<QString, int> bareRows;

    Sample ours(const QList<QStringList> &answers, bool fresh)
    {
        page->getOutputNodeList();
        if (fresh)
            page->outputListTable()->setRowCount(0);
        settle();
        UdpCommunication *link = UdpCommunication::getInstance();
        double stall = 0;
        return pumped(
            answers,
            [link](const QStringList &a) {
                link->senderAddress = QHostAddress(a.at(0));
                link->dispatch(a.at(1));
            },
            &stall);
    }

    Sample baseline(const QList<QStringList> &answers, bool fresh)
    {
        if (fresh) {
            bare->setRowCount(0);
            bareRows.clear();
        }
        settle();
        double stall = 0;
        return pumped(
            answers,
            [this](const QStringList &a) {
                // The same datagram read for its name, address and uuid, nothing checked.
                const QJsonObject o = QJsonDocument::fromJson(a.at(1).toUtf8()).object();
                const QString name = o.value(QLatin1String("node_name")).toString();
                const QString ip = o.value(QLatin1String("node_ip")).toString();
                const QString uuid = o.value(QLatin1String("uuid")).toString();
                const auto it = bareRows.constFind(uuid);
                if (it != bareRows.cend()) {
                    bare->item(*it, 1)->setText(name);
                    bare->item(*it, 2)->setText(ip);
                    return;
                }
                const int row = bare->rowCount();
                bare->insertRow(row);
                const QString texts[4] = {QString::number(row + 1), name, ip, QString()};
                for (int c = 0; c < 4; ++c)
                    bare->setItem(row, c, new QTableWidgetItem(texts[c]));
                bareRows.insert(uuid, row);
            },
            &stall);
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The client runs without a console: its log goes to the file only, at its
    // starting level.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    STMsgLogger::installMessageHandler();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 3;
    const int largest = argc > 2 ? std::max(250, atoi(argv[2])) : 4000;

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("config"));
    STMsgLogger::logger().setLogRoot(dir.path());
    STMsgLogger::logger().setLogLevel(3);
    // The client's skin and pictures, found relative to its folder.
    const QString source = QStringLiteral(VELKORA_SOURCE_DIR);
    QFile::link(source + QStringLiteral("/style"), dir.filePath(QStringLiteral("style")));
    QFile qss(QStringLiteral("style/qss/Velkora.qss"));
    if (qss.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(qss.readAll()));
    else
        std::printf("(skin not found: unstyled)\n");

    OutputConfigurationWidget *page = OutputConfigurationWidget::getInstance();
    InputOutputSettingsWidget *settings = page->settingsWidget();
    QTableWidget *table = settings->nodeTable();
    page->resize(1400, 709);
    page->show();
    settle();
    QTableWidget bare(0, 8);
    bare.resize(table->size());
    bare.show();
    settle();

    std::printf("rounds %d; figures in ms as min/median/max\n", rounds);
    std::map<int, double> perAnswerNew, perAnswerAgain, bareMs;
    struct Stall
    {
        double ours, bare, shownMs;
    };
    std::map<int, Stall> stallOf;
    for (int n = 250; n <= largest; n *= 2) {
        Figure fill, fresh, again, sort, search, read;
        bench::Stat stall, bareStall;
        for (int r = 0; r < rounds; ++r) {
            QList<QStringList> lines, renamed;
            for (int i = 0; i < n; ++i) {
                lines.append(discoveryLine(i, r));
                renamed.append(discoveryLine(i, r + 100));
            }
            bareStall.add(bareBurstStall(bare, lines));
            double bareCpu = 0;
            const double bareWall = bareFill(bare, lines, &bareCpu);
            fill.add({bareWall, bareCpu});

            table->setRowCount(0);
            settle();
            double s = 0;
            fresh.add(burst(page, lines, &s));
            stall.add(s);
            again.add(burst(page, renamed, &s));
            sort.add(measure([&] { table->sortItems(2, r % 2 ? Qt::DescendingOrder : Qt::AscendingOrder); }));
            settings->searchEdit()->setText(QStringLiteral(".%1").arg(r % 10));
            search.add(measure([&] { settings->onSearch(); }));
            settings->writeTableConfig(QStringLiteral("OutputTable"));
            read.add(measure([&] { settings->readOutputConfig(); }));
        }
        const double b = fill.cpu.median();
        std::printf("N = %d\n", n);
        printFigure("bare", fill, b);
        printFigure("new", fresh, b);
        printFigure("again", again, b);
        printFigure("sort", sort, b);
        printFigure("search", search, b);
        printFigure("read", read, b);
        std::printf("  stall during new: %s ms; bare given the same answers %s ms; ratio of medians %.1f\n",
                    qPrintable(triple(stall)), qPrintable(triple(bareStall)),
                    bareStall.median() > 0 ? stall.median() / bareStall.median() : 0.0);
        std::fflush(stdout);
        stallOf[n] = {stall.median(), bareStall.median(), fresh.wall.median()};
        perAnswerNew[n] = fresh.cpu.median() * 1000 / n;
        perAnswerAgain[n] = again.cpu.median() * 1000 / n;
        bareMs[n] = b;
        table->setRowCount(0);
        settle();
    }

    std::printf("\ngrowth (CPU per answer, median):\n%6s %12s %8s %12s %8s %10s\n", "N", "new us", "x250", "again us",
                "x250", "new x bare");
    for (const auto &e : perAnswerNew) {
        std::printf("%6d %12.1f %8.2f %12.1f %8.2f %10.2f\n", e.first, e.second, e.second / perAnswerNew[250],
                    perAnswerAgain[e.first], perAnswerAgain[e.first] / perAnswerAgain[250],
                    e.second * e.first / 1000 / bareMs[e.first]);
    }
    double worst = 0;
    for (const auto &e : perAnswerNew)
        worst = std::max({worst, e.second / perAnswerNew[250], perAnswerAgain[e.first] / perAnswerAgain[250]});
    std::printf("target: time per answer flat within 1.5x from 250 to %d: %s (worst %.2fx)\n", largest,
                worst <= 1.5 ? "met" : "MISSED", worst);

    if (stallOf.count(1000)) {
        const Stall &st = stallOf[1000];
        std::printf("target: a 1000-answer burst shown within 1 s with no stall over 50 ms: shown in %.0f ms, %s; "
                    "longest stall %.1f ms (bare %.1f ms), %s\n",
                    st.shownMs, st.shownMs <= 1000 ? "met" : "MISSED", st.ours, st.bare,
                    st.ours <= 50 ? "met" : "MISSED");
    }

    // Discovery answers through the link, the registry and the wall editor's list.
    {
        ScreenGroupManagementWidget *editor = ScreenGroupManagementWidget::getInstance();
        editor->resize(1400, 709);
        editor->show();
        QTableWidget bareList(0, 4);
        bareList.resize(editor->outputListTable()->size());
        bareList.show();
        settle();
        WallEditorAnswers run{editor, &bareList, {}};
        std::map<int, Figure> fresh, again, bare, bareAgain;
        for (int r = 0; r < rounds; ++r) {
            // Sizes interleaved within a round, the baseline beside each.
            for (int n = 250; n <= 1000; n *= 2) {
                QList<QStringList> first, second;
                for (int i = 0; i < n; ++i) {
                    first.append(outputAnswer(i, 2 * r));
                    second.append(outputAnswer(i, 2 * r + 1));
                }
                bare[n].add(run.baseline(first, true));
                bareAgain[n].add(run.baseline(second, false));
                fresh[n].add(run.ours(first, true));
                again[n].add(run.ours(second, false));
            }
        }
        std::printf("\nwall editor search, answers through the link, the registry and the output list\n"
                    "(CPU per answer in us, min/median/max over %d rounds; bare = the same answers read as "
                    "JSON into a 4-column table):\n%6s %-8s %-24s %-24s %8s %8s\n",
                    rounds, "N", "pass", "ours", "bare", "x bare", "x250");
        double worstGrowth = 0, worstRatio = 0;
        for (int pass = 0; pass < 2; ++pass) {
            std::map<int, Figure> &o = pass ? again : fresh;
            std::map<int, Figure> &b = pass ? bareAgain : bare;
            const double base = o[250].cpu.median() / 250;
            for (auto &e : o) {
                const int n = e.first;
                bench::Stat us, bus;
                for (double v : e.second.cpu.v)
                    us.add(v * 1000 / n);
                for (double v : b[n].cpu.v)
                    bus.add(v * 1000 / n);
                const double ratio = bus.median() > 0 ? us.median() / bus.median() : 0;
                const double growth = base > 0 ? us.median() / (base * 1000) : 0;
                worstGrowth = std::max(worstGrowth, growth);
                worstRatio = std::max(worstRatio, ratio);
                std::printf("%6d %-8s %-24s %-24s %8.2f %8.2f\n", n, pass ? "again" : "new", qPrintable(triple(us)),
                            qPrintable(triple(bus)), ratio, growth);
            }
        }
        std::printf("target: CPU per answer flat (<= 1.2x) from 250 to 1000: %s (worst %.2fx); within 5x the bare "
                    "table: %s (worst %.2fx)\n",
                    worstGrowth <= 1.2 ? "met" : "MISSED", worstGrowth, worstRatio <= 5 ? "met" : "MISSED", worstRatio);
        std::fflush(stdout);
        editor->hide();
        bareList.hide();
        settle();
    }

    // The start with a saved table of 1000 nodes per side beside one with none.
    OutputConfigurationWidget::resetInstance();
    settle();
    QList<SavedNodeTables::Row> saved;
    for (int i = 0; i < 1000; ++i) {
        const QStringList l = discoveryLine(i, 0);
        saved.append({{l.at(0), QStringLiteral("-1"), l.at(1), QStringLiteral("离线"), QString(), l.at(5),
                       l.at(3) + QStringLiteral("(已同步)")},
                      l.at(4),
                      0});
    }
    Figure empty, full;
    for (int r = 0; r < rounds; ++r) {
        QFile::remove(NodeListFile::path());
        empty.add(startPages());
        SavedNodeTables::write(QString::fromLatin1(SavedNodeTables::kInputArray), saved);
        SavedNodeTables::write(QString::fromLatin1(SavedNodeTables::kOutputArray), saved);
        full.add(startPages());
    }
    std::printf("\nstart of both node pages:\n");
    printFigure("none", empty, 0);
    printFigure("1000", full, 0);
    const double extra = full.wall.median() - empty.wall.median();
    std::printf("target: start with 1000 saved nodes per side within 300 ms of none: %s (+%.0f ms wall, +%.0f ms "
                "cpu)\n",
                extra <= 300 ? "met" : "MISSED", extra, full.cpu.median() - empty.cpu.median());
    return 0;
}
