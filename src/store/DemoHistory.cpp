#include "store/DemoHistory.h"

#include "simulator/Simulator.h"

#include <algorithm>
#include <array>

namespace {

struct Rehearsal {
    int daysAgo;
    QTime start;
    Scenario scenario;
    std::optional<double> approveAfter;
    std::optional<double> returnAfter;
};

const std::array<Rehearsal, 3> rehearsals{{
    {1, QTime(22, 47), Scenario::driveway, 9.0, std::nullopt},
    {2, QTime(6, 12), Scenario::garden, 6.0, 70.0},
    {4, QTime(19, 31), Scenario::front, std::nullopt, std::nullopt},
}};

// An alert nobody answered reads, in a sample history, as one the user chose to ignore.
constexpr qint64 ignoredAfterSeconds = 14;

} // namespace

namespace DemoHistory {

QList<MissionRecord> make(const Settings &settings, const QDateTime &now, const QTimeZone &zone)
{
    const QDate today = now.toTimeZone(zone).date();
    QList<MissionRecord> records;
    for (const Rehearsal &r : rehearsals) {
        const QDateTime at = localMoment(today.addDays(-r.daysAgo), r.start, zone);
        std::optional<MissionRecord> record =
            Simulator::rehearse(r.scenario, r.approveAfter, r.returnAfter, at, settings);
        if (!record)
            continue;
        if (record->outcome == Outcome::expired) {
            record->outcome = Outcome::ignored;
            record->end = record->start.addSecs(ignoredAfterSeconds);
        }
        records.append(std::move(*record));
    }
    return records;
}

QDateTime localMoment(QDate day, QTime time, const QTimeZone &zone)
{
    // Read the wall-clock time as if it were UTC, then try each offset the zone uses around
    // that day: an offset that maps back onto itself is a real occurrence of the time.
    const QDateTime wall(day, time, Qt::UTC);
    const std::array<int, 2> offsets{zone.offsetFromUtc(wall.addDays(-1)),
                                     zone.offsetFromUtc(wall.addDays(1))};
    std::optional<QDateTime> first;
    for (const int offset : offsets) {
        const QDateTime instant = wall.addSecs(-offset);
        if (zone.offsetFromUtc(instant) == offset && (!first || instant < *first))
            first = instant;
    }
    if (first)
        return first->toTimeZone(zone);

    // Skipped by a clock change: the first moment after the jump.
    const int earliest = std::max(offsets[0], offsets[1]);
    const QTimeZone::OffsetData jump = zone.nextTransition(wall.addSecs(-earliest));
    return jump.atUtc.toTimeZone(zone);
}

} // namespace DemoHistory
