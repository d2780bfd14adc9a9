#ifndef OUTPUTGROUPWIDGET_H
#define OUTPUTGROUPWIDGET_H

#include <QList>
#include <QWidget>

class QPushButton;

// The eight output-group buttons of the home page; a click announces the group 1..8.
class OutputGroupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OutputGroupWidget(QWidget *parent = nullptr);

    // The first button showing oldText shows newText instead.
    void renameGroupButton(const QString &oldText, const QString &newText);

    QList<QPushButton *> butList;

signals:
    void signalModeChanged(int group);

public slots:
    void onPushButtonClicked();
};

#endif // OUTPUTGROUPWIDGET_H
