/*
 * Lays out a caption above a row of preview tiles with a page button at either end, and shows one
 * page of tiles at a time. A tile's position in m_previewWidgetList decides its page, and adding
 * one does not apply the current page: visibility changes when a page slot runs showPage. Tiles
 * report back by signal: a check moves the checked mark, a dropped input gets its title from the
 * last table passed to setInputNames.
 */
#include "mpreviewlistwidget.h"

#include "previewcontrolwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVariant>
#include <QVBoxLayout>

MPreviewListWidget::MPreviewListWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MPreviewListWidget"));

    m_pPreviewLabel = new QLabel(tr("信号预览"), this);
    m_pPreviewLabel->setObjectName(QStringLiteral("PreviewLabel"));
    m_pPreviewLabel->setFixedHeight(20);

    m_pTileRow = new QWidget(this);
    m_pTileRow->setObjectName(QStringLiteral("m_previewList"));
    m_pTileLayout = new QHBoxLayout(m_pTileRow);
    m_pTileLayout->setSpacing(10);
    m_pTileLayout->setContentsMargins(3, 3, 3, 3);

    m_pUpBtn = new QPushButton(this);
    m_pUpBtn->setObjectName(QStringLiteral("m_upBtn"));
    m_pDownBtn = new QPushButton(this);
    m_pDownBtn->setObjectName(QStringLiteral("m_downBtn"));
    for (QPushButton *button : {m_pUpBtn, m_pDownBtn}) {
        button->setProperty("Type", QStringLiteral("pageTurning"));
        button->setFixedSize(48, 50);
    }

    auto *labelRow = new QHBoxLayout;
    labelRow->addSpacing(10);
    labelRow->addWidget(m_pPreviewLabel);
    auto *tileRow = new QHBoxLayout;
    tileRow->setSpacing(6);
    tileRow->setContentsMargins(10, 0, 10, 0);
    tileRow->addWidget(m_pUpBtn);
    // The stretch of 1 gives all spare width to the tiles; the two buttons keep their fixed size.
    tileRow->addWidget(m_pTileRow, 1);
    tileRow->addWidget(m_pDownBtn);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(labelRow);
    layout->addLayout(tileRow);

    connect(m_pUpBtn, &QPushButton::clicked, this, &MPreviewListWidget::onUpPage);
    connect(m_pDownBtn, &QPushButton::clicked, this, &MPreviewListWidget::onDownPage);
}

void MPreviewListWidget::addPreviewWidget(QWidget *videoWidget)
{
    auto *tile = new PreviewControlWidget(this);
    tile->setVideoWidget(videoWidget);
    connect(tile, &PreviewControlWidget::curWidgetChecked, this, &MPreviewListWidget::onCurWidgetChecked);
    // The lambda captures the tile, so the title is looked up for the one that took the drop.
    connect(tile, &PreviewControlWidget::inputDropped, this, [this, tile] { applyInputName(tile); });
    m_previewWidgetList.append(tile);
    m_pTileLayout->addWidget(tile);
}

void MPreviewListWidget::onUpPage()
{
    m_nCurPage = 0;
    m_pUpBtn->setEnabled(false);
    m_pDownBtn->setEnabled(true);
    showPage();
}

void MPreviewListWidget::onDownPage()
{
    m_nCurPage = 1;
    m_pUpBtn->setEnabled(true);
    m_pDownBtn->setEnabled(false);
    showPage();
}

void MPreviewListWidget::showPage()
{
    for (int i = 0; i < m_previewWidgetList.size(); ++i) {
        // Tile 5 is the last of page 0; tile 6 and all after it belong to page 1.
        const bool firstPage = i < TilesPerPage;
        m_previewWidgetList.at(i)->setVisible(m_nCurPage == 0 ? firstPage : !firstPage);
    }
}

void MPreviewListWidget::onCurWidgetChecked()
{
    // sender() is set while a connected signal is being delivered. A plain direct call finds no
    // tile and leaves the marks as they are.
    auto *checked = qobject_cast<PreviewControlWidget *>(sender());
    if (!checked)
        return;
    for (PreviewControlWidget *tile : qAsConst(m_previewWidgetList)) {
        tile->m_bChecked = false;
        tile->update();
    }
    checked->m_bChecked = true;
    checked->update();
}

void MPreviewListWidget::setInputNames(const QHash<int, QString> &names)
{
    // Kept for drops that come later. The new table replaces the old one, names are not merged.
    m_inputNames = names;
    for (PreviewControlWidget *tile : qAsConst(m_previewWidgetList))
        applyInputName(tile);
}

void MPreviewListWidget::applyInputName(PreviewControlWidget *tile)
{
    // A tile without video never took an input's title; an input the tree does not
    // show keeps the title it has.
    if (!tile->videoWidget() || tile->m_nIndexCard < 0)
        return;
    // constFind adds no entry for an unknown card number, and it tells a missing name from an
    // empty one.
    const auto name = m_inputNames.constFind(tile->m_nIndexCard);
    if (name != m_inputNames.cend())
        tile->setTitle(*name);
}
