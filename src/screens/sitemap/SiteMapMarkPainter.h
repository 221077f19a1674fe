#pragma once

#include "screens/sitemap/SiteMapLabelCache.h"
#include "screens/sitemap/SiteMapLabelLayout.h"
#include "screens/sitemap/SiteMapScene.h"

#include <QList>
#include <QRectF>

class QPainter;

// A replay's marks where the visitor arrived and was last seen, with their labels: a dot on
// the point, or, for a point beyond the map's edge, an arrowhead pinned to the edge pointing
// the way the visitor went.
namespace SiteMapMarkPainter {

void draw(QPainter &painter, const SiteMapReplayMarks &marks,
          const SiteMapLabelLayout::Marks &placed, SiteMapLabelCache &labels);

// Boxes that hold all draw() can touch for `placed`, in the painter's coordinates.
QList<QRectF> reach(const SiteMapLabelLayout::Marks &placed);

} // namespace SiteMapMarkPainter
