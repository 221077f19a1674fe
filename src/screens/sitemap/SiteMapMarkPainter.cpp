#include "screens/sitemap/SiteMapMarkPainter.h"

#include "design/SB.h"
#include "screens/sitemap/SiteMapStyle.h"

#include <QLineF>
#include <QPainter>
#include <QPolygonF>

using namespace SiteMapStyle;
using Anchor = SiteMapLabels::Anchor;

namespace {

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

} // namespace SiteMapMarkPainter
