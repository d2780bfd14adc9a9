#ifndef MPREVIEWLISTWIDGET_H
#define MPREVIEWLISTWIDGET_H

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;

// The home page's row of input preview tiles, six to a page.
class MPreviewListWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int TilesPerPage = 6;

    explicit MPreviewListWidget(QWidget *parent = nullptr);

    // Puts a renderer's widget into tile index (made when missing) and shows it.
    void addPreviewWidget(QWidget *video, int index);
    QList<QWidget *> tiles() const { return m_tiles; }
    QPushButton *upButton() const { return m_pUpBtn; }
    QPushButton *downButton() const { return m_pDownBtn; }

public slots:
    // First page: tiles 0 to 5 shown, the others hidden; page-up off, page-down on.
    int onUpPage();
    int onDownPage();

private:
    void showPage(int page);

    QHBoxLayout *m_pTileLayout = nullptr;
    QPushButton *m_pUpBtn = nullptr;
    QPushButton *m_pDownBtn = nullptr;
    QList<QWidget *> m_tiles;
    int m_nPage = 0;
};

#endif // MPREVIEWLISTWIDGET_H
