// What a new operator sees first, drawn with the application's style sheet in both
// languages: the login, the main window behind it, the client set-up dialog and the
// dialogs of the daily work (scene save, split window layouts, peripheral control).
// Every text must stand out from what is drawn behind it, no gap between the main
// window's panels may stay in the toolkit's light grey, and the sizes the code
// fixes must survive the style sheet. Every tick box stands out from what lies
// around it, ticked or not, on a plain row and on a selected one.
#include "broadcastingwindow.h"
#include "clientsetupdialog.h"
#include "cusermanage.h"
#include "fbasetreewidget.h"
#include "fhelper.h"
#include "inputoutputsettingstablewidget.h"
#include "inputoutputsettingswidget.h"
#include "mainwindow.h"
#include "mcentermainwindow.h"
#include "minputgroupdialog.h"
#include "mlogindialog.h"
#include "msencesavedialog.h"
#include "msubtitledialog.h"
#include "outputconfigurationwidget.h"
#include "peripheralcontroldialog.h"
#include "splitwindowmodedialog.h"
#include "styledfixture.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QComboBox>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTranslator>
#include <QtTest>

namespace {

double luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Contrast ratio of two colours (1 to 21); 4.5 is the usual floor for small text.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString textOf(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    return QString();
}

// Texts of labels, check boxes and radio buttons under top whose colour is too close
// to the pixel drawn at a corner of theirs where no text lies (their background).
QStringList faintTexts(QWidget *top)
{
    const QImage shot = top->grab().toImage();
    QStringList faint;
    const QList<QWidget *> widgets = top->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!qobject_cast<QLabel *>(w) && !qobject_cast<QCheckBox *>(w) && !qobject_cast<QRadioButton *>(w))
            continue;
        if (!w->isVisibleTo(top) || textOf(w).isEmpty())
            continue;
        // A check box's indicator sits at its left: read its background at the right.
        const bool indicator = qobject_cast<QAbstractButton *>(w) != nullptr;
        const QPoint corner = w->mapTo(top, indicator ? QPoint(w->width() - 2, 1) : QPoint(1, 1));
        if (!shot.rect().contains(corner))
            continue;
        const QColor behind = shot.pixelColor(corner);
        const QColor text = w->palette().color(w->foregroundRole());
        const double ratio = contrast(text, behind);
        if (ratio < 4.5)
            faint << QStringLiteral("\"%1\" %2 on %3 (%4:1)")
                         .arg(textOf(w), text.name(), behind.name())
                         .arg(ratio, 0, 'f', 1);
    }
    return faint;
}

// Strongest contrast between a button's face (the colour just inside its border)
// and any pixel of its inside: the text's ink. rightSkip leaves out a part drawn
// beside the text (a combo box's arrow).
double inkContrast(QWidget *button, int rightSkip = 0)
{
    const QImage face = button->grab().toImage();
    const QColor background = face.pixelColor(3, 3);
    double best = 1.0;
    for (int y = 3; y < face.height() - 3; ++y)
        for (int x = 3; x < face.width() - 3 - rightSkip; ++x)
            best = std::max(best, contrast(face.pixelColor(x, y), background));
    return best;
}

// The face (the colour at the region's top left, where no text lies) and the ink (the
// pixel that stands out most from it) of a region of a picture.
struct Look
{
    QColor face;
    QColor ink;
};
Look lookOf(const QImage &shot, const QRect &region)
{
    Look look;
    look.face = shot.pixelColor(region.topLeft() + QPoint(2, 2));
    double best = 0;
    for (int y = region.top() + 2; y < region.bottom() - 1; ++y) {
        for (int x = region.left() + 2; x < region.right() - 1; ++x) {
            const double c = contrast(shot.pixelColor(x, y), look.face);
            if (c > best) {
                best = c;
                look.ink = shot.pixelColor(x, y);
            }
        }
    }
    return look;
}

