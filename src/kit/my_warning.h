#ifndef MY_WARNING_H
#define MY_WARNING_H

#include <QWidget>

class QLabel;

// Body of the sliding notice: a 40 px high rounded strip with centred text,
// blue for information (kind 0), red for errors (kind 1).
class My_Warning : public QWidget
{
    Q_OBJECT
public:
    explicit My_Warning(QWidget *parent = nullptr);
    ~My_Warning() override;

    void setText(const QString &text, int kind);
    QLabel *label() const { return m_label; }

private:
    QLabel *m_label = nullptr;
};

#endif // MY_WARNING_H
