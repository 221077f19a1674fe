#include "report/ReportTexts.h"

#include "design/LocaleFormat.h"
#include "model/Duration.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ReportTexts {

QString title()
{
    return u"Incident report"_s;
}

QString siteAndDate(const MissionRecord &record, const Site &site)
{
    QString text = site.name + u" \u00b7 "_s + LocaleFormat::fullDateShortTime(record.start) + u' '
                   + record.start.toLocalTime().timeZoneAbbreviation();
    if (record.demo)
        text += u" \u00b7 demo"_s;
    return text;
}

QString simulatedMark()
{
    return u"Simulated in demo mode \u2014 not a real incident"_s;
}

QString clockTime(const QDateTime &time)
{
    return LocaleFormat::timeWithSeconds(time) + u' ' + time.toLocalTime().timeZoneAbbreviation();
}

QString momentTime(const MissionRecord &record, double second)
{
    // Both to the same whole second: the clock would drop what the duration rounds up.
    const qint64 whole = std::llround(second);
    return clockTime(record.start.addSecs(whole)) + u" \u00b7 +"_s + mmss(double(whole));
}

QStringList flightNotes(const MissionRecord &record)
{
    QStringList notes;
    if (record.verdictAtApproval)
        notes << u"At launch: "_s + *record.verdictAtApproval;
    // A flight that ran past the point of return had no margin left, not a negative one.
    if (record.smallestHomeMargin) {
        notes << u"Smallest margin for the way home: "_s
                     + mmss(std::max(0.0, *record.smallestHomeMargin));
    }
    return notes;
}

QString madeWith()
{
    return u"Made with Corvane "_s + QStringLiteral(CORVANE_VERSION);
}

QString pageNumber(int page, int pageCount)
{
    return u"Page %1 of %2"_s.arg(page).arg(pageCount);
}

} // namespace ReportTexts
