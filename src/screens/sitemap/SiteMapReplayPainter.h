#pragma once

#include "model/ReplayTiming.h"
#include "screens/sitemap/SiteMapLabelCache.h"
#include "screens/sitemap/SiteMapLabelLayout.h"
#include "screens/sitemap/SiteMapReplayMoment.h"
#include "screens/sitemap/SiteMapScene.h"
#include "screens/sitemap/SiteMapTransform.h"

#include <QRectF>

#include <optional>

class QPainter;

// What a replay under way draws over its played paths, under the drone: the visitor's marks
// once they have been reached, where the label layout places them, and the visitor's dot
// while they are on the grounds.
class SiteMapReplayPainter {
public:
    void draw(QPainter &painter, const SiteMapReplayMoment &moment,
              const std::optional<SiteMapReplayMarks> &marks,
              const SiteMapLabelLayout::Marks &placed, const SiteMapTransform &transform);
    // A box around everything draw() can paint, labels included.
    static QRectF bounds(const SiteMapReplayMoment &moment, const SiteMapLabelLayout::Marks &placed,
                         const SiteMapTransform &transform);

    // A box around the stretches of both paths played after `from` up to `to`.
    static QRectF playedBetween(const ReplayTiming &timing, const SiteMapTransform &transform,
                                double from, double to);

private:
    // The marks of `placed` that `moment` has reached.
    static SiteMapLabelLayout::Marks reached(const SiteMapReplayMoment &moment,
                                             const SiteMapLabelLayout::Marks &placed);

    SiteMapLabelCache m_labels;
};
