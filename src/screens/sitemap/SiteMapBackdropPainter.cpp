#include "screens/sitemap/SiteMapBackdropPainter.h"

#include "design/SB.h"
#include "screens/sitemap/SiteMapFills.h"
#include "screens/sitemap/SiteMapLabelCache.h"
#include "screens/sitemap/SiteMapStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace SiteMapStyle;
using Anchor = SiteMapLabels::Anchor;

namespace {

void drawBoundary(QPainter &painter, const SiteMapBackdrop &backdrop,
                  const SiteMapTransform &transform, SiteMapLabelCache &labels)
{
    const QRectF boundary = transform.map(*backdrop.boundary);
    // A buffer wider than half the box would turn the inner rectangle inside out.
    const qreal inset = std::clamp(backdrop.buffer * transform.scale(), 0.0,
                                   std::min(boundary.width(), boundary.height()) / 2);
    const QRectF buffer =
        std::isfinite(inset) ? boundary.adjusted(inset, inset, -inset, -inset) : boundary;

    // Band and lines are thin and translucent: filled through SiteMapFills, which keeps them
    // on this thread.
    SiteMapFills::frame(painter, boundary, buffer, SB::withOpacity(SB::lilac, bufferBandOpacity));

    QPainterPath outline;
    outline.addRect(boundary);
    QPainterPathStroker dasher;
    dasher.setWidth(boundaryWidth);
    dasher.setCapStyle(Qt::FlatCap);
    dasher.setJoinStyle(Qt::MiterJoin);
    // Qt measures dashes in line widths; the design gives them in points.
    dasher.setDashPattern(
        QList<qreal>{boundaryDashOn / boundaryWidth, boundaryDashOff / boundaryWidth});
    const QPainterPath dashes = dasher.createStroke(outline);
    SiteMapFills::pieces(painter, dashes.toSubpathPolygons(), dashes.fillRule(),
                         SB::withOpacity(SB::dTeal, boundaryOpacity));

    // A solid outline with mitred corners is the frame between the rectangle grown and shrunk
    // by half the line width.
    const qreal half = bufferLineWidth / 2;
    SiteMapFills::frame(painter, buffer.adjusted(-half, -half, half, half),
                        buffer.adjusted(half, half, -half, -half),
                        SB::withOpacity(SB::lilac, bufferLineOpacity));

    if (!backdrop.showLabels)
        return;
    labels.draw(painter, u"YOUR BOUNDARY"_s,
                boundary.topLeft() + QPointF(boundaryLabelInsetX, boundaryLabelInsetY),
                Anchor::topLeft, SB::dTeal);
    labels.draw(painter, backdrop.bufferLabel,
                boundary.bottomRight() - QPointF(boundaryLabelInsetX, boundaryLabelInsetY),
                Anchor::bottomRight, SB::lilac);
}

void drawCamera(QPainter &painter, const SiteMapCamera &camera, const SiteMapTransform &transform,
                SiteMapConeSprites &cones, SiteMapLabelCache &labels)
{
    cones.draw(painter, camera, transform);

    const QPointF c = transform.map(camera.pos);
    painter.setBrush(SB::navy);
    painter.setPen(QPen(camera.online ? SB::softBlue : SB::alert, cameraRingWidth));
    painter.drawEllipse(c, cameraDiameter / 2, cameraDiameter / 2);

    labels.draw(painter, camera.label, c - QPointF(0, cameraLabelRise), Anchor::bottomCentre,
                SB::dBody);
}

void drawPad(QPainter &painter, const SiteMapBackdrop &backdrop, const SiteMapTransform &transform,
             SiteMapLabelCache &labels)
{
    const QPointF p = transform.map(backdrop.pad);
    const qreal radius = padRadiusMetres * transform.scale();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(SB::dTeal, padWidth));
    painter.drawEllipse(p, radius, radius);
    if (backdrop.showLabels) {
        labels.draw(painter, u"PAD"_s, p + QPointF(0, radius + padLabelGap), Anchor::topCentre,
                    SB::dTeal);
    }
}

} // namespace

namespace SiteMapBackdropPainter {

void draw(QPainter &painter, const SiteMapBackdrop &backdrop, const SiteMapTransform &transform,
          SiteMapConeSprites &cones, SiteMapLabelCache &labels)
{
    if (backdrop.boundary)
        drawBoundary(painter, backdrop, transform, labels);
    for (const SiteMapCamera &camera : backdrop.cameras)
        drawCamera(painter, camera, transform, cones, labels);
    drawPad(painter, backdrop, transform, labels);
}

} // namespace SiteMapBackdropPainter
