/*
 * Maps a site's tracks through the map transform and paints them. The paths go first, the
 * visitor's below the drone's, each by way of one scratch; the replay marks and their labels
 * follow, so they lie on top. Because points are mapped before anything is measured, widths, gaps
 * and bounds are in the painter's units, not the scene's.
 */
#include "SiteMapTrackPainter.h"

#include "SB.h"
#include "SiteMapScratch.h"
#include "SiteMapStyle.h"

#include <QPainter>

using namespace SiteMapStyle;
using Anchor = SiteMapLabels::Anchor;

namespace {

QRectF bounds(const QPolygonF &line)
{
    // The bounding rectangle covers just the points, while the stroke reaches half its width to
    // either side. A path 4 wide would need a margin of 3: 2 for the half stroke and 1 to spare.
    // Without it the round caps and joins at the edge could be cut off.
    const qreal reach = pathWidth / 2 + 1;
    return line.boundingRect().adjusted(-reach, -reach, reach, reach);
}

// Each path is one stroke, so drawing it opaque and laying it down at its opacity gives the
// same picture as a translucent pen, at a fraction of the cost (see SiteMapScratch).
void drawPaths(QPainter &painter, const SiteMapTracks &tracks, const SiteMapTransform &transform)
{
    SiteMapScratch scratch;
    // One point makes no line, so a path that has just begun stays unseen until its second point.
    if (tracks.visitorPath.size() >= 2) {
        const QPolygonF line = transform.map(tracks.visitorPath);
        const qreal opacity = tracks.replaying ? visitorPathOpacityReplay : visitorPathOpacityLive;
        scratch.draw(painter, bounds(line), opacity, [&](QPainter &opaque) {
            opaque.setPen(QPen(SB::lilac, pathWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            opaque.drawPolyline(line);
        });
    }
    if (tracks.dronePath.size() >= 2) {
        const QPolygonF line = transform.map(tracks.dronePath);
        const qreal opacity = tracks.replaying ? dronePathOpacityReplay : dronePathOpacityLive;
        scratch.draw(painter, bounds(line), opacity, [&](QPainter &opaque) {
            // Qt measures dashes in line widths; the design gives them in points.
            QPen pen(SB::dTeal, pathWidth, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
            // On a pen 2 wide, a dash of 6 points is written as 3. Round caps add half a width at
            // each end, so dashes look longer and gaps shorter than the pattern says.
            pen.setDashPattern({dronePathDashOn / pathWidth, dronePathDashOff / pathWidth});
            opaque.setPen(pen);
            opaque.drawPolyline(line);
        });
    }
}

void drawReplayMarks(QPainter &painter, const SiteMapReplayMarks &marks,
                     const SiteMapTransform &transform, SiteMapLabelCache &labels)
{
    const QPointF arrived = transform.map(marks.arrived);
    const QPointF last = transform.map(marks.last);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SB::lilac);
    // drawEllipse takes radii, hence the halved diameter.
    painter.drawEllipse(arrived, markerDiameter / 2, markerDiameter / 2);
    painter.drawEllipse(last, markerDiameter / 2, markerDiameter / 2);
    labels.draw(painter, marks.arrivedLabel, arrived + QPointF(markerLabelGap, 0),
                Anchor::leftCentre, SB::lilac);
    labels.draw(painter, marks.lastLabel, last + QPointF(markerLabelGap, 0), Anchor::leftCentre,
                SB::lilac);
}

} // namespace

namespace SiteMapTrackPainter {

void draw(QPainter &painter, const SiteMapTracks &tracks, const SiteMapTransform &transform,
          SiteMapLabelCache &labels)
{
    drawPaths(painter, tracks, transform);
    // The marks depend on replayMarks alone, not on the replaying flag that picks the opacities.
    if (tracks.replayMarks)
        drawReplayMarks(painter, *tracks.replayMarks, transform, labels);
}

} // namespace SiteMapTrackPainter
