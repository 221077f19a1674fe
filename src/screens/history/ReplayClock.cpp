/*
 * Moves a replay moment between 0 and the duration by measured time multiplied by the speed.
 * Seeking, stepping and ticking all end in setTime(), which signals real changes only. Playing
 * subscribes to the frame ticker, and pausing or destruction unsubscribes, because the callback
 * holds this object's pointer.
 */
#include "screens/history/ReplayClock.h"

#include "design/components/Ticker.h"

#include <algorithm>

ReplayClock::ReplayClock(QObject *parent)
    : QObject(parent)
{
    m_elapsed.start();
}

ReplayClock::~ReplayClock()
{
    Ticker::frames().unsubscribe(this);
}

void ReplayClock::reset(double durationSeconds)
{
    pause();
    m_duration = std::max(0.0, durationSeconds);
    if (m_time) {
        m_time.reset();
        Q_EMIT timeChanged();
    }
}

void ReplayClock::seek(double second)
{
    setTime(std::clamp(second, 0.0, m_duration));
}

void ReplayClock::step(double seconds)
{
    seek(position() + seconds);
}

void ReplayClock::setTime(double second)
{
    // An empty moment differs from 0, so a first seek to the start still signals.
    if (m_time == second)
        return;
    m_time = second;
    Q_EMIT timeChanged();
}

void ReplayClock::play()
{
    if (m_playing)
        return;
    // With a duration of 0 this branch sets the moment to 0, and the first tick pauses again.
    if (position() >= m_duration)
        setTime(0);
    else if (!m_time)
        setTime(position());
    m_playing = true;
    // Without this, the first tick would add the time spent paused.
    m_lastTickMs = nowMs();
    Ticker::frames().subscribe(this, [this] { tick(); });
    Q_EMIT playingChanged(true);
}

void ReplayClock::pause()
{
    if (!m_playing)
        return;
    m_playing = false;
    Ticker::frames().unsubscribe(this);
    Q_EMIT playingChanged(false);
}

void ReplayClock::togglePlaying()
{
    if (m_playing)
        pause();
    else
        play();
}

void ReplayClock::setSpeed(int speed)
{
    if (speed == m_speed)
        return;
    m_speed = speed;
    Q_EMIT speedChanged(speed);
}

void ReplayClock::setClock(Clock clock)
{
    m_clock = std::move(clock);
    // The new clock may count from another origin, which would make the next tick jump.
    m_lastTickMs = nowMs();
}

qint64 ReplayClock::nowMs() const
{
    return m_clock ? m_clock() : m_elapsed.elapsed();
}

void ReplayClock::tick()
{
    // Measured, not counted in beats: a beat that comes late does not slow the mission down.
    const qint64 now = nowMs();
    // 16 ms at speed 4 moves the replay 0.064 s.
    const double seconds = double(now - m_lastTickMs) / 1000 * m_speed;
    m_lastTickMs = now;
    seek(position() + seconds);
    if (position() >= m_duration)
        pause();
}