// A selected row, as drawn: the cell of index in view.
Look selectedLook(QAbstractItemView *view, const QModelIndex &index)
{
    view->setCurrentIndex(index);
    view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCoreApplication::processEvents();
    return lookOf(view->viewport()->grab().toImage(), view->visualRect(index));
}

bool sameColour(const QColor &a, const QColor &b)
{
    // Text is drawn with antialiasing: its strongest pixel may miss the pen by a shade.
    return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24
           && std::abs(a.blue() - b.blue()) <= 24;
}

bool isContainer(QWidget *w, QWidget *window)
{
    // Widgets that draw nothing themselves: what shows through them is the window's own
    // background.
    // A scroll area's viewport draws the area's content (the wall canvas), and what
    // shows through a widget placed inside it (a table's cell widget over the cell's
    // own text) is that content too.
    for (QWidget *inner = w; inner && inner->parentWidget(); inner = inner->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(inner->parentWidget());
        if (area && area->viewport() == inner)
            return false;
    }
    return w == nullptr || w == window || w->metaObject() == &QWidget::staticMetaObject
           || qobject_cast<QStackedWidget *>(w) || w == MCenterMainWindow::getInstance();
}

// Points of the window where only containers lie, whose pixel is light.
int lightGaps(MainWindow &window, QPoint *first)
{
    const QImage shot = window.grab().toImage();
    int count = 0;
    for (int y = 0; y < shot.height(); y += 3) {
        for (int x = 0; x < shot.width(); x += 3) {
            QWidget *w = window.childAt(x, y);
            if (!isContainer(w, &window))
                continue;
            if (shot.pixelColor(x, y).lightness() > 128) {
                if (count++ == 0)
                    *first = QPoint(x, y);
            }
        }
    }
    return count;
}

// A tick box as drawn: how far its most distinct pixel stands out from what lies just
// above it (its background), and its picture.
struct TickLook
{
    double edge = 1.0;
    QImage box;
};

// How far a ticked box is told from an unticked one: the strongest contrast between
// the two pictures at one point (a fill or a tick mark).
double apart(const QImage &a, const QImage &b)
{
    double best = 1.0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            best = std::max(best, contrast(a.pixelColor(x, y), b.pixelColor(x, y)));
    return best;
}
TickLook tickLook(const QImage &shot, const QRect &box)
{
    TickLook look;
    const QColor behind = shot.pixelColor(box.center().x(), box.top() - 2);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            look.edge = std::max(look.edge, contrast(shot.pixelColor(x, y), behind));
    look.box = shot.copy(box);
    return look;
}

// Where a check box draws its box, in the coordinates of top.
QRect tickOf(QCheckBox *box, QWidget *top)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    return QRect(box->mapTo(top, r.topLeft()), r.size());
}

// Where an item view draws the tick box of index, in its viewport's coordinates.
QRect tickOf(QAbstractItemView *view, const QModelIndex &index)
{
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = index.data().toString();
    option.displayAlignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
}

} // namespace

