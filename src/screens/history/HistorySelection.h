#pragma once

#include "model/MissionRecord.h"

#include <QList>
#include <QString>

#include <optional>

// Which mission the history screen shows: the one the user picked, or else the newest. A pick
// that names a record no longer kept (cleared demo entries) matches nothing, so the screen shows
// its placeholder rather than quietly showing another mission.
namespace HistorySelection {

// The picked id when there is one, else the id of the newest record, else none.
std::optional<QString> selectedId(const QList<MissionRecord> &history,
                                  const std::optional<QString> &picked);
// The position of the first record with `id`, if any.
std::optional<qsizetype> indexOf(const QList<MissionRecord> &history,
                                 const std::optional<QString> &id);

} // namespace HistorySelection
