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

    // Extracts the archive into configDir (files of the archive replace their
    // namesakes, others stay). True only when the archive was readable and at
    // least one of its files now stands in configDir with the archive's content.
    static bool importConfig(const QString &zipPath, const QString &configDir);
    // Archives configDir into zipPath. An archive placed inside configDir is left
    // out of itself. False when nothing usable was written.
    static bool exportConfig(const QString &configDir, const QString &zipPath);
    // "./<yyyy-MM-dd hh-mm-ss>_备份文件" in the current language.
    static QString proposedExportName(const QDateTime &time);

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
