#pragma once

#include "model/MissionRecord.h"

#include <QHash>
#include <QList>
#include <QString>

// Finding missions in the history. What the user types is taken word by word, and a mission is
// found when every word is somewhere in its camera's name, its outcome, its label or its date as
// the page writes it (the weekday, the day, the month, the year and the time, and the date as
// numbers, 2024-06-10), whatever the case. The flight filter then keeps them all, only those
// that flew, only those that did not, or only the sightings that were held back without asking
// the user (disarmed, too windy, a camera switched off or snoozed).
//
// Each mission's text is worked out once, when it first comes into the history, so a keystroke
// costs a pass of plain comparisons over a few hundred lines.
class HistorySearch {
public:
    enum class Flight { all, flown, notFlown, heldBack };

    void setHistory(const QList<MissionRecord> &history);
    // The positions in the history of the missions found, in the history's order.
    QList<qsizetype> find(const QString &query, Flight flight) const;
    // No words typed and nothing filtered out.
    static bool findsEverything(const QString &query, Flight flight);

private:
    struct Entry {
        QString text; // case-folded, the fields one after another
        bool flew = false;
        bool heldBack = false;
    };
    static Entry entryFor(const MissionRecord &record);
    static bool admits(Flight flight, const Entry &entry);

    QList<Entry> m_entries;
    // By mission id, with the record it was made from, so a changed record is made anew.
    QHash<QString, std::pair<MissionRecord, Entry>> m_known;
};
