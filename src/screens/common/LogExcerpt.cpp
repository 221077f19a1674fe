#include "screens/common/LogExcerpt.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace LogExcerpt {

std::optional<Gap> gap(qsizetype notices)
{
    if (notices <= oldestShown + newestShown)
        return std::nullopt;
    return Gap{oldestShown, notices - oldestShown - newestShown};
}

bool shows(qsizetype index, qsizetype notices)
{
    const std::optional<Gap> left = gap(notices);
    return !left || index < left->from || index >= left->from + left->count;
}

QString gapLine(qsizetype leftOut)
{
    // The app's texts are English, and so is the grouping of the count.
    const QString count = QLocale(QLocale::English, QLocale::UnitedStates).toString(leftOut);
    return u"\u2026 and %1 more %2"_s.arg(count, leftOut == 1 ? u"notice"_s : u"notices"_s);
}

} // namespace LogExcerpt
