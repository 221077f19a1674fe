/*
 * Supplies the demo site and the start state, each built on the first call and shared by reference
 * afterwards, and looks up cameras by id.
 */
#include "model/LiveState.h"

const Site &Site::demo()
{
    // Values are matched to fields by position, so reordering the members of Site or CameraInfo
    // changes what they mean here.
    static const Site site{
        QStringLiteral("Home"),
        P{150, 100},
        {P{7.4, 6.6}, P{142.6, 6.6}, P{142.6, 90.6}, P{7.4, 90.6}},
        P{74, 70.7},
        {
            CameraInfo{QStringLiteral("driveway"), QStringLiteral("Driveway"), P{40, 46}, 120,
                       QStringLiteral("snapshot-driveway"), true},
            CameraInfo{QStringLiteral("front"), QStringLiteral("Front lawn"), P{77, 47}, 70,
                       QStringLiteral("snapshot-front"), true},
            CameraInfo{QStringLiteral("garden"), QStringLiteral("East garden"), P{86, 24}, 10,
                       QStringLiteral("snapshot-garden"), true},
        },
        QStringLiteral("plan-base"),
    };
    return site;
}

const LiveState &LiveState::initial()
{
    static const LiveState state = [] {
        LiveState s;
        s.armed = true;
        s.phase = Phase::docked;
        s.site = Site::demo();
        // Reads the pad, so the site must be set first. Heading -90 points up the plan, as y grows
        // downwards.
        s.drone = DroneState{s.site.pad, 0, -90, 0, 92, 0.96, {}};
        s.windKmh = 9;
        s.gustKmh = 0;
        s.atBoundary = false;
        s.trackingMode = QStringLiteral("own");
        return s;
    }();
    return state;
}

// The pointer leads into site.cameras: do not keep it past a change to that list or the end of
// this state.
const CameraInfo *LiveState::camera(QStringView id) const
{
    for (const CameraInfo &c : site.cameras) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}
