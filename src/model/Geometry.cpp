/*
 * Finds the box in one pass over the points, widening it wherever a point lies outside.
 */
#include "model/Geometry.h"

#include <algorithm>

namespace Geometry {

std::optional<Box> bounds(const QList<P> &points)
{
    if (points.isEmpty())
        return std::nullopt;
    // Starting from the first point rather than from zeros keeps the origin out of the box: (3, 5)
    // and (1, 8) give 1, 5, 3, 8.
    Box box{points.first().x, points.first().y, points.first().x, points.first().y};
    for (const P &point : points) {
        box.minX = std::min(box.minX, point.x);
        box.minY = std::min(box.minY, point.y);
        box.maxX = std::max(box.maxX, point.x);
        box.maxY = std::max(box.maxY, point.y);
    }
    return box;
}

} // namespace Geometry
