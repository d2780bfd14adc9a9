// Takes screenshots of an error box, an information box and a notice, the kit's
// widgets, the scene tour's tick boxes, and notices over the buttons of the tour and
// base-map dialogs and over a narrow page, with the application style sheet applied,
// for a visual check of the look and the CJK text.
// Usage (from a folder holding style/): dialogshots OUTDIR [zh|en [catalogue.qm]]
#include "basemapsetup.h"
#include "broadcastingwindow.h"
#include "fhelper.h"
#include "ctablewidgetipitem.h"
#include "fbasetreewidget.h"
#include "fcomboboxheaderview.h"
#include "fmessagedialog.h"
#include "my_warning.h"
#include "mycombobox.h"
#include "waiting_interface.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QDir>
#include <QPropertyAnimation>
#include <QScopedPointer>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

static void grabScreen(const QString &path)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    screen->grabWindow(0).save(path);
}

// Shoots the active modal box once its fade-in is over, then presses OK.
static void shootModal(const QString &path)
{
    QTimer::singleShot(900, [path] {
        grabScreen(path);
        if (auto *box = qobject_cast<FMessageDialog *>(QApplication::activeModalWidget()))
            box->on_Ok();
    });
}

// Runs then once window has faded in.
static void whenOpaque(QWidget *window, std::function<void()> then)
{
    if (window->windowOpacity() >= 1.0) {
        QTimer::singleShot(200, then);
        return;
    }
    QTimer::singleShot(50, [window, then] { whenOpaque(window, then); });
}

