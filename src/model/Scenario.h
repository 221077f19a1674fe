#pragma once

#include "model/EnumCases.h"
#include "model/P.h"

#include <span>

// The demo situations the simulator can play. The raw value is also the id of the camera
// that sees the visitor.
enum class Scenario { driveway, garden, front };

template <>
struct EnumCases<Scenario> {
    static constexpr std::array<LabelledCase<Scenario>, 3> rows{{
        {Scenario::driveway, u"driveway", u"Visitor on the driveway"},
        {Scenario::garden, u"garden", u"Visitor in the east garden"},
        {Scenario::front, u"front", u"Visitor crossing the front lawn"},
    }};
};

// A point of the visitor's walk and the seconds they linger there before walking on.
struct Waypoint {
    P point;
    double pause = 0;

    friend constexpr bool operator==(const Waypoint &, const Waypoint &) = default;
};

constexpr QStringView title(Scenario scenario)
{
    return caseRow(scenario).label;
}

// The visitor's walk, never empty, always ending outside the demo site's boundary.
std::span<const Waypoint> route(Scenario scenario);
