#pragma once

#include "SiteMapLabelCache.h"
#include "SiteMapScene.h"
#include "SiteMapTransform.h"

class QPainter;

// The visitor's and the drone's paths, and in a replay the visitor's first and last points.
namespace SiteMapTrackPainter {

void draw(QPainter &painter, const SiteMapTracks &tracks, const SiteMapTransform &transform,
          SiteMapLabelCache &labels);

} // namespace SiteMapTrackPainter
