/*
 * Turns a chosen snooze length into its end: fixed lengths are added to `now` and cut to the
 * minute, while the morning is looked up on the zone's calendar.
 */
#include "model/SnoozeLength.h"

#include "model/ArmSchedule.h"

namespace {

constexpr int morningHour = 7;
// Before this local hour the night is still the one before "tomorrow".
constexpr int smallHoursEnd = 4;

QDateTime toWholeMinute(const QDateTime &moment)
{
    const qint64 ms = moment.toMSecsSinceEpoch();
    constexpr qint64 minuteMs = 60 * 1000;
    // The remainder is made non-negative, so moments before 1970 round down too: -1 ms becomes
    // -60000.
    return QDateTime::fromMSecsSinceEpoch(ms - ((ms % minuteMs) + minuteMs) % minuteMs, Qt::UTC);
}

} // namespace

QDateTime snoozeEnd(SnoozeLength length, const QDateTime &now, const QTimeZone &zone)
{
    switch (length) {
    case SnoozeLength::halfHour: return toWholeMinute(now.addSecs(30 * 60));
    case SnoozeLength::hour: return toWholeMinute(now.addSecs(60 * 60));
    case SnoozeLength::fourHours: return toWholeMinute(now.addSecs(4 * 60 * 60));
    case SnoozeLength::untilMorning: {
        const QDateTime local = now.toTimeZone(zone);
        // At 03:59 this is today, at 04:00 already tomorrow.
        const QDate day =
            local.time().hour() < smallHoursEnd ? local.date() : local.date().addDays(1);
        return ArmSchedule::localMoment(day, QTime(morningHour, 0), zone);
    }
    }
    return now;
}
