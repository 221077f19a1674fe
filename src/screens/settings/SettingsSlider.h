#pragma once

#include <QWidget>

class QLabel;
class QSlider;
class OneLineText;

// The whole numbers a slider of the settings page offers, both ends included.
struct SliderRange {
    int minimum;
    int maximum;
};

// One numeric setting: its title, a slider in whole steps over the range, and the value with
// its unit ("15 m"). The figure shown is the setting truncated toward zero, so a stored 15.7
// reads "15 m" until the user moves the slider; showing a value never writes it back.
class SettingsSlider : public QWidget {
    Q_OBJECT

public:
    SettingsSlider(const QString &title, SliderRange range, const QString &unit, QWidget *parent);

    QString title() const;
    QSlider *slider() const { return m_slider; }
    QString valueText() const;

    // The value the model holds now.
    void showValue(double value);

Q_SIGNALS:
    // The user moved the slider to `value` (a whole number within the range).
    void valueEdited(double value);

private:
    const SliderRange m_range;
    const QString m_unit;
    QLabel *const m_title;
    QSlider *const m_slider;
    OneLineText *const m_value;
};
