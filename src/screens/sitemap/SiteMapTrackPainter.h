#pragma once

#include "model/P.h"
#include "screens/sitemap/SiteMapScene.h"
#include "screens/sitemap/SiteMapScratch.h"
#include "screens/sitemap/SiteMapTransform.h"

#include <QList>
#include <QPen>
#include <QPolygonF>

#include <optional>

class QPainter;

// The visitor's and the drone's paths (the replay's marks are placed and drawn with the labels).
// Each path is mapped to the canvas and simplified to its pixels once for each transform and
// density, and kept as it was last painted, so that the layer under it can change (the camera
// that sees the visitor, the buffer) without stroking the paths again. While a replay runs the
// paths are drawn faint, under what has been played of them.
class SiteMapTrackPainter {
public:
    void draw(QPainter &painter, const SiteMapTracks &tracks, const SiteMapTransform &transform);

    // The opaque pens of the two paths; each is laid down at its opacity.
    static QPen visitorPen();
    static QPen dronePen();

private:
    struct Path {
        QList<P> points; // what `line` was made from, in metres
        std::optional<SiteMapTransform> transform;
        qreal devicePixelRatio = 0;
        QPolygonF line; // on the canvas, as last painted
        SiteMapScratch scratch;
    };

    static void drawPath(QPainter &painter, Path &path, const QList<P> &points,
                         const SiteMapTransform &transform, qreal opacity, const QPen &opaquePen);

    Path m_visitor;
    Path m_drone;
};
