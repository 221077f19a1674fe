/*
 * Draws the named artwork into a rounded frame in plain pixels, and only at the end sets the ratio
 * that turns those pixels into points on the page.
 */
#include "report/ReportSnapshot.h"

#include "design/Art.h"
#include "design/SB.h"
#include "report/ReportStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace ReportSnapshot {

QImage image(const QString &artName, QSize sizePt)
{
    const qreal pixelsPerPoint = ReportStyle::dotsPerInch / ReportStyle::pointsPerInch;
    const QSize pixels = sizePt * pixelsPerPoint;
    QImage result(pixels, QImage::Format_RGB32);
    result.fill(SB::page);

    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The painter counts in pixels here, so the radius is scaled as well.
    const qreal radius = ReportStyle::snapshotRadius * pixelsPerPoint;
    frame.addRoundedRect(QRectF(result.rect()), radius, radius);
    painter.setClipPath(frame);

    const QImage art = Art::image(artName, pixels);
    if (art.isNull()) {
        painter.fillRect(result.rect(), SB::navy3);
    } else {
        const QImage filled =
            art.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // Half the overhang goes on each side: art scaled to 800 × 430 for a 700 × 430 frame is
        // read from x 50.
        const QPoint cut((filled.width() - pixels.width()) / 2,
                         (filled.height() - pixels.height()) / 2);
        painter.drawImage(QPoint(), filled, QRect(cut, pixels));
    }
    painter.end();
    result.setDevicePixelRatio(pixelsPerPoint);
    return result;
}

} // namespace ReportSnapshot
