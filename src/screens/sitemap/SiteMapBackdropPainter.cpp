/*
 * Paints the still parts of the map from back to front, at the label places worked out beforehand
 * and through the caller's cone and label caches. Labels take one of two routes: draw() paints
 * them along with their shapes, or, when labelsAbovePaths is set, leaves them out so that
 * drawLabels() can put them over the paths later. The helpers set the pen and brush they need and
 * do not restore them, so a new step must set its own.
 */
#include "screens/sitemap/SiteMapBackdropPainter.h"

#include "design/SB.h"
#include "screens/sitemap/SiteMapBoundaryLines.h"
#include "screens/sitemap/SiteMapFills.h"
#include "screens/sitemap/SiteMapLabelCache.h"
#include "screens/sitemap/SiteMapStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

using namespace SiteMapStyle;
using Anchor = SiteMapLabels::Anchor;

namespace {

// Without a boundary there is no buffer either, so both labels go together. showLabels is asked
// here and for the pad; the camera labels are drawn without asking it.
void drawBoundaryLabels(QPainter &painter, const SiteMapBackdrop &backdrop,
                        const SiteMapLabelLayout::Backdrop &placed, SiteMapLabelCache &labels)
{
    if (!backdrop.boundary || !backdrop.showLabels)
        return;
    labels.draw(painter, SiteMapLabels::boundaryText.toString(), placed.boundary.topLeft(),
                Anchor::topLeft, SB::dTeal);
    labels.draw(painter, backdrop.bufferLabel, placed.buffer.topLeft(), Anchor::topLeft, SB::lilac);
}

void drawPadLabel(QPainter &painter, const SiteMapBackdrop &backdrop, const QRectF &placedLabel,
                  SiteMapLabelCache &labels)
{
    if (backdrop.showLabels) {
        labels.draw(painter, SiteMapLabels::padText.toString(), placedLabel.topLeft(),
                    Anchor::topLeft, SB::dTeal);
    }
}

// Dereferences backdrop.boundary unchecked, so the caller has to make sure there is one, as draw()
// does.
void drawBoundary(QPainter &painter, const SiteMapBackdrop &backdrop,
                  const SiteMapLabelLayout::Backdrop &placed, const SiteMapTransform &transform,
                  SiteMapLabelCache &labels)
{
    const QRectF boundary = transform.map(*backdrop.boundary);
    const QRectF buffer =
        SiteMapBoundaryLines::buffer(boundary, backdrop.buffer, transform.scale());

    // Band and lines are thin and translucent: filled through SiteMapFills, which keeps them
    // on this thread.
    SiteMapFills::frame(painter, boundary, buffer, SB::withOpacity(SB::lilac, bufferBandOpacity));

    // The dashed line is turned into filled shapes instead of being stroked with a pen, so that it
    // too can go through SiteMapFills.
    QPainterPath outline;
    outline.addRect(boundary);
    QPainterPathStroker dasher;
    dasher.setWidth(boundaryWidth);
    // Flat caps keep each dash at its set length; square or round ones would add half the line
    // width at both ends and eat into the gaps.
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

    if (!backdrop.labelsAbovePaths)
        drawBoundaryLabels(painter, backdrop, placed, labels);
}

// A null `labels` means that the label is left for drawLabels(). The cone goes first so that the
// camera's dot lies on top of it.
void drawCamera(QPainter &painter, const SiteMapCamera &camera, const QRectF &placedLabel,
                const SiteMapTransform &transform, SiteMapConeSprites &cones,
                SiteMapLabelCache *labels)
{
    cones.draw(painter, camera, transform);

    const QPointF c = transform.map(camera.pos);
    painter.setBrush(SB::navy);
    painter.setPen(QPen(camera.online ? SB::softBlue : SB::alert, cameraRingWidth));
    // The pen is centred on the circle's edge, so the ring reaches half its width beyond the
    // diameter: 2 wide around 8 makes 10 across.
    painter.drawEllipse(c, cameraDiameter / 2, cameraDiameter / 2);

    if (labels)
        labels->draw(painter, camera.label, placedLabel.topLeft(), Anchor::topLeft, SB::dBody);
}

void drawPad(QPainter &painter, const SiteMapBackdrop &backdrop, const QRectF &placedLabel,
             const SiteMapTransform &transform, SiteMapLabelCache &labels)
{
    const QPointF p = transform.map(backdrop.pad);
    // The pad is sized in metres and grows with the map, while a camera's dot keeps its size on
    // the canvas.
    const qreal radius = padRadiusMetres * transform.scale();
    // Clears the brush drawCamera() leaves set, which would otherwise fill the pad.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(SB::dTeal, padWidth));
    painter.drawEllipse(p, radius, radius);
    if (!backdrop.labelsAbovePaths)
        drawPadLabel(painter, backdrop, placedLabel, labels);
}

} // namespace

namespace SiteMapBackdropPainter {

void draw(QPainter &painter, const SiteMapBackdrop &backdrop,
          const SiteMapLabelLayout::Backdrop &placed, const SiteMapTransform &transform,
          SiteMapConeSprites &cones, SiteMapLabelCache &labels)
{
    if (backdrop.boundary)
        drawBoundary(painter, backdrop, placed, transform, labels);
    for (qsizetype i = 0; i < backdrop.cameras.size(); ++i) {
        // Index i means the same camera in both lists. Should the layout hold fewer labels,
        // value() gives an empty rectangle at the origin instead of reading past the end.
        drawCamera(painter, backdrop.cameras[i], placed.cameras.value(i), transform, cones,
                   backdrop.labelsAbovePaths ? nullptr : &labels);
    }
    drawPad(painter, backdrop, placed.pad, transform, labels);
}

// Does not look at labelsAbovePaths itself: called for a backdrop without it, after draw(), it
// would paint the labels a second time.
void drawLabels(QPainter &painter, const SiteMapBackdrop &backdrop,
                const SiteMapLabelLayout::Backdrop &placed, SiteMapLabelCache &labels)
{
    drawBoundaryLabels(painter, backdrop, placed, labels);
    for (qsizetype i = 0; i < backdrop.cameras.size(); ++i) {
        labels.draw(painter, backdrop.cameras[i].label, placed.cameras.value(i).topLeft(),
                    Anchor::topLeft, SB::dBody);
    }
    drawPadLabel(painter, backdrop, placed.pad, labels);
}

} // namespace SiteMapBackdropPainter
