#pragma once

#include <QPolygonF>
#include <QSizeF>

class QPainter;
class QPen;

// The map's paths cut down to what its pixels can show, and stroked at a cost that follows the
// picture rather than the points. A record read from a file may bring any number of points,
// and Qt strokes a polyline as one outline whose rasterising grows far faster than the line:
// a dashed trail of 100,000 zig-zag points held a frame for seconds.
namespace SiteMapPolyline {

// `line` without the points that bend it by less than `tolerance`. Every point left out lies
// within about `tolerance` of the line through the points kept (at most √2 times it, past the
// end of a run), and the first and last points are always kept. One pass, however the points
// lie.
QPolygonF simplified(const QPolygonF &line, qreal tolerance);

// `line` as a canvas of `canvas` points at `devicePixelRatio` shows it: simplified to a tenth
// of a device pixel and, should it still hold more points or run longer than a frame can
// stroke, simplified more coarsely until it fits. What a frame spends on it is then bounded by
// the canvas, whatever the input.
QPolygonF fitted(const QPolygonF &line, QSizeF canvas, qreal devicePixelRatio);

// Strokes `line` (at least two points) with `pen` in pieces a few hundred device pixels long,
// cut at its points, the dash pattern running on from one piece into the next. With round caps
// and joins this is the stroke of the whole line: the caps of the two pieces that meet at a cut
// make the join.
void stroke(QPainter &painter, const QPolygonF &line, const QPen &pen);

} // namespace SiteMapPolyline
