// Every visible text of the pages and dialogs fits its room, in Chinese and in English,
// with the application's style sheet and font: a label, a button, a tick box or a table
// header whose text is wider than the space left inside its border and padding shows cut
// or runs under its neighbour. English texts are longer than the Chinese the layouts were
// first drawn for, so both languages are walked.
#include "basemapsetup.h"
#include "broadcastingwindow.h"
#include "clientsetupdialog.h"
#include "fhelper.h"
#include "inputconfigurationwidget.h"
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
#include "promptinformationdialog.h"
#include "scansetup.h"
#include "splitwindowmodedialog.h"
#include "styledfixture.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QtTest>

namespace {

// A cut of a pixel or two is antialiasing, not a clipped glyph.
constexpr int kSlack = 2;

QString describe(QWidget *w)
{
    QStringList chain;
    for (QWidget *p = w; p; p = p->parentWidget()) {
        const QString name = p->objectName();
        chain.prepend(name.isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : name);
        if (p->isWindow())
            break;
    }
    return chain.join(QLatin1Char('/'));
}

bool shown(QWidget *w, QWidget *top)
{
    return w->isVisibleTo(top) && w->width() > 0 && w->height() > 0;
}

QString plain(QString text)
{
    // Mnemonic markers take no room.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Widest line of text in font.
int advance(const QFont &font, const QString &text)
{
    const QFontMetrics fm(font);
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

void checkLabel(QLabel *label, QStringList *cut)
{
    if (label->wordWrap() || label->text().isEmpty() || Qt::mightBeRichText(label->text()))
        return;
    if (label->pixmap() && !label->pixmap()->isNull())
        return;
    const int room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
    const int need = advance(label->font(), label->text());
    if (need > room + kSlack)
        *cut << QStringLiteral("label \"%1\" needs %2 px, has %3 (%4)")
                    .arg(label->text())
                    .arg(need)
                    .arg(room)
                    .arg(describe(label));
}

void checkButton(QPushButton *button, QStringList *cut)
{
    const QString text = plain(button->text());
    if (text.isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    option.features = button->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    if (button->isChecked())
        option.state |= QStyle::State_On;
    const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    int room = inside.width();
    if (!button->icon().isNull())
        room -= button->iconSize().width() + 4;
    QFont font = button->font();
    if (button->isCheckable())
        font.setBold(true); // the checked look is bold: the text must fit it too
    const int need = advance(font, text);
    if (need > room + kSlack)
        *cut << QStringLiteral("button \"%1\" needs %2 px, has %3 (%4)")
                    .arg(text)
                    .arg(need)
                    .arg(room)
                    .arg(describe(button));
}

void checkTickBox(QAbstractButton *box, QStringList *cut)
{
    const QString text = plain(box->text());
    if (text.isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const bool radio = qobject_cast<QRadioButton *>(box) != nullptr;
    const QRect inside = box->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, box);
    // The contents rect runs to the box's right edge whatever the box's width.
    const int room = std::min(inside.right(), box->rect().right()) - inside.left() + 1;
    const int need = advance(box->font(), text);
    if (need > room + kSlack)
        *cut << QStringLiteral("tick box \"%1\" needs %2 px, has %3 (%4)")
                    .arg(text)
                    .arg(need)
                    .arg(room)
                    .arg(describe(box));
}

void checkHeader(QHeaderView *header, QStringList *cut)
{
    QAbstractItemModel *model = header->model();
    if (!model)
        return;
    const int count = header->count();
    for (int logical = 0; logical < count; ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const QString text = model->headerData(logical, header->orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty() || header->orientation() == Qt::Vertical)
            continue;
        // The sheet's section padding (4 px a side) and border (1 px a side); a sheet
        // of the header's own may give its sections a larger font than the header's.
        const int room = header->sectionSize(logical) - 10;
        QFont font = header->font();
        const QRegularExpression size(QStringLiteral(R"(::section\s*\{[^}]*font-size\s*:\s*(\d+)px)"));
        const auto match = size.match(header->styleSheet());
        if (match.hasMatch())
            font.setPixelSize(match.captured(1).toInt());
        const int need = advance(font, text);
        if (need > room + kSlack)
            *cut << QStringLiteral("header \"%1\" needs %2 px, has %3 (%4)")
                        .arg(text)
                        .arg(need)
                        .arg(room)
                        .arg(describe(header));
    }
}

// Texts of table cells: a tick box drawn in the cell over its text (a row's tick) takes
// its room from the text's.
void checkTable(QTableWidget *table, QStringList *cut)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->isRowHidden(row))
            continue;
        for (int column = 0; column < table->columnCount(); ++column) {
            QTableWidgetItem *item = table->item(row, column);
            if (!item || item->text().isEmpty() || table->isColumnHidden(column))
                continue;
            int room = table->columnWidth(column) - 8; // the cell's own margins
            if (QWidget *cell = table->cellWidget(row, column)) {
                int right = 0;
                for (QWidget *inner : cell->findChildren<QWidget *>()) {
                    if (inner->isVisibleTo(cell))
                        right = std::max(right, inner->geometry().right() + 1);
                }
                if (right == 0)
                    continue; // the cell widget covers the text: it is not shown
                room -= right;
            }
            const int need = advance(item->font(), item->text());
            if (need > room + kSlack)
                *cut << QStringLiteral("cell \"%1\" needs %2 px, has %3 (%4)")
                            .arg(item->text())
                            .arg(need)
                            .arg(room)
                            .arg(describe(table));
        }
    }
}

// What does not fit among the visible texts under top, as shown now.
QStringList cutTexts(QWidget *top)
{
    QStringList cut;
    const QList<QWidget *> widgets = top->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!shown(w, top))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            checkLabel(label, &cut);
        else if (auto *button = qobject_cast<QPushButton *>(w))
            checkButton(button, &cut);
        else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
            checkTickBox(qobject_cast<QAbstractButton *>(w), &cut);
        else if (auto *header = qobject_cast<QHeaderView *>(w))
            checkHeader(header, &cut);
        if (auto *table = qobject_cast<QTableWidget *>(w))
            checkTable(table, &cut);
    }
    cut.removeDuplicates();
    return cut;
}

