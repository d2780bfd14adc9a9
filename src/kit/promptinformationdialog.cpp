/*
 * Builds a fixed-size dialog and fills its text field once, in the constructor, from a file looked
 * up relative to the working folder. If the file cannot be opened, the dialog is still built, with
 * an empty field.
 */
#include "promptinformationdialog.h"

#include "titlebar.h"

#include <QFile>
#include <QTextEdit>
#include <QVBoxLayout>

PromptInformationDialog::PromptInformationDialog(QWidget *parent)
    : FBaseDialog(parent)
{
    m_size = QSize(900, 600);
    m_sizeMode = FixedSize;
    setWindowTitle(tr("提示信息"));
    initTitleBar(40, QStringLiteral("FBaseDialogTitle"), tr("提示信息"), 16, false);

    m_textEdit = new QTextEdit(this);
    QFile file(QStringLiteral("config/提示信息.txt"));
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        const int zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        // setText detects the format itself, so content that looks like HTML appears as rich text.
        m_textEdit->setText(QString::fromUtf8(bytes));
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_textEdit);
    layout->setSpacing(0);
    layout->setContentsMargins(10, 55, 10, 10);

    connect(m_titleBar, &TitleBar::send_close, this, &QDialog::close);
}

PromptInformationDialog::~PromptInformationDialog() = default;
