// Input tree figures at three sizes (250, 500 and 1000 input nodes in groups of about
// five, plus 25, 50 and 100 custom streams in a real SQLite "log.db"), each beside a
// baseline doing the same work in the same run, the two interleaved:
//   rebuild - MInputListWidget::refreshTreeList (group file, registry, stream table,
//             rows with their fonts, colours, tool tips and roles), then the repaint
//             of the tree (what a rebuild dirties; the find field and the button above
//             it stay as they are); baseline: a bare QTreeWidget cleared and filled with
//             the same group and input rows (texts, tool tips, roles), expanded, and
//             repainted.
//   search  - a search text typed into the list (the tree filters every row), then
//             the repaint; baseline: the bare tree's rows hidden by the same test.
// Ratios that stay level from the smallest to the largest size mean linear growth.
// Each figure is printed as min / median / max over the rounds (at least 3; a search
// round's figure is the mean of its four texts); ratios are of the medians.
//   build-rel/bench/inputtree/bench_inputtree [rounds]   (offscreen unless QT_QPA_PLATFORM says)

#include "benchcommon.h"
#include "benchrounds.h"
#include "minputlistwidget.h"
#include "msubcardmanage.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVector>

#include <functional>

#include <cstdio>

namespace {

using namespace bench;

struct Row
{
    QString text, toolTip, name;
    int card;
};
struct Group
{
    QString name;
    QList<Row> rows;
};

// Card numbers of input nodes skip the custom stream range.
int nodeCard(int i)
{
    return i < 99 ? i + 1 : i + 102;
}

QList<Group> makeFixture(int nodes, int groups, int streams)
{
    QList<Group> model;
    model.append(Group{QStringLiteral("默认分组"), {}});
    for (int g = 0; g < groups; ++g)
        model.append(Group{QStringLiteral("分组%1").arg(g + 1), {}});

    MSubCardManage *reg = MSubCardManage::getInstance();
    reg->clearInputCards();
    reg->inputCardNumbers.clear();
    QSettings s(QStringLiteral("config/Local_Config.dat"), QSettings::IniFormat);
    s.clear();
    QVector<int> members(groups, 0);
    for (int i = 0; i < nodes; ++i) {
        SUB_CARD_CONF conf;
        conf.nIndexCard = nodeCard(i);
        conf.node_model = QStringLiteral("input");
        conf.strName = QStringLiteral("Encoder %1").arg(i + 1);
        conf.node_ip = QStringLiteral("10.1.%1.%2").arg(i / 200).arg(i % 200 + 10);
        conf.online = i % 3 != 0;
        reg->setInputCardConf(conf);
        const int g = i % groups;
        ++members[g];
        s.setValue(QStringLiteral("InputGroup%1/%2/cardIndex").arg(g + 1).arg(members[g]),
                   QStringLiteral("%1,%2,").arg(conf.nIndexCard).arg(conf.strName));
        model[g + 1].rows.append(Row{conf.strName,
                                     QStringLiteral("%1(IP: %2, nIndexCard: %3)")
                                         .arg(conf.strName, conf.node_ip, QString::number(conf.nIndexCard)),
                                     conf.strName, conf.nIndexCard});
    }
    for (int g = 0; g < groups; ++g) {
        s.setValue(QStringLiteral("InputGroup%1/Name").arg(g + 1), model[g + 1].name);
        s.setValue(QStringLiteral("InputGroup%1/Index").arg(g + 1), g + 1);
        s.setValue(QStringLiteral("InputGroup%1/size").arg(g + 1), members[g]);
        s.setValue(QStringLiteral("Order/%1/groupIndex").arg(g + 1), g + 1);
    }
    s.setValue(QStringLiteral("Order/size"), groups);
    s.sync();

    QSqlQuery q;
    q.exec(QStringLiteral("drop table if exists VideoStream"));
    q.exec(QStringLiteral("create table VideoStream (id text, inputGroupName text, videoStreamName text, "
                          "videoStreamIpAddress text, mainStream text, subStream text, videoStreamIndex text)"));
    QSqlDatabase::database().transaction();
    for (int i = 0; i < streams; ++i) {
        const int g = i % groups;
        const QString name = QStringLiteral("Camera %1").arg(i + 1);
        const QString ip = QStringLiteral("10.2.0.%1").arg(i + 10);
        q.prepare(QStringLiteral("insert into VideoStream values (?, ?, ?, ?, ?, ?, ?)"));
        for (const QString &v : {QString::number(i + 1), model[g + 1].name, name, ip,
                                 QStringLiteral("rtsp://%1/main").arg(ip), QString(), QString::number(100 + i)})
            q.addBindValue(v);
        q.exec();
        model[g + 1].rows.append(Row{
            name, QStringLiteral("%1(IP: %2, nIndexCard: %3)").arg(name, ip, QString::number(100 + i)), name, 100 + i});
    }
    QSqlDatabase::database().commit();
    reg->updateVideoStreamCards();
    return model;
}

void fillBare(QTreeWidget *tree, const QList<Group> &model)
{
    tree->clear();
    for (const Group &group : model) {
        auto *top = new QTreeWidgetItem(tree, QStringList(group.name));
        top->setData(0, Qt::UserRole, -1);
        top->setData(0, Qt::UserRole + 2, group.name);
        for (const Row &row : group.rows) {
            auto *item = new QTreeWidgetItem(top, QStringList(row.text));
            item->setToolTip(0, row.toolTip);
            item->setData(0, Qt::UserRole, row.card);
            item->setData(0, Qt::UserRole + 2, row.name);
        }
    }
    tree->expandAll();
}

void searchBare(QTreeWidget *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tree->topLevelItem(i);
        for (int j = 0; j < top->childCount(); ++j)
            top->child(j)->setHidden(
                !top->child(j)->data(0, Qt::UserRole + 2).toString().contains(text, Qt::CaseInsensitive));
    }
}

