/*
 * Hands out the fixed walk of a scenario as a view of arrays built at compile time, so nothing is
 * copied and the span stays valid for the whole run.
 */
#include "model/Scenario.h"

namespace {

constexpr std::array drivewayRoute{
    Waypoint{{14, 88}, 0},  Waypoint{{22, 79}, 0},  Waypoint{{31, 66}, 0}, Waypoint{{41, 58}, 0},
    Waypoint{{53, 54}, 7},  Waypoint{{66, 61}, 0},  Waypoint{{90, 74}, 5}, Waypoint{{112, 80}, 0},
    Waypoint{{133, 84}, 0}, Waypoint{{152, 86}, 0},
};

constexpr std::array gardenRoute{
    Waypoint{{137, 17}, 0}, Waypoint{{120, 21}, 0}, Waypoint{{103, 30}, 8},
    Waypoint{{110, 47}, 0}, Waypoint{{129, 57}, 4}, Waypoint{{152, 60}, 0},
};

constexpr std::array frontRoute{
    Waypoint{{104, 88}, 0}, Waypoint{{95, 78}, 0}, Waypoint{{82, 63}, 6},
    Waypoint{{61, 73}, 0},  Waypoint{{43, 84}, 3}, Waypoint{{38, 99}, 0},
};

} // namespace

std::span<const Waypoint> route(Scenario scenario)
{
    switch (scenario) {
    case Scenario::driveway: return drivewayRoute;
    case Scenario::garden: return gardenRoute;
    case Scenario::front: return frontRoute;
    }
    // Reached only by a value outside the enumerators, such as one cast from a number; the span is
    // then empty.
    return {};
}
