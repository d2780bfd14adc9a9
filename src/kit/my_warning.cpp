/*
 * Shows a centred text in a fixed-height strip and recolours the strip with a style sheet chosen
 * by kind. The label fills the strip through a layout without margins, so setText is the one call
 * needed to change what is seen.
 */
#include "my_warning.h"

#include <QHBoxLayout>
#include <QLabel>

My_Warning::My_Warning(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("My_Warning"));
    // The rounded background comes from the widget's own style sheet.
    setAttribute(Qt::WA_StyledBackground, true);
    setFixedHeight(40);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("My_WarningLabel"));
    QFont font(QStringLiteral("华文中宋"));
    font.setPixelSize(17);
    m_label->setFont(font);
    m_label->setAlignment(Qt::AlignCenter);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
}

My_Warning::~My_Warning() = default;

void My_Warning::setText(const QString &text, int kind)
{
    m_label->setText(text);
    // Kinds other than 0 and 1 change the text and keep the previous colour.
    if (kind == 0)
        setStyleSheet(QStringLiteral("QWidget{background-color: rgba(60, 152, 225, 200); border-radius: 15px;}"));
    else if (kind == 1)
        setStyleSheet(QStringLiteral("QWidget{background-color: rgba(204, 0, 0, 150); border-radius: 15px;}"));
    m_label->adjustSize();
}
