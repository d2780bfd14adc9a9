#ifndef CUSTOMIZEVOLUMESLIDER_H
#define CUSTOMIZEVOLUMESLIDER_H

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

// Slider editor 0..100 with its value shown above it and minus/plus buttons that move
// it by 1 (keyboard and wheel steps move by 10).
class CustomizeVolumeSlider : public QWidget
{
    Q_OBJECT
public:
    explicit CustomizeVolumeSlider(QWidget *parent = nullptr);
    ~CustomizeVolumeSlider() override;

    QSlider *slider() const { return m_pSlider; }
    QLabel *valueLabel() const { return m_pValueLabel; }
    QPushButton *plusButton() const { return m_pPlusBut; }
    QPushButton *minusButton() const { return m_pMinusBut; }

private slots:
    void sliderValueChanged(int value);
    void increaseVolume();
    void reduceVolume();

private:
    QLabel *m_pValueLabel = nullptr;
    QPushButton *m_pPlusBut = nullptr;
    QPushButton *m_pMinusBut = nullptr;
    QSlider *m_pSlider = nullptr;
};

#endif // CUSTOMIZEVOLUMESLIDER_H
