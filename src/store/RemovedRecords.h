#pragma once

#include "model/MissionRecord.h"

#include <QList>
#include <QString>

// What a deletion took out of the history, enough to put it back where it was: the records
// themselves and the order of the whole history as it stood. Missions recorded since come
// first when they are put back, as the newest.
class RemovedRecords {
public:
    RemovedRecords() = default;
    // Takes the records `remove` picks out of `history`; `kept` is what is left.
    template <typename Pick>
    static RemovedRecords take(const QList<MissionRecord> &history, Pick remove,
                               QList<MissionRecord> &kept)
    {
        RemovedRecords removed;
        kept.clear();
        for (const MissionRecord &record : history) {
            removed.m_order.append(record.id);
            if (remove(record))
                removed.m_records.append(record);
            else
                kept.append(record);
        }
        return removed;
    }

    bool isEmpty() const { return m_records.isEmpty(); }
    const QList<MissionRecord> &records() const { return m_records; }

    // `current` with the records put back in their places; a record `current` already holds
    // again is not doubled.
    [[nodiscard]] QList<MissionRecord> putBack(const QList<MissionRecord> &current) const;

private:
    QList<QString> m_order;
    QList<MissionRecord> m_records;
};
