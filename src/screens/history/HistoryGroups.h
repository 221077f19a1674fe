#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The headings the history's missions fall under by when they started, seen from `now` in the
// local time: "Today", "Yesterday", "This week" for the other days since the week began (on the
// locale's first day of the week), and before that the month and its year, "June 2024". A
// mission that seems to start after now counts as today's.
namespace HistoryGroups {

QString headingOf(const QDateTime &start, const QDateTime &now, const QLocale &locale = QLocale());

} // namespace HistoryGroups
