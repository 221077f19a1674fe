#include "screens/sitemap/SiteMapPolyline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A tenth of a device pixel. Moving an antialiased edge by a fraction of a pixel changes the
// pixels along it by that fraction of their ink: at half a pixel a trail's edges visibly
// changed, at a tenth they stay within what antialiasing itself varies. The points saved beyond
// this cost little to stroke.
constexpr qreal toleranceDevicePixels = 0.1;
// What a path may cost, per device pixel of the canvas's width plus height: the points it keeps
// and the length it runs. At these the longest dashed path a 1000 × 667 canvas takes costs a few
// milliseconds to stroke, and a path four thousand metres long on a 150 × 100 m site still fits
// whole.
constexpr qreal pointsPerDevicePixel = 2;
constexpr qreal lengthPerDevicePixel = 16;

qreal cross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// The directions in which a straight line from `origin` passes within `tolerance` of every
// point taken so far, kept as the two bounding directions (each point allows a wedge less than
// a half turn wide, so the wedges taken so far share one that is narrower still). Points are
// given as their offset from the origin and its length, worked out once for both calls.
class Sleeve {
public:
    Sleeve(QPointF origin, qreal tolerance)
        : m_origin(origin)
        , m_tolerance(tolerance)
    {}

    QPointF origin() const { return m_origin; }

    // Whether a straight line from the origin through `d` passes near every point taken.
    bool holds(QPointF d, qreal distance) const
    {
        // A line that turned back would leave its farthest point off the straight run.
        if (distance < m_reach - m_tolerance)
            return false;
        if (distance <= m_tolerance || m_open)
            return true;
        return cross(m_right, d) >= 0 && cross(d, m_left) >= 0;
    }

    // Narrows the directions to those that also pass near `d`, which holds().
    void take(QPointF d, qreal distance)
    {
        m_reach = std::max(m_reach, distance);
        if (distance <= m_tolerance)
            return;
        const QPointF u = d / distance;
        const qreal sine = m_tolerance / distance;
        const qreal cosine = std::sqrt(1 - sine * sine);
        const QPointF left(u.x() * cosine - u.y() * sine, u.x() * sine + u.y() * cosine);
        const QPointF right(u.x() * cosine + u.y() * sine, u.y() * cosine - u.x() * sine);
        if (m_open) {
            m_left = left;
            m_right = right;
            m_open = false;
            return;
        }
        if (cross(m_right, right) > 0)
            m_right = right;
        if (cross(left, m_left) > 0)
            m_left = left;
    }

private:
    QPointF m_origin;
    qreal m_tolerance;
    bool m_open = true; // no direction ruled out yet
    QPointF m_left;
    QPointF m_right;
    qreal m_reach = 0; // the distance of the farthest point taken
};

qreal length(QPointF d)
{
    return std::sqrt(d.x() * d.x() + d.y() * d.y());
}

// What a simplified line may hold: past either, simplifying stops early and gives up.
struct Budget {
    qreal points = std::numeric_limits<qreal>::infinity();
    qreal length = std::numeric_limits<qreal>::infinity();
};

// The simplified line, or none as soon as it is over `budget`: a tolerance too fine for a
// long, tangled line then costs only as many points as the budget holds.
std::optional<QPolygonF> simplifiedWithin(const QPolygonF &line, qreal tolerance,
                                          const Budget &budget)
{
    QPolygonF kept;
    qreal keptLength = 0;
    const auto keep = [&](QPointF point) {
        if (!kept.isEmpty())
            keptLength += length(point - kept.last());
        kept.append(point);
        return !(qreal(kept.size()) > budget.points || keptLength > budget.length);
    };
    if (!keep(line.first()))
        return std::nullopt;
    if (line.size() == 1)
        return kept;
    Sleeve sleeve(line.first(), tolerance);
    for (qsizetype i = 1; i < line.size(); ++i) {
        QPointF d = line[i] - sleeve.origin();
        if (!sleeve.holds(d, length(d))) {
            if (!keep(line[i - 1]))
                return std::nullopt;
            sleeve = Sleeve(line[i - 1], tolerance);
            d = line[i] - sleeve.origin();
        }
        sleeve.take(d, length(d));
    }
    if (!keep(line.last()))
        return std::nullopt;
    return kept;
}

} // namespace

namespace SiteMapPolyline {

QPolygonF simplified(const QPolygonF &line, qreal tolerance)
{
    if (line.isEmpty())
        return line;
    return *simplifiedWithin(line, tolerance, Budget());
}

QPolygonF fitted(const QPolygonF &line, QSizeF canvas, qreal devicePixelRatio)
{
    if (line.isEmpty())
        return line;
    const qreal edgePixels = (canvas.width() + canvas.height()) * devicePixelRatio;
    const Budget budget{pointsPerDevicePixel * edgePixels,
                        lengthPerDevicePixel * edgePixels / devicePixelRatio};
    qreal tolerance = toleranceDevicePixels / devicePixelRatio;
    // Once the tolerance spans every point, one straight line is all that is left; points
    // that are not finite never simplify, and stay as they came.
    const QRectF extent = line.boundingRect();
    const qreal span = std::hypot(extent.width(), extent.height());
    for (; std::isfinite(span) && tolerance < span; tolerance *= 2) {
        if (std::optional<QPolygonF> result = simplifiedWithin(line, tolerance, budget))
            return *result;
    }
    return simplified(line, tolerance);
}

} // namespace SiteMapPolyline
