/*
 * Keeps a child combo box aligned with section 0 by moving it during painting, and replaces the
 * header's own mouse handling with a column signal.
 */
#include "fcomboboxheaderview.h"

#include <QComboBox>
#include <QMouseEvent>

FComboBoxHeaderView::FComboBoxHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    m_comboBox = new QComboBox(this);
    m_comboBox->addItems({QString(), QString(), QString(), QString()});
}

FComboBoxHeaderView::~FComboBoxHeaderView() = default;

void FComboBoxHeaderView::setComboBox(QComboBox *box)
{
    if (!box)
        return;
    // The previous box stays a child of the header; only the new one is shown over section 0.
    if (m_comboBox && m_comboBox != box)
        m_comboBox->hide();
    // Changing the parent hides the box, hence the show() below.
    box->setParent(this);
    m_comboBox = box;
    m_comboBox->show();
    viewport()->update();
}

void FComboBoxHeaderView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Gives -1 outside the sections, which the range test rejects along with section 0.
    const int section = logicalIndexAt(event->pos());
    if (section >= 1 && section <= 3)
        emit currentSelectedColumnChange(section);
}

void FComboBoxHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (logicalIndex == 0) {
        // Moved only when the rectangle differs, so that painting does not keep causing further
        // geometry changes.
        if (m_comboBox && m_comboBox->geometry() != rect)
            m_comboBox->setGeometry(rect);
        return;
    }
    QHeaderView::paintSection(painter, rect, logicalIndex);
}
