/*
 * Runs one page of the dialog: a command table above an import and an export button, tied to the
 * stored file of its kind. loadTableData fills the table from that file and saveTableData writes
 * it back; the page calls neither by itself, so its owner picks the moments. An import replaces
 * cells in the open table and leaves the stored file alone until the next save. The subclasses at
 * the end supply the view, the kind and the export name.
 */
#include "peripheralcontrolwidget.h"

#include "fhelper.h"
#include "peripheraltableview.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The view arrives without a parent and the page adopts it, so it is deleted with the page. The
// kind settles the stored file here, once for the page's life.
PeripheralControlWidget::PeripheralControlWidget(PeripheralTableView *view, PeripheralCommands::Kind kind,
                                                 const QString &exportName, QWidget *parent)
    : QWidget(parent)
    , m_pTableView(view)
    , m_kind(kind)
    , m_filePath(PeripheralTableFile::path(kind))
    , m_exportName(exportName)
{
    // A QWidget subclass does not paint a style sheet background unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground, true);
    setProperty("Type", QStringLiteral("PeripheralControlWidget"));
    m_pTableView->setParent(this);

    m_pImportBut = new QPushButton(tr("导入"), this);
    m_pExportBut = new QPushButton(tr("导出"), this);
    for (QPushButton *button : {m_pImportBut, m_pExportBut}) {
        button->setFixedSize(80, 30);
        connect(button, &QPushButton::clicked, this, &PeripheralControlWidget::onPushButtonclicked);
    }

    auto *tableRow = new QHBoxLayout;
    tableRow->setSpacing(10);
    tableRow->setContentsMargins(0, 0, 0, 0);
    tableRow->addWidget(m_pTableView);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(10);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(m_pImportBut);
    buttonRow->addWidget(m_pExportBut);
    buttonRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addLayout(tableRow);
    layout->addLayout(buttonRow);
}

void PeripheralControlWidget::loadTableData()
{
    // The call is virtual: the RS232 table also sets its format combos from the commands read.
    m_pTableView->importTableData(PeripheralTableFile::read(m_filePath));
}

bool PeripheralControlWidget::saveTableData()
{
    return PeripheralTableFile::write(m_kind, m_pTableView);
}

bool PeripheralControlWidget::importFile(const QString &path)
{
    // The reader answers an unreadable file like an empty one: look first, so a
    // failed import is never reported as done.
    QFile probe(path);
    // isFile turns down a folder or a missing path before the probe tries to open it.
    if (!QFileInfo(path).isFile() || !probe.open(QIODevice::ReadOnly)) {
        qWarning() << "PeripheralControlWidget---cannot import" << path << probe.errorString();
        FHelper::HintMessage(this, tr("表格数据导入失败!"), FHelper::ErrorNotice);
        return false;
    }
    probe.close();
    m_pTableView->importTableData(PeripheralTableFile::read(path));
    FHelper::HintMessage(this, tr("表格数据导入成功!"), FHelper::InfoNotice);
    return true;
}

void PeripheralControlWidget::onPushButtonclicked()
{
    QObject *button = sender();
    // The file dialogs run other handlers; this page may go while one is open.
    const QPointer<PeripheralControlWidget> self(this);
    if (button == m_pImportBut) {
        const QString path = FHelper::AskOpenFileName(this, tr("选择文件"), m_lastImportPath, tr("文件(*.csv)"));
        if (!self || path.isEmpty())
            return;
        // Remembered before the import runs, so after a failed one the next dialog still starts
        // from this path.
        m_lastImportPath = path;
        importFile(path);
    } else if (button == m_pExportBut) {
        // self is tested after the call, because the page may have been deleted while the dialog
        // inside it was open.
        if (FHelper::WriteToCSV(this, m_exportName, m_pTableView) && self)
            FHelper::HintMessage(this, tr("表格数据导出成功!"), FHelper::InfoNotice);
    }
}

Rs232ControlWidget::Rs232ControlWidget(QWidget *parent)
    : PeripheralControlWidget(new PeripheralContro232TableView, PeripheralCommands::Rs232, QStringLiteral("RS232表格"),
                              parent)
{
}

IOControlWidget::IOControlWidget(QWidget *parent)
    : PeripheralControlWidget(new PeripheralControIOTableView, PeripheralCommands::Io, QStringLiteral("IO表格"), parent)
{
}

IRControlWidget::IRControlWidget(QWidget *parent)
    : PeripheralControlWidget(new PeripheralControIRTableView, PeripheralCommands::Ir, QStringLiteral("IR表格"), parent)
{
}
