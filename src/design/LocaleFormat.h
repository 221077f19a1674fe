#pragma once

#include <QDateTime>
#include <QString>

// Dates and times in the user's locale, through ICU's formatters. The locale is QLocale's
// default, which is the user's unless a test sets another; times are shown in the user's time
// zone.
namespace LocaleFormat {

// "Monday, 10 June": full weekday, day of the month, full month; no year, no time.
QString weekdayDayMonth(const QDateTime &moment);
// "Monday, June 10, 2024 at 6:13 AM": the full date with the short time.
QString fullDateShortTime(const QDateTime &moment);
// "6:13 AM": the short time of day.
QString shortTime(const QDateTime &moment);
// "6:13:05 AM": the standard time of day, with seconds.
QString timeWithSeconds(const QDateTime &moment);
// When something still to come happens: the short time while it is less than a day away
// ("21:30"), with the abbreviated weekday before it otherwise ("Mon 08:30").
QString timeAhead(const QDateTime &moment, const QDateTime &now);
// "yesterday", "2 days ago", "in 3 hours": relative to `now`, named where the locale has a
// word, whole words for the units. The largest unit with a non-zero count is used.
QString relative(const QDateTime &moment, const QDateTime &now);

} // namespace LocaleFormat
