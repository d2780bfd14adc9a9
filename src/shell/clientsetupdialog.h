#ifndef CLIENTSETUPDIALOG_H
#define CLIENTSETUPDIALOG_H

#include "fbasedialog.h"

#include <QDateTime>
#include <QList>
#include <QString>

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

    // Restores the archive into configDir, all or nothing: files of the archive
    // replace their namesakes, others stay. An archive over the reader's limits,
    // with a name that could land outside configDir, an entry twice or an entry
    // whose data does not match what it declares changes nothing and gives false;
    // so does one holding nothing to restore. Folders, links and lock files in it
    // are skipped; an empty entry never replaces a file that has content. An account
    // file whose passwords this installation's account key cannot read is not
    // restored (the current one stays): *accountsKept tells.
    static bool importConfig(const QString &zipPath, const QString &configDir, bool *accountsKept = nullptr);
    // Archives configDir into zipPath, readable by its owner only. Lock files, and
    // an archive placed inside configDir, are left out. False when nothing usable
    // was written.
    static bool exportConfig(const QString &configDir, const QString &zipPath);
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
    // The pages re-read the restored files.
    virtual void reloadPagesAfterImport();
    // The wall editor writes what it keeps in memory before the folder is archived.
    virtual void saveConfigBeforeExport();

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
};

#endif // CLIENTSETUPDIALOG_H