class TestLoginLook : public StyledFixture
{
    Q_OBJECT

private slots:
    void language_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Chinese") << 0;
        QTest::newRow("English") << 1;
    }

    void login_data() { language_data(); }
    void login()
    {
        QFETCH(int, language);
        setLanguage(language);
        MLoginDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList faint = faintTexts(&dialog);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("; "))));
        // The hints of the empty edits read as hints: legible, yet not like typed text.
        for (QLineEdit *edit : {dialog.accountEdit(), dialog.passwordEdit()}) {
            const QColor behind = edit->grab().toImage().pixelColor(5, 5);
            const QColor hint = edit->palette().color(QPalette::PlaceholderText);
            const QColor typed = edit->palette().color(QPalette::Text);
            QVERIFY2(contrast(hint, behind) >= 4.5, qPrintable(hint.name() + " on " + behind.name()));
            QVERIFY2(contrast(typed, behind) >= 4.5, qPrintable(typed.name() + " on " + behind.name()));
            QVERIFY2(contrast(hint, typed) >= 1.8, qPrintable(hint.name() + " vs " + typed.name()));
        }
        // The sizes the form fixes, against the sheet's own paddings.
        QCOMPARE(dialog.ipComboBox()->height(), 32);
        QCOMPARE(dialog.ipComboBox()->width(), 300);
        QCOMPARE(dialog.accountEdit()->height(), 32);
        QCOMPARE(dialog.passwordEdit()->height(), 32);
        QCOMPARE(dialog.okButton()->height(), 30);
        QVERIFY(dialog.okButton()->width() >= 80);
        QCOMPARE(dialog.rememberCheckBox()->height(), 20);
    }

    void mainWindow_data() { language_data(); }
    void mainWindow()
    {
        QFETCH(int, language);
        setLanguage(language);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int page = 0; page < 4; ++page) {
            MCenterMainWindow::getInstance()->getChangeIndex(page);
            QCoreApplication::processEvents();
            const QStringList faint = faintTexts(&window);
            QVERIFY2(faint.isEmpty(), qPrintable(QStringLiteral("page %1: ").arg(page) + faint.join("; ")));
            QPoint first;
            const int gaps = lightGaps(window, &first);
            QVERIFY2(gaps == 0, qPrintable(QStringLiteral("page %1: %2 light points between panels, first at %3,%4")
                                               .arg(page)
                                               .arg(gaps)
                                               .arg(first.x())
                                               .arg(first.y())));
        }
        MCenterMainWindow::getInstance()->getChangeIndex(0);
        window.hide();
    }

    // The toolkit's own choosers, opened from the program's dialogs or windows.
    void standardDialogs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("inProgramDialog");
        for (const char *kind : {"file", "colour", "font"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 from a dialog").arg(kind)))
                << QString::fromLatin1(kind) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 on its own").arg(kind))) << QString::fromLatin1(kind) << false;
        }
    }
    void standardDialogs()
    {
        QFETCH(QString, kind);
        QFETCH(bool, inProgramDialog);
        ClientSetupDialog owner;
        QWidget *parent = inProgramDialog ? &owner : nullptr;
        QScopedPointer<QDialog> chooser;
        if (kind == QLatin1String("file")) {
            auto *files = new QFileDialog(parent, QStringLiteral("选择文件"), workPath(),
                                          QStringLiteral("文件(*.zip)"));
            files->setOption(QFileDialog::DontUseNativeDialog);
            chooser.reset(files);
        } else if (kind == QLatin1String("colour")) {
            auto *colours = new QColorDialog(parent);
            colours->setOption(QColorDialog::DontUseNativeDialog);
            chooser.reset(colours);
        } else {
            auto *fonts = new QFontDialog(parent);
            fonts->setOption(QFontDialog::DontUseNativeDialog);
            chooser.reset(fonts);
        }
        chooser->show();
        QVERIFY(QTest::qWaitForWindowExposed(chooser.data()));
        const QStringList faint = faintTexts(chooser.data());
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("; "))));
        chooser->hide();
    }

    void clientSetup_data() { language_data(); }
    void clientSetup()
    {
        QFETCH(int, language);
        setLanguage(language);
        ClientSetupDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList faint = faintTexts(&dialog);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("; "))));
        // In English no label is left in Chinese (the language buttons name themselves).
        if (language == 1) {
            const QRegularExpression han(QStringLiteral("\\p{Han}"));
            QStringList chinese;
            for (QLabel *label : dialog.findChildren<QLabel *>()) {
                if (label->isVisibleTo(&dialog) && label->text().contains(han))
                    chinese << label->text();
            }
            QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QStringLiteral("; "))));
        }
        // Button texts against their own faces, checked or not: a checked face takes
        // its text colour only when drawn, so the ink is read from the picture.
        for (QPushButton *button : dialog.buttons()) {
            const double ratio = inkContrast(button);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("\"%1\"%2: %3:1")
                                                  .arg(button->text(), button->isChecked() ? " (checked)" : "")
                                                  .arg(ratio, 0, 'f', 1)));
        }
    }

    // A selected row of a table, a tree or a list takes the look of a checked button:
    // the same face and the same ink.
    void selectedRows_data() { language_data(); }
    void selectedRows()
    {
        QFETCH(int, language);
        setLanguage(language);
        MainWindow window;
        window.resize(1600, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        MCenterMainWindow::getInstance()->getChangeIndex(2);
        QCoreApplication::processEvents();

        // The checked page button of the top bar: the client's one "selected" look.
        QPushButton *checked = nullptr;
        for (QPushButton *button : window.findChildren<QPushButton *>()) {
            if (button->isVisibleTo(&window) && button->isChecked() && !button->text().isEmpty())
                checked = button;
        }
        QVERIFY2(checked, "no checked button to compare with");
        const QImage face = checked->grab().toImage();
        const Look wanted = lookOf(face, face.rect());

        OutputConfigurationWidget::getInstance()->refreshOutputNodeInfo(
            {QStringLiteral("   OUT-1"), QStringLiteral("127.0.2.1"), QStringLiteral("true"), QStringLiteral("master"),
             QStringLiteral("out-uuid-1"), QStringLiteral("V1.0.2")});
        QTableWidget *nodes = OutputConfigurationWidget::getInstance()->settingsWidget()->nodeTable();
        QCOMPARE(nodes->rowCount(), 1);

        FBaseTreeWidget tree;
        auto *group = new QTreeWidgetItem(&tree, QStringList(QStringLiteral("Group 1")));
        new QTreeWidgetItem(group, QStringList(QStringLiteral("IN-1")));
        tree.expandAll();
        tree.resize(300, 200);
        tree.show();
        MInputGroupDialog groups;
        groups.groupList()->addItem(QStringLiteral("Group 1"));
        groups.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QVERIFY(QTest::qWaitForWindowExposed(&groups));

        const QList<QPair<QString, Look>> rows{
            {QStringLiteral("node table"), selectedLook(nodes, nodes->model()->index(0, 2))},
            {QStringLiteral("tree"), selectedLook(&tree, tree.model()->index(0, 0))},
            {QStringLiteral("list"), selectedLook(groups.groupList(), groups.groupList()->model()->index(0, 0))},
        };
        QStringList off;
        for (const auto &row : rows) {
            if (row.second.face != wanted.face || !sameColour(row.second.ink, wanted.ink))
                off << QStringLiteral("%1: %2 on %3, a checked button %4 on %5")
                           .arg(row.first, row.second.ink.name(), row.second.face.name(), wanted.ink.name(),
                                wanted.face.name());
        }
        // With VELKORA_SHOTS set to a folder, the page and the tree and list are saved
        // there for a look by eye.
        const QString shots = qEnvironmentVariable("VELKORA_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            const QString tag = QString::fromLatin1(QTest::currentDataTag());
            window.grab().save(QDir(shots).filePath(QStringLiteral("selected-%1-page.png").arg(tag)));
            tree.grab().save(QDir(shots).filePath(QStringLiteral("selected-%1-tree.png").arg(tag)));
            groups.grab().save(QDir(shots).filePath(QStringLiteral("selected-%1-list.png").arg(tag)));
        }
        QVERIFY2(off.isEmpty(), qPrintable(off.join(QStringLiteral("; "))));
        MCenterMainWindow::getInstance()->getChangeIndex(0);
        window.hide();
    }

    // Every tick box, ticked and unticked, on a plain and on a selected row: the box
    // stands out at least 3:1 from what lies around it, and a ticked box is told from
    // an unticked one at least 3:1.
    void tickBoxes_data() { language_data(); }
    void tickBoxes()
    {
        QFETCH(int, language);
        setLanguage(language);
        QStringList faint;
        // One kind of tick box: ticks all of them (or none), selects their rows (or
        // not), and gives the box of each as drawn.
        using Draw = std::function<QList<TickLook>(bool ticked, bool selected)>;
        auto look = [&](const QString &what, bool rows, const Draw &draw) {
            for (bool selected : {false, true}) {
                if (selected && !rows)
                    continue;
                const QList<TickLook> off = draw(false, selected);
                const QList<TickLook> on = draw(true, selected);
                QVERIFY2(!off.isEmpty() && off.size() == on.size(), qPrintable(what));
                const QString row = selected ? QStringLiteral(" on a selected row") : QString();
                for (int i = 0; i < off.size(); ++i) {
                    if (off.at(i).edge < 3.0)
                        faint << QStringLiteral("%1 %2, unticked%3: %4:1")
                                     .arg(what)
                                     .arg(i)
                                     .arg(row)
                                     .arg(off.at(i).edge, 0, 'f', 2);
                    if (on.at(i).edge < 3.0)
                        faint << QStringLiteral("%1 %2, ticked%3: %4:1")
                                     .arg(what)
                                     .arg(i)
                                     .arg(row)
                                     .arg(on.at(i).edge, 0, 'f', 2);
                    const double ticks = apart(off.at(i).box, on.at(i).box);
                    if (ticks < 3.0)
                        faint << QStringLiteral("%1 %2%3: ticked and unticked alike (%4:1)")
                                     .arg(what)
                                     .arg(i)
                                     .arg(row)
                                     .arg(ticks, 0, 'f', 2);
                }
            }
        };
        // Ticks in the cells of an item view.
        auto itemTicks = [](QAbstractItemView *view, const QList<QModelIndex> &cells) {
            return [view, cells](bool ticked, bool selected) {
                view->clearSelection();
                for (const QModelIndex &cell : cells) {
                    view->model()->setData(cell, ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
                    if (selected)
                        view->selectionModel()->select(cell, QItemSelectionModel::Select | QItemSelectionModel::Rows);
                }
                QCoreApplication::processEvents();
                const QImage shot = view->viewport()->grab().toImage();
                QList<TickLook> looks;
                for (const QModelIndex &cell : cells)
                    looks << tickLook(shot, tickOf(view, cell));
                return looks;
            };
        };
        // Check boxes under top (in a table's cells when rows is set).
        auto boxTicks = [](QWidget *top, QAbstractItemView *rows, const QList<QCheckBox *> &boxes) {
            return [top, rows, boxes](bool ticked, bool selected) {
                if (rows) {
                    rows->clearSelection();
                    if (selected)
                        rows->selectAll();
                }
                for (QCheckBox *box : boxes)
                    box->setChecked(ticked);
                QCoreApplication::processEvents();
                const QImage shot = top->grab().toImage();
                QList<TickLook> looks;
                for (QCheckBox *box : boxes)
                    looks << tickLook(shot, tickOf(box, top));
                return looks;
            };
        };

        // The scene tour's table: a tick per scene.
        BroadcastingWindow tour;
        tour.setMode(BroadcastingWindow::SceneTour, QStringLiteral("场景轮巡"));
        tour.addTableRow({QStringLiteral("1"), QStringLiteral("场景1"), QStringLiteral("10")}, true);
        tour.addTableRow({QStringLiteral("2"), QStringLiteral("场景2"), QStringLiteral("10")}, true);
        tour.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tour));
        QTableWidget *plan = tour.tableWidget();
        look(QStringLiteral("tour table row"), true,
             itemTicks(plan, {plan->model()->index(0, 0), plan->model()->index(1, 0)}));

        // A tree with ticks.
        FBaseTreeWidget tree;
        auto *group = new QTreeWidgetItem(&tree, QStringList(QStringLiteral("Group 1")));
        auto *member = new QTreeWidgetItem(group, QStringList(QStringLiteral("IN-1")));
        for (QTreeWidgetItem *item : {group, member})
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        tree.expandAll();
        tree.resize(300, 200);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        look(QStringLiteral("tree item"), true,
             itemTicks(&tree, {tree.model()->index(0, 0), tree.model()->index(0, 0, tree.model()->index(0, 0))}));

        // The node table's row ticks (check boxes in the cells).
        MainWindow window;
        window.resize(1600, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        MCenterMainWindow::getInstance()->getChangeIndex(2);
        for (int n = 1; n <= 2; ++n)
            OutputConfigurationWidget::getInstance()->refreshOutputNodeInfo(
                {QStringLiteral("   OUT-%1").arg(n), QStringLiteral("127.0.2.%1").arg(n), QStringLiteral("true"),
                 QStringLiteral("master"), QStringLiteral("out-uuid-%1").arg(n), QStringLiteral("V1.0.2")});
        QTableWidget *nodes = OutputConfigurationWidget::getInstance()->settingsWidget()->nodeTable();
        QCoreApplication::processEvents();
        const QList<QCheckBox *> rowTicks = nodes->viewport()->findChildren<QCheckBox *>();
        look(QStringLiteral("node table row"), true, boxTicks(nodes->viewport(), nodes, rowTicks));
        MCenterMainWindow::getInstance()->getChangeIndex(0);
        window.hide();

        // A dialog's check box.
        MLoginDialog login;
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        look(QStringLiteral("login box"), false, boxTicks(&login, nullptr, {login.rememberCheckBox()}));
        MSubTitleDialog subtitle;
        subtitle.show();
        QVERIFY(QTest::qWaitForWindowExposed(&subtitle));
        look(QStringLiteral("subtitle box"), false, boxTicks(&subtitle, nullptr, {subtitle.transparencyBox}));

        const QString shots = qEnvironmentVariable("VELKORA_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            const QString tag = QString::fromLatin1(QTest::currentDataTag());
            plan->selectionModel()->select(plan->model()->index(0, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            plan->model()->setData(plan->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
            plan->model()->setData(plan->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
            QCoreApplication::processEvents();
            tour.grab().save(QDir(shots).filePath(QStringLiteral("ticks-%1-tour.png").arg(tag)));
        }
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("; "))));
    }

    // Dialogs with page or layout buttons: the checked one takes the client's one
    // "selected" look, and its text must read on it as well as the others' on theirs.
    void workDialogs_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("dialog");
        for (const char *dialog : {"scene save", "split window", "peripheral"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, Chinese").arg(dialog))) << 0 << QString::fromLatin1(dialog);
            QTest::newRow(qPrintable(QStringLiteral("%1, English").arg(dialog))) << 1 << QString::fromLatin1(dialog);
        }
    }
    void workDialogs()
    {
        QFETCH(int, language);
        QFETCH(QString, dialog);
        setLanguage(language);
        QScopedPointer<QDialog> shown;
        if (dialog == QLatin1String("scene save"))
            shown.reset(new MSenceSaveDialog);
        else if (dialog == QLatin1String("split window"))
            shown.reset(new SplitWindowModeDialog);
        else
            shown.reset(new PeripheralControlDialog);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.data()));
        const QStringList faint = faintTexts(shown.data());
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("; "))));

        QStringList weak;
        int checked = 0;
        const QList<QPushButton *> buttons = shown->findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            if (!button->isVisibleTo(shown.data()) || button->text().isEmpty())
                continue;
            checked += button->isChecked() ? 1 : 0;
            const double ratio = inkContrast(button);
            if (ratio < 4.5)
                weak << QStringLiteral("\"%1\"%2: %3:1")
                            .arg(button->text(), button->isChecked() ? " (checked)" : "")
                            .arg(ratio, 0, 'f', 1);
        }
        // The scene number box shows its number on its own face.
        for (QComboBox *box : shown->findChildren<QComboBox *>()) {
            if (!box->isVisibleTo(shown.data()) || box->currentText().isEmpty())
                continue;
            const double ratio = inkContrast(box, 20);
            if (ratio < 4.5)
                weak << QStringLiteral("box \"%1\": %2:1").arg(box->currentText()).arg(ratio, 0, 'f', 1);
        }
        QVERIFY2(weak.isEmpty(), qPrintable(weak.join(QStringLiteral("; "))));
        if (dialog != QLatin1String("scene save"))
            QVERIFY2(checked > 0, "no checked button to look at");
        shown->hide();
    }
};

QTEST_MAIN(TestLoginLook)
#include "tst_login_look.moc"
