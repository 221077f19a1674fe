#include "model/Plausible.h"

#include <cmath>

namespace Plausible {

bool isPlace(P point)
{
    // Not the length itself: for coordinates near the largest doubles it overflows.
    return std::isfinite(point.x) && std::isfinite(point.y)
           && std::abs(point.x) <= maxDistanceFromOrigin
           && std::abs(point.y) <= maxDistanceFromOrigin
           && std::hypot(point.x, point.y) <= maxDistanceFromOrigin;
}

void dropStrays(QList<P> &points)
{
    points.removeIf([](const P &point) { return !isPlace(point); });
}

} // namespace Plausible
