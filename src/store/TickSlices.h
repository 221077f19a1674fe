#pragma once

#include <QDateTime>

// The longest step the simulator takes at once, and the longest gap a tick makes up for (a
// machine that slept, a stalled main thread).
inline constexpr double maxSliceSeconds = 0.05;
inline constexpr double maxTickSeconds = 5.0;

// Cuts the time since the last tick into slices of at most maxSliceSeconds, so a late tick is
// caught up in small, stable steps. Calls step(slice, moment) for each, oldest first; `moment`
// is the time the end of that slice stands for, and the last slice ends at `now`.
template <typename Step>
void forEachSlice(double dt, const QDateTime &now, Step &&step)
{
    while (dt > 0.0001) {
        const double slice = dt < maxSliceSeconds ? dt : maxSliceSeconds;
        dt -= slice;
        step(slice, now.addMSecs(-qRound64(dt * 1000)));
    }
}
