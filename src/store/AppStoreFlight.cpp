/*
 * Follows a flight step by step: battery readings feed m_drain, the drain gives the margin for the
 * way home, and m_flight gathers what the mission's record will keep. The notes last only until
 * followFlight meets a docked phase or another mission id, so keepFlightNotes has to copy them
 * before that. Readiness is worked out again at the end of the same step.
 */
#include "model/Duration.h"
#include "model/WholeNumber.h"
#include "store/AppStore.h"
#include "store/DesktopNotifications.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString batteryKey(const std::optional<QString> &missionId)
{
    return u"battery:"_s + missionId.value_or(u"flight"_s);
}

// Before the drone has turned for home: afterwards the margin is spent on the way itself.
bool onTheWayOut(Phase phase)
{
    return phase == Phase::launching || phase == Phase::enRoute || phase == Phase::following
           || phase == Phase::holding;
}

} // namespace

LaunchVerdict AppStore::launchVerdict() const
{
    // The blank LinkHealth leaves the age of the state out of this verdict; updateReadiness passes
    // the real one.
    return LaunchVerdict::of(m_state, limitsInForce(), LinkHealth{});
}

LinkHealth AppStore::linkHealth() const
{
    // The simulator runs inside the app: its state is never late.
    if (!m_settings.linkMode)
        return {0.0};
    // Nothing is known of a server that has not answered yet; the page says so in its own words.
    if (!m_contact.watching() || m_picture.kind() == LivePicture::Kind::none)
        return {};
    return {std::chrono::duration<double>(monotonicNow() - m_contact.lastGood()).count()};
}

void AppStore::updateReadiness()
{
    LaunchVerdict readiness = LaunchVerdict::of(m_state, limitsInForce(), linkHealth());
    if (readiness == m_readiness)
        return;
    m_readiness = std::move(readiness);
    Q_EMIT readinessChanged();
}

void AppStore::followFlight()
{
    // A mission ends docked, and the next one has another id.
    if (m_state.missionId != m_flight.missionId || m_state.phase == Phase::docked)
        endFlightNotes();
    // Set after the reset above, which wipes the id along with the notes.
    m_flight.missionId = m_state.missionId;
    // Overwritten while the alert waits, so the verdict from the last pass before the phase moves
    // on is what stays.
    if (m_state.phase == Phase::awaitingApproval)
        m_flight.verdictAtApproval = launchVerdict().text();

    if (airborne(m_state.phase))
        m_drain.add(m_tickSeconds, m_state.drone.battery);
    m_wayHome = WayHome::of(m_state, limitsInForce(), m_drain.percentPerSecond());
    if (m_wayHome && onTheWayOut(m_state.phase)) {
        if (const std::optional<double> spare = m_wayHome->spareSeconds()) {
            // Keeps the lowest value: margins of 90, 40 and 60 seconds leave 40.
            m_flight.smallestHomeMargin =
                std::min(m_flight.smallestHomeMargin.value_or(*spare), *spare);
            if (m_wayHome->isTight() && !m_flight.warned)
                warnShortForTheWayHome(*spare);
        }
    }
    updateReadiness();
}

void AppStore::endFlightNotes()
{
    // The key is built from the old id, so this comes before the notes are reset.
    if (m_flight.warned && m_notifications)
        m_notifications->close(batteryKey(m_flight.missionId));
    m_flight = FlightNotes();
    m_drain.clear();
}

void AppStore::warnShortForTheWayHome(double spareSeconds)
{
    // Set even when nothing can be posted, so switching notifications on later in the flight
    // brings no late warning.
    m_flight.warned = true;
    if (!m_settings.notifyMac || !m_notifications)
        return;
    m_notifications->post(batteryKey(m_flight.missionId),
                          {u"Battery low for the way home"_s,
                           mmss(std::max(0.0, spareSeconds))
                               + u" to spare \u2014 the drone comes home on its own at "_s
                               + truncatedText(limitsInForce().returnBattery) + u" %."_s,
                           DesktopNotifications::Kind::status, 0});
}

void AppStore::keepFlightNotes(MissionRecord &mission) const
{
    if (!flew(mission.outcome) || mission.id != m_flight.missionId)
        return;
    // A value the record already carries wins over the notes.
    if (!mission.verdictAtApproval)
        mission.verdictAtApproval = m_flight.verdictAtApproval;
    if (!mission.smallestHomeMargin)
        mission.smallestHomeMargin = m_flight.smallestHomeMargin;
}
