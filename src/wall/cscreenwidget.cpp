/*
 * Draws one screen of the wall as a grey tile with a dashed split grid, a number and the label of
 * its bound node, and turns clicks, drops and menu choices into signals or dialogs.
 * setScreenConf() stores the configuration and derives the address texts from it, while the split
 * mode is fetched again at each paint. Line widths, margins and font size are divided by the view
 * scale, so they look the same at every zoom.
 */
#include "cscreenwidget.h"

#include "basemapsetup.h"
#include "mscreengroupmanage.h"
#include "msubtitledialog.h"
#include "wallhost.h"
#include "walllayout.h"

#include <QDebug>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

namespace {

const char kScreenMenuStyle[] =
    "QMenu {background-color:rgb(89,87,87);border: none;}"
    "QMenu::item {font-size: 11pt; color: rgb(225,225,225); min-width: 80px; min-height: 25px;"
    "border: 1px solid #036D6D;background-color:#000000;padding:2px 3px;}"
    "QMenu::item:selected {background-color: #1EC69C;}"
    "QMenu::item:pressed {border: 1px solid #036D6D;background-color: #1EC69C;}";

} // namespace

// The texts are derived here too, so they are valid before the first setScreenConf().
CScreenWidget::CScreenWidget(QGraphicsItem *parent)
    : QGraphicsWidget(parent)
{
    setAcceptDrops(true);
    setAcceptHoverEvents(true);
    updateDerivedTexts();
}

// Starts at the origin because painting uses item coordinates; geometry() itself carries the
// position in the parent.
QRectF CScreenWidget::boundingRect() const
{
    return QRectF(QPointF(0, 0), geometry().size());
}

bool CScreenWidget::sortByIndex(CScreenWidget *a, CScreenWidget *b)
{
    return a->screenConf.nIndexScreen < b->screenConf.nIndexScreen;
}

// Reads "2x3" as 2 rows and 3 columns. At most three characters after the "x" count, so "2x1234"
// asks for 123 columns before the cap. A part that is missing or no number parses as 0 and ends as
// 1.
void CScreenWidget::splitModeRowsColumns(const QString &mode, int *rows, int *cols)
{
    const int x = mode.indexOf(QLatin1Char('x'));
    int r = (x < 0 ? mode : mode.left(x)).toInt();
    int c = x < 0 ? 0 : mode.mid(x + 1, 3).toInt();
    WallLayout::capRowsColumns(&r, &c, WallLayout::kMaxWallWindows);
    if (rows)
        *rows = r > 0 ? r : 1;
    if (cols)
        *cols = c > 0 ? c : 1;
}

// Returns the inner dividers only, so a 1x1 grid gives none. Positions divide the full size, while
// the ends are inset: for 1920 x 1080, b = 2 and 2 x 2, the horizontal line lies at y = 540 from x
// = 3 to 1916.
QVector<QLineF> CScreenWidget::gridLines(const QSizeF &size, double b, int rows, int cols)
{
    QVector<QLineF> lines;
    rows = rows > 0 ? rows : 1;
    cols = cols > 0 ? cols : 1;
    // Bounds both loops below, whatever counts the caller passes.
    WallLayout::capRowsColumns(&rows, &cols, WallLayout::kMaxWallWindows);
    const QRectF inner = QRectF(QPointF(0, 0), size).adjusted(b, b, -b, -b);
    const double cellHeight = size.height() / rows;
    const double cellWidth = size.width() / cols;
    for (int i = 1; i < rows; ++i)
        lines << QLineF(inner.left() + b / 2, i * cellHeight, inner.width(), i * cellHeight);
    for (int j = 1; j < cols; ++j)
        lines << QLineF(j * cellWidth, inner.top() + b / 2, j * cellWidth, inner.height());
    return lines;
}

// Index 0 gives "0001" and index 11 gives "0012". Only the last four digits survive, so index
// 12344 shows "2345".
QString CScreenWidget::screenNumberText(int nIndexScreen)
{
    return tr("000%1").arg(nIndexScreen + 1).right(4);
}

// Follows the group currently selected in the host, not a value in this item's configuration, so a
// change of mode shows at the next repaint.
QString CScreenWidget::currentSplitMode() const
{
    const int group = WallHost::instance()->curGroupIndex();
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    return model->getSplitWindowMode(group, model->getScreenModeIndex(group));
}

QString CScreenWidget::bindLabel() const
{
    const SCREEN_MAP_CONF &wall = screenConf.nScreenConf;
    if (strBindIp.isEmpty() || strBindIp == QLatin1String("-1") || wall.strBindName.isEmpty())
        return QString();
    if (wall.layout.isEmpty())
        return QStringLiteral("%1(%2)").arg(strBindIp, wall.strBindName);
    // The arg() overload with several strings replaces all places in one pass, so a "%1" inside a
    // name stays literal.
    return QStringLiteral("%1(%2,%3)").arg(strBindIp, wall.strBindName, wall.layout);
}

