#ifndef MPREVIEWLISTWIDGET_H
#define MPREVIEWLISTWIDGET_H

#include "previewcontrolwidget.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

// The home page's strip of input preview tiles: twelve tiles, six to a page, made
// one per tile renderer the node registry hands over once its players run.
class MPreviewListWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int TilesPerPage = 6;

    explicit MPreviewListWidget(QWidget *parent = nullptr);

    // A new tile around the renderer's widget, after the tiles there are.
    void addPreviewWidget(QWidget *videoWidget);

    QList<PreviewControlWidget *> tiles() const { return m_previewWidgetList; }
    int currentPage() const { return m_nCurPage; }
    QLabel *previewLabel() const { return m_pPreviewLabel; }
    QPushButton *upButton() const { return m_pUpBtn; }
    QPushButton *downButton() const { return m_pDownBtn; }

    QLabel *m_pPreviewLabel = nullptr;

public slots:
    // Page 0: tiles 0 to 5.
    void onUpPage();
    // Page 1: tiles 6 to 11.
    void onDownPage();
    // The sending tile becomes the only checked one.
    void onCurWidgetChecked();
    // The names the input tree shows, by card number: every tile playing one of
    // those inputs, and every later drop of one, is titled with it.
    void setInputNames(const QHash<int, QString> &names);

private:
    void showPage();
    void applyInputName(PreviewControlWidget *tile);

    QWidget *m_pTileRow = nullptr;
    QHBoxLayout *m_pTileLayout = nullptr;
    QPushButton *m_pUpBtn = nullptr;
    QPushButton *m_pDownBtn = nullptr;
    QList<PreviewControlWidget *> m_previewWidgetList;
    int m_nCurPage = 1;
    QHash<int, QString> m_inputNames;
};

#endif // MPREVIEWLISTWIDGET_H
