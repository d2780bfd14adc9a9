#ifndef FCOMBOBOXHEADERVIEW_H
#define FCOMBOBOXHEADERVIEW_H

#include <QHeaderView>

class QComboBox;

// Table header that hosts a combo box over section 0 and reports left presses
// on sections 1 to 3; presses do nothing else (no sorting, resizing or moving).
class FComboBoxHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    FComboBoxHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~FComboBoxHeaderView() override;

    void setComboBox(QComboBox *box);
    QComboBox *comboBox() const { return m_comboBox; }

signals:
    void currentSelectedColumnChange(int col);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QComboBox *m_comboBox = nullptr;
};

#endif // FCOMBOBOXHEADERVIEW_H
