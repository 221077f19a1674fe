#pragma once

#include <QtGlobal>

// What a replay under way adds to the map's drawing values (SiteMapStyle): the paths ahead of
// the replay's moment, drawn faint under the part already played.
namespace SiteMapReplayStyle {

inline constexpr qreal visitorPathOpacityAhead = 0.25;
inline constexpr qreal dronePathOpacityAhead = 0.25;

} // namespace SiteMapReplayStyle
