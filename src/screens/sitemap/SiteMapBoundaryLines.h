#pragma once

#include <QList>
#include <QRectF>

// The two lines of the boundary on the canvas: the boundary's dashed rectangle and, inside it,
// the buffer's. The painter draws them and the labels keep off them, so both take them from
// here.
namespace SiteMapBoundaryLines {

// The boundary rectangle inset on every side by the buffer, `scale` canvas points a metre. A
// buffer wider than half the box would turn it inside out, so it stops at the box's middle.
QRectF buffer(const QRectF &boundary, double bufferMetres, double scale);

// What the two lines cover, a box for each side of each, as wide as its stroke.
QList<QRectF> strokes(const QRectF &boundary, const QRectF &buffer);

} // namespace SiteMapBoundaryLines