// Shows a notice on parent, shoots the screen once it has slid in, and runs next when
// the next notice may come.
static void shootNotice(QWidget *parent, const QString &text, int kind, const QString &path, std::function<void()> next)
{
    FHelper::HintMessage(parent, text, kind);
    auto shoot = [path, next] {
        QTimer::singleShot(100, [path] { grabScreen(path); });
        QTimer::singleShot(2600, next);
    };
    auto *notice = parent->findChild<My_Warning *>();
    auto *slideIn = notice ? notice->findChild<QPropertyAnimation *>() : nullptr;
    if (slideIn)
        QObject::connect(slideIn, &QPropertyAnimation::finished, shoot);
    else
        QTimer::singleShot(900, shoot);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString lang = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("zh");
    QDir().mkpath(out);

    FHelper::SetSkin(QStringLiteral("style/qss/Velkora.qss"), nullptr);
    QFont font(QStringLiteral("思源黑体 Arial"));
    font.setPixelSize(12);
    app.setFont(font);

    QTranslator translator;
    if (lang == QLatin1String("en")) {
        FHelper::nLanguage = 1;
        if (argc > 3 && translator.load(QString::fromLocal8Bit(argv[3])))
            app.installTranslator(&translator);
    }
    const bool en = lang == QLatin1String("en");

    app.setStyleSheet(app.styleSheet() + QStringLiteral("QWidget#shotPage{background-color: #0B2247;}"));
    QWidget page;
    page.setObjectName(QStringLiteral("shotPage"));
    page.setStyleSheet(QStringLiteral("QWidget#shotPage{background-color: #0B2247;}"));
    page.setGeometry(660, 340, 600, 400);
    page.show();

    shootModal(out + QStringLiteral("/error-%1.png").arg(lang));
    FHelper::ShowMessageBoxError(&page, en ? QStringLiteral("The node did not answer (192.168.1.20).")
                                           : QStringLiteral("节点没有应答（192.168.1.20），请检查网络连接！"));
    shootModal(out + QStringLiteral("/info-%1.png").arg(lang));
    FHelper::ShowMessageBoxInfo(&page, en ? QStringLiteral("Scene 3 was saved on the wall.")
                                          : QStringLiteral("场景3已保存到拼接墙。"));

    FHelper::HintMessage(
        &page, en ? QStringLiteral("Please choose the input source again!") : QStringLiteral("请重新选择输入源!"), 0);
    QTimer::singleShot(900, [&] { grabScreen(out + QStringLiteral("/notice-info-%1.png").arg(lang)); });
    QTimer::singleShot(2600, [&] {
        FHelper::HintMessage(&page, en ? QStringLiteral("Setting failed!") : QStringLiteral("设置失败!"), 1);
    });
    QTimer::singleShot(3500, [&] { grabScreen(out + QStringLiteral("/notice-error-%1.png").arg(lang)); });

    // The kit's widgets under the sheet: a node table with the group header, a tree, a history combo.
    QWidget kit;
    kit.setObjectName(QStringLiteral("shotPage"));
    kit.setGeometry(100, 100, 900, 420);
    auto *table = new QTableWidget(4, 4, &kit);
    auto *header = new FComboBoxHeaderView(Qt::Horizontal, table);
    table->setHorizontalHeader(header);
    auto *groups = new QComboBox;
    groups->setObjectName(QStringLiteral("inputHeaderViewComboBox"));
    groups->addItems({QStringLiteral("全部分组"), QStringLiteral("分组1")});
    header->setComboBox(groups);
    table->setHorizontalHeaderLabels({QString(), QStringLiteral("名称"), QStringLiteral("IP"), QStringLiteral("状态")});
    table->verticalHeader()->hide();
    const QStringList ips = {"192.168.1.10", "192.168.1.9", "10.0.0.2", "10.0.0.10"};
    for (int r = 0; r < 4; ++r) {
        auto *cell = new QWidget;
        auto *box = new QCheckBox(cell);
        box->setProperty("Type", "TableWidgetCheckBox");
        box->setChecked(r % 2);
        auto *l = new QHBoxLayout(cell);
        l->setContentsMargins(2, 6, 6, 6);
        l->addWidget(box);
        l->addStretch();
        table->setCellWidget(r, 0, cell);
        table->setItem(r, 1, new QTableWidgetItem(QStringLiteral("编码器%1").arg(r + 1)));
        table->setItem(r, 2, new CTableWidgetIPItem(ips.at(r)));
        table->setItem(r, 3, new QTableWidgetItem(r == 2 ? QStringLiteral("离线") : QStringLiteral("在线")));
    }
    table->sortItems(2);
    table->selectRow(1);
    auto *tree = new FBaseTreeWidget(false, &kit);
    tree->setHeaderHidden(true);
    auto *g = new QTreeWidgetItem(tree, {QStringLiteral("输出分组1")});
    new QTreeWidgetItem(g, {QStringLiteral("拼接墙A")});
    new QTreeWidgetItem(g, {QStringLiteral("拼接墙B")});
    new QTreeWidgetItem(tree, {QStringLiteral("输出分组2")});
    tree->expandAll();
    auto *combo = new MyComboBox(&kit);
    for (const char *n : {"4", "8", "16"})
        combo->addHistoryItem(QString::fromLatin1(n));
    auto *button = new QPushButton(QStringLiteral("扫描"), &kit);
    button->setProperty("Type", "InputConfigurationBut");
    button->setFixedSize(80, 30);
    auto *side = new QVBoxLayout;
    side->addWidget(tree);
    side->addWidget(combo);
    side->addWidget(button);
    auto *row = new QHBoxLayout(&kit);
    row->addWidget(table, 3);
    row->addLayout(side, 1);
    QTimer::singleShot(4000, [&] { kit.show(); });
    QTimer::singleShot(4300, [&] { combo->showPopup(); });
    // The steps below each start when the one before is done: a loaded machine
    // stretches the fades and slides, and a window still fading in shows black under
    // Xvfb (no compositor).
    BroadcastingWindow tour;
    QScopedPointer<BaseMapSetUp> baseMap;
    QWidget narrow;
    narrow.setObjectName(QStringLiteral("shotPage"));
    narrow.setGeometry(660, 340, 600, 400);
    const QString files = QStringLiteral("config/ScreenGroupManagement.dat, config/ScreenMode.dat, "
                                         "config/inputOutput_Config.dat, config/ScreenGroupWindows.dat");

    auto longNotice = [&] {
        if (baseMap)
            baseMap->hide();
        narrow.show();
        whenOpaque(&narrow, [&] {
            // The wall editor's failure notice naming four files, on a page narrower than it.
            shootNotice(
                &narrow, QCoreApplication::translate("ScreenGroupManagementWidget", "配置文件保存失败: %1").arg(files),
                FHelper::ErrorNotice, out + QStringLiteral("/notice-long-%1.png").arg(lang), [&] { app.quit(); });
        });
    };
    auto baseMapNotice = [&] {
        tour.hide();
        baseMap.reset(new BaseMapSetUp);
        baseMap->move(560, 240);
        baseMap->show();
        whenOpaque(baseMap.data(), [&] {
            // Its busy overlay (waiting for the nodes' pictures) covers the screen, black
            // under Xvfb: the shot is of the notice over the dialog's buttons.
            for (Waiting_Interface *overlay : baseMap->findChildren<Waiting_Interface *>())
                overlay->hide();
            shootNotice(baseMap.data(), QCoreApplication::translate("NodeCommandExecutor", "底图上传失败!"),
                        FHelper::ErrorNotice, out + QStringLiteral("/notice-basemap-%1.png").arg(lang), longNotice);
        });
    };
    auto tourShots = [&] {
        // The scene tour: one scene ticked, the first row selected; then its success notice.
        tour.setMode(BroadcastingWindow::SceneTour, QCoreApplication::translate("MSenceListWidget", "场景轮巡"));
        for (int n = 1; n <= 3; ++n)
            tour.addTableRow({QString::number(n), QStringLiteral("场景%1").arg(n), QStringLiteral("10")}, true);
        tour.tableWidget()->item(1, 0)->setCheckState(Qt::Checked);
        tour.tableWidget()->selectRow(0);
        tour.move(660, 340);
        tour.show();
        whenOpaque(&tour, [&] {
            grabScreen(out + QStringLiteral("/ticks-tour-%1.png").arg(lang));
            shootNotice(&tour, QCoreApplication::translate("BroadcastingWindow", "场景轮巡启动成功!"),
                        FHelper::InfoNotice, out + QStringLiteral("/notice-tour-%1.png").arg(lang), baseMapNotice);
        });
    };
    QTimer::singleShot(4600, [&] {
        grabScreen(out + QStringLiteral("/widgets-%1.png").arg(lang));
        combo->hidePopup();
        kit.hide();
        tourShots();
    });
    return app.exec();
}
