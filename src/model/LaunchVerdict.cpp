/*
 * Turns the live state, the limits and the link's health into an ordered list of reasons about a
 * launch. The list carries the whole verdict: the level and the headline text are both read from
 * its first entry, and an empty list means ready. So every no-go check has to run before the first
 * caution check, or a blocked launch would be told as a mere caution.
 */
#include "model/LaunchVerdict.h"

#include "model/WholeNumber.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString limitText(const SafetySettings &limits)
{
    return truncatedText(limits.maxWindKmh);
}

QString comesHomeAt(const SafetySettings &limits)
{
    return u"comes home at "_s + truncatedText(limits.returnBattery) + u" %"_s;
}

} // namespace

// Asked on every tick, so a reason's words are put together only when it applies.
LaunchVerdict LaunchVerdict::of(const LiveState &state, const SafetySettings &limits,
                                const LinkHealth &link)
{
    LaunchVerdict verdict;
    const auto add = [&verdict](Level level, QString text) {
        verdict.reasons.append({level, std::move(text)});
    };
    const double battery = state.drone.battery;
    const double returnLevel = limits.returnBattery;

    // As the launch rule counts it: a wind exactly at the limit still flies.
    const bool tooWindy = limits.maxWindKmh < state.windKmh;
    if (tooWindy) {
        add(Level::noGo, u"Too windy to fly \u2014 "_s + roundedText(state.windKmh)
                             + u" km/h, limit "_s + limitText(limits));
    }
    if (battery <= returnLevel) {
        add(Level::noGo, u"Battery too low to fly \u2014 "_s + roundedText(battery) + u" %, "_s
                             + comesHomeAt(limits));
    }
    // An absent time adds no reason; exactly 3 seconds already does.
    if (link.secondsSinceGoodState && *link.secondsSinceGoodState >= lostContactSeconds)
        add(Level::noGo, u"Lost contact with corvane"_s);

    const double strongest = std::max(state.windKmh, state.gustKmh);
    // Skipped once the steady wind is a no-go, so that wind is not listed twice. A gust alone
    // never stops a launch: with a limit of 40 and wind at 20, gusts of 50 give a caution, as does
    // anything from 32 up.
    if (!tooWindy && strongest >= windCautionShare * limits.maxWindKmh) {
        // A steady wind near the limit is not a gust, and is not called one.
        const QString kind = state.gustKmh > state.windKmh ? u"Gusty"_s : u"Windy"_s;
        add(Level::caution, kind + u" \u2014 "_s + roundedText(strongest) + u" of your "_s
                                + limitText(limits) + u" km/h limit"_s);
    }
    // With a return level of 25, a battery at 25 is the no-go above, 34 is a caution and 35 is
    // neither.
    if (battery > returnLevel && battery - returnLevel < batteryCautionPoints) {
        add(Level::caution,
            u"Battery "_s + roundedText(battery) + u" % \u2014 "_s + comesHomeAt(limits));
    }
    for (const CameraInfo &camera : state.site.cameras) {
        if (!camera.online)
            add(Level::caution, camera.name + u" camera is offline"_s);
    }
    if (state.drone.signal < weakSignal) {
        add(Level::caution,
            u"Weak signal to the drone ("_s + truncatedPercentText(state.drone.signal) + u" %)"_s);
    }
    return verdict;
}

LaunchVerdict::Level LaunchVerdict::level() const
{
    return reasons.isEmpty() ? Level::ready : reasons.front().level;
}

QString LaunchVerdict::text() const
{
    return reasons.isEmpty() ? u"Ready to fly"_s : reasons.front().text;
}
