#include "report/ReportMoments.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

double distance(P a, P b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The moment within [from, to] at which the visitor stood nearest to `other`'s position then,
// looked for at every sample of either path; none when the span is empty.
template <typename Other>
std::optional<double> nearestMoment(const ReplayTiming &timing, double from, double to,
                                    const Other &other)
{
    QList<double> candidates;
    // With the span 5 to 15, visitor samples at 0, 10, 20 and drone samples at 5, 15 give 10, 5,
    // 15: the list is not sorted by time.
    for (const QList<double> *seconds : {&timing.visitor.seconds, &timing.drone.seconds}) {
        for (const double second : *seconds) {
            if (second >= from && second <= to)
                candidates.append(second);
        }
    }
    std::optional<double> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const double second : std::as_const(candidates)) {
        const double d = distance(*timing.visitor.positionAt(second), other(second));
        // Strictly less, so of equal distances the first in the list wins, a visitor's sample
        // before a drone's.
        if (d < bestDistance) {
            bestDistance = d;
            best = second;
        }
    }
    return best;
}

double closestApproach(const MissionRecord &record, const ReplayTiming &timing, const Site &site)
{
    if (timing.visitor.isEmpty())
        return 0;
    const TimedPath &drone = timing.drone;
    if (!drone.isEmpty()) {
        // The stretch both paths cover: a visitor from 0 to 60 and a drone from 20 to 80 give 20
        // to 60. Paths that don't overlap leave `from` above `to`, hence no candidates, and the
        // camera decides.
        const double from = std::max(drone.firstSecond(), timing.visitor.firstSecond());
        const double to = std::min(drone.lastSecond(), timing.visitor.lastSecond());
        if (const auto moment = nearestMoment(timing, from, to,
                                              [&drone](double s) { return *drone.positionAt(s); }))
            return *moment;
    }
    const auto camera =
        std::find_if(site.cameras.cbegin(), site.cameras.cend(),
                     [&record](const CameraInfo &c) { return c.id == record.cameraId; });
    if (camera == site.cameras.cend())
        return 0;
    const P at = camera->pos;
    return nearestMoment(timing, timing.visitor.firstSecond(), timing.visitor.lastSecond(),
                         [at](double) { return at; })
        .value_or(0);
}

} // namespace

namespace ReportMoments {

QList<ReportMoment> of(const MissionRecord &record, const ReplayTiming &timing, const Site &site)
{
    const bool launched = !timing.drone.isEmpty();
    QList<ReportMoment> moments{{u"Spotted"_s, 0}};
    if (launched)
        moments.append({u"Drone launched"_s, timing.drone.firstSecond()});
    moments.append({u"Closest approach"_s, closestApproach(record, timing, site)});
    if (launched) {
        moments.append(timing.visitorLeft ? ReportMoment{u"Visitor left"_s, *timing.visitorLeft}
                                          : ReportMoment{u"Mission ended"_s, timing.duration});
    } else {
        // A visitor who walks off ends the alert there and then: shown apart only when earlier.
        if (timing.visitorLeft && *timing.visitorLeft < timing.duration)
            moments.append({u"Visitor left"_s, *timing.visitorLeft});
        moments.append({u"Alert ended"_s, timing.duration});
    }
    // Stable: of two at the same moment, the one that leads to the other stays first.
    std::stable_sort(
        moments.begin(), moments.end(),
        [](const ReportMoment &a, const ReportMoment &b) { return a.second < b.second; });
    return moments;
}

} // namespace ReportMoments
