/*
 * Builds the overview's wording from the values passed in and keeps nothing between calls. The
 * current time and the zone are arguments too, so the caller decides which moment a text
 * describes. Flight is tested before arming in both headline and lede, which keeps the two in step
 * while the drone is up. quietLine and holdsBack count snoozes through the same helper, so
 * sentence and caution agree when both get the same `now`.
 */
#include "screens/overview/OverviewTexts.h"

#include "design/LocaleFormat.h"
#include "model/ArmSchedule.h"
#include "model/Duration.h"
#include "model/Phase.h"
#include "model/WholeNumber.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace OverviewTexts {

int onlineCameras(const LiveState &state)
{
    return static_cast<int>(std::count_if(state.site.cameras.cbegin(), state.site.cameras.cend(),
                                          [](const CameraInfo &camera) { return camera.online; }));
}

// The first match wins: a flight outranks the rest, and a visitor awaiting approval is announced
// even while the system is disarmed. The lead ends in its own space, so the parts join to "Your
// drone is on patrol."
HeadlineParts headline(const LiveState &state)
{
    if (airborne(state.phase))
        return {u"Your drone is "_s, u"on patrol"_s, u"."_s};
    if (state.phase == Phase::awaitingApproval)
        return {u"Someone is "_s, u"on your grounds"_s, u"."_s};
    if (state.armed)
        return {u"Your grounds are "_s, u"watched"_s, u"."_s};
    return {u"Corvane is "_s, u"disarmed"_s, u"."_s};
}

QString lede(const LiveState &state)
{
    if (airborne(state.phase)) {
        return label(state.phase).toString() + u" at "_s
               + roundedText(state.drone.altitude, Plausible::height)
               + u" m. It stays inside your boundary and comes home on its own."_s;
    }
    if (!state.armed)
        return u"Cameras still log people they don't recognise, but the drone won't offer to "
               u"launch."_s;
    return QString::number(onlineCameras(state))
           + u" cameras are looking for people they don't recognise. The drone is on its pad and "
             u"only flies when you say so."_s;
}

QString bannerTitle(const LiveState &state)
{
    const QString who = state.visitor ? state.visitor->label : u"visitor"_s;
    return label(state.phase).toString() + u" \u2014 "_s + who;
}

// Without a start the flight time is 0. Otherwise milliseconds become seconds with the fraction
// kept: a start 95,500 ms ago gives 95.5, and one 2,000 ms ahead gives -2.0, which is raised to 0.
QString bannerFlightLine(const std::optional<QDateTime> &missionStart, double battery,
                         const QDateTime &now)
{
    // A server whose clock runs ahead of this one can stamp the start a moment in the future.
    const double elapsed = missionStart ? std::max(0.0, missionStart->msecsTo(now) / 1000.0) : 0.0;
    return u"Flight time "_s + mmss(elapsed) + u" \u00b7 battery "_s
           + truncatedText(battery, Plausible::percent) + u"%"_s;
}

QString droneValue(const LiveState &state)
{
    return airborne(state.phase) ? label(state.phase).toString() : u"On its pad"_s;
}

QString droneLine(const LiveState &state)
{
    return roundedText(state.drone.battery, Plausible::percent) + u"% battery \u00b7 signal "_s
           + truncatedPercentText(state.drone.signal) + u"%"_s;
}

QString camerasValue(const LiveState &state)
{
    return QString::number(onlineCameras(state)) + u" of "_s
           + QString::number(state.site.cameras.size()) + u" online"_s;
}

QString windValue(const LiveState &state)
{
    return roundedText(state.windKmh, Plausible::windKmh) + u" km/h"_s;
}

QString windLine(const LiveState &state, const SafetySettings &settings)
{
    // The values are compared before any rounding for display, and a wind equal to the limit is
    // still fine. A not-a-number on either side makes the comparison false, which reads as too
    // windy.
    if (settings.maxWindKmh >= state.windKmh)
        return u"Fine to fly (limit "_s + truncatedText(settings.maxWindKmh) + u")"_s;
    return u"Too windy to fly"_s;
}

QString approvalValue(const SafetySettings &settings)
{
    return settings.ntfyTopic.isEmpty() ? u"This computer"_s : u"This computer + phone"_s;
}

QString bufferLegend(double boundaryBuffer)
{
    return truncatedText(boundaryBuffer) + u" m buffer inside your boundary"_s;
}

namespace {

// Walks the site's cameras, not the list of snoozes, so a snooze for a camera the site does not
// have is left out.
qsizetype snoozedCameras(const LiveState &state, const SafetySettings &limits, const QDateTime &now)
{
    return std::count_if(
        state.site.cameras.cbegin(), state.site.cameras.cend(),
        [&](const CameraInfo &camera) { return limits.snoozeEndOf(camera.id, now).has_value(); });
}

// Compares the actual arming with what the schedule asks for at `now`. With one period from 22:00
// to 07:00 and the time 23:00, armed matches and reads as armed by schedule until 07:00, while
// disarmed differs and reads as disarmed until 07:00, then by schedule. The state is in lower case
// because quietLine may put it after the snoozes.
QString scheduleText(bool armed, const QList<ArmPeriod> &schedule, const QDateTime &now,
                     const QTimeZone &zone)
{
    const QString state = armed ? u"armed"_s : u"disarmed"_s;
    const std::optional<QDateTime> edge = ArmSchedule::nextEdge(schedule, now, zone);
    // By hand, and the schedule never changes: nothing ends the hand's choice.
    if (armed != ArmSchedule::armedAt(schedule, now, zone)) {
        return edge ? state + u" until "_s + LocaleFormat::timeAhead(*edge, now)
                          + u", then by schedule"_s
                    : state + u" by hand"_s;
    }
    return edge ? state + u" by schedule until "_s + LocaleFormat::timeAhead(*edge, now)
                : state + u" by schedule"_s;
}

} // namespace

std::optional<QString> quietLine(const LiveState &state, const SafetySettings &limits,
                                 const QDateTime &now, const QTimeZone &zone)
{
    QStringList parts;
    if (const qsizetype snoozed = snoozedCameras(state, limits, now))
        parts << QString::number(snoozed)
                     + (snoozed == 1 ? u" camera snoozed"_s : u" cameras snoozed"_s);
    if (!limits.armSchedule.isEmpty())
        parts << scheduleText(state.armed, limits.armSchedule, now, zone);
    if (parts.isEmpty())
        return std::nullopt;
    QString line = parts.join(u" \u00b7 "_s);
    // Only the start of the joined line is raised, so "armed by hand" becomes "Armed by hand" and
    // a leading digit stays as it is. The index is valid because an empty list has already
    // returned and each part has text.
    line[0] = line[0].toUpper();
    return line;
}

bool holdsBack(const LiveState &state, const SafetySettings &limits, const QDateTime &now)
{
    // A schedule alone does not count: when armed by schedule with no camera snoozed, quietLine
    // has a sentence but this is false.
    return !state.armed || snoozedCameras(state, limits, now) > 0;
}

} // namespace OverviewTexts
