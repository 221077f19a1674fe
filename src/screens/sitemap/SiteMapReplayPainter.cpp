/*
 * Paints the marks and the dot that change as a replay advances, and works out the boxes that they
 * and a played stretch of path can touch. draw() and bounds() both pass the placed marks through
 * reached(), so picture and box agree on which marks show. The box repeats the sizes draw() paints
 * with, so a change to a shape or pen in one needs the same change in the other. All boxes are in
 * the coordinates the transform maps to.
 */
#include "screens/sitemap/SiteMapReplayPainter.h"

#include "design/SB.h"
#include "screens/sitemap/SiteMapMarkPainter.h"
#include "screens/sitemap/SiteMapStyle.h"

#include <QPainter>

#include <algorithm>

using namespace SiteMapStyle;
using Anchor = SiteMapLabels::Anchor;

namespace {

// How far beyond its outline an antialiased shape can touch pixels.
constexpr qreal antialiasMargin = 1;

QRectF around(QPointF centre, qreal radius)
{
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

// Covers the places at `from` and `to` and the path's own points between them. Where either end
// has no place the box is null, which the union in playedBetween() ignores.
QRectF stretchOf(const TimedPath &path, const SiteMapTransform &transform, double from, double to)
{
    const std::optional<P> start = path.positionAt(from);
    const std::optional<P> end = path.positionAt(to);
    if (!start || !end)
        return {};
    // Grown point by point: a box of no width is null, and a union would drop it.
    QRectF box = QRectF(transform.map(*start), transform.map(*end)).normalized();
    // The shorter list bounds both the search and the loop, so a point without a second, or a
    // second without a point, is not read.
    const qsizetype count = std::min(path.points.size(), path.seconds.size());
    const auto begin = path.seconds.cbegin();
    // The search needs ascending seconds and skips points at or before `from`, as `start` already
    // stands for that end. With seconds 0, 5, 10 and 15 and a stretch from 5 to 12, it begins at
    // index 2, takes in the point at 10 and stops at 15.
    qsizetype i = std::upper_bound(begin, begin + count, from) - begin;
    for (; i < count && path.seconds[i] <= to; ++i) {
        const QPointF point = transform.map(path.points[i]);
        box.setLeft(std::min(box.left(), point.x()));
        box.setRight(std::max(box.right(), point.x()));
        box.setTop(std::min(box.top(), point.y()));
        box.setBottom(std::max(box.bottom(), point.y()));
    }
    const qreal reach = pathWidth / 2 + antialiasMargin;
    return box.adjusted(-reach, -reach, reach, reach);
}

} // namespace

SiteMapLabelLayout::Marks SiteMapReplayPainter::reached(const SiteMapReplayMoment &moment,
                                                        const SiteMapLabelLayout::Marks &placed)
{
    SiteMapLabelLayout::Marks marks = placed;
    if (!moment.arrived)
        marks.arrived.reset();
    if (!moment.gone)
        marks.last.reset();
    return marks;
}

void SiteMapReplayPainter::draw(QPainter &painter, const SiteMapReplayMoment &moment,
                                const std::optional<SiteMapReplayMarks> &marks,
                                const SiteMapLabelLayout::Marks &placed,
                                const SiteMapTransform &transform)
{
    if (marks)
        SiteMapMarkPainter::draw(painter, *marks, reached(moment, placed), m_labels);
    if (moment.visitor) {
        painter.setBrush(SB::lilac);
        painter.setPen(QPen(SB::white, visitorRingWidth));
        painter.drawEllipse(transform.map(*moment.visitor), visitorDiameter / 2,
                            visitorDiameter / 2);
    }
}

QRectF SiteMapReplayPainter::bounds(const SiteMapReplayMoment &moment,
                                    const SiteMapLabelLayout::Marks &placed,
                                    const SiteMapTransform &transform)
{
    // One reach serves both marks, the larger of the two, so the box holds whichever of the shapes
    // is drawn.
    constexpr qreal markReach = std::max(markerDiameter / 2, pinnedMarkerReach) + antialiasMargin;
    const SiteMapLabelLayout::Marks shown = reached(moment, placed);
    QRectF box;
    for (const std::optional<SiteMapMark> &mark : {shown.arrived, shown.last}) {
        if (mark)
            box |= around(mark->centre, markReach) | mark->label;
    }
    if (moment.visitor) {
        // The pen is centred on the ellipse's outline, so half the ring's width lies outside the
        // dot's radius.
        box |= around(transform.map(*moment.visitor),
                      visitorDiameter / 2 + visitorRingWidth / 2 + antialiasMargin);
    }
    return box;
}

QRectF SiteMapReplayPainter::playedBetween(const ReplayTiming &timing,
                                           const SiteMapTransform &transform, double from,
                                           double to)
{
    return stretchOf(timing.visitor, transform, from, to)
           | stretchOf(timing.drone, transform, from, to);
}
