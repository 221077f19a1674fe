#include "report/ReportTexts.h"

#include "design/LocaleFormat.h"
#include "model/Duration.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ReportTexts {

QString momentTime(const MissionRecord &record, double second)
{
    // Both to the same whole second: the clock would drop what the duration rounds up.
    const qint64 whole = std::llround(second);
    return LocaleFormat::timeWithSeconds(record.start.addSecs(whole)) + u" \u00b7 +"_s
           + mmss(double(whole));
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
