/*
 * Compares local calendar dates from the newest span to the oldest; the first match wins.
 */
#include "screens/history/HistoryGroups.h"

using namespace Qt::Literals::StringLiterals;

namespace HistoryGroups {

QString headingOf(const QDateTime &start, const QDateTime &now, const QLocale &locale)
{
    const QDate today = now.toLocalTime().date();
    const QDate day = start.toLocalTime().date();
    if (day >= today)
        return u"Today"_s;
    if (day == today.addDays(-1))
        return u"Yesterday"_s;
    // On a Wednesday (3), with weeks that begin on Sunday (7), (3 - 7 + 7) % 7 = 3 days.
    const int sinceWeekBegan = (today.dayOfWeek() - int(locale.firstDayOfWeek()) + 7) % 7;
    if (day >= today.addDays(-sinceWeekBegan))
        return u"This week"_s;
    return locale.standaloneMonthName(day.month()) + u' ' + QString::number(day.year());
}

} // namespace HistoryGroups
