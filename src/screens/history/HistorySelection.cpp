/*
 * Settles an id first and then looks it up by a linear search, so a missing mission shows as an
 * empty position.
 */
#include "screens/history/HistorySelection.h"

#include <algorithm>

namespace HistorySelection {

std::optional<QString> selectedId(const QList<MissionRecord> &history,
                                  const std::optional<QString> &picked)
{
    // The pick is not checked against the history here; indexOf finds out whether it still exists.
    if (picked)
        return picked;
    if (history.isEmpty())
        return std::nullopt;
    // Relies on the history being ordered newest first.
    return history.first().id;
}

std::optional<qsizetype> indexOf(const QList<MissionRecord> &history,
                                 const std::optional<QString> &id)
{
    if (!id)
        return std::nullopt;
    const auto found = std::find_if(history.cbegin(), history.cend(),
                                    [&](const MissionRecord &record) { return record.id == *id; });
    if (found == history.cend())
        return std::nullopt;
    return found - history.cbegin();
}

} // namespace HistorySelection
