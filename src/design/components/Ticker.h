#pragma once

#include <QBasicTimer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include <functional>
#include <utility>

// One timer for every subscriber that needs the same beat: it runs only while at least one is
// subscribed, so things that are still, hidden or gone cost nothing. It is also the clock its
// subscribers read, so a test can hold the time still.
class Ticker : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // 30 frames a second, like the site map: over its 1.4 s a pulse ring grows by well under a
    // point a frame, so more frames would only cost the repaints of everything under it.
    static constexpr int frameIntervalMs = 33;
    // Relative times ("5 minutes ago") change no faster than this.
    static constexpr int minuteIntervalMs = 60'000;

    // The beat of animations drawn frame by frame.
    static Ticker &frames();
    // The beat of texts that tell the time relative to now.
    static Ticker &minutes();

    void setIntervalMs(int intervalMs);

    // Milliseconds on a monotonic clock, for the phase of an animation.
    qint64 elapsedMs() const { return m_elapsed.elapsed(); }
    QDateTime now() const;
    // Empty: the system clock.
    void setClock(Clock clock);

    // `onTick` runs on every tick until `subscriber` unsubscribes, which it does at the latest
    // in its destructor. Subscribing again replaces the call.
    void subscribe(const QObject *subscriber, std::function<void()> onTick);
    void unsubscribe(const QObject *subscriber);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    Ticker(int intervalMs, QObject *parent);

    QBasicTimer m_timer;
    QElapsedTimer m_elapsed;
    Clock m_clock;
    int m_intervalMs;
    QList<std::pair<const QObject *, std::function<void()>>> m_subscribers;
};
