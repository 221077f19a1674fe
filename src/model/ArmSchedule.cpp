#include "model/ArmSchedule.h"

#include <algorithm>

namespace {

// One stretch of time the schedule has the system armed, its end not included.
struct Stretch {
    QDateTime start;
    QDateTime end;
};

// A period lasts at most a day, so the stretches that touch the week after `at` start within
// nine local days either side of it; edges are looked for up to eight days ahead, which holds
// every edge of a weekly schedule and none that only the end of this window makes.
constexpr int daysAround = 9;
constexpr int horizonDays = 8;

Weekday weekdayOf(QDate date)
{
    return Weekday(date.dayOfWeek() - 1);
}

QList<Stretch> stretchesAround(const QList<ArmPeriod> &periods, const QDateTime &at,
                               const QTimeZone &zone)
{
    QList<Stretch> occurrences;
    const QDate today = at.toTimeZone(zone).date();
    for (int offset = -daysAround; offset <= daysAround; ++offset) {
        const QDate date = today.addDays(offset);
        for (const ArmPeriod &period : periods) {
            if (!period.from.isValid() || !period.to.isValid()
                || !period.days.contains(weekdayOf(date)))
                continue;
            const QDate endDate = period.to > period.from ? date : date.addDays(1);
            Stretch stretch{ArmSchedule::localMoment(date, period.from, zone),
                            ArmSchedule::localMoment(endDate, period.to, zone)};
            // Both ends inside the hour the clocks skip: nothing of it exists that night.
            if (stretch.start < stretch.end)
                occurrences.append(std::move(stretch));
        }
    }
    std::sort(occurrences.begin(), occurrences.end(),
              [](const Stretch &a, const Stretch &b) { return a.start < b.start; });
    QList<Stretch> merged;
    for (const Stretch &stretch : std::as_const(occurrences)) {
        if (!merged.isEmpty() && stretch.start <= merged.last().end)
            merged.last().end = std::max(merged.last().end, stretch.end);
        else
            merged.append(stretch);
    }
    return merged;
}

} // namespace

namespace ArmSchedule {

QDateTime localMoment(QDate date, QTime time, const QTimeZone &zone)
{
    const QDateTime wallReading(date, time, Qt::UTC);
    // The offsets from UTC a day either side: at most one change of the clocks lies between.
    const int before = zone.offsetFromUtc(wallReading.addDays(-1));
    const int after = zone.offsetFromUtc(wallReading.addDays(1));
    std::optional<QDateTime> first;
    for (const int offset : {before, after}) {
        const QDateTime moment = wallReading.addSecs(-offset);
        if (zone.offsetFromUtc(moment) == offset && (!first || moment < *first))
            first = moment;
    }
    if (first)
        return *first;
    // The clocks jumped from before this reading to past it: the moment they jumped.
    const QTimeZone::OffsetData jump = zone.nextTransition(wallReading.addSecs(-after));
    return jump.atUtc.isValid() ? jump.atUtc : wallReading.addSecs(-before);
}

bool armedAt(const QList<ArmPeriod> &periods, const QDateTime &at, const QTimeZone &zone)
{
    if (periods.isEmpty())
        return false;
    const QList<Stretch> stretches = stretchesAround(periods, at, zone);
    return std::any_of(stretches.cbegin(), stretches.cend(), [&](const Stretch &stretch) {
        return stretch.start <= at && at < stretch.end;
    });
}

std::optional<QDateTime> nextEdge(const QList<ArmPeriod> &periods, const QDateTime &at,
                                  const QTimeZone &zone)
{
    if (periods.isEmpty())
        return std::nullopt;
    const QDateTime horizon = at.addDays(horizonDays);
    for (const Stretch &stretch : stretchesAround(periods, at, zone)) {
        const QDateTime &edge = stretch.start > at ? stretch.start : stretch.end;
        if (edge <= at)
            continue;
        if (edge > horizon)
            return std::nullopt;
        return edge;
    }
    return std::nullopt;
}

} // namespace ArmSchedule
