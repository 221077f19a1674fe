#include "screens/sitemap/SiteMapTrackPainter.h"

#include "design/SB.h"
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

// Each path is one stroke, so drawing it opaque and laying it down at its opacity gives the
// same picture as a translucent pen, at a fraction of the cost (see SiteMapScratch).
void drawPath(QPainter &painter, const QPolygonF &line, qreal opacity, const QPen &opaquePen,
              QPolygonF &lastLine, SiteMapScratch &scratch)
{
    if (line == lastLine && scratch.redraw(painter, bounds(line), opacity))
        return;
    lastLine = line;
    scratch.draw(painter, bounds(line), opacity, [&](QPainter &opaque) {
        opaque.setPen(opaquePen);
        opaque.drawPolyline(line);
    });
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
        drawVisitorPath(painter, transform.map(tracks.visitorPath),
                        tracks.replaying ? visitorPathOpacityReplay : visitorPathOpacityLive);
    }
    if (tracks.dronePath.size() >= 2) {
        drawDronePath(painter, transform.map(tracks.dronePath),
                      tracks.replaying ? dronePathOpacityReplay : dronePathOpacityLive);
    }
    if (tracks.replayMarks)
        drawReplayMarks(painter, *tracks.replayMarks, transform, labels);
}

void SiteMapTrackPainter::drawVisitorPath(QPainter &painter, const QPolygonF &line, qreal opacity)
{
    const QPen pen(SB::lilac, pathWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    drawPath(painter, line, opacity, pen, m_visitor.line, m_visitor.scratch);
}

void SiteMapTrackPainter::drawDronePath(QPainter &painter, const QPolygonF &line, qreal opacity)
{
    QPen pen(SB::dTeal, pathWidth, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
    // Qt measures dashes in line widths; the design gives them in points.
    pen.setDashPattern({dronePathDashOn / pathWidth, dronePathDashOff / pathWidth});
    drawPath(painter, line, opacity, pen, m_drone.line, m_drone.scratch);
}
