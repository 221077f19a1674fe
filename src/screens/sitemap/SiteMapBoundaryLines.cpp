/*
 * Computes the buffer's rectangle inside the boundary and the boxes that the strokes of both
 * cover.
 */
#include "screens/sitemap/SiteMapBoundaryLines.h"

#include "screens/sitemap/SiteMapStyle.h"

#include <algorithm>
#include <cmath>

namespace {

// The four sides of `rect` stroked `width` wide, the corners (mitred or butt) included.
void addSides(QList<QRectF> &sides, const QRectF &rect, qreal width)
{
    const qreal half = width / 2;
    const QRectF outer = rect.adjusted(-half, -half, half, half);
    // Each side runs the full outer length, so neighbouring boxes overlap at the corners and leave
    // no gap.
    sides.append(QRectF(outer.left(), outer.top(), outer.width(), width));
    sides.append(QRectF(outer.left(), outer.bottom() - width, outer.width(), width));
    sides.append(QRectF(outer.left(), outer.top(), width, outer.height()));
    sides.append(QRectF(outer.right() - width, outer.top(), width, outer.height()));
}

} // namespace

namespace SiteMapBoundaryLines {

QRectF buffer(const QRectF &boundary, double bufferMetres, double scale)
{
    // In a box of 200 by 100, a buffer of 10 metres at 8 points a metre asks for 80 but gets 50,
    // which leaves no height.
    const qreal inset =
        std::clamp(bufferMetres * scale, 0.0, std::min(boundary.width(), boundary.height()) / 2);
    // A NaN passes through the clamp, so it is caught here.
    return std::isfinite(inset) ? boundary.adjusted(inset, inset, -inset, -inset) : boundary;
}

QList<QRectF> strokes(const QRectF &boundary, const QRectF &buffer)
{
    QList<QRectF> sides;
    sides.reserve(8);
    addSides(sides, boundary, SiteMapStyle::boundaryWidth);
    addSides(sides, buffer, SiteMapStyle::bufferLineWidth);
    return sides;
}

} // namespace SiteMapBoundaryLines
