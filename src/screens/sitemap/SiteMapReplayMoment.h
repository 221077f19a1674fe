#pragma once

#include "model/P.h"
#include "model/ReplayTiming.h"

#include <optional>

struct SiteMapDrone;

// Where a replayed mission stands at one second of it, reduced to what the map draws over its
// paths: the visitor's dot while they are on the grounds, the drone along its path (on its pad
// before take-off and after landing), and which of the visitor's marks have been reached.
struct SiteMapReplayMoment {
    double second = 0;
    std::optional<P> visitor;
    P drone;
    double droneHeading = 0; // degrees from +x towards +y
    bool droneFlying = false;
    bool arrived = false; // the visitor's first point has been reached
    bool gone = false;    // and their last

    // `docked` is the drone of the still picture, which a mission that never flew keeps.
    static SiteMapReplayMoment at(const ReplayTiming &timing, double second,
                                  const SiteMapDrone &docked);

    friend bool operator==(const SiteMapReplayMoment &, const SiteMapReplayMoment &) = default;
};
