#pragma once

#include "model/Notice.h"

#include <QAbstractSlider>
#include <QList>
#include <QString>

// The replay's position across the mission, from its start to its end, with a tick for each
// notice of the mission's log at its moment, coloured by its level; hovering a tick shows its
// notice. Dragging or clicking moves the replay; the keys that move it belong to the whole
// transport row, so they are left to it.
//
//   ┌ 7 ┬────────────────────────────────────┬ 7 ┐  34 high
//   │   │  ▮         ▮        ▮               │   │  ticks 2 × 12, on the 4-high track
//   │   │━━━━━━━━━●━━━━━━━━━━━━━━━━━━━━━━━━━━━│   │  played part navy, knob 12
//   └───┴────────────────────────────────────┴───┘
// The value is in milliseconds from the start.
class ReplayScrubber : public QAbstractSlider {
    Q_OBJECT

public:
    struct Tick {
        double second = 0;
        Notice::Level level = Notice::Level::info;
        QString text; // what hovering it shows

        friend bool operator==(const Tick &, const Tick &) = default;
    };

    explicit ReplayScrubber(QWidget *parent);

    void setDuration(double seconds);
    void setTicks(const QList<Tick> &ticks);
    const QList<Tick> &ticks() const { return m_ticks; }
    // Moves the knob without it counting as the user's move.
    void showPosition(double second);
    // Where the track shows `second`, in the widget's coordinates.
    QPointF pointAt(double second) const;
    // The text of the tick under `point`, if one is there.
    QString tickTextAt(QPoint point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The user moved the replay to `second`.
    void moved(double second);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRectF track() const;
    double secondAt(qreal x) const;

    double m_duration = 0;
    QList<Tick> m_ticks;
};
