#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class StatusDotRing;

// A coloured status dot in a 14-point frame that can pulse. The pulse ring reaches past the
// frame into the surroundings (it is painted over the dot's parent, around the dot) without
// taking room in layouts. It runs only while the dot pulses and is on screen.
class StatusDot : public QWidget {
    Q_OBJECT

public:
    StatusDot(QColor color, QWidget *parent);
    ~StatusDot() override;

    void setColor(QColor color);
    bool isPulsing() const { return m_pulsing; }
    void setPulsing(bool pulsing);

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shows, hides and places the ring for the current state, making it on first need.
    void syncRing();

    QColor m_color;
    bool m_pulsing = false;
    QPointer<StatusDotRing> m_ring;
};
