#include "model/RecordBounds.h"

#include "model/Plausible.h"

namespace {

void bound(QList<P> &path)
{
    Plausible::dropStrays(path);
    if (path.size() > RecordBounds::maxPathPoints)
        path = RecordBounds::thinned(path, RecordBounds::maxPathPoints);
}

} // namespace

namespace RecordBounds {

QList<P> thinned(const QList<P> &points, qsizetype maxPoints)
{
    if (points.size() <= maxPoints)
        return points;
    QList<P> kept;
    if (maxPoints <= 0)
        return kept;
    kept.reserve(maxPoints);
    if (maxPoints == 1) {
        kept.append(points.front());
        return kept;
    }
    // The nearest point to each of maxPoints even steps from the first to the last.
    const qsizetype last = points.size() - 1;
    for (qsizetype i = 0; i < maxPoints; ++i)
        kept.append(points[(i * last + (maxPoints - 1) / 2) / (maxPoints - 1)]);
    return kept;
}

void apply(MissionRecord &record)
{
    bound(record.dronePath);
    bound(record.visitorPath);
}

} // namespace RecordBounds
