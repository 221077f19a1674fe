/*
 * Compares each tick's camera list with m_offlineSince and m_raised, kept between ticks; an id
 * enters or leaves m_raised just as its change is reported, so a steady state returns nothing.
 */
#include "store/CameraWatch.h"

QList<CameraWatch::Change> CameraWatch::check(Time now, const LiveState &state)
{
    QList<Change> changes;
    QSet<QString> listed;
    for (const CameraInfo &camera : state.site.cameras) {
        listed.insert(camera.id);
        if (camera.online) {
            m_offlineSince.remove(camera.id);
            if (m_raised.remove(camera.id))
                changes.append({camera.id, camera.name, false});
            continue;
        }
        // The first offline tick sets the time and later ones keep it, disarmed too: a camera
        // already gone 12 s when the system is armed is due on that tick.
        const Time since = m_offlineSince.value(camera.id, now);
        m_offlineSince.insert(camera.id, since);
        const bool due =
            state.armed
            && std::chrono::duration<double>(now - since).count() >= offlineAfterSeconds;
        if (due && !m_raised.contains(camera.id)) {
            m_raised.insert(camera.id);
            changes.append({camera.id, camera.name, true});
        } else if (!state.armed && m_raised.remove(camera.id)) {
            changes.append({camera.id, camera.name, false});
        }
    }
    for (auto it = m_raised.begin(); it != m_raised.end();) {
        if (listed.contains(*it)) {
            ++it;
            continue;
        }
        changes.append({*it, QString(), false});
        m_offlineSince.remove(*it);
        it = m_raised.erase(it);
    }
    // Cameras that left the list before their alert was due go here; one that returns offline
    // counts its ten seconds from the start.
    for (auto it = m_offlineSince.begin(); it != m_offlineSince.end();) {
        if (listed.contains(it.key()))
            ++it;
        else
            it = m_offlineSince.erase(it);
    }
    return changes;
}

QList<QString> CameraWatch::reset()
{
    QList<QString> ids(m_raised.begin(), m_raised.end());
    m_raised.clear();
    m_offlineSince.clear();
    return ids;
}
