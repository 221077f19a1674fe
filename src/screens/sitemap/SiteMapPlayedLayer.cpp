#include "screens/sitemap/SiteMapPlayedLayer.h"

#include "screens/sitemap/SiteMapPolyline.h"
#include "screens/sitemap/SiteMapStyle.h"
#include "screens/sitemap/SiteMapTrackPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// How far beyond its line a stroke can touch pixels: half its width and the antialiasing.
constexpr qreal strokeReach = SiteMapStyle::pathWidth / 2 + 1;

// One dash and gap of a dashed pen, in points; 0 for a solid one.
qreal dashPeriod(const QPen &pen)
{
    if (pen.style() == Qt::SolidLine)
        return 0;
    qreal period = 0;
    for (const qreal length : pen.dashPattern())
        period += length;
    return period * pen.widthF();
}

qreal distance(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// The moment of each point of `line`, a simplification of `mapped`: simplifying keeps some of
// the points as they were, in their order, and drops the rest.
QList<double> secondsOfKept(const QPolygonF &line, const QPolygonF &mapped,
                            const QList<double> &seconds)
{
    const qsizetype count = std::min(mapped.size(), seconds.size());
    QList<double> kept;
    kept.reserve(line.size());
    qsizetype from = 0;
    for (const QPointF &point : line) {
        qsizetype at = from;
        while (at + 1 < count && mapped[at] != point)
            ++at;
        kept.append(count == 0 ? 0 : seconds[std::min(at, count - 1)]);
        from = at + 1;
    }
    return kept;
}

QImage clearImage(QSize pixels, qreal devicePixelRatio)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    return image;
}

bool nearACorner(QSizeF canvas, const QRectF &box)
{
    const qreal r = SiteMapStyle::cornerRadius;
    const qreal right = canvas.width() - r;
    const qreal bottom = canvas.height() - r;
    for (const QPointF at :
         {QPointF(0, 0), QPointF(right, 0), QPointF(0, bottom), QPointF(right, bottom)}) {
        if (box.intersects(QRectF(at, QSizeF(r, r))))
            return true;
    }
    return false;
}

} // namespace

const QImage &SiteMapPlayedLayer::image(const QImage &base, const ReplayTiming &timing,
                                        const SiteMapTransform &transform, double second)
{
    const bool kept = !m_image.isNull() && base.cacheKey() == m_baseKey && m_transform == transform
                      && second >= m_second && timing.visitor == m_visitor.timed
                      && timing.drone == m_drone.timed;
    if (!kept)
        rebuild(base, timing, transform);
    else if (second == m_second)
        return m_image;
    const QRectF drawn = advance(m_visitor, second, SiteMapTrackPainter::visitorPen())
                         | advance(m_drone, second, SiteMapTrackPainter::dronePen());
    m_second = second;
    compose(drawn);
    return m_image;
}

void SiteMapPlayedLayer::rebuild(const QImage &base, const ReplayTiming &timing,
                                 const SiteMapTransform &transform)
{
    m_baseKey = base.cacheKey();
    m_transform = transform;
    m_base = base;
    m_image = m_base.copy();
    prepare(m_visitor, timing.visitor, transform);
    prepare(m_drone, timing.drone, transform);
}

void SiteMapPlayedLayer::prepare(Path &path, const TimedPath &timed,
                                 const SiteMapTransform &transform)
{
    const qreal devicePixelRatio = m_base.devicePixelRatio();
    const QPolygonF mapped = transform.map(timed.points);
    path.timed = timed;
    path.line = SiteMapPolyline::fitted(mapped, transform.planRect().size(), devicePixelRatio);
    path.seconds = secondsOfKept(path.line, mapped, timed.seconds);
    path.along.clear();
    path.along.reserve(path.line.size());
    for (qsizetype i = 0; i < path.line.size(); ++i)
        path.along.append(i == 0 ? 0
                                 : path.along.last() + distance(path.line[i - 1], path.line[i]));
    path.strokes = clearImage(m_base.size(), devicePixelRatio);
    path.reached = 0;
    path.tip = QPointF();
    path.tipAlong = 0;
}

