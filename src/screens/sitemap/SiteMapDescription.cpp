/*
 * Builds one line of text from a live state: the drone's phase and height, or that it is on its
 * pad, then the visitor's side of the boundary and, in flight, their distance.
 */
#include "screens/sitemap/SiteMapDescription.h"

#include "model/WholeNumber.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace SiteMapDescription {

QString of(const LiveState &state)
{
    const DroneState &drone = state.drone;
    QString text = airborne(state.phase)
                       ? u"Drone %1 at %2 m"_s.arg(label(state.phase).toString().toLower(),
                                                   roundedText(drone.altitude, Plausible::height))
                       : u"Drone on its pad"_s;
    if (!state.visitor)
        return text;
    const QString where =
        state.visitor->inside ? u"inside your boundary"_s : u"outside your boundary"_s;
    if (!airborne(state.phase))
        return text + u", visitor "_s + where;
    // Measured across the plan, leaving altitude out: offsets of 3 and 4 give 5 at whatever height
    // the drone flies.
    const double apart =
        std::hypot(state.visitor->pos.x - drone.pos.x, state.visitor->pos.y - drone.pos.y);
    return text
           + u", %1 m from the visitor, %2"_s.arg(truncatedText(apart, Plausible::distance), where);
}

} // namespace SiteMapDescription
