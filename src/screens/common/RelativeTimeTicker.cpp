/*
 * Serves the registered activity rows from one shared timer. The first add starts it and the
 * removal of the last row stops it; each tick reads the clock once, so all rows are reckoned from
 * the same moment. The list holds plain pointers, so a row must be removed before it is destroyed.
 */
#include "screens/common/RelativeTimeTicker.h"

#include "screens/common/ActivityRow.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimerEvent>

RelativeTimeTicker::RelativeTimeTicker(QObject *parent)
    : QObject(parent)
{}

RelativeTimeTicker &RelativeTimeTicker::shared()
{
    // Owned by the application object, so its timer goes before the event loop does.
    static QPointer<RelativeTimeTicker> ticker;
    if (!ticker)
        ticker = new RelativeTimeTicker(QCoreApplication::instance());
    return *ticker;
}

QDateTime RelativeTimeTicker::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

void RelativeTimeTicker::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void RelativeTimeTicker::setIntervalMs(int intervalMs)
{
    if (intervalMs == m_intervalMs)
        return;
    m_intervalMs = intervalMs;
    // A running timer is restarted with the new interval; a stopped one picks it up at the next
    // add.
    if (m_timer.isActive())
        m_timer.start(m_intervalMs, this);
}

void RelativeTimeTicker::add(ActivityRow *row)
{
    // Adding a row twice keeps one entry, so a single remove lets it go.
    if (m_rows.contains(row))
        return;
    m_rows.append(row);
    if (!m_timer.isActive())
        m_timer.start(m_intervalMs, this);
}

void RelativeTimeTicker::remove(ActivityRow *row)
{
    m_rows.removeOne(row);
    if (m_rows.isEmpty())
        m_timer.stop();
}

void RelativeTimeTicker::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QObject::timerEvent(event);
    const QDateTime moment = now();
    for (ActivityRow *row : std::as_const(m_rows))
        row->refreshTime(moment);
}
