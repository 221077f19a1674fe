#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

// Where the map's labels go, worked out from boxes alone so that it can be checked without
// painting. Each label in turn takes the first of its candidate boxes, in its order of
// preference, that overlaps neither an obstacle nor a label placed before it; the order of the
// labels is their precedence. Every box is first moved inside the map, so none is cut off.
namespace SiteMapPlacement {

// One box per label, in the labels' order; an empty box for a label without candidates. A
// label for which no candidate is free takes the one that overlaps least, so it still shows.
QList<QRectF> place(const QList<QList<QRectF>> &candidates, const QList<QRectF> &obstacles,
                    const QRectF &area);

// `box` moved the least distance that puts it inside `area` (against its top left edges when
// it is larger).
QRectF inside(QRectF box, const QRectF &area);

// `point` when it lies in `area`, otherwise the nearest point of the area's edge.
QPointF pin(QPointF point, const QRectF &area);

} // namespace SiteMapPlacement
