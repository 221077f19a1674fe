#pragma once

#include "screens/sitemap/SiteMapConeSprites.h"
#include "screens/sitemap/SiteMapLabelCache.h"
#include "screens/sitemap/SiteMapLabelLayout.h"
#include "screens/sitemap/SiteMapScene.h"
#include "screens/sitemap/SiteMapTrackPainter.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <vector>

// Everything on the map but the live visitor and the drone, kept as images at the density of
// the device it is shown on, so that an ordinary frame costs one blit:
//
//   plan   the artwork scaled smoothly to the plan's device pixels, on navy under its tint;
//          made again only for a new size or a new picture
//   still  the navy frame with its rounded corners, the plan under its tint, the boundary and
//          buffer, the cameras and the pad; painted again when any of them, a place of their
//          labels, the size or the density changes
//   base   the still layer with the paths and the replay's marks over it; painted again when
//          either changes (a trail gains a point, a mark's label moves), the still layer put
//          back only where the last paths and marks lay
class SiteMapLayers {
public:
    const QImage &base(const SiteMapScene &scene, QSize size, qreal devicePixelRatio);

private:
    const QImage &plan(const QString &name, QSizeF size, qreal devicePixelRatio);
    void restore(const QImage &stillLayer);
    const QImage &still(const SiteMapBackdrop &backdrop,
                         const SiteMapLabelLayout::Backdrop &placed, QSize size,
                         qreal devicePixelRatio);

    QString m_planName;
    qint64 m_planArtKey = 0;
    QImage m_plan;

    SiteMapConeSprites m_cones;
    SiteMapLabelCache m_labels;
    SiteMapLabelPlacer m_placer;
    SiteMapBackdrop m_backdrop;
    SiteMapLabelLayout::Backdrop m_placedBackdrop;
    QSize m_size;
    qreal m_devicePixelRatio = 0;
    QImage m_still;
    bool m_stillValid = false;

    SiteMapTrackPainter m_trackPainter;
    SiteMapTracks m_tracks;
    SiteMapLabelLayout::Marks m_placedMarks;
    QImage m_base;
    bool m_baseValid = false;
    // What the paths, marks and corner cuts last changed on the base, in device pixels.
    std::vector<quint32> m_drawnPixels;
    QList<QRect> m_drawnBoxes;
};
