#include "clientsetupdialog.h"

#include "fhelper.h"
#include "homepagewidget.h"
#include "inputconfigurationwidget.h"
#include "inputoutputsettingswidget.h"
#include "minputlistwidget.h"
#include "mleftwidget.h"
#include "outputconfigurationwidget.h"
#include "screengroupmanagementwidget.h"
#include "titlebar.h"
#include "toptoolbarwidget.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <QtGui/private/qzipreader_p.h>
#include <QtGui/private/qzipwriter_p.h>

namespace {

const char HeadingStyle[] =
    "QLabel{font-size:20px; font-weight: bold;qproperty-alignment:'AlignLeft | AlignVCenter';}";
const char HintStyle[] = "QLabel{font-size:14px; qproperty-alignment:'AlignLeft | AlignVCenter';}";

enum ButtonIndex { Browse = 0, Import = 1, Export = 2, Chinese = 3, English = 4 };

// Name of an archive entry as a path inside the destination, or empty when it
// would leave it.
QString entryInside(const QString &entryName)
{
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(entryName));
    if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String("..")
        || clean.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(clean))
        return QString();
    return clean;
}

// Like FHelper::addDirectoryToZip, leaving out the file at skipPath.
bool addTreeExcept(QZipWriter &writer, const QString &dirPath, const QString &root, const QString &skipPath)
{
    bool ok = true;
    const QFileInfoList entries = QDir(dirPath).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                              QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : entries) {
        const QString fullPath = QDir::cleanPath(info.absoluteFilePath());
        if (info.isDir()) {
            if (info.isSymLink())
                continue; // may point back up the tree
            ok = addTreeExcept(writer, fullPath, root, skipPath) && ok;
            continue;
        }
        if (fullPath == skipPath)
            continue;
        QFile file(fullPath);
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning() << "ClientSetupDialog::exportConfig---cannot read" << fullPath << file.errorString();
            ok = false;
            continue;
        }
        const QByteArray data = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            ok = false;
            continue;
        }
        writer.addFile(fullPath.mid(root.size() + 1), data);
    }
    return ok;
}

} // namespace

ClientSetupDialog::ClientSetupDialog(QWidget *parent)
    : FBaseDialog(parent)
{
    m_size = QSize(950, 620);
    m_sizeMode = FixedSize;
    setWindowTitle(tr("客户端设置"));
    initTitleBar(40, QStringLiteral("FBaseDialogTitle"), tr("客户端设置"), 16, false);
    connect(m_titleBar, &TitleBar::send_close, this, &ClientSetupDialog::close);

    initUi();
    initLayout();
    for (QPushButton *button : qAsConst(m_buttons))
        connect(button, &QPushButton::clicked, this, &ClientSetupDialog::onPushButtonClicked);
}

ClientSetupDialog::~ClientSetupDialog() = default;

QString ClientSetupDialog::configFolder()
{
    return QStringLiteral("config");
}

void ClientSetupDialog::initUi()
{
    const QStringList labelTexts = {
        tr("导入配置"),
        tr("请点击“浏览”选择配置文件，然后点击“确定”按钮。"),
        tr("导出配置"),
        tr("点击此按钮可以备份设备的当前配置。"),
        tr("语言设置"),
        tr("注意:修改语言后需重启软件生效!"),
        tr("客户端版本:V1.0.1.0"),
    };
    for (int i = 0; i < labelTexts.size(); ++i) {
        auto *label = new QLabel(labelTexts.at(i), this);
        label->setFixedHeight(35);
        const bool heading = i == 0 || i == 2 || i == 4;
        label->setStyleSheet(QString::fromLatin1(heading ? HeadingStyle : HintStyle));
        m_labels << label;
    }

    const QStringList buttonTexts = {tr("浏览"), tr("确定"), tr("导出配置"), tr("简体中文"), tr("English")};
    for (int i = 0; i < buttonTexts.size(); ++i) {
        auto *button = new QPushButton(buttonTexts.at(i), this);
        button->setObjectName(QStringLiteral("ClientSetupButton%1").arg(i));
        button->setFixedSize(85, 35);
        m_buttons << button;
    }
    const bool english = FHelper::nLanguage == 1;
    if (english) {
        m_buttons.at(Export)->setFixedSize(180, 35);
        m_buttons.at(Chinese)->setFixedSize(160, 35);
    }
    m_buttons.at(Chinese)->setCheckable(true);
    m_buttons.at(English)->setCheckable(true);
    m_buttons.at(Chinese)->setAutoExclusive(true);
    m_buttons.at(English)->setAutoExclusive(true);
    m_buttons.at(Chinese)->setChecked(FHelper::nLanguage == 0);
    m_buttons.at(English)->setChecked(english);

    for (int i = 0; i < 3; ++i) {
        auto *line = new QWidget(this);
        line->setFixedHeight(2);
        line->setStyleSheet(QStringLiteral("background-color: #BFBFBF;"));
        m_separators << line;
    }

    m_pathEdit = new QLineEdit(this);
    m_pathEdit->setFixedSize(550, 35);
}

