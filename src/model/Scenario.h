#pragma once

#include "model/EnumCases.h"
#include "model/P.h"

#include <array>
#include <span>

// The demo situations the simulator can play. The raw value is also the id of the camera
// that sees the visitor.
enum class Scenario { driveway, garden, front };

template <>
struct EnumCases<Scenario> {
    static constexpr std::array values{Scenario::driveway, Scenario::garden, Scenario::front};
};

// A point of the visitor's walk and the seconds they linger there before walking on.
struct Waypoint {
    P point;
    double pause = 0;

    friend constexpr bool operator==(const Waypoint &, const Waypoint &) = default;
};

QStringView rawValue(Scenario scenario);
QStringView title(Scenario scenario);
// The visitor's walk, never empty, always ending outside the demo site's boundary.
std::span<const Waypoint> route(Scenario scenario);
