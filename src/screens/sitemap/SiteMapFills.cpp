#include "screens/sitemap/SiteMapFills.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Under Qt's threshold of 96 with room to spare: an antialiased edge can add a span or two.
constexpr int spanBudget = 64;
// A row across the frame crosses up to four edges, each with its partly covered pixels.
constexpr int frameSpansPerRow = 6;
constexpr int shapeSpansPerRow = 3;

} // namespace

namespace SiteMapFills {

void frame(QPainter &painter, const QRectF &outer, const QRectF &inner, const QColor &color)
{
    if (outer.isEmpty())
        return;
    const QTransform toDevice = painter.deviceTransform();
    const QTransform fromDevice = toDevice.inverted();
    const QRectF device = toDevice.mapRect(outer);
    const int rows = spanBudget / frameSpansPerRow;
    for (int top = int(std::floor(device.top())); top < device.bottom(); top += rows) {
        const QRectF band = fromDevice.mapRect(QRectF(device.left(), top, device.width(), rows));
        const QRectF hole = inner & band;
        QPainterPath piece;
        piece.setFillRule(Qt::OddEvenFill);
        piece.addRect(outer & band);
        if (!hole.isEmpty())
            piece.addRect(hole);
        painter.fillPath(piece, color);
    }
}

void pieces(QPainter &painter, const QList<QPolygonF> &shapes, Qt::FillRule rule,
            const QColor &color)
{
    const QTransform toDevice = painter.deviceTransform();
    QPainterPath batch;
    batch.setFillRule(rule);
    int spans = 0;
    for (const QPolygonF &shape : shapes) {
        const int rows = int(std::ceil(toDevice.mapRect(shape.boundingRect()).height())) + 1;
        if (spans > 0 && spans + rows * shapeSpansPerRow > spanBudget) {
            painter.fillPath(batch, color);
            batch.clear();
            spans = 0;
        }
        batch.addPolygon(shape);
        batch.closeSubpath();
        spans += rows * shapeSpansPerRow;
    }
    if (spans > 0)
        painter.fillPath(batch, color);
}

} // namespace SiteMapFills