void ClientSetupDialog::initLayout()
{
    auto *importRow = new QHBoxLayout;
    importRow->addWidget(m_buttons.at(Browse));
    importRow->addWidget(m_buttons.at(Import));
    importRow->addStretch();
    auto *importBlock = new QVBoxLayout;
    importBlock->addWidget(m_labels.at(0));
    importBlock->addWidget(m_pathEdit);
    importBlock->addWidget(m_labels.at(1));
    importBlock->addLayout(importRow);

    auto *exportBlock = new QVBoxLayout;
    exportBlock->addWidget(m_labels.at(2));
    exportBlock->addWidget(m_buttons.at(Export));
    exportBlock->addWidget(m_labels.at(3));

    auto *languageRow = new QHBoxLayout;
    languageRow->addWidget(m_buttons.at(Chinese));
    languageRow->addWidget(m_buttons.at(English));
    languageRow->addStretch();
    auto *languageBlock = new QVBoxLayout;
    languageBlock->addWidget(m_labels.at(4));
    languageBlock->addLayout(languageRow);
    languageBlock->addWidget(m_labels.at(5));

    auto *versionRow = new QHBoxLayout;
    versionRow->setSpacing(0);
    versionRow->setContentsMargins(0, 0, 10, 10);
    versionRow->addStretch();
    versionRow->addWidget(m_labels.at(6));

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(0, 55, 0, 0);
    layout->addLayout(importBlock);
    layout->addSpacing(10);
    layout->addWidget(m_separators.at(0));
    layout->addLayout(exportBlock);
    layout->addSpacing(10);
    layout->addWidget(m_separators.at(1));
    layout->addLayout(languageBlock);
    layout->addStretch();
    layout->addWidget(m_separators.at(2));
    layout->addLayout(versionRow);
}

void ClientSetupDialog::onPushButtonClicked()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    switch (m_buttons.indexOf(button)) {
    case Browse:
        browse();
        break;
    case Import:
        importChosenArchive();
        break;
    case Export:
        exportArchive();
        break;
    case Chinese:
        chooseLanguage(QStringLiteral("zh_CN"));
        break;
    case English:
        chooseLanguage(QStringLiteral("en_US"));
        break;
    default:
        break;
    }
}

void ClientSetupDialog::browse()
{
    const QString path = getImportFileName();
    if (path.isEmpty())
        return;
    m_archivePath = path;
    m_pathEdit->setText(path);
}

void ClientSetupDialog::importChosenArchive()
{
    // Only the path chosen with Browse counts, never text typed into the field.
    if (m_archivePath.isEmpty() || !importConfig(m_archivePath, configFolder())) {
        qWarning() << "ClientSetupDialog::onPushButtonClicked---import failed:" << m_archivePath;
        FHelper::HintMessage(this, tr("导入配置文件失败!"), 1);
        return;
    }
    reloadPagesAfterImport();
    FHelper::HintMessage(this, tr("导入配置文件成功!"), 0);
}

void ClientSetupDialog::exportArchive()
{
    saveConfigBeforeExport();
    QCoreApplication::processEvents();

    const QString path = getExportFileName(proposedExportName(QDateTime::currentDateTime()));
    qDebug().noquote() << "ClientSetupDialog::onPushButtonClicked---" << QStringLiteral("导出配置文件路径") << path;
    if (path.isEmpty())
        return;
    if (!exportConfig(configFolder(), path)) {
        FHelper::HintMessage(this, tr("导出配置文件失败!"), 1);
        return;
    }
    FHelper::HintMessage(this, tr("导出配置文件成功!"), 0);
}