// With VELKORA_SHOTS set to a folder, every walked page is saved there as a picture, for
// a look by eye (run under a real display for the window manager's view).
void shoot(QWidget *top, const QString &name)
{
    const QString dir = qEnvironmentVariable("VELKORA_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    top->grab().save(QDir(dir).filePath(file + QStringLiteral(".png")));
}

// Shows every page of every visible stacked widget under top in turn and gathers what
// does not fit.
void walkPages(QWidget *top, QWidget *root, QStringList *cut, const QString &name)
{
    *cut << cutTexts(root);
    shoot(top, name);
    const QList<QStackedWidget *> stacks = root->findChildren<QStackedWidget *>();
    for (QStackedWidget *stack : stacks) {
        if (!shown(stack, top))
            continue;
        const int was = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (i == was)
                continue;
            stack->setCurrentIndex(i);
            QCoreApplication::processEvents();
            *cut << cutTexts(stack->widget(i));
            shoot(top, QStringLiteral("%1-%2-%3").arg(name, stack->objectName()).arg(i));
        }
        stack->setCurrentIndex(was);
        QCoreApplication::processEvents();
    }
    cut->removeDuplicates();
}

} // namespace

class TestTextFit : public StyledFixture
{
    Q_OBJECT

private slots:
    void pages_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Chinese") << 0;
        QTest::newRow("English") << 1;
    }
    void pages()
    {
        QFETCH(int, language);
        setLanguage(language);
        MainWindow window;
        window.resize(1920, 1080);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The node tables with rows as discovery answers fill them (name, address, sync,
        // role, uuid, version): every master/slave text, the longest English one included.
        int n = 0;
        for (const char *role : {"master", "slave"}) {
            for (const char *sync : {"false", "true"}) {
                ++n;
                const QString number = QString::number(n);
                InputConfigurationWidget::getInstance()->refreshInputNodeInfo(
                    {QStringLiteral("   IN-") + number, QStringLiteral("127.0.1.") + number, QLatin1String(sync),
                     QLatin1String(role), QStringLiteral("in-uuid-") + number, QStringLiteral("V1.0.2")});
                OutputConfigurationWidget::getInstance()->refreshOutputNodeInfo(
                    {QStringLiteral("   OUT-") + number, QStringLiteral("127.0.2.") + number, QLatin1String(sync),
                     QLatin1String(role), QStringLiteral("out-uuid-") + number, QStringLiteral("V1.0.2")});
            }
        }
        QCoreApplication::processEvents();
        QTableWidget *outputs = OutputConfigurationWidget::getInstance()->settingsWidget()->nodeTable();
        QCOMPARE(outputs->rowCount(), 4);
        const QString longest = language == 1 ? QStringLiteral("master(unsynchronized)")
                                              : QStringLiteral("master(未同步)");
        QCOMPARE(outputs->item(0, 6)->text(), longest);
        QStringList cut;
        for (int page = 0; page < 4; ++page) {
            MCenterMainWindow::getInstance()->getChangeIndex(page);
            QCoreApplication::processEvents();
            walkPages(&window, &window, &cut, QStringLiteral("%1-page%2").arg(QTest::currentDataTag()).arg(page));
        }
        // The node tables again in the smallest window the client allows: their columns
        // share less room there.
        window.resize(window.minimumSize());
        for (int page : {1, 2}) {
            MCenterMainWindow::getInstance()->getChangeIndex(page);
            QCoreApplication::processEvents();
            for (QTableWidget *table : window.findChildren<InputOutputSettingsTableWidget *>()) {
                if (shown(table, &window))
                    checkTable(table, &cut);
            }
        }
        cut.removeDuplicates();
        MCenterMainWindow::getInstance()->getChangeIndex(0);
        window.hide();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    void dialogs_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("dialog");
        for (const char *dialog : {"login", "client setup", "scan setup", "prompt", "scene save", "split window",
                                   "peripheral", "input groups", "broadcasting", "base map", "subtitle"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, Chinese").arg(dialog))) << 0 << QString::fromLatin1(dialog);
            QTest::newRow(qPrintable(QStringLiteral("%1, English").arg(dialog))) << 1 << QString::fromLatin1(dialog);
        }
    }
    void dialogs()
    {
        QFETCH(int, language);
        QFETCH(QString, dialog);
        setLanguage(language);
        QScopedPointer<QWidget> top;
        if (dialog == QLatin1String("login"))
            top.reset(new MLoginDialog);
        else if (dialog == QLatin1String("client setup"))
            top.reset(new ClientSetupDialog);
        else if (dialog == QLatin1String("scan setup"))
            top.reset(new scanSetup);
        else if (dialog == QLatin1String("prompt"))
            top.reset(new PromptInformationDialog);
        else if (dialog == QLatin1String("scene save"))
            top.reset(new MSenceSaveDialog);
        else if (dialog == QLatin1String("split window"))
            top.reset(new SplitWindowModeDialog);
        else if (dialog == QLatin1String("peripheral"))
            top.reset(new PeripheralControlDialog);
        else if (dialog == QLatin1String("input groups"))
            top.reset(new MInputGroupDialog);
        else if (dialog == QLatin1String("broadcasting"))
            top.reset(new BroadcastingWindow);
        else if (dialog == QLatin1String("base map"))
            top.reset(new BaseMapSetUp);
        else
            top.reset(new MSubTitleDialog);
        top->show();
        QVERIFY(QTest::qWaitForWindowExposed(top.data()));
        QStringList cut;
        walkPages(top.data(), top.data(), &cut, QString::fromLatin1(QTest::currentDataTag()));
        top->hide();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
