#pragma once

#include <QAbstractButton>
#include <QColor>

class QVariantAnimation;

// A small switch-style toggle, tinted when on. Operable from the keyboard (Space toggles it)
// and named for assistive technology by the title it is given.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT

public:
    ToggleSwitch(const QString &accessibleTitle, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where the knob stands: 0 off, 1 on, in between while it slides.
    qreal knobPosition() const { return m_position; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void slideTo(bool on);
    void setKnobPosition(qreal position);

    QVariantAnimation *const m_slide;
    qreal m_position = 0;
};
