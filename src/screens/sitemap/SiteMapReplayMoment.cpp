/*
 * Reads the visitor's and the drone's timed paths separately at one second, so a mission with only
 * one of them still gives a full moment.
 */
#include "screens/sitemap/SiteMapReplayMoment.h"

#include "screens/sitemap/SiteMapScene.h"

SiteMapReplayMoment SiteMapReplayMoment::at(const ReplayTiming &timing, double second,
                                            const SiteMapDrone &docked)
{
    SiteMapReplayMoment moment;
    moment.second = second;
    const TimedPath &visitor = timing.visitor;
    if (!visitor.isEmpty()) {
        moment.arrived = second >= visitor.firstSecond();
        moment.gone = second >= visitor.lastSecond();
        // Past the last point nobody knows where they went: the mark says where they were.
        if (moment.arrived && second <= visitor.lastSecond())
            moment.visitor = visitor.positionAt(second);
    }
    const TimedPath &drone = timing.drone;
    moment.drone = drone.positionAt(second).value_or(docked.pos);
    moment.droneHeading = drone.headingAt(second).value_or(docked.heading);
    // The end is excluded: on a path from 10 to 50 the drone flies at 10 and has landed at 50, the
    // second at which the visitor's dot may still show.
    moment.droneFlying =
        !drone.isEmpty() && second >= drone.firstSecond() && second < drone.lastSecond();
    return moment;
}
