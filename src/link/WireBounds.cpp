/*
 * Cuts an already decoded state down to size before it is passed on. The state is taken by value
 * and trimmed in place. The boundary is judged first, so a state that is refused fails before
 * anything is trimmed.
 */
#include "link/WireBounds.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Trails are oldest first: the newest points are the last ones.
void keepNewest(QList<P> &trail)
{
    if (trail.size() > WireBounds::maxTrailPoints)
        trail.remove(0, trail.size() - WireBounds::maxTrailPoints);
}

} // namespace

namespace WireBounds {

Decoded<LiveState> apply(LiveState state)
{
    const qsizetype boundary = state.site.boundary.size();
    if (boundary > maxBoundaryPoints) {
        return DecodeError{u"site.boundary"_s,
                           u"%1 points, more than the %2 a boundary may have"_s.arg(boundary).arg(
                               maxBoundaryPoints)};
    }
    // Trails lose points from the front: one of 1200 points drops its first 200. Notices and
    // cameras are cut at the end instead.
    keepNewest(state.drone.trail);
    if (state.visitor)
        keepNewest(state.visitor->trail);
    // Notices are newest first.
    if (state.notices.size() > maxNotices)
        state.notices.resize(maxNotices);
    if (state.site.cameras.size() > maxCameras)
        state.site.cameras.resize(maxCameras);
    return state;
}

} // namespace WireBounds
