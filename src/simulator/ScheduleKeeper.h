#pragma once

#include "model/ArmPeriod.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <optional>

// Follows the arming schedule on the wall clock of the machine corvane runs on: where its next
// edge lies, and whether it has come. What arming the edge brings is the simulator's to do.
class ScheduleKeeper {
public:
    explicit ScheduleKeeper(QTimeZone zone)
        : m_zone(std::move(zone))
    {}

    const QTimeZone &timeZone() const { return m_zone; }
    void setTimeZone(QTimeZone zone);

    // Once started, the schedule is followed; rehearsals never start it.
    bool keeping() const { return m_keeping; }
    // Follows these periods from `wall` on, as when a changed schedule is saved: the state the
    // schedule puts at once, none when it has no periods.
    std::optional<bool> start(const QList<ArmPeriod> &periods, const QDateTime &wall);
    // Whether an arming by hand at `armedAt` still holds at `wall`: no edge has come since.
    bool handHolds(const QDateTime &armedAt, const QDateTime &wall) const;
    // The state the latest edge up to `wall` puts, once per edge; none until the next edge has
    // come. Edges a sleeping machine missed come as one, with the state the schedule has now.
    std::optional<bool> edgeBy(const QDateTime &wall);
    const std::optional<QDateTime> &nextEdge() const { return m_next; }

private:
    QList<ArmPeriod> m_periods;
    QTimeZone m_zone;
    std::optional<QDateTime> m_next;
    bool m_keeping = false;
};
