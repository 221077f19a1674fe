/*
 * Measures silence as the time since m_lastGood: goodState() moves it on and clears the alarm
 * shown, check() compares it with the threshold that the last known phase calls for.
 */
#include "store/ContactWatch.h"

void ContactWatch::start(Time now)
{
    *this = ContactWatch();
    m_watching = true;
    m_lastGood = now;
}

void ContactWatch::stop()
{
    *this = ContactWatch();
}

std::optional<ContactWatch::Alarm> ContactWatch::goodState(Time now, Phase phase, bool armed)
{
    if (!m_watching)
        return std::nullopt;
    m_lastGood = now;
    m_phase = phase;
    m_armed = armed;
    const Alarm shown = std::exchange(m_shown, Alarm::none);
    switch (shown) {
    case Alarm::lost: return Alarm::back;
    case Alarm::unreachable: return Alarm::none;
    case Alarm::none:
    case Alarm::back: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ContactWatch::Alarm> ContactWatch::check(Time now)
{
    // One alarm stands until the next good state, so `unreachable` never turns into `lost`.
    if (!m_watching || m_shown != Alarm::none)
        return std::nullopt;
    const double silentSeconds = std::chrono::duration<double>(now - m_lastGood).count();
    // Counts even when disarmed. With no phase yet it is false, so a server never heard from is
    // reported after 30 s, not 3.
    const bool mattersNow = m_phase && (airborne(*m_phase) || *m_phase == Phase::awaitingApproval);
    // A server never heard from may be armed: its alerts could be the ones missed.
    const bool mayBeArmed = !m_phase || m_armed;
    if (mattersNow && silentSeconds >= lostAfterSeconds)
        m_shown = Alarm::lost;
    else if (!mattersNow && mayBeArmed && silentSeconds >= unreachableAfterSeconds)
        m_shown = Alarm::unreachable;
    else
        return std::nullopt;
    return m_shown;
}
