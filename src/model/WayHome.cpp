#include "model/WayHome.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// A typical flight home, as the demo's drone flies one: it gathers and sheds speed at 4 m/s²
// up to 9 m/s, eases in over its last metres at 0.9 m/s for each metre left, counts as over
// the pad within 0.6 m of it, climbs at 3 m/s and lands at 1.6 m/s.
constexpr double returnSpeed = 9.0;  // m/s
constexpr double acceleration = 4.0; // m/s²
constexpr double easingGain = 0.9;   // per second
constexpr double overPad = 0.6;      // m
constexpr double climbRate = 3.0;    // m/s
constexpr double descentRate = 1.6;  // m/s

// The way is flown in small steps where the speed changes, and at once where it holds.
constexpr double stepSeconds = 0.05;
constexpr int mostSteps = 20'000;

// Seconds to cover `distance` along the line to the pad, starting at `speed` towards it
// (negative: away from it, so the drone must first stop).
double flyHome(double distance, double speed)
{
    const double easingFrom = returnSpeed / easingGain;
    double seconds = 0;
    for (int step = 0; step < mostSteps && distance > overPad; ++step) {
        if (speed >= returnSpeed && distance > easingFrom) {
            seconds += (distance - easingFrom) / returnSpeed;
            distance = easingFrom;
        }
        const double wanted = std::min(returnSpeed, easingGain * distance);
        const double change = acceleration * stepSeconds;
        speed += std::clamp(wanted - speed, -change, change);
        distance -= speed * stepSeconds;
        seconds += stepSeconds;
    }
    // A guard only: from any distance the way takes a few hundred steps.
    return seconds + std::max(0.0, distance - overPad) / returnSpeed;
}

} // namespace

double WayHome::secondsToComeHome(const LiveState &state, const SafetySettings &limits)
{
    const DroneState &drone = state.drone;
    if (state.phase == Phase::landing)
        return std::max(0.0, drone.altitude) / descentRate;
    const P toPad{state.site.pad.x - drone.pos.x, state.site.pad.y - drone.pos.y};
    const double distance = std::hypot(toPad.x, toPad.y);
    if (!std::isfinite(distance))
        return std::numeric_limits<double>::quiet_NaN();
    double height = std::max(0.0, drone.altitude);
    double seconds = 0;
    if (distance > overPad) {
        const double travelHeight = std::max(height, limits.minimumHeight);
        seconds += (travelHeight - height) / climbRate;
        height = travelHeight;
        // Only the heading is known, not the course; a drone that faces where it flies, as
        // on its way out, counts its speed along the line to the pad.
        const double heading = drone.heading * std::numbers::pi / 180;
        const double towardPad =
            drone.speed * (std::cos(heading) * toPad.x + std::sin(heading) * toPad.y) / distance;
        seconds += flyHome(distance, std::isfinite(towardPad)
                                         ? std::clamp(towardPad, -returnSpeed, returnSpeed)
                                         : 0.0);
    }
    return seconds + height / descentRate;
}

std::optional<WayHome> WayHome::of(const LiveState &state, const SafetySettings &limits,
                                   std::optional<double> drainPercentPerSecond)
{
    if (!airborne(state.phase))
        return std::nullopt;
    WayHome way;
    way.secondsHome = secondsToComeHome(state, limits);
    if (!std::isfinite(way.secondsHome))
        return std::nullopt;
    const double battery = state.drone.battery;
    const double reserve = limits.returnBattery;
    if (drainPercentPerSecond && std::isfinite(battery) && std::isfinite(reserve)) {
        way.secondsInAir = (battery - reserve) / *drainPercentPerSecond;
        way.batteryNeeded = reserve + way.secondsHome * *drainPercentPerSecond;
    }
    return way;
}

std::optional<double> WayHome::spareSeconds() const
{
    if (!secondsInAir)
        return std::nullopt;
    return *secondsInAir - secondsHome;
}

bool WayHome::isTight() const
{
    const std::optional<double> spare = spareSeconds();
    return spare && *spare <= tightSpareSeconds;
}
