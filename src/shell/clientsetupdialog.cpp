#include "clientsetupdialog.h"

#include "appconfigfile.h"
#include "cusermanage.h"
#include "fhelper.h"
#include "homepagewidget.h"
#include "inputconfigurationwidget.h"
#include "inputgroupfile.h"
#include "inputoutputsettingswidget.h"
#include "minputgroupdialog.h"
#include "minputlistwidget.h"
#include "mleftwidget.h"
#include "mlogindialog.h"
#include "mscreengroupmanage.h"
#include "msencemanage.h"
#include "nodelistfile.h"
#include "outputconfigurationwidget.h"
#include "pagescreenmodeconfig.h"
#include "passwordcipher.h"
#include "peripheraltablefile.h"
#include "savednodetables.h"
#include "scenepollfile.h"
#include "screenmodefile.h"
#include "screengroupmanagementwidget.h"
#include "titlebar.h"
#include "toptoolbarwidget.h"
#include "upgradepathfile.h"
#include "walllayoutfile.h"
#include "ziparchivereader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <cstdio>

namespace {

const char HeadingStyle[] = "QLabel{font-size:20px; font-weight: bold;qproperty-alignment:'AlignLeft | AlignVCenter';}";
const char HintStyle[] = "QLabel{font-size:14px; qproperty-alignment:'AlignLeft | AlignVCenter';}";

enum ButtonIndex { Browse = 0, Import = 1, Export = 2, Chinese = 3, English = 4 };

// The path an archive entry restores to, relative to the settings folder, or
// empty for a name our export never writes and that could land elsewhere:
// absolute and drive paths, "\\", ":" and "." or ".." or empty parts. Folder
// entries keep their trailing "/".
QString settingsEntryPath(const QString &name)
{
    QString path = name;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.isEmpty() || path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char(':'))
        || path.contains(QChar(0)))
        return QString();
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return QString();
    }
    return path;
}

// Writes data to path whole (through a temporary file renamed over it); false when
// it is not all there.
bool writeWhole(const QString &path, const QByteArray &data)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

// Scratch copies in the staging folder need no atomic replacement.
bool writeScratch(const QString &path, const QByteArray &data)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}

QByteArray readWhole(const QString &path, bool *ok)
{
    QFile file(path);
    QByteArray data;
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    *ok = file.isOpen() && file.error() == QFileDevice::NoError;
    return data;
}

// Whether the archive at path is whole: it opens, lists its entries and every
// entry's data matches its size and checksum.
bool archiveReadsBack(const QString &path, QString *why)
{
    ZipArchiveReader reader;
    if (!reader.open(path)) {
        *why = reader.errorString();
        return false;
    }
    if (reader.entries().isEmpty()) {
        *why = QStringLiteral("no entry");
        return false;
    }
    for (int i = 0; i < reader.entries().size(); ++i) {
        const ZipArchiveReader::Entry &entry = reader.entries().at(i);
        QByteArray data;
        if (!entry.isDir && !reader.readEntry(i, &data, why))
            return false;
    }
    return true;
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
        tr("点击此按钮可以备份客户端的当前配置。"),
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
    GuardLocker pausing(m_pausing, this);
    const QString path = getImportFileName();
    if (!pausing.ownerAlive() || path.isEmpty())
        return;
    m_archivePath = path;
    m_pathEdit->setText(path);
}

void ClientSetupDialog::importChosenArchive()
{
    // The wall editor's "确定" (or an import's own re-programming) pauses between its
    // commands and saves the wall files at its end: files restored now would be
    // written over and the pages not reloaded. Nothing is restored meanwhile.
    if (ScreenGroupManagementWidget::isProgramming()) {
        qWarning() << "ClientSetupDialog::onPushButtonClicked---import refused: walls are being programmed";
        FHelper::HintMessage(this, tr("视频墙配置正在下发，请完成后再导入!"), FHelper::ErrorNotice);
        return;
    }
    // Only the path chosen with Browse counts, never text typed into the field.
    bool accountsKept = false;
    if (m_archivePath.isEmpty() || !importConfig(m_archivePath, configFolder(), &accountsKept)) {
        qWarning() << "ClientSetupDialog::onPushButtonClicked---import failed:" << m_archivePath;
        FHelper::HintMessage(this, tr("导入配置文件失败!"), FHelper::ErrorNotice);
        return;
    }
    GuardLocker pausing(m_pausing, this);
    reloadPagesAfterImport();
    if (!pausing.ownerAlive())
        return;
    if (accountsKept)
        FHelper::HintMessage(this, tr("导入配置文件成功，备份中的账号密码无法用本机密钥读取，已保留当前账号!"),
                             FHelper::InfoNotice);
    else
        FHelper::HintMessage(this, tr("导入配置文件成功!"), FHelper::InfoNotice);
}

