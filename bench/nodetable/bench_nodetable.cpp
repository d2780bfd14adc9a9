// The node settings page of the output side with N discovered nodes (250 to 2000),
// shown and painted, the event loop running between the steps:
//   burst  - N discovery lines handed to the page the way the link hands them (one
//            line and its duplicate-address request after the other, the event loop
//            turning after every 10 ms slice), until the table is painted;
//   sort   - a sort of the table by IP (numeric order), painted;
//   search - a search that shows one row in ten, painted;
//   save   - the table written to "config/inputOutput_Config.dat" and read back.
// Baseline in the same run, rounds interleaved with ours: a bare QTableWidget of the
// same size filled with the same texts as plain items and painted ("bare fill"), and
// its own sort by the IP column. Every figure is the median of the rounds; the ratio
// is against the bare fill of the same N. Per-row costs show whether a step grows
// linearly with N.

#include "benchcommon.h"
#include "fhelper.h"
#include "inputoutputsettingswidget.h"
#include "outputconfigurationwidget.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QStringList discoveryLine(int i, int round)
{
    // Every tenth node shares its address with the next one (duplicates to mark).
    const int host = i - (i % 10 == 1 ? 1 : 0);
    return {QStringLiteral("   node-%1-%2").arg(i).arg(round),
            QStringLiteral("10.%1.%2.%3").arg(host / 65536).arg((host / 256) % 256).arg(host % 256),
            QStringLiteral("true"), QStringLiteral("master"), QStringLiteral("uuid-%1").arg(i),
            QStringLiteral("V1.0.%1").arg(i % 7)};
}

// Lets the event loop run until nothing is pending, painting included.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
    }
}

double bareFill(QTableWidget &t, int n, int round)
{
    const qint64 t0 = bench::nowNs();
    t.setRowCount(0);
    for (int i = 0; i < n; ++i) {
        const QStringList l = discoveryLine(i, round);
        const QStringList texts = {l.at(0), QString(), l.at(1), QStringLiteral("在线"), QString(), l.at(5),
                                   l.at(3) + QStringLiteral("\n(已同步)")};
        const int row = t.rowCount();
        t.insertRow(row);
        for (int c = 0; c < texts.size(); ++c)
            t.setItem(row, c, new QTableWidgetItem(texts.at(c)));
    }
    t.repaint();
    settle();
    return bench::ms(bench::nowNs() - t0);
}

double burst(OutputConfigurationWidget *page, int n, int round)
{
    const qint64 t0 = bench::nowNs();
    qint64 slice = bench::nowNs();
    for (int i = 0; i < n; ++i) {
        page->refreshOutputNodeInfo(discoveryLine(i, round));
        page->checkRepeatIp();
        if (bench::nowNs() - slice >= 10 * 1000 * 1000) {
            QCoreApplication::processEvents();
            slice = bench::nowNs();
        }
    }
    page->settingsWidget()->nodeTable()->repaint();
    settle();
    return bench::ms(bench::nowNs() - t0);
}

double timed(const std::function<void()> &step, QWidget *paint)
{
    const qint64 t0 = bench::nowNs();
    step();
    paint->repaint();
    settle();
    return bench::ms(bench::nowNs() - t0);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("config"));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    OutputConfigurationWidget *page = OutputConfigurationWidget::getInstance();
    InputOutputSettingsWidget *settings = page->settingsWidget();
    QTableWidget *table = settings->nodeTable();
    page->resize(1400, 709);
    page->show();
    QTableWidget bare(0, 8);
    bare.resize(760, 600);
    bare.show();
    settle();

    std::printf("%6s %10s %10s %10s %10s %10s %10s | %8s %8s %8s %8s | us/row fill burst\n", "nodes", "bare fill",
                "bare sort", "burst", "sort", "search", "save", "burst x", "sort x", "search x", "save x");
    for (int n : {250, 500, 1000, 2000}) {
        bench::Stat fill, bareSort, ours, sort, search, save, writes;
        for (int r = 0; r < rounds; ++r) {
            fill.add(bareFill(bare, n, r));
            bareSort.add(timed([&] { bare.sortItems(2, r % 2 ? Qt::DescendingOrder : Qt::AscendingOrder); }, &bare));
            // Round 0 appends the rows, later rounds update them in place.
            if (r == 0)
                table->setRowCount(0);
            ours.add(burst(page, n, r));
            sort.add(timed([&] { table->sortItems(2, r % 2 ? Qt::DescendingOrder : Qt::AscendingOrder); }, table));
            settings->searchEdit()->setText(QStringLiteral(".%1").arg(r % 10));
            search.add(timed([&] { settings->onSearch(); }, table));
            const double w = timed([&] { settings->writeTableConfig(QStringLiteral("OutputTable")); }, table);
            writes.add(w);
            save.add(w + timed([&] { settings->readOutputConfig(); }, table));
        }
        const double f = fill.median();
        std::printf("%6d %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f | %8.2f %8.2f %8.2f %8.2f | %6.1f %6.1f\n", n, f,
                    bareSort.median(), ours.median(), sort.median(), search.median(), save.median(),
                    ours.median() / f, sort.median() / f, search.median() / f, save.median() / f, f * 1000 / n,
                    ours.median() * 1000 / n);
        std::printf("       (save: write %.1f ms, read %.1f ms)\n", writes.median(), save.median() - writes.median());
        std::fflush(stdout);
        table->setRowCount(0);
    }
    return 0;
}
