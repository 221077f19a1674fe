#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QList>
#include <QObject>

class QWidget;

// One frame timer for every pulsing status dot in the app. It runs only while at least one
// ring is on screen, so dots that are still, hidden or gone cost nothing.
class PulseClock : public QObject {
    Q_OBJECT

public:
    // 30 frames a second, like the site map: over its 1.4 s a ring grows by well under a
    // point a frame, so more frames would only cost the repaints of everything under it.
    static constexpr int frameIntervalMs = 33;

    static PulseClock &shared();

    // `widget` is repainted every frame until it is removed (at the latest by its destructor).
    void add(QWidget *widget);
    void remove(QWidget *widget);

    // Milliseconds on a monotonic clock, for the phase of each ring.
    qint64 nowMs() const { return m_clock.elapsed(); }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    explicit PulseClock(QObject *parent);

    QBasicTimer m_timer;
    QElapsedTimer m_clock;
    QList<QWidget *> m_widgets;
};
