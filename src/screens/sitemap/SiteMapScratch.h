#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

#include <functional>

class QPainter;

// Draws a translucent shape by painting it opaque into a scratch image and laying that down at
// the shape's opacity. Qt 6.4 hands a translucent fill of more than about a hundred spans (a
// span per row, or a few, for thin shapes) to its thread pool, and for lines, paths and rings
// that hand-off costs several times the fill; opaque fills and image blits stay on this thread.
// The picture is the same as drawing in the translucent colour, since one fill covers each
// pixel once. The painter may be translated but not scaled or rotated.
class SiteMapScratch {
public:
    // `paint` draws in opaque colours, in the painter's coordinates, within `bounds`.
    void draw(QPainter &painter, const QRectF &bounds, qreal opacity,
              const std::function<void(QPainter &)> &paint);
    // Lays down again what the last draw() painted, if that covered the same device pixels;
    // returns false, having drawn nothing, if it did not.
    bool redraw(QPainter &painter, const QRectF &bounds, qreal opacity);

private:
    void layDown(QPainter &painter, qreal opacity) const;

    QImage m_image;
    QRect m_pixels; // what the image covers, in device pixels
};