void ClientSetupDialog::exportArchive()
{
    GuardLocker pausing(m_pausing, this);
    const QStringList unsaved = saveConfigBeforeExport();
    if (!pausing.ownerAlive())
        return;
    if (!unsaved.isEmpty()) {
        // A backup of the files as they were before this session's changes would be
        // taken for a backup of the current settings.
        QStringList names;
        for (const QString &file : unsaved)
            names << QDir::toNativeSeparators(QDir::current().relativeFilePath(file));
        qWarning() << "ClientSetupDialog::exportArchive---export stopped, not saved:" << names;
        FHelper::HintMessage(this, tr("配置文件保存失败，已取消导出: %1").arg(names.join(QStringLiteral(", "))),
                             FHelper::ErrorNotice);
        return;
    }
    QCoreApplication::processEvents();
    if (!pausing.ownerAlive())
        return;

    const QString chosen = getExportFileName(proposedExportName(QDateTime::currentDateTime()));
    if (!pausing.ownerAlive() || chosen.isEmpty())
        return;
    const QString path = exportArchivePath(chosen);
    qDebug().noquote() << "ClientSetupDialog::onPushButtonClicked---" << QStringLiteral("导出配置文件路径") << path;
    if (!exportConfig(configFolder(), path)) {
        FHelper::HintMessage(this, tr("导出配置文件失败: %1").arg(QDir::toNativeSeparators(path)),
                             FHelper::ErrorNotice);
        return;
    }
    FHelper::HintMessage(this, tr("导出配置文件成功!"), FHelper::InfoNotice);
}

void ClientSetupDialog::chooseLanguage(const QString &language)
{
    if (!FHelper::writeLanguageSetting(language)) {
        FHelper::HintMessage(this, tr("语言切换失败!"), FHelper::ErrorNotice);
        return;
    }
    FHelper::HintMessage(this, tr("语言切换成功，重启软件生效!"), FHelper::InfoNotice);
}

QString ClientSetupDialog::getImportFileName()
{
    // All files too: a backup may have been saved under another suffix.
    return QFileDialog::getOpenFileName(this, tr("选择文件"), m_archivePath,
                                        tr("文件(*.zip)") + QStringLiteral(";;") + tr("所有文件(*)"));
}

QString ClientSetupDialog::getExportFileName(const QString &proposedName)
{
    return QFileDialog::getSaveFileName(this, tr("导出配置"), proposedName, tr("备份文件(*.zip)"));
}

void ClientSetupDialog::reloadPagesAfterImport()
{
    // Looked up once: the re-programming below pauses, and a page that goes meanwhile
    // is skipped, never built anew by getInstance().
    QPointer<ScreenGroupManagementWidget> wallEditor = ScreenGroupManagementWidget::getInstance();
    QPointer<HomePageWidget> home = HomePageWidget::getInstance();
    QPointer<InputConfigurationWidget> inputPage = InputConfigurationWidget::getInstance();
    QPointer<OutputConfigurationWidget> outputPage = OutputConfigurationWidget::getInstance();

    wallEditor->readOutputGroupList();
    wallEditor->refreshTreeListRight(true);
    if (home) {
        // The models behind the home page: wall modes, node numbering, scene tours.
        home->readConfg();
        home->leftWidget()->inputListWidget()->refreshTreeList();
        home->topToolbarWidget()->refreshLayoutNames();
        home->refreshOutputGroup();
    }
    // Saved at close from memory: read whether or not the home page still lives.
    MSenceManage::getInstance()->readPreviewSceneConfig();
    if (inputPage) {
        inputPage->settingsWidget()->readInputConfig();
        inputPage->onComboBoxActivated(0);
    }
    if (outputPage)
        outputPage->settingsWidget()->readOutputConfig();
}

QStringList ClientSetupDialog::saveConfigBeforeExport()
{
    // Every writer of a file kept in memory reports its failure there.
    return ScreenGroupManagementWidget::getInstance()->saveAllConfig();
}

