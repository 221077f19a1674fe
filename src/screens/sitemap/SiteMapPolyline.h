#pragma once

#include <QPolygonF>
#include <QSizeF>

// The map's paths cut down to what its pixels can show, so that stroking them costs what the
// picture holds rather than what the points do: a record read from a file may bring any number
// of points, and a dashed trail of 100,000 zig-zag points held a frame for seconds.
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

} // namespace SiteMapPolyline
