/*
 * Draws the replay's two marks from places already worked out by the label layout, taking only the
 * label texts from the scene's marks. draw() and reach() read the same placed marks, so a caller
 * can learn which boxes a drawing touches without painting it.
 */
#include "screens/sitemap/SiteMapMarkPainter.h"

#include "design/SB.h"
#include "screens/sitemap/SiteMapStyle.h"

#include <QLineF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>

using namespace SiteMapStyle;
using Anchor = SiteMapLabels::Anchor;

namespace {

// `direction` must have length 1 for the result to lie pinnedMarkerReach from the centre, as
// reach() assumes. setAngle() turns the ray about its start and keeps its length.
QPointF towards(QPointF centre, QPointF direction, qreal degrees)
{
    QLineF ray(centre, centre + direction * pinnedMarkerReach);
    ray.setAngle(ray.angle() + degrees);
    return ray.p2();
}

void drawMark(QPainter &painter, const SiteMapMark &mark, const QString &text,
              SiteMapLabelCache &labels)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(SB::lilac);
    if (mark.outward) {
        // All three corners lie on one circle around the centre; with a spread of 140 degrees they
        // sit at 0, 140 and -140, a narrow head with its tip outward.
        const QPolygonF head{towards(mark.centre, *mark.outward, 0),
                             towards(mark.centre, *mark.outward, pinnedMarkerSpread),
                             towards(mark.centre, *mark.outward, -pinnedMarkerSpread)};
        painter.drawPolygon(head);
    } else {
        painter.drawEllipse(mark.centre, markerDiameter / 2, markerDiameter / 2);
    }
    labels.draw(painter, text, mark.label.topLeft(), Anchor::topLeft, SB::lilac);
}

} // namespace

namespace SiteMapMarkPainter {

void draw(QPainter &painter, const SiteMapReplayMarks &marks,
          const SiteMapLabelLayout::Marks &placed, SiteMapLabelCache &labels)
{
    if (placed.arrived)
        drawMark(painter, *placed.arrived, marks.arrivedLabel, labels);
    if (placed.last)
        drawMark(painter, *placed.last, marks.lastLabel, labels);
}

QList<QRectF> reach(const SiteMapLabelLayout::Marks &placed)
{
    // The glyphs of a label and the antialiased rims of a mark stay within a few points of
    // their boxes.
    constexpr qreal margin = 4;
    // The larger of the two shapes serves for both: a dot of diameter 10 and a reach of 8 give 8 +
    // 4 = 12, a box 24 wide.
    const qreal glyph = std::max(markerDiameter / 2, pinnedMarkerReach) + margin;
    QList<QRectF> boxes;
    for (const std::optional<SiteMapMark> &mark : {placed.arrived, placed.last}) {
        if (!mark)
            continue;
        boxes.append(QRectF(mark->centre - QPointF(glyph, glyph), QSizeF(2 * glyph, 2 * glyph)));
        if (!mark->label.isEmpty())
            boxes.append(mark->label.adjusted(-margin, -margin, margin, margin));
    }
    return boxes;
}

} // namespace SiteMapMarkPainter
