#pragma once

#include "model/Decoded.h"
#include "model/LiveState.h"

#include <QtGlobal>

// How much of a state from the wire the app keeps. A server decides how long its lists are; the
// map, the log and the camera grid must cost no more for it.
namespace WireBounds {

// The map draws every trail point each frame; the simulator keeps 160, so this leaves a real
// server six times as much history before the oldest points go.
inline constexpr qsizetype maxTrailPoints = 1000;
// The live log shows a screenful of the newest lines; a longer log only grows every copy of
// the state the store hands its views.
inline constexpr qsizetype maxNotices = 200;
// Each camera is a card on the cameras page and a mark on the map; no grounds have more.
inline constexpr qsizetype maxCameras = 64;
// A boundary cannot be shortened without moving the edge of the grounds, so a longer one is
// refused instead; the map paints every edge of it each frame.
inline constexpr qsizetype maxBoundaryPoints = 1000;

// The state cut down to the bounds above: each trail to its newest points, the log to its
// newest lines, the cameras to the first ones; every point of a trail or of the boundary that
// is no place (model/Plausible.h) dropped; the visitor's label, the names of the site and its
// cameras and the text of each notice cut to their lengths (model/TextBounds.h). A boundary
// past its bound fails the state.
[[nodiscard]] Decoded<LiveState> apply(LiveState state);

// A position that is no place, as a server may send, keeps the last good value: the drone's,
// the visitor's, the pad's, each camera's and the plan's size from `previous` (the state shown
// until now), a visitor or camera new to it the pad's.
void keepPlaces(LiveState &state, const LiveState &previous);

} // namespace WireBounds
