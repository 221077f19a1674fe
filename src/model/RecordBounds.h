#pragma once

#include "model/MissionRecord.h"

#include <QList>

// What a mission record read from a file keeps of its paths: the points that are places
// (Plausible::isPlace), and of a path longer than maxPathPoints that many, spread evenly along
// it. The map draws, the replay walks and the report prints every point of a path; the
// simulator samples twice a second, so this is more than two and a half hours of flight.
namespace RecordBounds {

inline constexpr qsizetype maxPathPoints = 20'000;

// `maxPoints` of the points, the first and the last among them, evenly spread by their order;
// all of them when there are no more than that.
QList<P> thinned(const QList<P> &points, qsizetype maxPoints);

void apply(MissionRecord &record);

} // namespace RecordBounds