void ClientSetupDialog::chooseLanguage(const QString &language)
{
    if (!FHelper::writeLanguageSetting(language)) {
        FHelper::HintMessage(this, tr("语言切换失败!"), 1);
        return;
    }
    FHelper::HintMessage(this, tr("语言切换成功，重启软件生效!"), 0);
}

QString ClientSetupDialog::getImportFileName()
{
    return QFileDialog::getOpenFileName(this, tr("选择文件"), m_archivePath, tr("文件(*.zip)"));
}

QString ClientSetupDialog::getExportFileName(const QString &proposedName)
{
    return QFileDialog::getSaveFileName(this, tr("导出配置"), proposedName, tr("备份文件(*.zip)"));
}

void ClientSetupDialog::reloadPagesAfterImport()
{
    ScreenGroupManagementWidget *wallEditor = ScreenGroupManagementWidget::getInstance();
    wallEditor->readOutputGroupList();
    wallEditor->refreshTreeListRight(true);
    HomePageWidget *home = HomePageWidget::getInstance();
    home->readConfg();
    home->leftWidget()->inputListWidget()->refreshTreeList();
    home->topToolbarWidget()->refreshLayoutNames();
    home->refreshOutputGroup();
    InputConfigurationWidget *inputPage = InputConfigurationWidget::getInstance();
    inputPage->settingsWidget()->readInputConfig();
    inputPage->onComboBoxActivated(0);
    OutputConfigurationWidget::getInstance()->settingsWidget()->readOutputConfig();
}

void ClientSetupDialog::saveConfigBeforeExport()
{
    ScreenGroupManagementWidget::getInstance()->saveAllConfig();
}

QString ClientSetupDialog::proposedExportName(const QDateTime &time)
{
    return tr("./%1_备份文件").arg(time.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")));
}

bool ClientSetupDialog::importConfig(const QString &zipPath, const QString &configDir)
{
    QZipReader reader(zipPath);
    if (!reader.isReadable() || reader.status() != QZipReader::NoError) {
        qWarning() << "ClientSetupDialog::importConfig---cannot read" << zipPath;
        return false;
    }
    QVector<QZipReader::FileInfo> files;
    const QVector<QZipReader::FileInfo> entries = reader.fileInfoList();
    for (const QZipReader::FileInfo &entry : entries) {
        if (entry.isFile && !entryInside(entry.filePath).isEmpty())
            files << entry;
    }
    if (files.isEmpty()) {
        qWarning() << "ClientSetupDialog::importConfig---no file to restore in" << zipPath;
        return false;
    }

    FHelper::UnZipFile(zipPath, configDir);

    const QDir dest(configDir);
    int restored = 0;
    for (const QZipReader::FileInfo &entry : qAsConst(files)) {
        QFile file(dest.filePath(entryInside(entry.filePath)));
        if (file.open(QIODevice::ReadOnly) && file.readAll() == reader.fileData(entry.filePath))
            ++restored;
        else
            qWarning() << "ClientSetupDialog::importConfig---not restored:" << entry.filePath;
    }
    qDebug() << "ClientSetupDialog::importConfig---restored" << restored << "of" << files.size() << "files";
    return restored > 0;
}

bool ClientSetupDialog::exportConfig(const QString &configDir, const QString &zipPath)
{
    const QString root = QDir::cleanPath(QFileInfo(configDir).absoluteFilePath());
    const QString target = QDir::cleanPath(QFileInfo(zipPath).absoluteFilePath());
    if (!target.startsWith(root + QLatin1Char('/')))
        return FHelper::ZipDirectory(configDir, zipPath);

    // The archive goes into the folder it backs up: an older file at that path
    // must not end up inside the new one.
    if (!QFileInfo(root).isDir()) {
        qWarning() << "ClientSetupDialog::exportConfig---no folder" << configDir;
        return false;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool ok;
    {
        QZipWriter writer(&buffer);
        ok = addTreeExcept(writer, root, root, target);
        writer.close();
        ok = ok && writer.status() == QZipWriter::NoError;
    }
    if (!ok)
        return false;
    QSaveFile file(zipPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(buffer.data()) != buffer.data().size() || !file.commit()) {
        qWarning() << "ClientSetupDialog::exportConfig---cannot write" << zipPath << file.errorString();
        return false;
    }
    return true;
}
