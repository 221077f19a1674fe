#pragma once

#include "screens/sitemap/SiteMapLabelCache.h"
#include "screens/sitemap/SiteMapLabelLayout.h"
#include "screens/sitemap/SiteMapScene.h"
#include "screens/sitemap/SiteMapScratch.h"
#include "screens/sitemap/SiteMapTransform.h"

#include <QImage>
#include <QPointF>
#include <QRegion>

class QPainter;

// The parts of the map drawn afresh in every frame, over its layers: the live visitor (with
// the follow ring and the sight line while the drone is up, the pulse, the dot and the label)
// and the drone with its altitude, faded while its place is only the last one known. `t` is
// seconds on any monotonic clock; only its phase within the pulse and the rotor wobble shows.
// The labels go where the scene's label layout puts them.
//
// Translucent fills are dear (see SiteMapScratch): the halo, which never changes, is kept as a
// sprite, and the pulse and the faded glyph go through scratch images.
class SiteMapLivePainter {
public:
    void draw(QPainter &painter, const SiteMapScene &scene, const SiteMapTransform &transform,
              double t);
    // The drone glyph at `point`, its nose along `heading` (degrees from +x towards +y).
    void drawDrone(QPainter &painter, QPointF point, double heading, bool flying, double t);

    // Where the parts that move with time alone (the pulse, the rotors) can reach, on the
    // canvas.
    static QRegion animatedRegion(const SiteMapScene &scene, const SiteMapTransform &transform);
    // A box around everything draw() can paint, labels included.
    QRectF bounds(const SiteMapScene &scene, const SiteMapTransform &transform);
    // Where the scene's labels go, the ones this painter draws and those of the layers.
    const SiteMapLabelLayout &layout(const SiteMapScene &scene, const SiteMapTransform &transform);

private:
    void drawVisitor(QPainter &painter, const SiteMapScene &scene,
                     const SiteMapTransform &transform, double t);
    void drawPulse(QPainter &painter, QPointF centre, double t);
    const QImage &halo(bool flying, qreal devicePixelRatio);

    QImage m_flyingHalo;
    QImage m_dockedHalo;
    SiteMapScratch m_pulse;
    SiteMapScratch m_fadedGlyph;
    SiteMapLabelCache m_labels;
    SiteMapLabelPlacer m_placer;
};
