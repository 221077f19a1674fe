#pragma once

#include "screens/sitemap/SiteMapConeSprites.h"
#include "screens/sitemap/SiteMapLabelCache.h"
#include "screens/sitemap/SiteMapLabelLayout.h"
#include "screens/sitemap/SiteMapScene.h"
#include "screens/sitemap/SiteMapTransform.h"

class QPainter;

// The still parts of the map over the plan, in their order: the boundary with its buffer band
// and lines, the cameras with their fields of view, and the pad; their labels where `placed`
// puts them, unless the backdrop has its labels drawn over the paths.
namespace SiteMapBackdropPainter {

void draw(QPainter &painter, const SiteMapBackdrop &backdrop,
          const SiteMapLabelLayout::Backdrop &placed, const SiteMapTransform &transform,
          SiteMapConeSprites &cones, SiteMapLabelCache &labels);
// Only the labels, where `placed` puts them.
void drawLabels(QPainter &painter, const SiteMapBackdrop &backdrop,
                const SiteMapLabelLayout::Backdrop &placed, SiteMapLabelCache &labels);

} // namespace SiteMapBackdropPainter
