/*
 * Works out one scale and two offsets in the constructor; every mapping, the plan's rectangle
 * included, then goes through map(P) with them.
 */
#include "screens/sitemap/SiteMapTransform.h"

#include <algorithm>
#include <cmath>

SiteMapTransform::SiteMapTransform(P siteSize, QSizeF canvas)
    : m_valid(std::isfinite(siteSize.x) && std::isfinite(siteSize.y) && siteSize.x > 0
              && siteSize.y > 0)
    , m_siteSize(siteSize)
{
    // Scale and offsets stay 0, so finite points all land on the canvas's origin.
    if (!m_valid)
        return;
    // The smaller ratio fits both sides: a 100 by 50 m site on a 400 by 300 canvas gets 4, not 6,
    // with offsets 0 and 50.
    m_scale = std::min(canvas.width() / siteSize.x, canvas.height() / siteSize.y);
    m_offsetX = (canvas.width() - siteSize.x * m_scale) / 2;
    m_offsetY = (canvas.height() - siteSize.y * m_scale) / 2;
}

QPointF SiteMapTransform::map(P point) const
{
    return {m_offsetX + point.x * m_scale, m_offsetY + point.y * m_scale};
}

QRectF SiteMapTransform::map(const Geometry::Box &box) const
{
    return QRectF(map(P{box.minX, box.minY}), map(P{box.maxX, box.maxY}));
}

QPolygonF SiteMapTransform::map(const QList<P> &points) const
{
    QPolygonF mapped;
    mapped.reserve(points.size());
    for (const P &point : points)
        mapped.append(map(point));
    return mapped;
}

QRectF SiteMapTransform::planRect() const
{
    return map(Geometry::Box{0, 0, m_siteSize.x, m_siteSize.y});
}
