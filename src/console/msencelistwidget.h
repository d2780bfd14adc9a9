#ifndef MSENCELISTWIDGET_H
#define MSENCELISTWIDGET_H

#include <QWidget>

class QListWidget;

// The home page's list of scenes stored on the wall, with their snapshots.
class MSenceListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MSenceListWidget(QWidget *parent = nullptr);

    // Adds scene id with its name; the snapshot "data/snaps/<id>.jpg" when it exists.
    void addSceneItem(int id, const QString &name);
    // Selects the first row of scene id; that row, or -1.
    int selectSceneRow(int id);
    void setSceneControlsDisabled(bool disabled);
    QListWidget *listWidget() const { return m_pList; }

private:
    QListWidget *m_pList = nullptr;
};

#endif // MSENCELISTWIDGET_H
