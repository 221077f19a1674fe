#pragma once

#include "model/Geometry.h"
#include "model/P.h"

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

// Site metres to canvas points: the plan scaled uniformly to fit the canvas and centred in it,
// with y pointing down the canvas.
class SiteMapTransform {
public:
    SiteMapTransform(P siteSize, QSizeF canvas);

    // False for a site without an area (or one that is not a finite size): nothing on it can
    // be placed, and the map shows its background alone.
    bool isValid() const { return m_valid; }
    // Canvas points per metre.
    double scale() const { return m_scale; }

    QPointF map(P point) const;
    QRectF map(const Geometry::Box &box) const;
    QPolygonF map(const QList<P> &points) const;
    // The whole plan on the canvas.
    QRectF planRect() const;

    friend bool operator==(const SiteMapTransform &, const SiteMapTransform &) = default;

private:
    bool m_valid = false;
    double m_scale = 0;
    double m_offsetX = 0;
    double m_offsetY = 0;
    P m_siteSize;
};
