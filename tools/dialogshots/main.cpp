// Takes screenshots of an error box, an information box and a notice, with the
// application style sheet applied, for a visual check of the look and the CJK text.
// Usage (from a folder holding style/): dialogshots OUTDIR [zh|en [catalogue.qm]]
#include "fhelper.h"
#include "fmessagedialog.h"

#include <QApplication>
#include <QDir>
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

    FHelper::HintMessage(&page, en ? QStringLiteral("Please choose the input source again!")
                                   : QStringLiteral("请重新选择输入源!"), 0);
    QTimer::singleShot(900, [&] {
        grabScreen(out + QStringLiteral("/notice-info-%1.png").arg(lang));
    });
    QTimer::singleShot(2600, [&] {
        FHelper::HintMessage(&page, en ? QStringLiteral("Setting failed!") : QStringLiteral("设置失败!"), 1);
    });
    QTimer::singleShot(3500, [&] {
        grabScreen(out + QStringLiteral("/notice-error-%1.png").arg(lang));
        app.quit();
    });
    return app.exec();
}
