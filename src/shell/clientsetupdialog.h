#ifndef CLIENTSETUPDIALOG_H
#define CLIENTSETUPDIALOG_H

#include "fbasedialog.h"
#include "guard.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Client set-up: backs the settings folder "config" up into one zip archive,
// restores such an archive and reloads every page from the restored files, and
// chooses the language of the next start. Built once by the top tool bar, which
// runs it modally each time its button is pressed.
class ClientSetupDialog : public FBaseDialog
{
    Q_OBJECT
public:
    explicit ClientSetupDialog(QWidget *parent = nullptr);
    ~ClientSetupDialog() override;

    // The settings folder, relative to the working folder.
    static QString configFolder();

    // The settings files the client reads and writes, relative to the settings
    // folder: the only entries an import restores.
    static QStringList settingsFileNames();

    // Restores the archive into configDir, all or nothing: the settings files of
    // the archive replace their namesakes, others stay. An archive over the reader's
    // limits, with a name that could land outside configDir, an entry twice or an
    // entry whose data does not match what it declares changes nothing and gives
    // false; so does one holding no settings file to restore. Folders, links, lock
    // files and files that are no settings file of the client are skipped, each with
    // a log line; an empty entry never replaces a file that has content. An account
    // file whose passwords this installation's account key cannot read is not
    // restored (the current one stays): *accountsKept tells.
    static bool importConfig(const QString &zipPath, const QString &configDir, bool *accountsKept = nullptr);
    // Writes configDir as a zip archive to its second argument; true when it says it did.
    using ArchiveWriter = std::function<bool(const QString &configDir, const QString &zipPath)>;
    // Archives configDir into zipPath, readable by its owner only. Lock files, and
    // an archive placed inside configDir, are left out. The archive is written beside
    // zipPath first and takes its place only once it reads back whole (opened, listed,
    // every entry's checksum right); otherwise false, and zipPath is what it was
    // before. writer: FHelper::ZipDirectory unless a test gives another.
    static bool exportConfig(const QString &configDir, const QString &zipPath,
                             const ArchiveWriter &writer = ArchiveWriter());
    // "./<yyyy-MM-dd hh-mm-ss>_备份文件" in the current language.
    static QString proposedExportName(const QDateTime &time);
    // The archive path for a name chosen in the save dialog: ".zip" added when the
    // name has no suffix (the dialog does not add it) and is no folder, so the
    // import lists it.
    static QString exportArchivePath(const QString &chosen);

    QString chosenArchivePath() const { return m_archivePath; }
    QLineEdit *pathEdit() const { return m_pathEdit; }
    const QList<QLabel *> &labels() const { return m_labels; }
    const QList<QPushButton *> &buttons() const { return m_buttons; }

public slots:
    void onPushButtonClicked();

protected:
    // The file dialogs; an empty text means cancelled.
    virtual QString getImportFileName();
    virtual QString getExportFileName(const QString &proposedName);
    // Every model and page keeping a restored file in memory reads it again, so the
    // next save (the one at close among them) keeps the imported content. May pause
    // (the walls are re-programmed).
    virtual void reloadPagesAfterImport();
    // The files kept in memory are written before the folder is archived; returns the
    // files that could not be written. May pause.
    virtual QStringList saveConfigBeforeExport();

private:
    void initUi();
    void initLayout();
    void browse();
    void importChosenArchive();
    void exportArchive();
    void chooseLanguage(const QString &language);

    QList<QLabel *> m_labels;
    QList<QPushButton *> m_buttons;
    QList<QWidget *> m_separators;
    QLineEdit *m_pathEdit = nullptr;
    QString m_archivePath;
    // Held over every pause of a button's handler (file dialogs, saves, the walls'
    // re-programming): the dialog may go meanwhile.
    Guard m_pausing;
};

#endif // CLIENTSETUPDIALOG_H
