/*
 * Keeps a number label, a 0 to 100 slider and two step buttons in agreement by making the slider
 * the only holder of the value. The buttons change the slider, and its valueChanged signal then
 * rewrites the label, so each path ends in sliderValueChanged().
 */
#include "customizevolumeslider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

CustomizeVolumeSlider::CustomizeVolumeSlider(QWidget *parent)
    : QWidget(parent)
{
    m_pValueLabel = new QLabel(QStringLiteral("0"), this);
    m_pValueLabel->setFixedSize(70, 20);
    m_pPlusBut = new QPushButton(this);
    m_pPlusBut->setFixedSize(20, 18);
    m_pPlusBut->setObjectName(QStringLiteral("volumePlusBut"));
    m_pMinusBut = new QPushButton(this);
    m_pMinusBut->setFixedSize(18, 18);
    m_pMinusBut->setObjectName(QStringLiteral("volumeReductionBut"));
    m_pSlider = new QSlider(Qt::Horizontal, this);
    m_pSlider->setRange(0, 100);
    m_pSlider->setSingleStep(10);
    m_pSlider->setInvertedAppearance(false);
    m_pSlider->setValue(0);

    auto *row1 = new QHBoxLayout;
    row1->setContentsMargins(0, 0, 0, 0);
    row1->addStretch();
    row1->addWidget(m_pValueLabel);
    row1->addStretch();
    auto *row2 = new QHBoxLayout;
    row2->setSpacing(2);
    row2->setContentsMargins(0, 0, 0, 0);
    row2->addWidget(m_pMinusBut);
    row2->addWidget(m_pSlider);
    row2->addWidget(m_pPlusBut);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row1);
    column->addLayout(row2);

    // Connected after setValue(0), which changes nothing on a new slider anyway, so the label has
    // to be built with "0" to match the start value.
    connect(m_pSlider, &QSlider::valueChanged, this, &CustomizeVolumeSlider::sliderValueChanged);
    connect(m_pPlusBut, &QPushButton::clicked, this, &CustomizeVolumeSlider::increaseVolume);
    connect(m_pMinusBut, &QPushButton::clicked, this, &CustomizeVolumeSlider::reduceVolume);
}

CustomizeVolumeSlider::~CustomizeVolumeSlider() = default;

void CustomizeVolumeSlider::sliderValueChanged(int value)
{
    m_pValueLabel->setText(QStringLiteral("%1").arg(value));
}

void CustomizeVolumeSlider::increaseVolume()
{
    // QSlider clamps to its range: at 100 the request for 101 leaves 100, no signal is sent and
    // the label stays as it is.
    m_pSlider->setValue(m_pSlider->value() + 1);
}

void CustomizeVolumeSlider::reduceVolume()
{
    m_pSlider->setValue(m_pSlider->value() - 1);
}
