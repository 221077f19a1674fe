/*
 * Strokes the visitor's path and then the drone's into one layer, so the drone's lies on top where
 * they cross. draw() picks an opacity for each path and hands it to drawPath(), which rebuilds
 * that path's stored canvas line if its inputs have changed, strokes it and adds the inked pixels
 * to one list shared by both.
 */
#include "screens/sitemap/SiteMapTrackPainter.h"

#include "design/SB.h"
#include "screens/sitemap/SiteMapPolyline.h"
#include "screens/sitemap/SiteMapReplayStyle.h"
#include "screens/sitemap/SiteMapStyle.h"

using namespace SiteMapStyle;

void SiteMapTrackPainter::draw(QImage &layer, const SiteMapTracks &tracks,
                               const SiteMapTransform &transform)
{
    // appendInked() only adds, so without this the list would still hold the previous draw's
    // pixels.
    m_inked.clear();
    // `timed` wins over `replaying`. With only `replaying` set the visitor's path gets 0.85, with
    // neither 0.55.
    const auto opacity = [&](qreal replay, qreal ahead, qreal live) {
        return tracks.timed ? ahead : tracks.replaying ? replay : live;
    };
    if (tracks.visitorPath.size() >= 2) {
        drawPath(layer, m_visitor, tracks.visitorPath, transform,
                 opacity(visitorPathOpacityReplay, SiteMapReplayStyle::visitorPathOpacityAhead,
                         visitorPathOpacityLive),
                 visitorPen());
    }
    if (tracks.dronePath.size() >= 2) {
        drawPath(layer, m_drone, tracks.dronePath, transform,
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

void SiteMapTrackPainter::drawPath(QImage &layer, Path &path, const QList<P> &points,
                                   const SiteMapTransform &transform, qreal opacity,
                                   const QPen &pen)
{
    const qreal devicePixelRatio = layer.devicePixelRatio();
    // The stored transform starts empty and so differs from any given one: the first call builds
    // the line. Pen and opacity do not shape it and are not compared.
    if (points != path.points || path.transform != transform
        || devicePixelRatio != path.devicePixelRatio) {
        path.points = points;
        path.transform = transform;
        path.devicePixelRatio = devicePixelRatio;
        path.line = SiteMapPolyline::fitted(transform.map(points), transform.planRect().size(),
                                            devicePixelRatio);
    }
    m_stroker.stroke(layer, path.line, pen, opacity);
    // Has to follow its own stroke() directly, as the stroker reports only the latest one.
    m_stroker.appendInked(m_inked);
}