double timed(const std::function<void()> &work, QWidget *shown)
{
    const qint64 t0 = nowNs();
    work();
    shown->repaint();
    QCoreApplication::processEvents();
    return ms(nowNs() - t0);
}

} // namespace

int main(int argc, char **argv)
{
    // No display needed: offscreen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("config"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QStringLiteral("log.db"));
    if (!db.open()) {
        std::fprintf(stderr, "no database\n");
        return 1;
    }

    struct Size
    {
        int nodes, groups, streams;
    };
    const Size sizes[] = {{250, 50, 25}, {500, 100, 50}, {1000, 199, 100}};
    std::printf("%d rounds; figures: min / median / max over the rounds\n", rounds);
    for (const Size &size : sizes) {
        const QList<Group> model = makeFixture(size.nodes, size.groups, size.streams);
        MInputListWidget list;
        list.resize(200, 900);
        list.show();
        QTreeWidget bare;
        bare.resize(200, 900);
        bare.show();
        QCoreApplication::processEvents();
        int shownRows = 0;
        for (QTreeWidgetItemIterator it(list.treeList()); *it; ++it)
            ++shownRows;
        int bareRows = 0;
        fillBare(&bare, model);
        for (QTreeWidgetItemIterator it(&bare); *it; ++it)
            ++bareRows;
        if (shownRows != bareRows)
            std::fprintf(stderr, "row counts differ: %d and %d\n", shownRows, bareRows);

        Rounds rebuild, rebuildBare, search, searchBareStat;
        const QStringList texts{QStringLiteral("7"), QStringLiteral("camera 1"), QString(), QStringLiteral("zz")};
        for (int r = 0; r < rounds; ++r) {
            rebuild.add(timed([&] { list.refreshTreeList(); }, list.treeList()));
            rebuildBare.add(timed([&] { fillBare(&bare, model); }, &bare));
            double searched = 0, searchedBare = 0;
            for (const QString &text : texts) {
                searched += timed([&] { list.findEdit()->setText(text); }, list.treeList());
                searchedBare += timed([&] { searchBare(&bare, text); }, &bare);
            }
            search.add(searched / texts.size());
            searchBareStat.add(searchedBare / texts.size());
        }
        const double rb = rebuild.median(), bb = rebuildBare.median(), s = search.median(),
                     sb = searchBareStat.median();
        std::printf("%d nodes, %d groups, %d streams\n", size.nodes, size.groups, size.streams);
        std::printf("  rebuild ms  tree %s  bare %s  ratio %.2f%s\n", rebuild.text().c_str(),
                    rebuildBare.text().c_str(), rb / bb,
                    size.nodes == 1000 ? (rb / bb <= 2.0 ? "  target 2x: met" : "  target 2x: MISSED") : "");
        std::printf("  search ms   tree %s  bare %s  ratio %.2f\n", search.text(3).c_str(),
                    searchBareStat.text(3).c_str(), s / sb);
        std::fflush(stdout);
    }
    db.close();
    return 0;
}
