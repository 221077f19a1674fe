#include "screens/sitemap/SiteMapLayers.h"

#include "design/Art.h"
#include "design/SB.h"
#include "screens/sitemap/SiteMapBackdropPainter.h"
#include "screens/sitemap/SiteMapMarkPainter.h"
#include "screens/sitemap/SiteMapStyle.h"
#include "screens/sitemap/SiteMapTrackPainter.h"
#include "screens/sitemap/SiteMapTransform.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Reuses the image while its size holds: a fresh one costs the time to fault in a few
// megabytes, more than painting them. It has alpha, which the cut corners need.
void prepare(QImage &image, QSize size, qreal devicePixelRatio)
{
    const QSize pixels = size * devicePixelRatio;
    if (image.size() != pixels) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    image.setDevicePixelRatio(devicePixelRatio);
}

// Clears what lies outside the rounded frame, leaving its antialiased edge: cheaper than
// clipping every shape to the curve, since only the four corners are touched.
void cutCorners(QPainter &painter, QSizeF size)
{
    QPainterPath outside;
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(QRectF(QPointF(), size));
    outside.addRoundedRect(QRectF(QPointF(), size), SiteMapStyle::cornerRadius,
                           SiteMapStyle::cornerRadius);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(outside, Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The squares the corners are cut in, in device pixels: cutting them again over the still
// layer's own cut would wear their rims away, so they are put back before each cut.
QList<QRect> corners(QSize pixels, qreal devicePixelRatio)
{
    const int side = int(std::ceil(SiteMapStyle::cornerRadius * devicePixelRatio)) + 1;
    const int right = pixels.width() - side;
    const int bottom = pixels.height() - side;
    return {QRect(0, 0, side, side), QRect(right, 0, side, side), QRect(0, bottom, side, side),
            QRect(right, bottom, side, side)};
}

} // namespace

const QImage &SiteMapLayers::base(const SiteMapScene &scene, QSize size, qreal devicePixelRatio)
{
    const SiteMapTransform transform(scene.backdrop.siteSize, size);
    const SiteMapLabelLayout &layout = m_placer.layout(scene, transform);
    // Painting the still layer again drops the base made from it.
    const QImage &stillLayer = still(scene.backdrop, layout.backdrop, size, devicePixelRatio);
    const SiteMapTracks &tracks = scene.tracks;
    if (stillLayer.isNull())
        return stillLayer;
    if (tracks.visitorPath.size() < 2 && tracks.dronePath.size() < 2 && !tracks.replayMarks
        && !scene.backdrop.labelsAbovePaths)
        return stillLayer;
    if (tracks == m_tracks && layout.marks == m_placedMarks && m_baseValid)
        return m_base;

    m_tracks = tracks;
    m_placedMarks = layout.marks;
    // While the still layer under it stays, the base differs from it only where the last paths,
    // marks and cut corners went: those are put back, rather than the whole layer copied.
    if (m_baseValid && m_base.size() == stillLayer.size()) {
        restore(stillLayer);
    } else {
        prepare(m_base, size, devicePixelRatio);
        QPainter copy(&m_base);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(0, 0, stillLayer);
    }
    m_baseValid = true;
    m_drawnPixels.clear();
    m_drawnBoxes = corners(m_base.size(), devicePixelRatio);
    if (transform.isValid()) {
        m_trackPainter.draw(m_base, tracks, transform);
        m_drawnPixels = m_trackPainter.inked();
        QPainter painter(&m_base);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto drawn = [&](const QRectF &box) {
            m_drawnBoxes.append(
                QRectF(box.topLeft() * devicePixelRatio, box.size() * devicePixelRatio)
                    .toAlignedRect());
        };
        if (scene.backdrop.labelsAbovePaths) {
            const SiteMapLabelLayout::Backdrop &placed = layout.backdrop;
            SiteMapBackdropPainter::drawLabels(painter, scene.backdrop, placed, m_labels);
            for (const QRectF &box : {placed.boundary, placed.buffer, placed.pad})
                drawn(box);
            for (const QRectF &box : placed.cameras)
                drawn(box);
        }
        // The marks go where the layout places them, clear of the labels and inside the map; a
        // replay under way adds them as they are reached.
        if (tracks.replayMarks && !tracks.timed) {
            SiteMapMarkPainter::draw(painter, *tracks.replayMarks, layout.marks, m_labels);
            for (const QRectF &box : SiteMapMarkPainter::reach(layout.marks))
                drawn(box);
        }
        cutCorners(painter, size);
    }
    return m_base;
}

void SiteMapLayers::restore(const QImage &stillLayer)
{
    Q_ASSERT(stillLayer.format() == m_base.format()
             && stillLayer.bytesPerLine() == m_base.bytesPerLine());
    auto *const to = reinterpret_cast<quint32 *>(m_base.bits());
    const auto *const from = reinterpret_cast<const quint32 *>(stillLayer.constBits());
    for (const quint32 at : m_drawnPixels)
        to[at] = from[at];
    const qsizetype stride = m_base.bytesPerLine() / qsizetype(sizeof(quint32));
    for (const QRect &box : std::as_const(m_drawnBoxes)) {
        const QRect rows = box & m_base.rect();
        for (int y = rows.top(); y <= rows.bottom(); ++y) {
            const qsizetype at = y * stride + rows.left();
            std::copy_n(from + at, rows.width(), to + at);
        }
    }
}

const QImage &SiteMapLayers::plan(const QString &name, QSizeF size, qreal devicePixelRatio)
{
    const QImage art = Art::image(name);
    const QSize pixels = (size * devicePixelRatio).toSize();
    if (art.isNull() || pixels.isEmpty()) {
        m_plan = QImage();
    } else if (name != m_planName || art.cacheKey() != m_planArtKey || m_plan.size() != pixels
               || m_plan.devicePixelRatio() != devicePixelRatio) {
        // Scaled once to the device pixels it covers, and laid on the navy frame under its
        // tint here, so that a still layer starts with one opaque copy of it.
        m_plan = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_plan.fill(SB::navy);
        QPainter painter(&m_plan);
        painter.drawImage(0, 0,
                          art.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        painter.fillRect(m_plan.rect(), SB::withOpacity(SB::navy, SiteMapStyle::planTintOpacity));
        painter.end();
        m_plan.setDevicePixelRatio(devicePixelRatio);
    }
    m_planName = name;
    m_planArtKey = art.cacheKey();
    return m_plan;
}

const QImage &SiteMapLayers::still(const SiteMapBackdrop &backdrop,
                                   const SiteMapLabelLayout::Backdrop &placed, QSize size,
                                   qreal devicePixelRatio)
{
    if (m_stillValid && size == m_size && devicePixelRatio == m_devicePixelRatio
        && backdrop == m_backdrop && placed == m_placedBackdrop) {
        return m_still;
    }
    m_backdrop = backdrop;
    m_placedBackdrop = placed;
    m_size = size;
    m_devicePixelRatio = devicePixelRatio;
    m_baseValid = false;
    m_stillValid = !size.isEmpty();
    if (!m_stillValid) {
        m_still = QImage();
        return m_still;
    }

    prepare(m_still, size, devicePixelRatio);
    QPainter painter(&m_still);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const SiteMapTransform transform(backdrop.siteSize, size);
    const QImage planImage =
        transform.isValid()
            ? plan(backdrop.planImage, transform.planRect().size(), devicePixelRatio)
            : QImage();
    // The navy frame shows only where the plan does not reach; without artwork the tint on
    // navy is navy again.
    const QPoint planAt = (transform.planRect().topLeft() * devicePixelRatio).toPoint();
    if (!QRect(planAt, planImage.size()).contains(QRect(QPoint(), m_still.size())))
        painter.fillRect(QRectF(QPointF(), size), SB::navy);
    if (!planImage.isNull())
        painter.drawImage(QPointF(planAt) / devicePixelRatio, planImage);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (backdrop.dimmed) {
        painter.fillRect(QRectF(QPointF(), size),
                         SB::withOpacity(SB::navy, SiteMapStyle::planDimmedOpacity));
    }

    painter.setRenderHint(QPainter::Antialiasing);
    if (transform.isValid())
        SiteMapBackdropPainter::draw(painter, backdrop, placed, transform, m_cones, m_labels);
    cutCorners(painter, size);
    return m_still;
}
