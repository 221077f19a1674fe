/*
 * Repaints the registered widgets from one timer, which the first add() starts and the last
 * remove() stops.
 */
#include "design/components/PulseClock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimerEvent>
#include <QWidget>

PulseClock::PulseClock(QObject *parent)
    : QObject(parent)
{
    m_clock.start();
}

PulseClock &PulseClock::shared()
{
    // Owned by the application object, so it goes (with its timer) before the event loop does.
    static QPointer<PulseClock> clock;
    // The QPointer turns null when the application object deletes the clock, so a later call does
    // not return a dangling reference.
    if (!clock)
        clock = new PulseClock(QCoreApplication::instance());
    return *clock;
}

void PulseClock::add(QWidget *widget)
{
    if (m_widgets.contains(widget))
        return;
    m_widgets.append(widget);
    if (!m_timer.isActive())
        m_timer.start(frameIntervalMs, this);
}

void PulseClock::remove(QWidget *widget)
{
    m_widgets.removeOne(widget);
    if (m_widgets.isEmpty())
        m_timer.stop();
}

void PulseClock::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QObject::timerEvent(event);
    // These are plain pointers, so a widget must be removed before it dies.
    for (QWidget *widget : std::as_const(m_widgets))
        widget->update();
}
