#pragma once

#include "model/MissionRecord.h"

#include <QStringView>

#include <optional>

// The simulator's notice for the take-off: the launch was approved and the drone begins to
// climb, its first moment in the air.
inline constexpr QStringView takeOffNotice = u"You approved the launch";

// Seconds in the air, from the take-off to the landing that ends the mission (the first airborne
// phase to docked); none for a mission that did not fly. A flight whose take-off is not in its
// log counts from the alert, and a span that comes out negative (a record that ends before it
// starts) is no time at all.
std::optional<double> airSeconds(const MissionRecord &record);
