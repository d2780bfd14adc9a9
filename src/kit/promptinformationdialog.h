/*
 * Declares a dialog that loads its text while being built, so changed file content needs a new
 * dialog.
 */
#ifndef PROMPTINFORMATIONDIALOG_H
#define PROMPTINFORMATIONDIALOG_H

#include "fbasedialog.h"

class QTextEdit;

// Shows the help text file "config/提示信息.txt".
class PromptInformationDialog : public FBaseDialog
{
    Q_OBJECT
public:
    explicit PromptInformationDialog(QWidget *parent = nullptr);
    ~PromptInformationDialog() override;

    QTextEdit *textEdit() const { return m_textEdit; }

private:
    // Child of the dialog, which deletes it.
    QTextEdit *m_textEdit = nullptr;
};

#endif // PROMPTINFORMATIONDIALOG_H
