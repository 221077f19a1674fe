#pragma once

#include <QColor>
#include <QList>
#include <QPolygonF>
#include <QRectF>

class QPainter;

// Thin translucent shapes, filled in pieces small enough for Qt to blend on this thread.
//
// Qt 6.4 hands every translucent fill of 96 spans or more to its thread pool. A thin shape has
// a few spans per row, so for an outline the hand-off costs several times the blending itself,
// and many times on a busy machine. Pieces cut along whole device rows meet without seams.
// The painter may be translated and scaled but not rotated.
namespace SiteMapFills {

// The region between two nested rectangles (`inner` may be empty or equal to `outer`).
void frame(QPainter &painter, const QRectF &outer, const QRectF &inner, const QColor &color);

// Shapes that do not overlap one another, such as the dashes of an outline.
void pieces(QPainter &painter, const QList<QPolygonF> &shapes, Qt::FillRule rule,
            const QColor &color);

} // namespace SiteMapFills
