/*
 * Keeps the schedule's next edge at hand, so asking whether it has come costs one comparison;
 * start comes first, as it sets the periods and that edge.
 */
#include "simulator/ScheduleKeeper.h"

#include "model/ArmSchedule.h"

void ScheduleKeeper::setTimeZone(QTimeZone zone)
{
    m_zone = std::move(zone);
}

std::optional<bool> ScheduleKeeper::start(const QList<ArmPeriod> &periods, const QDateTime &wall)
{
    m_keeping = true;
    m_periods = periods;
    m_next = ArmSchedule::nextEdge(m_periods, wall, m_zone);
    if (m_periods.isEmpty())
        return std::nullopt;
    return ArmSchedule::armedAt(m_periods, wall, m_zone);
}

bool ScheduleKeeper::handHolds(const QDateTime &armedAt, const QDateTime &wall) const
{
    // Searched from the arming, not from now, so an edge passed since is found.
    const std::optional<QDateTime> edge = ArmSchedule::nextEdge(m_periods, armedAt, m_zone);
    return !edge || *edge > wall;
}

std::optional<bool> ScheduleKeeper::edgeBy(const QDateTime &wall)
{
    if (!m_next || wall < *m_next)
        return std::nullopt;
    // Searching from `wall` steps over all edges already missed.
    m_next = ArmSchedule::nextEdge(m_periods, wall, m_zone);
    return ArmSchedule::armedAt(m_periods, wall, m_zone);
}
