/*
 * Turns the live state and the safety settings into the alert's wording and figures. The functions
 * keep no state of their own; those that name a place share the camera lookup and fall back to a
 * general word when it finds none.
 */
#include "screens/approval/ApprovalTexts.h"

#include "model/WholeNumber.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ApprovalTexts {

const CameraInfo *camera(const LiveState &state)
{
    return state.visitor ? state.camera(state.visitor->cameraId) : nullptr;
}

QString eyebrow(const LiveState &state)
{
    const QString who = state.visitor ? state.visitor->label : u"Unknown person"_s;
    const CameraInfo *seenBy = camera(state);
    const QString where = seenBy ? seenBy->name : u"Camera"_s;
    return who + u" \u00b7 "_s + where + u" camera"_s;
}

QString place(const LiveState &state)
{
    const CameraInfo *seenBy = camera(state);
    // Lower case because the name stands in the middle of the headline: "Driveway" becomes
    // "driveway".
    return seenBy ? seenBy->name.toLower() : u"grounds"_s;
}

QString explanation(const SafetySettings &settings)
{
    return u"Launch the drone to keep an eye on them? It will fly at "_s
           + truncatedText(settings.cruiseHeight()) + u" m, follow about "_s
           + truncatedText(settings.followDistance)
           + u" m back, stay inside your boundary and come home on its own."_s;
}

QString match(const LiveState &state)
{
    return state.visitor ? truncatedPercentText(state.visitor->confidence) : u"0"_s;
}

QString battery(const LiveState &state)
{
    return truncatedText(state.drone.battery, Plausible::percent);
}

QString wind(const LiveState &state)
{
    return truncatedText(state.windKmh, Plausible::windKmh);
}

double remainingSeconds(const std::optional<QDateTime> &deadline, const QDateTime &now)
{
    if (!deadline)
        return 0;
    // Dividing by 1000.0 keeps the fraction, so 1500 ms is 1.5 seconds; a passed deadline comes
    // out negative and is raised to 0.
    return std::max(0.0, now.msecsTo(*deadline) / 1000.0);
}

double countdownFraction(double remainingSeconds, double approvalSeconds)
{
    // Written as a negated comparison so that NaN also ends up here; a plain <= 0 would let it
    // through.
    if (!(remainingSeconds > 0))
        return 0;
    // Without a usable local window any time left is the whole of it.
    if (!(approvalSeconds > 0))
        return 1;
    // 45 seconds left of 60 gives 0.75, and 90 of 60 is held at 1.
    return std::min(1.0, remainingSeconds / approvalSeconds);
}

} // namespace ApprovalTexts
