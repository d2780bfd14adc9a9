/*
 * Keeps a drop-down history of numbers whose rows carry their own delete button, and holds the
 * editable field between 1 and 64. A history row is a list item with a ComboItem as its widget;
 * the list's own model also serves the combo box, so adding or taking an item changes both. A
 * delete click travels from the button through ComboItem's signal to onItemDeleteClicked. Entering
 * a number spans two events: the Enter press records whether the base class appended a row, and
 * the release replaces that row with one that has a button.
 */
#include "mycombobox.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>

ComboItem::ComboItem(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    m_deleteBtn = new QPushButton(this);
    m_deleteBtn->setFixedSize(18, 18);
    m_deleteBtn->setStyleSheet(QStringLiteral(
        "QPushButton{background-color: transparent; border: none;border-image: url(style/icons/delete.png);}"
        "QPushButton:hover{border-image: url(style/icons/delete_hover.png);}"));
    auto *layout = new QHBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_deleteBtn);
    layout->setContentsMargins(5, 0, 5, 0);
    layout->setSpacing(0);
    connect(m_deleteBtn, &QPushButton::clicked, this, [this] { emit itemClicked(m_text); });
}

ComboItem::~ComboItem()
{
    qDebug() << "~delete" << m_text;
}

// The scroll bar's width is taken off only while the bar is visible: a 200 px view with a 15 px
// bar gives rows of 185 px.
QRect ComboView::visualRect(const QModelIndex &index) const
{
    QRect rect = QListWidget::visualRect(index);
    const QScrollBar *bar = verticalScrollBar();
    rect.setWidth(width() - (bar && bar->isVisible() ? bar->width() : 0));
    return rect;
}

void ComboDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    opt.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, opt, index);
}

MyComboBox::MyComboBox(QWidget *parent)
    : QComboBox(parent)
{
    m_listView = new ComboView(this);
    // The combo box takes the list's model before the list becomes its view: setView would
    // otherwise hand the list a foreign model, which QListWidget does not accept.
    setModel(m_listView->model());
    setView(m_listView);
    setEditable(true);
    setItemDelegate(new ComboDelegate(this));
    setMaxVisibleItems(5);
    connect(this, &QComboBox::currentTextChanged, this, &MyComboBox::clampText);
}

MyComboBox::~MyComboBox() = default;

// setCurrentText makes this method run again, but 1 and 64 pass both tests, so the recursion ends
// there. "65" becomes "64"; "abc" and "0" become "1".
void MyComboBox::clampText(const QString &text)
{
    const int value = text.toInt(); // empty and non-numeric read as 0
    if (value <= 0)
        setCurrentText(QStringLiteral("1"));
    else if (value > 64)
        setCurrentText(QStringLiteral("64"));
}

void MyComboBox::addHistoryItem(const QString &text)
{
    auto *item = new QListWidgetItem(m_listView);
    auto *row = new ComboItem(text);
    m_listView->setItemWidget(item, row);
    item->setText(text);
    connect(row, &ComboItem::itemClicked, this, &MyComboBox::onItemDeleteClicked);
    // The sixth row brings the scroll bar, since five are shown at once; the wider right margin
    // keeps the buttons clear of it.
    if (m_listView->count() >= 6)
        setRowMargins(15);
}

void MyComboBox::setRowMargins(int right)
{
    for (int i = 0; i < m_listView->count(); ++i) {
        QWidget *w = m_listView->itemWidget(m_listView->item(i));
        if (w && w->layout())
            w->layout()->setContentsMargins(5, 0, right, 0);
    }
}

void MyComboBox::onItemDeleteClicked(const QString &)
{
    // Rows may share a text: the row is the one whose button was clicked.
    auto *row = qobject_cast<ComboItem *>(sender());
    // The base version closes the list without the scrolling that this class's hidePopup adds.
    QComboBox::hidePopup();
    for (int i = 0; i < m_listView->count(); ++i) {
        QListWidgetItem *item = m_listView->item(i);
        if (m_listView->itemWidget(item) != row)
            continue;
        // We are inside the row widget's own signal: it may only go later.
        row->deleteLater();
        delete m_listView->takeItem(i);
        break;
    }
    if (m_listView->count() <= 5)
        setRowMargins(5);
}

void MyComboBox::hidePopup()
{
    const QModelIndex current = m_listView->model()->index(currentIndex(), modelColumn());
    if (current.isValid()) {
        const bool centre = style()->styleHint(QStyle::SH_ComboBox_Popup, nullptr, this);
        m_listView->scrollTo(current, centre ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
    }
    QComboBox::hidePopup();
}

void MyComboBox::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const int before = count();
    QComboBox::keyPressEvent(event);
    if (enter)
        m_enterAddedRow = count() > before;
}

void MyComboBox::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return;
    // Read first: taking the current row away may change the text in the field.
    const QString text = currentText();
    // Only the row the combo box appended itself is replaced; a text already listed adds none.
    if (m_enterAddedRow && count() > 0)
        delete m_listView->takeItem(count() - 1);
    m_enterAddedRow = false;
    addHistoryItem(text);
    setCurrentText(text);
}
