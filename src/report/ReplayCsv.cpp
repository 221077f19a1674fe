/*
 * Merges the drone's and the visitor's timed points into one table ordered by time, walking both
 * lists once with an index for each.
 */
#include "report/ReplayCsv.h"

#include "model/ReplayTiming.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

qint64 milliseconds(double second)
{
    // Whole milliseconds make moments comparable with ==: 1.9996 s and 2.0004 s both become 2000
    // and share a row.
    return std::llround(second * 1000);
}

QString cells(const std::optional<P> &point)
{
    // The lone comma keeps two empty cells, so the row still has five columns.
    if (!point)
        return u","_s;
    return QString::number(point->x, 'f', 2) + u',' + QString::number(point->y, 'f', 2);
}

QString row(qint64 ms, const std::optional<P> &drone, const std::optional<P> &visitor)
{
    return QString::number(double(ms) / 1000, 'f', 3) + u',' + cells(drone) + u',' + cells(visitor)
           + u'\n';
}

} // namespace

namespace ReplayCsv {

QByteArray text(const MissionRecord &record)
{
    const ReplayTiming timing = ReplayTiming::of(record);
    const TimedPath &drone = timing.drone;
    const TimedPath &visitor = timing.visitor;
    QString csv = u"time_s,drone_x,drone_y,visitor_x,visitor_y\n"_s;
    // Both lists of moments are in order: merged, a moment both paths have shares its row.
    qsizetype d = 0;
    qsizetype v = 0;
    while (d < drone.points.size() || v < visitor.points.size()) {
        const std::optional<qint64> droneMs =
            d < drone.points.size() ? std::optional(milliseconds(drone.seconds[d])) : std::nullopt;
        const std::optional<qint64> visitorMs =
            v < visitor.points.size() ? std::optional(milliseconds(visitor.seconds[v]))
                                      : std::nullopt;
        // A finished path has no moment and takes the other's, so the minimum is that of the path
        // still running. The loop condition guarantees one, so the 0 is never used.
        const qint64 ms = std::min(droneMs.value_or(visitorMs.value_or(0)),
                                   visitorMs.value_or(droneMs.value_or(0)));
        const bool droneHere = droneMs == ms;
        const bool visitorHere = visitorMs == ms;
        csv += row(ms, droneHere ? std::optional(drone.points[d]) : std::nullopt,
                   visitorHere ? std::optional(visitor.points[v]) : std::nullopt);
        // Only a path that supplied a point moves on. With the drone at 500 ms and the visitor at
        // 0 ms, the first row takes the visitor's point and the drone's waits.
        d += droneHere;
        v += visitorHere;
    }
    return csv.toUtf8();
}

} // namespace ReplayCsv
