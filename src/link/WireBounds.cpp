/*
 * Holds a state from the wire to what the app can carry, in two separate steps. One cuts lists and
 * texts down, or refuses the state for its boundary; the other mends single positions, which can't
 * be dropped like points of a list, from the state shown before.
 */
#include "link/WireBounds.h"

#include "model/Plausible.h"
#include "model/TextBounds.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Trails are oldest first: the newest points are the last ones.
void keepNewest(QList<P> &trail)
{
    // Strays go first so that they take no room from good points: 1200 points with 100 strays
    // become 1100, and then the oldest 100 go.
    Plausible::dropStrays(trail);
    if (trail.size() > WireBounds::maxTrailPoints)
        trail.remove(0, trail.size() - WireBounds::maxTrailPoints);
}

void keepPlace(P &point, P lastGood)
{
    if (!Plausible::isPlace(point))
        point = lastGood;
}

} // namespace

namespace WireBounds {

Decoded<LiveState> apply(LiveState state)
{
    // The boundary is counted as sent, strays included, so 1001 points fail even if one of them
    // would be dropped.
    const qsizetype boundary = state.site.boundary.size();
    if (boundary > maxBoundaryPoints) {
        return DecodeError{u"site.boundary"_s,
                           u"%1 points, more than the %2 a boundary may have"_s.arg(boundary).arg(
                               maxBoundaryPoints)};
    }
    Plausible::dropStrays(state.site.boundary);
    keepNewest(state.drone.trail);
    if (state.visitor) {
        keepNewest(state.visitor->trail);
        state.visitor->label = TextBounds::name(state.visitor->label);
    }
    // Notices are newest first.
    if (state.notices.size() > maxNotices)
        state.notices.resize(maxNotices);
    for (Notice &notice : state.notices)
        notice.text = TextBounds::notice(notice.text);
    if (state.site.cameras.size() > maxCameras)
        state.site.cameras.resize(maxCameras);
    for (CameraInfo &camera : state.site.cameras)
        camera.name = TextBounds::name(camera.name);
    state.site.name = TextBounds::name(state.site.name);
    return state;
}

void keepPlaces(LiveState &state, const LiveState &previous)
{
    keepPlace(state.site.size, previous.site.size);
    keepPlace(state.site.pad, previous.site.pad);
    // Read only after the pad itself was mended, so that a new visitor or camera falls back to the
    // mended pad.
    const P pad = state.site.pad;
    keepPlace(state.drone.pos, previous.drone.pos);
    if (state.visitor)
        keepPlace(state.visitor->pos, previous.visitor ? previous.visitor->pos : pad);
    for (CameraInfo &camera : state.site.cameras) {
        // Cameras are matched by id and not by their place in the list, so a reordered list
        // doesn't swap their positions.
        const CameraInfo *before = previous.camera(camera.id);
        keepPlace(camera.pos, before ? before->pos : pad);
    }
}

} // namespace WireBounds
