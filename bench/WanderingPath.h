#pragma once

#include "model/P.h"

#include <cmath>
#include <numbers>

// A figure of eight laid three by four times over the demo grounds, `f` from 0 to 1 going once
// round it: some 1,300 m, so that 2,000 samples lie about as far apart as a walker's
// half-second ones. `phase` sets two such paths a little apart.
inline P wander(double f, double phase)
{
    constexpr double turn = 2 * std::numbers::pi;
    return P{75 + 55 * std::sin(turn * 3 * f + phase), 50 + 35 * std::sin(turn * 4 * f + 0.5)};
}
