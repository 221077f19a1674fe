#pragma once

#include "model/P.h"

#include <QList>

#include <optional>

// Shapes on the site plan, in metres.
namespace Geometry {

// An axis-aligned box: the boundary as the simulator flies it and the map draws it.
struct Box {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;

    friend bool operator==(const Box &, const Box &) = default;
};

// The smallest box holding every one of `points`; none when there are no points.
std::optional<Box> bounds(const QList<P> &points);

} // namespace Geometry
