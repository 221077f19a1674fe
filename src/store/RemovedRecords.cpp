/*
 * Rebuilds a history by walking the order saved at the deletion and looking up each id among the
 * current and the removed records.
 */
#include "store/RemovedRecords.h"

#include <QHash>
#include <QSet>

QList<MissionRecord> RemovedRecords::putBack(const QList<MissionRecord> &current) const
{
    QHash<QString, const MissionRecord *> byId;
    for (const MissionRecord &record : m_records)
        byId.insert(record.id, &record);
    // What is there now wins over what was taken, should the same mission be in both.
    for (const MissionRecord &record : current)
        byId.insert(record.id, &record);

    // With a saved order C, B, A, B removed and D recorded since, D goes first and the result is
    // D, C, B, A.
    const QSet<QString> before(m_order.cbegin(), m_order.cend());
    QList<MissionRecord> merged;
    merged.reserve(current.size() + m_records.size());
    for (const MissionRecord &record : current) {
        if (!before.contains(record.id))
            merged.append(record);
    }
    QSet<QString> placed;
    for (const QString &id : m_order) {
        const MissionRecord *record = byId.value(id);
        // An id deleted since has no record and is skipped.
        if (record && !placed.contains(id)) {
            merged.append(*record);
            placed.insert(id);
        }
    }
    return merged;
}
