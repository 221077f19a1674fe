/*
 * Turns each mission into one case-folded block of text and two flags, then answers queries with
 * plain substring tests on it. setHistory has to run before find, and again after the history
 * changes, because find returns positions in the list last handed in. Entries of unchanged records
 * are carried over from one call to the next.
 */
#include "screens/history/HistorySearch.h"

#include "design/LocaleFormat.h"
#include "model/Outcome.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList wordsOf(const QString &query)
{
    return query.toCaseFolded().split(u' ', Qt::SkipEmptyParts);
}

} // namespace

HistorySearch::Entry HistorySearch::entryFor(const MissionRecord &record)
{
    // The newline keeps neighbouring fields apart, so a word cannot match the end of one and the
    // start of the next.
    const QStringList fields{
        record.cameraName,
        rawValue(record.outcome).toString(),
        record.label,
        LocaleFormat::fullDateShortTime(record.start),
        record.start.toLocalTime().date().toString(Qt::ISODate),
    };
    return {fields.join(u'\n').toCaseFolded(), flew(record.outcome), heldBack(record.outcome)};
}

void HistorySearch::setHistory(const QList<MissionRecord> &history)
{
    // Filled from this history alone, so missions that have left it drop out of the cache when
    // this replaces m_known.
    QHash<QString, std::pair<MissionRecord, Entry>> known;
    known.reserve(history.size());
    m_entries.clear();
    m_entries.reserve(history.size());
    for (const MissionRecord &record : history) {
        auto found = m_known.constFind(record.id);
        const Entry entry = found != m_known.cend() && found->first == record
                                ? found->second
                                : entryFor(record);
        m_entries.append(entry);
        known.insert(record.id, {record, entry});
    }
    m_known = std::move(known);
}

bool HistorySearch::admits(Flight flight, const Entry &entry)
{
    switch (flight) {
    case Flight::all: return true;
    case Flight::flown: return entry.flew;
    case Flight::notFlown: return !entry.flew;
    case Flight::heldBack: return entry.heldBack;
    }
    return true;
}

bool HistorySearch::findsEverything(const QString &query, Flight flight)
{
    return flight == Flight::all && wordsOf(query).isEmpty();
}

QList<qsizetype> HistorySearch::find(const QString &query, Flight flight) const
{
    const QStringList words = wordsOf(query);
    QList<qsizetype> found;
    found.reserve(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries[i];
        if (!admits(flight, entry))
            continue;
        // With no words all_of is true, so a blank query leaves the choice to the flight filter.
        const bool all = std::all_of(words.cbegin(), words.cend(), [&entry](const QString &word) {
            return entry.text.contains(word);
        });
        if (all)
            found.append(i);
    }
    return found;
}
