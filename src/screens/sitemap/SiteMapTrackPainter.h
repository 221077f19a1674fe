#pragma once

#include "model/P.h"
#include "screens/sitemap/SiteMapScene.h"
#include "screens/sitemap/SiteMapStroker.h"
#include "screens/sitemap/SiteMapTransform.h"

#include <QImage>
#include <QList>
#include <QPen>
#include <QPolygonF>

#include <optional>
#include <vector>

// The visitor's and the drone's paths (the replay's marks are placed and drawn with the labels).
// Each path is mapped to the canvas and simplified to its pixels once for each transform and
// density. While a replay runs the paths are drawn faint, under what has been played of them.
class SiteMapTrackPainter {
public:
    // Strokes the paths into `layer`, an ARGB32 premultiplied image of the map's canvas.
    void draw(QImage &layer, const SiteMapTracks &tracks, const SiteMapTransform &transform);
    // The pixels the last draw() inked, by their offsets among the layer's pixels.
    const std::vector<quint32> &inked() const { return m_inked; }

    // The opaque pens of the two paths; each is laid down at its opacity.
    static QPen visitorPen();
    static QPen dronePen();

private:
    struct Path {
        QList<P> points; // what `line` was made from, in metres
        std::optional<SiteMapTransform> transform;
        qreal devicePixelRatio = 0;
        QPolygonF line; // on the canvas, simplified
    };

    void drawPath(QImage &layer, Path &path, const QList<P> &points,
                  const SiteMapTransform &transform, qreal opacity, const QPen &pen);

    SiteMapStroker m_stroker;
    std::vector<quint32> m_inked;

    Path m_visitor;
    Path m_drone;
};