QRectF SiteMapPlayedLayer::advance(Path &path, double second, const QPen &pen)
{
    const qsizetype count = path.line.size();
    if (count < 2)
        return {};
    const auto begin = path.seconds.cbegin();
    const qsizetype passed = std::upper_bound(begin, path.seconds.cend(), second) - begin;
    if (passed == 0)
        return {};

    // The stretch ends where the path is at `second`, which lies near the simplified line
    // between the last point passed and the next; how far along it is that of its foot there.
    qsizetype reached = passed;
    QPointF end = path.line[count - 1];
    qreal endAlong = path.along[count - 1];
    if (passed < count) {
        const QPointF a = path.line[passed - 1];
        const QPointF ab = path.line[passed] - a;
        end = m_transform->map(path.timed.positionAt(second).value_or(P{}));
        const QPointF at = end - a;
        const qreal length = path.along[passed] - path.along[passed - 1];
        const qreal foot = length > 0 ? (at.x() * ab.x() + at.y() * ab.y()) / length : 0;
        endAlong = path.along[passed - 1] + std::clamp(foot, 0.0, length);

        // A dashed stretch ends on a whole dash and gap: a cut inside a dash would give it a
        // second cap there, longer than the dashes of one stroke. The rest, shorter than one
        // dash and gap, lies under the drone's halo and is drawn with the next stretch.
        const qreal period = dashPeriod(pen);
        if (period > 0) {
            endAlong = std::floor(endAlong / period) * period;
            if (path.reached > 0 && endAlong <= path.tipAlong)
                return {};
            const auto alongBegin = path.along.cbegin();
            reached = std::upper_bound(alongBegin, alongBegin + passed, endAlong) - alongBegin;
            const qsizetype from = reached - 1;
            const qreal span = path.along[from + 1] - path.along[from];
            const qreal share = span > 0 ? (endAlong - path.along[from]) / span : 0;
            end = path.line[from] + (path.line[from + 1] - path.line[from]) * share;
        }
    }

    QPolygonF stretch{path.reached == 0 ? path.line[0] : path.tip};
    const qreal stretchAlong = path.reached == 0 ? 0 : path.tipAlong;
    for (qsizetype i = std::max<qsizetype>(path.reached, 1); i < reached; ++i)
        stretch.append(path.line[i]);
    if (reached < count)
        stretch.append(end);
    path.reached = reached;
    path.tip = end;
    path.tipAlong = endAlong;
    if (stretch.size() < 2 || (stretch.size() == 2 && stretch[0] == stretch[1]))
        return {};

    QPen stretchPen = pen;
    // Qt measures the dash offset in line widths.
    if (pen.style() != Qt::SolidLine)
        stretchPen.setDashOffset(pen.dashOffset() + stretchAlong / pen.widthF());
    m_stroker.stroke(path.strokes, stretch, stretchPen, 1, SiteMapStroker::Meeting::joined);
    return stretch.boundingRect().adjusted(-strokeReach, -strokeReach, strokeReach, strokeReach);
}

void SiteMapPlayedLayer::compose(const QRectF &box)
{
    if (box.isNull())
        return;
    const qreal devicePixelRatio = m_image.devicePixelRatio();
    const QRect pixels =
        QRectF(box.topLeft() * devicePixelRatio, box.size() * devicePixelRatio).toAlignedRect()
        & m_image.rect();
    if (pixels.isEmpty())
        return;
    const QPointF at = QPointF(pixels.topLeft()) / devicePixelRatio;
    QPainter painter(&m_image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(at, m_base, pixels);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(SiteMapStyle::visitorPathOpacityReplay);
    painter.drawImage(at, m_visitor.strokes, pixels);
    painter.setOpacity(SiteMapStyle::dronePathOpacityReplay);
    painter.drawImage(at, m_drone.strokes, pixels);

    // The base comes with its corners cut; a path that runs into one is cut again there.
    const QSizeF canvas = QSizeF(m_image.size()) / devicePixelRatio;
    const QRectF area(at, QSizeF(pixels.size()) / devicePixelRatio);
    if (!nearACorner(canvas, area))
        return;
    QPainterPath outside;
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(QRectF(QPointF(), canvas));
    outside.addRoundedRect(QRectF(QPointF(), canvas), SiteMapStyle::cornerRadius,
                           SiteMapStyle::cornerRadius);
    painter.setOpacity(1);
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(outside, Qt::black);
}
