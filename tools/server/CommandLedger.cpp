/*
 * Keeps each new id with a deadline and sweeps out expired ones before looking; a repeat is
 * refused without extending the time.
 */
#include "CommandLedger.h"

bool CommandLedger::firstTime(const QUuid &id)
{
    m_seen.removeIf([](const auto &entry) { return entry.value().hasExpired(); });
    if (m_seen.contains(id))
        return false;
    m_seen.insert(id, QDeadlineTimer(std::chrono::minutes(rememberMinutes)));
    return true;
}
