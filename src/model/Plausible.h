#pragma once

#include "model/P.h"

#include <QList>

// What a point or a figure read from outside the app (a server, a file) may be and still mean
// something. A point past these is no place on the grounds and is dropped where it is read; a
// figure past its range is shown as "—" rather than as a number hundreds of digits long.
struct FigureRange {
    double min = 0;
    double max = 0;

    constexpr bool holds(double value) const { return value >= min && value <= max; }
};

namespace Plausible {

// A place on the plan lies this close to the site's origin, in metres, or closer.
inline constexpr double maxDistanceFromOrigin = 100'000;

// The point is finite and within maxDistanceFromOrigin of the origin.
bool isPlace(P point);
// Drops every point that is no place, keeping the others in their order.
void dropStrays(QList<P> &points);

// The drone's height above ground, metres.
inline constexpr FigureRange height{0, 500};
// The drone's ground speed, metres per second.
inline constexpr FigureRange speed{0, 100};
// Between two things on the grounds, metres.
inline constexpr FigureRange distance{0, 10'000};
// Battery, battery used, signal and confidence, as percentages.
inline constexpr FigureRange percent{0, 100};
inline constexpr FigureRange windKmh{0, 300};
// A span shown in minutes and seconds is under a day.
inline constexpr double durationLimitSeconds = 86'400;

} // namespace Plausible