QStringList ClientSetupDialog::settingsFileNames()
{
    // Each file's owner names it.
    const QStringList paths =
        QStringList{
            AppConfigFile::path(),
            CUserManage::configFilePath(),
            ScreenModeFile::path(),
            MSenceManage::previewConfigFilePath(),
            MScreenGroupManage::lockFlagsFilePath(),
            InputGroupFile::path(),
            QString::fromLatin1(ScenePollFile::FileName),
        }
        + PeripheralTableFile::paths()
        + QStringList{
            QString::fromLatin1(WallLayoutFile::kLayoutFile),
            NodeListFile::path(),
            UpgradePathFile::path(),
        };
    QStringList names;
    for (const QString &path : paths)
        names << QFileInfo(path).fileName();
    names.removeDuplicates();
    return names;
}

QString ClientSetupDialog::exportArchivePath(const QString &chosen)
{
    // A folder stays what it is: writing there fails and says so.
    const QFileInfo info(chosen);
    if (chosen.isEmpty() || !info.suffix().isEmpty() || info.isDir())
        return chosen;
    return chosen.endsWith(QLatin1Char('.')) ? chosen + QStringLiteral("zip") : chosen + QStringLiteral(".zip");
}

QString ClientSetupDialog::proposedExportName(const QDateTime &time)
{
    return tr("./%1_备份文件").arg(time.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")));
}

bool ClientSetupDialog::importConfig(const QString &zipPath, const QString &configDir, bool *accountsKept)
{
    if (accountsKept)
        *accountsKept = false;
    // The account file, relative to the settings folder.
    const QString accountFile = QFileInfo(CUserManage::configFilePath()).fileName();
    // All or nothing: every entry is checked and staged in a temporary folder
    // before the first file of the settings folder changes.
    ZipArchiveReader reader;
    if (!reader.open(zipPath)) {
        qWarning() << "ClientSetupDialog::importConfig---archive refused:" << zipPath << reader.errorString();
        return false;
    }
    const QVector<ZipArchiveReader::Entry> &entries = reader.entries();
    const QStringList names = settingsFileNames();
    const QSet<QString> known(names.cbegin(), names.cend());
    QVector<int> files;
    QSet<QString> seen;
    for (int i = 0; i < entries.size(); ++i) {
        const ZipArchiveReader::Entry &entry = entries.at(i);
        const QString path = settingsEntryPath(entry.name);
        if (path.isEmpty()) {
            qWarning() << "ClientSetupDialog::importConfig---archive refused, entry name" << entry.name;
            return false;
        }
        if (entry.isDir)
            continue;
        if (entry.isSymLink || FHelper::IsLockFileName(path)) {
            qDebug() << "ClientSetupDialog::importConfig---entry skipped:" << entry.name;
            continue;
        }
        // Windows file names ignore case: two entries for one file make the result depend on order.
        const QString key = path.toLower();
        if (seen.contains(key)) {
            qWarning() << "ClientSetupDialog::importConfig---archive refused, entry twice:" << entry.name;
            return false;
        }
        seen.insert(key);
        // Only what the client itself reads: anything else would merely pile up in the
        // folder (and be carried into every later backup).
        if (!known.contains(path)) {
            qWarning() << "ClientSetupDialog::importConfig---entry skipped, no settings file of the client:"
                       << entry.name;
            continue;
        }
        files << i;
    }
    if (files.isEmpty()) {
        qWarning() << "ClientSetupDialog::importConfig---no settings file to restore in" << zipPath;
        return false;
    }

    const QString root = QDir::cleanPath(QFileInfo(configDir).absoluteFilePath());
    QTemporaryDir staging(QFileInfo(root).absolutePath() + QStringLiteral("/.config-import-XXXXXX"));
    if (!staging.isValid()) {
        qWarning() << "ClientSetupDialog::importConfig---no temporary folder:" << staging.errorString();
        return false;
    }
    QStringList restore; // relative paths staged to replace their namesakes
    for (int i : qAsConst(files)) {
        const ZipArchiveReader::Entry &entry = entries.at(i);
        const QString path = settingsEntryPath(entry.name);
        QByteArray data;
        QString error;
        if (!reader.readEntry(i, &data, &error)) {
            qWarning() << "ClientSetupDialog::importConfig---archive refused:" << error;
            return false;
        }
        const QFileInfo target(root + QLatin1Char('/') + path);
        if (target.exists() && !target.isFile()) {
            qWarning() << "ClientSetupDialog::importConfig---archive refused, not a file:" << target.filePath();
            return false;
        }
        if (data.isEmpty() && target.exists() && target.size() > 0) {
            // An empty file never replaces one with content.
            qWarning() << "ClientSetupDialog::importConfig---empty entry leaves the file as it is:" << path;
            continue;
        }
        // Backups leave the account key out: passwords enciphered with another
        // installation's key would let nobody log in after the next start.
        if (path.compare(accountFile, Qt::CaseInsensitive) == 0
            && !CUserManage::passwordsReadable(data, AccountKey::read())) {
            qWarning() << "ClientSetupDialog::importConfig---the account file's passwords cannot be read with this"
                          " installation's key; the current accounts stay";
            if (accountsKept)
                *accountsKept = true;
            continue;
        }
        if (!writeScratch(staging.filePath(QStringLiteral("new/") + path), data)) {
            qWarning() << "ClientSetupDialog::importConfig---cannot stage" << path;
            return false;
        }
        restore << path;
    }
    if (restore.isEmpty()) {
        qWarning() << "ClientSetupDialog::importConfig---nothing to restore in" << zipPath;
        return false;
    }

    // Keep what is replaced, so a failure half way puts the folder back as it was.
    for (const QString &path : qAsConst(restore)) {
        const QString target = root + QLatin1Char('/') + path;
        if (!QFileInfo::exists(target))
            continue;
        bool ok = false;
        const QByteArray old = readWhole(target, &ok);
        if (!ok || !writeScratch(staging.filePath(QStringLiteral("old/") + path), old)) {
            qWarning() << "ClientSetupDialog::importConfig---cannot keep a copy of" << target;
            return false;
        }
    }
    for (int n = 0; n < restore.size(); ++n) {
        const QString &path = restore.at(n);
        bool ok = false;
        const QByteArray data = readWhole(staging.filePath(QStringLiteral("new/") + path), &ok);
        if (ok && writeWhole(root + QLatin1Char('/') + path, data))
            continue;
        qWarning() << "ClientSetupDialog::importConfig---cannot write" << path << ", import undone";
        for (int back = 0; back < n; ++back) {
            const QString &done = restore.at(back);
            const QString target = root + QLatin1Char('/') + done;
            const QString old = staging.filePath(QStringLiteral("old/") + done);
            if (QFileInfo::exists(old))
                writeWhole(target, readWhole(old, &ok));
            else
                QFile::remove(target);
        }
        return false;
    }
    qDebug() << "ClientSetupDialog::importConfig---restored" << restore.size() << "files of" << zipPath;
    return true;
}

bool ClientSetupDialog::exportConfig(const QString &configDir, const QString &zipPath, const ArchiveWriter &writer)
{
    // Written and checked under a name of its own beside the target: a full disk once
    // left an empty archive reported as done, in place of the previous backup.
    const QString target = QDir::cleanPath(QFileInfo(zipPath).absoluteFilePath());
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir() || !targetInfo.absoluteDir().exists()) {
        qWarning() << "ClientSetupDialog::exportConfig---no place for the archive:" << zipPath;
        return false;
    }
    QString partial;
    {
        QTemporaryFile reserve(target + QStringLiteral(".partial-XXXXXX"));
        if (!reserve.open()) {
            qWarning() << "ClientSetupDialog::exportConfig---cannot write beside" << zipPath << reserve.errorString();
            return false;
        }
        partial = reserve.fileName();
        reserve.setAutoRemove(false);
    }
    // Neither the archive nor its partial copy go into itself; lock files are no settings.
    const auto leaveOut = [&target, &partial](const QString &path) {
        return path == target || path == partial || FHelper::IsLockFileName(path);
    };
    const bool written = writer ? writer(configDir, partial) : FHelper::ZipDirectory(configDir, partial, leaveOut);
    QString why;
    if (!written)
        why = QStringLiteral("not written");
    else if (!archiveReadsBack(partial, &why))
        why = QStringLiteral("does not read back: ") + why;
    else if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0)
        why = QStringLiteral("cannot take the place of the target");
    if (why.isEmpty())
        return true;
    qWarning().noquote() << "ClientSetupDialog::exportConfig---archive" << zipPath << why;
    QFile::remove(partial);
    return false;
}
