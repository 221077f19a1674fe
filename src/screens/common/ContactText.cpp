/*
 * Words the age of the last update as a notice.
 */
#include "screens/common/ContactText.h"

#include "model/Duration.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ContactText {

QString lostContact(const QDateTime &lastUpdate, const QDateTime &now)
{
    // An update stamped later than now counts as zero seconds old.
    const double seconds = std::max<qint64>(0, lastUpdate.msecsTo(now)) / 1000.0;
    return u"Lost contact \u2014 last update %1 ago"_s.arg(mmss(seconds));
}

} // namespace ContactText
