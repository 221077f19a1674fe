#include "screens/sitemap/SiteMapTrackPainter.h"

#include "design/SB.h"
#include "screens/sitemap/SiteMapPolyline.h"
#include "screens/sitemap/SiteMapReplayStyle.h"
#include "screens/sitemap/SiteMapStyle.h"

#include <QPainter>

using namespace SiteMapStyle;

namespace {

QRectF bounds(const QPolygonF &line)
{
    const qreal reach = pathWidth / 2 + 1;
    return line.boundingRect().adjusted(-reach, -reach, reach, reach);
}

} // namespace

void SiteMapTrackPainter::draw(QPainter &painter, const SiteMapTracks &tracks,
                               const SiteMapTransform &transform)
{
    const auto opacity = [&](qreal replay, qreal ahead, qreal live) {
        return tracks.timed ? ahead : tracks.replaying ? replay : live;
    };
    if (tracks.visitorPath.size() >= 2) {
        drawPath(painter, m_visitor, tracks.visitorPath, transform,
                 opacity(visitorPathOpacityReplay, SiteMapReplayStyle::visitorPathOpacityAhead,
                         visitorPathOpacityLive),
                 visitorPen());
    }
    if (tracks.dronePath.size() >= 2) {
        drawPath(painter, m_drone, tracks.dronePath, transform,
                 opacity(dronePathOpacityReplay, SiteMapReplayStyle::dronePathOpacityAhead,
                         dronePathOpacityLive),
                 dronePen());
    }
}

QPen SiteMapTrackPainter::visitorPen()
{
    return QPen(SB::lilac, pathWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPen SiteMapTrackPainter::dronePen()
{
    QPen pen(SB::dTeal, pathWidth, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
    // Qt measures dashes in line widths; the design gives them in points.
    pen.setDashPattern({dronePathDashOn / pathWidth, dronePathDashOff / pathWidth});
    return pen;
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
