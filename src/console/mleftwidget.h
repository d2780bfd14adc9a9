#ifndef MLEFTWIDGET_H
#define MLEFTWIDGET_H

#include <QWidget>

class MInputListWidget;

// Left panel of the home page, 200 pixels wide, holding the input list.
class MLeftWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MLeftWidget(QWidget *parent = nullptr);

    MInputListWidget *inputListWidget() const { return m_pInputList; }

private:
    MInputListWidget *m_pInputList = nullptr;
};

#endif // MLEFTWIDGET_H
