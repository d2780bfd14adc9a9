/*
 * Shows three peripheral pages, RS232, IO and IR, behind a row of exclusive buttons. The widgets
 * are built on the first show, not in the constructor. Each show by the program loads the pages'
 * tables and each later hide by the program saves them, so the visible period is one editing
 * session.
 */
#include "peripheralcontroldialog.h"

#include "fhelper.h"
#include "peripheralcontrolwidget.h"
#include "titlebar.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

PeripheralControlDialog::PeripheralControlDialog(QWidget *parent)
    : FBaseDialog(parent)
{
    m_size = QSize(1000, 600);
}

void PeripheralControlDialog::initUi()
{
    setWindowTitle(tr("外设控制"));
    initTitleBar(40, 0, QStringLiteral("FBaseDialogTitle"), tr(" 外设控制"), 16, false);
    setStyleSheet(QStringLiteral("QDialog{background-color: #14386D;}"));

    for (const QString &text : {QStringLiteral("RS232"), QStringLiteral("IO"), QStringLiteral("IR")}) {
        auto *button = new QPushButton(text, this);
        button->setFixedSize(120, 40);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setProperty("Type", QStringLiteral("TopSetWidgetBut"));
        m_pageButtons.append(button);
    }
    m_pageButtons.first()->setChecked(true);

    m_pStackedWidget = new QStackedWidget(this);
    m_pRs232Widget = new Rs232ControlWidget(m_pStackedWidget);
    m_pIOWidget = new IOControlWidget(m_pStackedWidget);
    m_pIRWidget = new IRControlWidget(m_pStackedWidget);
    // The pages are added in the order of the buttons above, because onPushButtonClicked uses a
    // button's position as the page index.
    m_pStackedWidget->addWidget(m_pRs232Widget);
    m_pStackedWidget->addWidget(m_pIOWidget);
    m_pStackedWidget->addWidget(m_pIRWidget);
    m_pStackedWidget->setCurrentIndex(0);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(1);
    buttonRow->setContentsMargins(1, 1, 0, 1);
    for (QPushButton *button : qAsConst(m_pageButtons))
        buttonRow->addWidget(button);
    buttonRow->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_titleBar);
    layout->addLayout(buttonRow);
    layout->addWidget(m_pStackedWidget, 1);

    // Hiding ends the modal run of the tool bar and writes the tables back.
    connect(m_titleBar, &TitleBar::send_close, this, &QWidget::hide);
    for (QPushButton *button : qAsConst(m_pageButtons))
        connect(button, &QPushButton::clicked, this, &PeripheralControlDialog::onPushButtonClicked);
}

QList<PeripheralControlWidget *> PeripheralControlDialog::pages() const
{
    return {m_pRs232Widget, m_pIOWidget, m_pIRWidget};
}

void PeripheralControlDialog::onPushButtonClicked()
{
    // A sender that is not one of the page buttons gives -1, and the current page stays.
    const int index = m_pageButtons.indexOf(qobject_cast<QPushButton *>(sender()));
    if (index >= 0 && m_pStackedWidget)
        m_pStackedWidget->setCurrentIndex(index);
}

void PeripheralControlDialog::showEvent(QShowEvent *event)
{
    // Must come before pages() is used below, since the page pointers are only set by initUi.
    if (m_bFirstShow) {
        initUi();
        m_bFirstShow = false;
    }
    FBaseDialog::showEvent(event);
    // A window restored from the task bar shows again without a hide of ours.
    if (event->spontaneous())
        return;
    for (PeripheralControlWidget *page : pages())
        page->loadTableData();
    m_bLoaded = true;
}

void PeripheralControlDialog::hideEvent(QHideEvent *event)
{
    FBaseDialog::hideEvent(event);
    // Minimising the window is a spontaneous hide and saves nothing. Before the first load there
    // is nothing to write back either.
    if (event->spontaneous() || !m_bLoaded)
        return;
    QStringList failed;
    for (PeripheralControlWidget *page : pages()) {
        // A failed page does not stop the others; the file paths are collected and reported
        // together.
        if (!page->saveTableData())
            failed << page->filePath();
    }
    if (!failed.isEmpty()) {
        qWarning() << "PeripheralControlDialog---tables not saved:" << failed;
        // The notice goes to the parent's window because this dialog is already being hidden;
        // without a parent the host is null.
        QWidget *host = parentWidget() ? parentWidget()->window() : nullptr;
        FHelper::HintMessage(host, tr("表格数据保存失败!"), FHelper::ErrorNotice);
    }
}
