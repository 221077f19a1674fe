/*
 * Has the caller's painting done on an image, then lays that down at one opacity, so that
 * overlapping shapes fade as one instead of showing through each other. The image is kept between
 * calls and made anew only when its size or pixel ratio changes.
 */
#include "SiteMapScratch.h"

#include <QPainter>

void SiteMapScratch::draw(QPainter &painter, const QRectF &bounds, qreal opacity,
                          const std::function<void(QPainter &)> &paint)
{
    // Whole device pixels, so that the scratch is laid down one pixel to one.
    const QTransform toDevice = painter.deviceTransform();
    const QRect pixels = toDevice.mapRect(bounds).toAlignedRect();
    if (pixels.isEmpty())
        return;
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QPointF origin = toDevice.inverted().map(QPointF(pixels.topLeft()));
    if (m_image.size() != pixels.size() || m_image.devicePixelRatio() != dpr) {
        m_image = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(dpr);
    }
    // A reused image still holds the last drawing.
    m_image.fill(Qt::transparent);
    {
        QPainter scratch(&m_image);
        scratch.setRenderHint(QPainter::Antialiasing);
        // Lets `paint` use the caller's coordinates, though the image begins at `origin`.
        scratch.translate(-origin);
        paint(scratch);
    }
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(origin, m_image);
    painter.restore();
}
