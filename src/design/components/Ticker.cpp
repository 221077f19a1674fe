#include "design/components/Ticker.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimerEvent>

Ticker::Ticker(int intervalMs, QObject *parent)
    : QObject(parent)
    , m_intervalMs(intervalMs)
{
    m_elapsed.start();
}

// Both are owned by the application object, so they go (with their timers) before the event
// loop does.
Ticker &Ticker::frames()
{
    static QPointer<Ticker> ticker;
    if (!ticker)
        ticker = new Ticker(frameIntervalMs, QCoreApplication::instance());
    return *ticker;
}

Ticker &Ticker::minutes()
{
    static QPointer<Ticker> ticker;
    if (!ticker)
        ticker = new Ticker(minuteIntervalMs, QCoreApplication::instance());
    return *ticker;
}

void Ticker::setIntervalMs(int intervalMs)
{
    if (intervalMs == m_intervalMs)
        return;
    m_intervalMs = intervalMs;
    if (m_timer.isActive())
        m_timer.start(m_intervalMs, this);
}

QDateTime Ticker::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

void Ticker::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void Ticker::subscribe(const QObject *subscriber, std::function<void()> onTick)
{
    for (auto &[who, call] : m_subscribers) {
        if (who == subscriber) {
            call = std::move(onTick);
            return;
        }
    }
    m_subscribers.append({subscriber, std::move(onTick)});
    if (!m_timer.isActive())
        m_timer.start(m_intervalMs, this);
}

void Ticker::unsubscribe(const QObject *subscriber)
{
    m_subscribers.removeIf([subscriber](const auto &entry) { return entry.first == subscriber; });
    if (m_subscribers.isEmpty())
        m_timer.stop();
}

void Ticker::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QObject::timerEvent(event);
    // By index and with the call copied: a call may unsubscribe itself or others, even delete
    // them, and none that has gone may be called.
    for (qsizetype i = 0; i < m_subscribers.size(); ++i) {
        const std::function<void()> call = m_subscribers[i].second;
        call();
    }
}
