#pragma once

#include "model/Decoded.h"
#include "model/LiveState.h"
#include "model/SafetySettings.h"

#include <QList>

#include <optional>

// The lowest and highest value a number of the safety settings may take. Both ends are allowed,
// and so is every value between them, whole or not.
struct LimitRange {
    double lowest = 0;
    double highest = 0;

    bool contains(double value) const { return value >= lowest && value <= highest; }
};

// What corvane keeps and what it refuses. The settings page's sliders span these ranges, so
// nothing the app offers is refused.
namespace SafetyRules {

// The range of one of the numbers of SafetySettings.
LimitRange rangeOf(double SafetySettings::*number);

// Why corvane would not keep these settings for a site with these cameras: the first number out
// of its range, a camera switch or snooze for a camera the site lacks, more periods of the
// arming schedule than it holds or a period without a day, at its wire member
// ("max_wind_kmh: 50 is above the highest allowed, 38."). None when they can be kept.
std::optional<DecodeError> problem(const SafetySettings &settings,
                                   const QList<CameraInfo> &cameras);

} // namespace SafetyRules
