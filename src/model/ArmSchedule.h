#pragma once

#include "model/ArmPeriod.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>
#include <QTimeZone>

#include <optional>

// When the arming schedule has the system armed, and when that next changes: the edges at
// which corvane arms or disarms itself. Pure arithmetic on moments, the time zone given, so
// that the daylight-saving nights can be worked through without waiting for them.
//
// A period's times are read on the local clock of `zone`. A time the clocks skip (the spring
// night's missing hour) stands for the moment the clocks jump; a time they show twice (the
// autumn night's hour) for its first showing. So a change of the clocks neither skips an edge
// nor makes one happen twice. Periods that overlap or touch make one stretch: an edge is only
// where the schedule's answer changes.
namespace ArmSchedule {

// A schedule holds at most this many periods.
inline constexpr qsizetype mostPeriods = 4;

// The moment a local date and time of day stands for in `zone`, as above.
QDateTime localMoment(QDate date, QTime time, const QTimeZone &zone);

// Whether the schedule has the system armed at `at`: inside one of its periods (a period
// includes its start and not its end).
bool armedAt(const QList<ArmPeriod> &periods, const QDateTime &at, const QTimeZone &zone);

// The first moment after `at` at which armedAt() changes; none when it never does (no periods,
// or periods that together cover the whole week).
std::optional<QDateTime> nextEdge(const QList<ArmPeriod> &periods, const QDateTime &at,
                                  const QTimeZone &zone);

} // namespace ArmSchedule
