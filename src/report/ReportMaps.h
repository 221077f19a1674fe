#pragma once

#include "model/LiveState.h"
#include "model/MissionRecord.h"
#include "model/ReplayTiming.h"
#include "model/Settings.h"
#include "screens/sitemap/SiteMapLayers.h"
#include "screens/sitemap/SiteMapLivePainter.h"

#include <QImage>
#include <QSize>

// The report's pictures of the grounds, painted by the site map's own layers and painters into
// images at the page's resolution, on the page's white. Each image's device pixel ratio makes
// its device-independent size the size it takes on the page, in points.
class ReportMaps {
public:
    ReportMaps(MissionRecord record, ReplayTiming timing, SafetySettings settings,
               const Site &site);

    // The whole mission as the history replays it: both paths, where the visitor arrived and
    // was last seen, the drone on its pad, with the map's labels over the paths.
    QImage replay(QSize sizePt);
    // The grounds `second` seconds in, as the live map showed them then: the paths so far,
    // the visitor and the drone where they were, without labels.
    QImage moment(double second, QSize sizePt);

private:
    LiveState stateAt(double second) const;
    QImage paint(const SiteMapScene &scene, QSize canvas, qreal devicePixelRatio,
                 SiteMapLayers &layers);

    MissionRecord m_record;
    ReplayTiming m_timing;
    SafetySettings m_settings;
    LiveState m_base;
    SiteMapLayers m_replayLayers;
    SiteMapLayers m_momentLayers;
    SiteMapLivePainter m_livePainter;
};
