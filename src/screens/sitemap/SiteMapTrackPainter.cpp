#include "screens/sitemap/SiteMapTrackPainter.h"

#include "design/SB.h"
#include "screens/sitemap/SiteMapPolyline.h"
#include "screens/sitemap/SiteMapStyle.h"

#include <QPainter>

using namespace SiteMapStyle;
using Anchor = SiteMapLabels::Anchor;

namespace {

QRectF bounds(const QPolygonF &line)
{
    const qreal reach = pathWidth / 2 + 1;
    return line.boundingRect().adjusted(-reach, -reach, reach, reach);
}

void drawReplayMarks(QPainter &painter, const SiteMapReplayMarks &marks,
                     const SiteMapTransform &transform, SiteMapLabelCache &labels)
{
    const QPointF arrived = transform.map(marks.arrived);
    const QPointF last = transform.map(marks.last);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SB::lilac);
    painter.drawEllipse(arrived, markerDiameter / 2, markerDiameter / 2);
    painter.drawEllipse(last, markerDiameter / 2, markerDiameter / 2);
    labels.draw(painter, marks.arrivedLabel, arrived + QPointF(markerLabelGap, 0),
                Anchor::leftCentre, SB::lilac);
    labels.draw(painter, marks.lastLabel, last + QPointF(markerLabelGap, 0), Anchor::leftCentre,
                SB::lilac);
}

} // namespace

void SiteMapTrackPainter::draw(QPainter &painter, const SiteMapTracks &tracks,
                               const SiteMapTransform &transform, SiteMapLabelCache &labels)
{
    if (tracks.visitorPath.size() >= 2) {
        const QPen pen(SB::lilac, pathWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        drawPath(painter, m_visitor, tracks.visitorPath, transform,
                 tracks.replaying ? visitorPathOpacityReplay : visitorPathOpacityLive, pen);
    }
    if (tracks.dronePath.size() >= 2) {
        QPen pen(SB::dTeal, pathWidth, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
        // Qt measures dashes in line widths; the design gives them in points.
        pen.setDashPattern({dronePathDashOn / pathWidth, dronePathDashOff / pathWidth});
        drawPath(painter, m_drone, tracks.dronePath, transform,
                 tracks.replaying ? dronePathOpacityReplay : dronePathOpacityLive, pen);
    }
    if (tracks.replayMarks)
        drawReplayMarks(painter, *tracks.replayMarks, transform, labels);
}

// Each path is one stroke, so drawing it opaque and laying it down at its opacity gives the
// same picture as a translucent pen, at a fraction of the cost (see SiteMapScratch).
void SiteMapTrackPainter::drawPath(QPainter &painter, Path &path, const QList<P> &points,
                                   const SiteMapTransform &transform, qreal opacity,
                                   const QPen &opaquePen)
{
    const qreal devicePixelRatio = painter.device()->devicePixelRatioF();
    const bool unchanged = points == path.points && path.transform == transform
                           && devicePixelRatio == path.devicePixelRatio;
    if (!unchanged) {
        path.points = points;
        path.transform = transform;
        path.devicePixelRatio = devicePixelRatio;
        path.line = SiteMapPolyline::fitted(transform.map(points), transform.planRect().size(),
                                            devicePixelRatio);
    }
    if (unchanged && path.scratch.redraw(painter, bounds(path.line), opacity))
        return;
    path.scratch.draw(painter, bounds(path.line), opacity, [&](QPainter &opaque) {
        SiteMapPolyline::stroke(opaque, path.line, opaquePen);
    });
}
