#pragma once

#include "model/LiveState.h"

#include <QString>

// What a screen reader says of the live map, in a few words: where the drone is and how it
// stands to the visitor. "Drone following at 15 m, 15 m from the visitor, inside your
// boundary". The figures are rounded as the telemetry shows them, so the words change only when
// what is shown does.
namespace SiteMapDescription {

QString of(const LiveState &state);

} // namespace SiteMapDescription
