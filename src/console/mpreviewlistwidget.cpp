#include "mpreviewlistwidget.h"

#include <QVariant>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

MPreviewListWidget::MPreviewListWidget(QWidget *parent)
    : QWidget(parent)
{
    m_pUpBtn = new QPushButton("<", this);
    m_pDownBtn = new QPushButton(">", this);
    for (QPushButton *button : {m_pUpBtn, m_pDownBtn}) {
        button->setFixedSize(30, 120);
        button->setProperty("Type", QStringLiteral("pageTurning"));
    }
    auto *tiles = new QWidget(this);
    m_pTileLayout = new QHBoxLayout(tiles);
    m_pTileLayout->setSpacing(6);
    m_pTileLayout->setContentsMargins(0, 0, 0, 0);
    m_pTileLayout->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pUpBtn);
    layout->addWidget(tiles, 1);
    layout->addWidget(m_pDownBtn);
    setFixedHeight(130);

    connect(m_pUpBtn, &QPushButton::clicked, this, &MPreviewListWidget::onUpPage);
    connect(m_pDownBtn, &QPushButton::clicked, this, &MPreviewListWidget::onDownPage);
}

void MPreviewListWidget::addPreviewWidget(QWidget *video, int index)
{
    if (!video || index < 0)
        return;
    while (m_tiles.size() <= index) {
        auto *tile = new QFrame(this);
        tile->setFixedSize(200, 120);
        tile->setProperty("Type", QStringLiteral("PreviewTile"));
        auto *tileLayout = new QVBoxLayout(tile);
        tileLayout->setContentsMargins(1, 1, 1, 1);
        m_pTileLayout->insertWidget(m_tiles.size(), tile);
        m_tiles.append(tile);
        tile->setVisible(m_tiles.size() - 1 >= m_nPage * TilesPerPage
                         && m_tiles.size() - 1 < (m_nPage + 1) * TilesPerPage);
    }
    QWidget *tile = m_tiles.at(index);
    video->setParent(tile);
    tile->layout()->addWidget(video);
    video->show();
}

int MPreviewListWidget::onUpPage()
{
    showPage(0);
    m_pUpBtn->setEnabled(false);
    m_pDownBtn->setEnabled(true);
    return 0;
}

int MPreviewListWidget::onDownPage()
{
    const int pages = (m_tiles.size() + TilesPerPage - 1) / TilesPerPage;
    if (m_nPage + 1 < pages)
        showPage(m_nPage + 1);
    m_pUpBtn->setEnabled(m_nPage > 0);
    m_pDownBtn->setEnabled(m_nPage + 1 < pages);
    return m_nPage;
}

void MPreviewListWidget::showPage(int page)
{
    m_nPage = page;
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles.at(i)->setVisible(i >= page * TilesPerPage && i < (page + 1) * TilesPerPage);
}
