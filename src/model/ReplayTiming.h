#pragma once

#include "model/MissionRecord.h"
#include "model/P.h"

#include <QList>

#include <optional>

// A path with the moment of each of its points, in seconds from the mission's start.
struct TimedPath {
    QList<P> points;
    QList<double> seconds; // one per point, never decreasing

    bool isEmpty() const { return points.isEmpty(); }
    // The first and last moments; 0 for an empty path.
    double firstSecond() const { return seconds.isEmpty() ? 0 : seconds.first(); }
    double lastSecond() const { return seconds.isEmpty() ? 0 : seconds.last(); }

    // Where the path is at `second`: on the straight line between the points either side,
    // at the first point before the path begins and at the last after it ends. None for an
    // empty path.
    std::optional<P> positionAt(double second) const;
    // The direction of travel at `second`, in degrees from +x towards +y (the frame of the
    // drone's heading): that of the step under way, or, while standing still, of the last step
    // that moved (the first one, before anything has). None for a path that never moves.
    std::optional<double> headingAt(double second) const;

    friend bool operator==(const TimedPath &, const TimedPath &) = default;
};

// The moments of a record's two paths, which the record stores without times.
struct ReplayTiming {
    TimedPath visitor;
    TimedPath drone;
    double duration = 0; // seconds from start to end; 0 when the end comes first
    // When the log says the launch was approved and the drone began to climb, and when it says
    // the visitor left the grounds; none when it does not.
    std::optional<double> takeOff;
    std::optional<double> visitorLeft;

    static ReplayTiming of(const MissionRecord &record);

    friend bool operator==(const ReplayTiming &, const ReplayTiming &) = default;
};
