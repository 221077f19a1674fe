#pragma once

#include "screens/sitemap/SiteMapLabelCache.h"
#include "screens/sitemap/SiteMapScene.h"
#include "screens/sitemap/SiteMapScratch.h"
#include "screens/sitemap/SiteMapTransform.h"

#include <QPolygonF>

class QPainter;

// The visitor's and the drone's paths, and in a replay the visitor's first and last points.
// Each path is kept as it was last painted, so that the layer under it can change (the camera
// that sees the visitor, the buffer) without stroking the paths again.
class SiteMapTrackPainter {
public:
    void draw(QPainter &painter, const SiteMapTracks &tracks, const SiteMapTransform &transform,
              SiteMapLabelCache &labels);

private:
    struct Path {
        QPolygonF line; // on the canvas, as last painted
        SiteMapScratch scratch;
    };

    void drawVisitorPath(QPainter &painter, const QPolygonF &line, qreal opacity);
    void drawDronePath(QPainter &painter, const QPolygonF &line, qreal opacity);

    Path m_visitor;
    Path m_drone;
};
