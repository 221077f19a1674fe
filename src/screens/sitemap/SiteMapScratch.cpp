/*
 * Keeps one image and the device rectangle it covers between calls: draw() fills them and redraw()
 * reuses them. redraw() compares place and pixel ratio but not content, so a changed shape or
 * colour needs draw() again. Opacity is applied only on laying down, so it may differ each time.
 */
#include "screens/sitemap/SiteMapScratch.h"

#include <QPainter>

namespace {

// Whole device pixels, so that the scratch is laid down one pixel to one.
QRect devicePixels(const QPainter &painter, const QRectF &bounds)
{
    return painter.deviceTransform().mapRect(bounds).toAlignedRect();
}

} // namespace

void SiteMapScratch::draw(QPainter &painter, const QRectF &bounds, qreal opacity,
                          const std::function<void(QPainter &)> &paint)
{
    m_pixels = devicePixels(painter, bounds);
    if (m_pixels.isEmpty())
        return;
    const qreal dpr = painter.device()->devicePixelRatioF();
    if (m_image.size() != m_pixels.size() || m_image.devicePixelRatio() != dpr) {
        m_image = QImage(m_pixels.size(), QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(dpr);
    }
    m_image.fill(Qt::transparent);
    {
        QPainter scratch(&m_image);
        scratch.setRenderHint(QPainter::Antialiasing);
        // Lets `paint` use the painter's own coordinates. At a ratio of 2 without translation, a
        // corner at device pixel (40, 20) is the point (20, 10), which lands on the image's first
        // pixel.
        scratch.translate(-painter.deviceTransform().inverted().map(QPointF(m_pixels.topLeft())));
        paint(scratch);
    }
    layDown(painter, opacity);
}

bool SiteMapScratch::redraw(QPainter &painter, const QRectF &bounds, qreal opacity)
{
    if (m_image.isNull() || m_image.devicePixelRatio() != painter.device()->devicePixelRatioF()
        || devicePixels(painter, bounds) != m_pixels) {
        return false;
    }
    layDown(painter, opacity);
    return true;
}

void SiteMapScratch::layDown(QPainter &painter, qreal opacity) const
{
    // An empty draw() leaves the earlier image in place, and a redraw() that follows must not lay
    // it down.
    if (m_pixels.isEmpty())
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(painter.deviceTransform().inverted().map(QPointF(m_pixels.topLeft())),
                      m_image);
    painter.restore();
}
