/*
 * Formats a span as minutes and seconds, both split from one rounded total so that 59.6 s reads
 * 1:00 and not 0:60.
 */
#include "model/Duration.h"

#include "model/WholeNumber.h"

#include <cmath>

QString mmss(double seconds)
{
    const std::optional<qint64> whole = rounded(seconds);
    if (!whole || std::abs(double(*whole)) >= Plausible::durationLimitSeconds)
        return noNumber.toString();
    const qint64 minutes = *whole / 60;
    const qint64 rest = *whole % 60;
    // Taken from the total because -30 / 60 is 0, which has no sign: -30 s reads -0:30.
    const QString sign = (*whole < 0) ? QStringLiteral("-") : QString();
    return sign + QString::number(minutes < 0 ? -minutes : minutes) + u':'
           + QString::number(rest < 0 ? -rest : rest).rightJustified(2, u'0');
}