void CScreenWidget::updateDerivedTexts()
{
    const QStringList &ips = screenConf.nScreenConf.allBindIpList;
    const int i = screenConf.nIndexScreen;
    // An index outside the list leaves the screen unbound instead of reading past the end. The
    // marker "-1" is kept in strBindIp and hidden only in the texts.
    strBindIp = (i >= 0 && i < ips.size()) ? ips.at(i) : QString();

    // An address never goes through arg() twice, so no "%n" in it is substituted.
    const QString shown = strBindIp == QLatin1String("-1") ? QString() : strBindIp;
    strIpText = tr("屏幕IP: %1").arg(shown);
    // An empty address leaves just the label, which may come back in either language depending on
    // the translation, so both forms are compared.
    if (strIpText == QStringLiteral("屏幕IP: ") || strIpText == QLatin1String("Screen IP: "))
        strIpText = tr("屏幕IP: 未绑定");
}

void CScreenWidget::setScreenConf(const SCREEN_CONF conf)
{
    screenConf = conf;
    updateDerivedTexts();
    qDebug() << "CScreenWidget::setScreenConf---screenConf.nWidth = " << screenConf.nWidth
             << "screenConf.nHeight = " << screenConf.nHeight;
    update();
}

void CScreenWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const double s = fScaleValueMin > 0 ? fScaleValueMin : 1.0;
    // At scale 0.5 this is 4 item units, which the view draws as 2 pixels. The fallback to 1.0
    // above avoids a division by zero.
    const double b = 2.0 / s;
    const QRectF full = boundingRect();
    const QRectF inner = full.adjusted(b, b, -b, -b);

    painter->save();
    // Whole-pixel fill, as the window items: the canvas repaints parts of itself.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(216, 216, 216));
    painter->drawRect(inner);
    painter->setRenderHint(QPainter::Antialiasing, true);

    int rows = 1;
    int cols = 1;
    splitModeRowsColumns(currentSplitMode(), &rows, &cols);
    const QVector<QLineF> lines = gridLines(full.size(), b, rows, cols);
    if (!lines.isEmpty()) {
        QPen dash(QColor(35, 36, 49));
        dash.setStyle(Qt::DashLine);
        dash.setWidthF(1.0 / s);
        painter->setPen(dash);
        painter->drawLines(lines);
    }

    painter->setPen(Qt::black);
    QFont font;
    font.setWeight(QFont::Normal);
    font.setPointSizeF(10.0 / s);
    painter->setFont(font);
    const QRectF textRect = inner.adjusted(b, b, -b, -b);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop, screenNumberText(screenConf.nIndexScreen));
    const QString label = bindLabel();
    if (!label.isEmpty())
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignBottom, label);
    painter->restore();
}

// Writing the test as !(value > 0) also rejects NaN. Infinity must be refused as well: it would
// turn the margins and the font size in paint() into 0.
void CScreenWidget::setfScaleValueMin(double value)
{
    // A view without area reports no usable scale; keep the last one.
    if (!(value > 0) || !qIsFinite(value))
        return;
    fScaleValueMin = value;
    update();
}

void CScreenWidget::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime && mime->hasFormat(QLatin1String(WallMime::InputListMime))) {
        bool ok = false;
        const int n = QString::fromUtf8(mime->data(QLatin1String(WallMime::InputListMime))).trimmed().toInt(&ok);
        if (!ok) {
            qDebug() << "CScreenWidget::dropEvent---dropped text is no input number";
            event->ignore();
            return;
        }
        // This value must be caught before the signal, since it parses as a valid number.
        if (n == -1) {
            // A group row of the input tree: nothing to open.
            event->ignore();
            return;
        }
        // The position is in scene coordinates, so receivers need not know where this item lies.
        emit dropped(n, event->scenePos());
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    // source() is null for drags from another application, so only drags begun in this one are
    // accepted here; no signal is emitted for them.
    if (mime && mime->hasFormat(QLatin1String(WallMime::SceneMime)) && event->source()) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    event->ignore();
}

void CScreenWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        emit clicked();
        event->accept();
    }
}

// Qt delivers a normal press before the double click, so clicked() has already been emitted when
// doubleClicked() follows.
void CScreenWidget::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
        event->accept();
    }
}

// Returns null for a screen without output address, and the caller then shows no menu. Otherwise
// the menu has no parent and the caller must delete it.
QMenu *CScreenWidget::buildContextMenu()
{
    if (screenConf.nOutPutIp.isEmpty())
        return nullptr;
    QMenu *menu = new QMenu();
    menu->setStyleSheet(QLatin1String(kScreenMenuStyle));
    QAction *baseMap = menu->addAction(tr("上传底图"));
    connect(baseMap, &QAction::triggered, this, &CScreenWidget::uploadBaseMap);
    QAction *subtitles = menu->addAction(tr("上传字幕"));
    connect(subtitles, &QAction::triggered, this, &CScreenWidget::onUploadSubtitles);
    return menu;
}

void CScreenWidget::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    QMenu *menu = buildContextMenu();
    if (!menu)
        return;
    // The menu, and the dialogs its entries open, run other handlers: the wall view
    // may drop this item meanwhile, so nothing of it is touched after exec.
    menu->exec(event->screenPos());
    delete menu;
}

void CScreenWidget::uploadBaseMap()
{
    // No parent is given because a parent destroyed while exec() runs would also delete this stack
    // object.
    BaseMapSetUp dialog(nullptr);
    dialog.setScreenGroup(screenConf);
    dialog.exec();
}

void CScreenWidget::onUploadSubtitles()
{
    MSubTitleDialog dialog(nullptr);
    dialog.setCScreenWidget(this);
    dialog.exec();
}
