#include "model/ReplayTiming.h"

#include "model/AirTime.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The simulator's notice for the moment its sampling of the visitor's path stops; that of the
// drone's starts at the take-off.
constexpr QStringView visitorGoneText = u"Visitor has left your grounds";
// How often the simulator samples both paths.
constexpr double sampleInterval = 0.5; // s

std::optional<double> secondOfNotice(const MissionRecord &record, QStringView text, double duration)
{
    for (const Notice &notice : record.notices) {
        if (notice.text == text)
            return std::clamp(record.start.msecsTo(notice.time) / 1000.0, 0.0, duration);
    }
    return std::nullopt;
}

// `count` moments evenly from `from` to `to`, both included; a single one at `from`.
QList<double> spread(qsizetype count, double from, double to)
{
    QList<double> seconds;
    seconds.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        seconds.append(count == 1 ? from : from + (to - from) * double(i) / double(count - 1));
    return seconds;
}

// `count` moments `sampleInterval` apart, the last at `to`, none before the start.
QList<double> countedBack(qsizetype count, double to)
{
    QList<double> seconds;
    seconds.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        seconds.append(std::max(0.0, to - sampleInterval * double(count - 1 - i)));
    return seconds;
}

double degrees(P from, P to)
{
    return std::atan2(to.y - from.y, to.x - from.x) * 180.0 / std::numbers::pi;
}

} // namespace

ReplayTiming ReplayTiming::of(const MissionRecord &record)
{
    // The simulator samples both paths every half second: the visitor's from the alert until
    // they leave the grounds (or the mission ends first), the drone's from the moment the launch
    // is approved and it starts to climb until it lands, which ends the mission. Spreading each
    // path evenly over that span puts every point within one interval of when it was taken, so
    // a replay runs at the mission's own pace even though the record keeps no times. A drone
    // path whose take-off is not in the log (a server's record) keeps the simulator's interval,
    // counted back from the end. A record that ends before it starts lasts no time at all.
    ReplayTiming timing;
    timing.duration = std::max(0.0, record.start.msecsTo(record.end) / 1000.0);

    timing.takeOff = secondOfNotice(record, takeOffNotice, timing.duration);
    timing.visitorLeft = secondOfNotice(record, visitorGoneText, timing.duration);

    timing.visitor = {record.visitorPath, spread(record.visitorPath.size(), 0,
                                                 timing.visitorLeft.value_or(timing.duration))};
    const qsizetype droneSamples = record.dronePath.size();
    timing.drone = {record.dronePath, timing.takeOff
                                          ? spread(droneSamples, *timing.takeOff, timing.duration)
                                          : countedBack(droneSamples, timing.duration)};
    return timing;
}

std::optional<P> TimedPath::positionAt(double second) const
{
    const qsizetype count = std::min(points.size(), seconds.size());
    if (count == 0)
        return std::nullopt;
    const auto begin = seconds.cbegin();
    const qsizetype after = std::upper_bound(begin, begin + count, second) - begin;
    if (after == 0)
        return points.first();
    if (after == count)
        return points[count - 1];
    const P a = points[after - 1];
    const P b = points[after];
    const double k = (second - seconds[after - 1]) / (seconds[after] - seconds[after - 1]);
    return P{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
}

std::optional<double> TimedPath::headingAt(double second) const
{
    const qsizetype count = std::min(points.size(), seconds.size());
    if (count < 2)
        return std::nullopt;
    const auto begin = seconds.cbegin();
    const qsizetype after = std::upper_bound(begin, begin + count, second) - begin;
    // The step from point `step` to the next.
    const qsizetype underWay = std::clamp<qsizetype>(after - 1, 0, count - 2);
    const auto moves = [this](qsizetype step) { return points[step] != points[step + 1]; };
    for (qsizetype step = underWay; step >= 0; --step) {
        if (moves(step))
            return degrees(points[step], points[step + 1]);
    }
    for (qsizetype step = underWay + 1; step < count - 1; ++step) {
        if (moves(step))
            return degrees(points[step], points[step + 1]);
    }
    return std::nullopt;
}
