#pragma once

#include "model/LiveState.h"
#include "model/SafetySettings.h"

#include <optional>

// The question every pilot asks of a drone in the air: how long until it must come home? The
// way home is worked out from where the drone is and how it moves, flown as a typical drone
// flies it (the constants in WayHome.cpp); how long the battery lasts, from the drain the app
// has observed (BatteryDrain), so it holds for any drone. The return level is the reserve: the
// battery left when the drone starts home on its own.
struct WayHome {
    // Left over for this little longer, the flight is close to the point where it must turn.
    static constexpr double tightSpareSeconds = 30;

    // To fly to the pad (climbing first when below the lowest height it may travel at) and
    // land on it.
    double secondsHome = 0;
    // Until the battery reaches the return level; negative below it. None until the drain is
    // known.
    std::optional<double> secondsInAir;
    // Percent: the return level and what the way home drains on top of it.
    std::optional<double> batteryNeeded;

    // None while the drone is not in the air or its figures are not numbers.
    static std::optional<WayHome> of(const LiveState &state, const SafetySettings &limits,
                                     std::optional<double> drainPercentPerSecond);
    // From the live state alone; for a drone already landing, the descent.
    static double secondsToComeHome(const LiveState &state, const SafetySettings &limits);

    // The time in the air beyond what the way home takes.
    std::optional<double> spareSeconds() const;
    bool isTight() const;

    friend bool operator==(const WayHome &, const WayHome &) = default;
};
